#pragma once
// The cloud copy of the save against the local file: how a cloud text becomes a record, which
// record has the more progress, and what start-up takes and writes back after reading both.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "profile/game_data.h"

namespace Stompvale {

// The highest value UnlockedLevel takes: the last level won.
inline constexpr int32_t kHighestUnlockedLevel = 23;
inline constexpr std::size_t kDinosaurs = 9;

// Every member in its range: nine ownership entries of 0 or 1 with dinosaur 1 owned, a selected
// dinosaur that is owned, a level from 1 to 23, flags of 0 or 1, no negative counts.
void BringIntoRange(GameData& data);

struct CloudText {
  enum class Kind { None, Record, Damaged } kind = Kind::None;
  GameData record;      // for a Record: parsed onto the defaults and brought into range
  std::string problem;  // for Damaged: why it could not be decoded
};

// Empty bytes, or a text that is JSON but not an object, are no cloud save; bytes that are not
// UTF-8 JSON are damaged.
CloudText DecodeCloudText(std::span<const uint8_t> bytes);

// Below zero when `a` has less progress than `b`, zero when the same, above zero when more:
// the unlocked level first, then the dinosaurs owned, the finished tutorial, the cash.
int CompareProgress(const GameData& a, const GameData& b);

struct CloudMerge {
  enum class Take { Local, Cloud } take = Take::Local;
  bool commit = false;          // the record taken goes up to the cloud
  bool keepCloudAside = false;  // the cloud's bytes could not be decoded
  std::string decision;         // in words, for the log and the report
};

// `localText` is the local file's record as JSON text, "" when there is none. A local record
// with less progress never goes up over a cloud one with more: the cloud's is taken and nothing
// is committed. Of the same progress, the local record wins and goes up.
CloudMerge MergeCloudSave(const CloudText& cloud, std::string_view localText);

// Whether the live record may go up over what the cloud is known to hold: never with less
// progress than it.
bool MayCommitOver(const GameData& live, const std::optional<GameData>& cloudKnown);

}  // namespace Stompvale
