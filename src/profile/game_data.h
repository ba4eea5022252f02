#pragma once
// The save record: everything the game keeps between app starts, and its two stored forms, the
// JSON text (cloud copy) and the binary object form of the local file "GameData.dat".

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/json.h"
#include "platform/nrbf.h"

namespace Stompvale {

struct GameData {
  bool isPromoCodeApplied = false;
  bool isRated = false;
  int32_t UnlockedLevel = 1;
  int32_t SoundPref = 1;
  int32_t CashPref = 0;
  int32_t BestScorePref = 0;
  int32_t LastSelectedDinosaur = 1;
  int32_t HelpValue = 0;
  std::vector<int32_t> DinoUnlockSystem{1, 0, 0, 0, 0, 0, 0, 0, 0};
  std::string DailyBonusTime;
  int32_t DailyBonusDayCount = 0;
  int32_t WelcomeBonusPopup = 0;
  std::string TimerVehicleUnlock;

  // Declaration order is the order of the members in the file and in the JSON text.
  static constexpr auto kJsonMembers = std::make_tuple(
      JsonMember("isPromoCodeApplied", &GameData::isPromoCodeApplied),
      JsonMember("isRated", &GameData::isRated),
      JsonMember("UnlockedLevel", &GameData::UnlockedLevel),
      JsonMember("SoundPref", &GameData::SoundPref), JsonMember("CashPref", &GameData::CashPref),
      JsonMember("BestScorePref", &GameData::BestScorePref),
      JsonMember("LastSelectedDinosaur", &GameData::LastSelectedDinosaur),
      JsonMember("HelpValue", &GameData::HelpValue),
      JsonMember("DinoUnlockSystem", &GameData::DinoUnlockSystem),
      JsonMember("DailyBonusTime", &GameData::DailyBonusTime),
      JsonMember("DailyBonusDayCount", &GameData::DailyBonusDayCount),
      JsonMember("WelcomeBonusPopup", &GameData::WelcomeBonusPopup),
      JsonMember("TimerVehicleUnlock", &GameData::TimerVehicleUnlock));

  // Every member at zero, false or empty: what a parsed text starts from, so absent members
  // stay that way rather than taking the defaults.
  static GameData Blank();

  bool operator==(const GameData&) const = default;
};

// The compact JSON text, members in declaration order.
std::string GameDataToJson(const GameData& data);
// nullopt when the text is not a JSON object; absent members are zero, unknown ones ignored.
std::optional<GameData> GameDataFromJson(std::string_view text);

// The local file's form: a class object named "GameData" in the .NET binary format.
inline constexpr const char* kGameDataClassName = "GameData";
std::vector<uint8_t> GameDataToFile(const GameData& data);
// nullopt, with the reason in `error`, when the bytes are not a GameData object. A record that
// lacks members we have, or has members we don't, still loads; `oddMembers` then says which
// ("lacks CashPref; has CashPreg"), and is empty for a record of exactly our members.
std::optional<GameData> GameDataFromFile(std::span<const uint8_t> bytes, std::string& error,
                                         std::string* oddMembers = nullptr);

}  // namespace Stompvale
