#pragma once
// What a local notification that falls due looks like in the game: a system banner at the top of
// the screen for a few seconds, over everything else, kept across scene loads.

#include <deque>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace Stompvale {

// Over every page, the stand-ins' dialogs and a full-screen test ad, as the phone's own banner.
inline constexpr int kSystemNotificationOrder = 2100;
// Real time, so a paused or frozen game underneath does not hold a banner up.
inline constexpr double kNotificationBannerSeconds = 4;

// On the "SystemNotification" root; the banner itself is its child "Banner".
class NotificationBanner : public Component {
 public:
  // Several due at once show one after another.
  void Show(const std::string& title, const std::string& text);
  bool IsShowing() const { return showing_; }

 private:
  friend NotificationBanner& KeptNotificationBanner();
  Routine ShowQueued();

  GameObject* banner_ = nullptr;
  Text* title_ = nullptr;
  Text* text_ = nullptr;
  std::deque<std::pair<std::string, std::string>> queue_;
  bool showing_ = false;
};

// The banner of the kept root, made hidden on first use.
NotificationBanner& KeptNotificationBanner();

}  // namespace Stompvale
