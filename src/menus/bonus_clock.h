#pragma once
// The daily bonus's stored claim times: written as ISO 8601 UTC text, as the free-cash page writes
// its own, and read back from that form or from the local-time text that older saves hold.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Stompvale::BonusClock {

// Whole milliseconds: exactly what the stored text holds, so a reload gives the same moment.
using Moment = std::chrono::sys_time<std::chrono::milliseconds>;

Moment Now();
// "2026-05-01T20:00:00.000Z".
std::string ToText(Moment moment);
// The text ToText writes (the fraction optional, up to seven digits), the same without the zone
// as local time, or the old local "5/1/2026 8:00:00 PM" (the hours also 0 to 23 without AM/PM);
// nothing for anything else, including days and hours that don't exist.
std::optional<Moment> Parse(std::string_view text);
// Only the UTC form ToText writes (the fraction optional): what the free-cash page reads back.
std::optional<Moment> ParseUtc(std::string_view text);

}  // namespace Stompvale::BonusClock
