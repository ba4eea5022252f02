#pragma once
// What the services' stand-ins draw in the game in place of a phone's own screens: plates that
// take the taps landing on them, lines of text, canvases kept across scene loads, and the
// two-button dialog that asks the player something (a consent, a sign-in).

#include <functional>
#include <string>

#include "platform/color.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

// A rectangle that takes the taps that land on it; its do-nothing button keeps them from the page
// under it, as a system view does.
GameObject& StandInPlate(Transform& parent, const std::string& name, Vector2 position, Vector2 size,
                         Color color);

Text& StandInWords(Transform& parent, const std::string& name, const std::string& text,
                   Vector2 position, Vector2 size, float fontSize, Color color);

// The root of that name in the scene kept across loads, made with a canvas of `order` on first
// use. `navigable`: the keys and the pad walk its buttons while it is shown.
GameObject& KeptStandInCanvas(const std::string& name, int order, bool navigable);

// Over the game's pages and the native screens, under a full-screen test ad.
inline constexpr int kStandInDialogOrder = 1900;

// A question a service asks the player, with an answer of yes or no. The root is named by the
// service ("SocialConsent", "GamesSignIn"), its buttons "<root>/Accept" and "<root>/Refuse".
// Only one question is open at a time per root: a new one answers the old one "no".
class StandInDialog : public Component {
 public:
  void Ask(const std::string& title, const std::string& message, const std::string& accept,
           const std::string& refuse, std::function<void(bool accepted)> answered);
  bool IsOpen() const { return Owner().ActiveSelf(); }
  const std::string& Title() const { return title_->text; }
  const std::string& Message() const { return message_->text; }

 private:
  friend StandInDialog& KeptStandInDialog(const std::string& rootName);
  void Answer(bool accepted);

  Text* title_ = nullptr;
  Text* message_ = nullptr;
  Text* accept_ = nullptr;
  Text* refuse_ = nullptr;
  std::function<void(bool)> answered_;
};

// The dialog under the kept root `rootName`, made hidden on first use.
StandInDialog& KeptStandInDialog(const std::string& rootName);

}  // namespace Stompvale
