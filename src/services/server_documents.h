#pragma once
// The two remote configuration documents as JSON text: reading them safely from whatever a server
// (or a captive portal) sends, writing them, and the values a new app starts them with.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "services/base_data.h"
#include "services/common_data.h"

namespace Stompvale {

// Larger or deeper texts are refused before any parsing: no real document comes near either.
inline constexpr std::size_t kServerDocumentMaxBytes = 256 * 1024;
inline constexpr int kServerDocumentMaxDepth = 64;

// The ranges remote values are held to, so a mistyped number on the server cannot stall the game
// for days, pay a fortune, or lock a dinosaur for a lifetime.
inline constexpr int kMaxVehicle2UnlockHours = 24 * 30;
inline constexpr float kMaxAdToAdDelay = 600;
inline constexpr float kMaxLevelEndAdDelay = 10;
inline constexpr int kMaxPromoCoins = 10000;
inline constexpr int kLastLevel = 22;

// nullopt, with the reason in `error` when given, for text that is not one document of the kind:
// too large or too deep, not JSON, not an object, or a known key holding the wrong type (the
// reason names the key). Absent keys keep the record's defaults, unknown ones are ignored, and
// the values are brought into range: ad numbers that name no network and level numbers past the
// game's are dropped from their lists, delays, hours and the promo amount are clamped.
std::optional<BaseData> DecodeBaseData(std::string_view text, std::string* error = nullptr);
std::optional<CommonData> DecodeCommonData(std::string_view text, std::string* error = nullptr);

// Indented JSON text with every key, in the order the records declare them.
std::string EncodeBaseData(const BaseData& data);
std::string EncodeCommonData(const CommonData& data);

struct ServerDocuments {
  Stompvale::CommonData CommonData;
  Stompvale::BaseData BaseData;
};
// What the documents on a new server start as.
ServerDocuments DefaultServerDocuments();

// A remote message as the player sees it: the documents write a line break as "&#10;".
std::string PromptText(std::string_view message);

}  // namespace Stompvale
