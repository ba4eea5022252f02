#pragma once
// Whether the player has rated the game: a stored setting and the save's flag, written together
// by every way of rating so that a player who rated is never asked again.

#include <string_view>

namespace Stompvale {

struct Rating {
  static constexpr std::string_view kRateGiven = "RateGiven";

  // The stored setting the level's end reads and the save's flag, the save written at once.
  static void MarkRated();
  // Either of the two says so: older saves may hold only one.
  static bool IsRated();
  // A rating choice as a design event of the game-analytics service, and only there.
  static void SendDesignEvent(std::string_view name);
};

}  // namespace Stompvale
