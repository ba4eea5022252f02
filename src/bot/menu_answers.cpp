#include "bot/menu_answers.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "bot/hands.h"
#include "bot/sight.h"

namespace Stompvale::Bot {
namespace {

constexpr std::string_view kStripButton = "LevelSelectionPage/BG/StripView/Levels/Level";
// The strip's first button stands for the first level after the tutorial's two.
constexpr int kTutorialLevels = 2;
// The frames the main menu is looked at before Play: the day's bonus opens two seconds in.
constexpr uint64_t kMenuLook = 180;
// The frames the strip's first shown level stays put before the strip is taken to be at rest.
constexpr uint64_t kStripRest = 30;
// A prompt's answers, best first: a bonus is claimed, a rating or a share is declined.
constexpr std::array<std::string_view, 4> kPopupAnswers = {"/Claim", "/NoThanks", "/Close",
                                                           "/Continue"};

bool Owned(const MenuView& menu) {
  return menu.standing == "owned" || menu.standing == "bought" || menu.standing == "selected";
}

}  // namespace

void MenuAnswers::Reset() {
  nextTap_.reset();
  popup_.clear();
  tapped_.clear();
  best_ = lastShown_ = stripAt_ = 0;
  stripSince_.reset();
  settled_ = false;
}

void MenuAnswers::Answer(const Sight& sight, uint64_t frame, Hands& hands) {
  if (!nextTap_) {
    nextTap_ = frame + Pause();
    openedAt_ = frame;
  }
  if (frame < *nextTap_) return;
  const std::optional<std::string> choice = Choose(sight, frame);
  if (!choice || !sight.buttons.contains(*choice)) return;
  hands.Tap(*choice);
  nextTap_ = frame + Pause();
}

std::optional<std::string> MenuAnswers::Choose(const Sight& sight, uint64_t frame) {
  if (!sight.page.empty() && sight.page != "LevelSelectionPage") return Popup(sight);
  const MenuView& menu = *sight.menu;
  if (menu.page == "DinoSelection") return Dinosaur(sight, menu);
  if (menu.page == "LevelSelectionPage") return Strip(menu, frame);
  if (frame < openedAt_ + kMenuLook) return std::nullopt;
  return "MenuCanvas/MainMenu/Play";
}

// The strip scrolls on to the furthest open level as it opens: that level is tapped once the
// strip has come to rest.
std::optional<std::string> MenuAnswers::Strip(const MenuView& menu, uint64_t frame) {
  if (menu.firstShownLevel != stripAt_ || !stripSince_) {
    stripAt_ = menu.firstShownLevel;
    stripSince_ = frame;
  }
  if (frame < *stripSince_ + kStripRest || menu.furthestOpenLevel <= kTutorialLevels)
    return std::nullopt;
  return std::string(kStripButton) + std::to_string(menu.furthestOpenLevel - kTutorialLevels);
}

// Each of a prompt's buttons once a showing: a bonus claimed may leave its button up.
std::optional<std::string> MenuAnswers::Popup(const Sight& sight) {
  if (sight.page != popup_) {
    popup_ = sight.page;
    tapped_.clear();
  }
  const std::string prefix = sight.page + "/";
  for (const std::string_view answer : kPopupAnswers) {
    for (const std::string& button : sight.buttons) {
      if (!button.starts_with(prefix) || !button.ends_with(answer) || tapped_.contains(button))
        continue;
      tapped_.insert(button);
      return button;
    }
  }
  return std::nullopt;
}

// The list is in price order, so the first locked one up from the current dinosaur is the
// cheapest better one: bought when the cash allows, and the walk ends there either way.
std::optional<std::string> MenuAnswers::Dinosaur(const Sight& sight, const MenuView& menu) {
  if (!settled_ && menu.number <= lastShown_) settled_ = true;  // round to the start again
  lastShown_ = menu.number;
  if (Owned(menu)) best_ = std::max(best_, menu.number);
  if (!settled_ && !Owned(menu)) {
    settled_ = true;
    if (menu.price <= sight.cash) return "SelectionCanvas/Board/Buy";
  }
  if (!settled_) {
    if (sight.buttons.contains("SelectionCanvas/Next")) return "SelectionCanvas/Next";
    settled_ = true;
  }
  if (menu.number == best_ && Owned(menu)) return "SelectionCanvas/Board/Select";
  return menu.number > best_ ? "SelectionCanvas/Prev" : "SelectionCanvas/Next";
}

}  // namespace Stompvale::Bot
