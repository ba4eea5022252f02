/*
 * Decides between the cloud save and the local one. DecodeCloudText turns the downloaded bytes
 * into a record, MergeCloudSave weighs it against the local text through CompareProgress, and
 * MayCommitOver applies the same ordering to later uploads. Both records pass through
 * BringIntoRange before a merge compares them.
 */
#include "services/cloud_save.h"

#include <algorithm>

#include "platform/utf8.h"

namespace Stompvale {
namespace {

// Any nonzero value counts as set, so 2 becomes 1 here, while Ownership turns 2 into 0.
int32_t Flag(int32_t value) {
  return value != 0 ? 1 : 0;
}

// Only a 1 owns a dinosaur, as everywhere else the list is read.
int32_t Ownership(int32_t value) {
  return value == 1 ? 1 : 0;
}

int Owned(const GameData& data) {
  return int(std::count(data.DinoUnlockSystem.begin(), data.DinoUnlockSystem.end(), 1));
}

template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

void BringIntoRange(GameData& data) {
  auto& owned = data.DinoUnlockSystem;
  // A short list is filled with 0 and a long one cut, so the fixed indexes below exist.
  owned.resize(kDinosaurs, 0);
  std::transform(owned.begin(), owned.end(), owned.begin(), Ownership);
  owned[0] = 1;
  const int32_t selected = data.LastSelectedDinosaur;
  // The selection counts from 1, so dinosaur 4 is entry 3. The range tests come first to keep the
  // index inside the list.
  if (selected < 1 || selected > int32_t(kDinosaurs) || owned[std::size_t(selected - 1)] != 1)
    data.LastSelectedDinosaur = 1;
  data.UnlockedLevel = std::clamp(data.UnlockedLevel, 1, kHighestUnlockedLevel);
  data.SoundPref = Flag(data.SoundPref);
  data.HelpValue = Flag(data.HelpValue);
  data.WelcomeBonusPopup = Flag(data.WelcomeBonusPopup);
  data.CashPref = std::max(data.CashPref, 0);
  data.BestScorePref = std::max(data.BestScorePref, 0);
  data.DailyBonusDayCount = std::max(data.DailyBonusDayCount, 0);
}

CloudText DecodeCloudText(std::span<const uint8_t> bytes) {
  CloudText cloud;
  if (bytes.empty()) return cloud;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!IsUtf8(text)) {
    cloud.kind = CloudText::Kind::Damaged;
    cloud.problem = "the bytes are not UTF-8 text";
    return cloud;
  }
  // With exceptions turned off, bad text gives a discarded value instead of throwing.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    cloud.kind = CloudText::Kind::Damaged;
    cloud.problem = "the text is not JSON";
    return cloud;
  }
  if (!json.is_object()) return cloud;
  cloud.kind = CloudText::Kind::Record;
  FromJson(json, cloud.record);
  BringIntoRange(cloud.record);
  return cloud;
}

// The first difference decides: level 5 with no cash is ahead of level 4 with 9000.
int CompareProgress(const GameData& a, const GameData& b) {
  if (const int level = Order(a.UnlockedLevel, b.UnlockedLevel)) return level;
  if (const int owned = Order(Owned(a), Owned(b))) return owned;
  if (const int tutorial = Order(a.HelpValue, b.HelpValue)) return tutorial;
  return Order(a.CashPref, b.CashPref);
}

CloudMerge MergeCloudSave(const CloudText& cloud, std::string_view localText) {
  using Take = CloudMerge::Take;
  // Nothing is committed here, so the undecodable cloud bytes are not overwritten by this merge.
  if (cloud.kind == CloudText::Kind::Damaged)
    return {Take::Local, false, true, "the cloud copy is damaged: the local file is used"};
  if (cloud.kind == CloudText::Kind::None) {
    return localText.empty()
               ? CloudMerge{Take::Local, true, false, "first install: new progress uploaded"}
               : CloudMerge{Take::Local, true, false, "no cloud copy: the local record uploaded"};
  }
  if (localText.empty())
    return {Take::Cloud, false, false, "no local file: the cloud record taken"};
  std::optional<GameData> local = GameDataFromJson(localText);
  if (!local) return {Take::Cloud, false, false, "the local text is unusable: the cloud record"};
  // The cloud record was brought into range when decoded; without the same step here, an
  // out-of-range local level could win the comparison.
  BringIntoRange(*local);
  const int order = CompareProgress(*local, cloud.record);
  if (order > 0) return {Take::Local, true, false, "the local record is ahead: uploaded"};
  if (order < 0) return {Take::Cloud, false, false, "the cloud record is ahead: taken"};
  if (*local == cloud.record) return {Take::Local, false, false, "both copies are the same"};
  // The phone in the player's hands holds the newer settings of the same progress.
  return {Take::Local, true, false, "the same progress both ways: the local record uploaded"};
}

// An unknown cloud record blocks nothing. Otherwise equal progress passes, but with all else the
// same, 300 cash over a known 500 is refused.
bool MayCommitOver(const GameData& live, const std::optional<GameData>& cloudKnown) {
  return !cloudKnown || CompareProgress(live, *cloudKnown) >= 0;
}

}  // namespace Stompvale
