#pragma once
// The settings' keys page: each action with the key it is bound to. Pressing an action's button
// waits for the key to bind; going back while it waits gives up. Built by the menu scene.

#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/key_bindings.h"
#include "platform/ui.h"

namespace Stompvale {

class KeyBindingPage : public Component {
 public:
  struct Row {
    KeyAction action = KeyAction::Forward;
    Ref<Text> keyText;
  };
  std::vector<Row> rows;

  // The next key pressed from the coming frame on binds the action (the press that chose the
  // action is not taken for its key). A reserved key is passed over; Escape gives up.
  void Capture(KeyAction action);
  // Gives up waiting; true when it was waiting.
  bool Cancel();
  // Every action back to its default key.
  void ResetKeys();
  bool Capturing() const { return capturing_.has_value(); }

  void OnEnable() override;
  void OnFrame() override;

 private:
  void ShowKeys();
  std::optional<KeyAction> capturing_;
  uint64_t captureFrame_ = 0;
};

}  // namespace Stompvale
