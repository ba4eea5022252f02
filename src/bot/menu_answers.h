#pragma once
// How the bot goes from one level to the next through the menus: it takes the bonuses, closes
// the prompts, opens the furthest level on the strip and, in the selection, buys the next
// dinosaur up the price list when the cash allows before it selects the best one it owns.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/random.h"

namespace Stompvale::Bot {

class Hands;
struct MenuView;
struct Sight;

class MenuAnswers {
 public:
  explicit MenuAnswers(RandomStream& random) : random_(random) {}

  // Taps one button a moment after the menu opened or after the last tap, as a hand does.
  void Answer(const Sight& sight, uint64_t frame, Hands& hands);
  // A new scene: the selection is looked through afresh.
  void Reset();

 private:
  std::optional<std::string> Choose(const Sight& sight, uint64_t frame);
  std::optional<std::string> Popup(const Sight& sight);
  std::optional<std::string> Strip(const MenuView& menu, uint64_t frame);
  std::optional<std::string> Dinosaur(const Sight& sight, const MenuView& menu);
  uint64_t Pause() { return uint64_t(random_.Range(20, 43)); }

  RandomStream& random_;
  std::optional<uint64_t> nextTap_;
  uint64_t openedAt_ = 0;  // the frame the scene was first seen
  std::string popup_;
  std::set<std::string> tapped_;
  // The selection's walk up the list: the best dinosaur owned so far, the last one shown, and
  // whether the walk is over (bought one, or met one it can't buy, or came round again).
  int best_ = 0, lastShown_ = 0;
  bool settled_ = false;
  // The level the strip shows first, and since which frame: it is read once the strip stops.
  int stripAt_ = 0;
  std::optional<uint64_t> stripSince_;
};

}  // namespace Stompvale::Bot
