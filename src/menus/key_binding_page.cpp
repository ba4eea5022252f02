/*
 * Rebinds one action at a time: Capture notes the action and the frame, OnFrame looks for a
 * pressed key on later frames, and Cancel, ResetKeys or enabling the page again drops the wait.
 * The rows' text is derived from capturing_ and the bindings, so each change to either is followed
 * by ShowKeys.
 */
#include "menus/key_binding_page.h"

#include <string>

#include "menus/language_handler.h"
#include "platform/time.h"

namespace Stompvale {

void KeyBindingPage::Capture(KeyAction action) {
  capturing_ = action;
  captureFrame_ = Time::FrameCount();
  ShowKeys();
}

bool KeyBindingPage::Cancel() {
  if (!capturing_) return false;
  capturing_.reset();
  ShowKeys();
  return true;
}

void KeyBindingPage::ResetKeys() {
  capturing_.reset();
  KeyBindings::Reset();
  ShowKeys();
}

void KeyBindingPage::OnEnable() {
  capturing_.reset();
  ShowKeys();
}

void KeyBindingPage::OnFrame() {
  if (!capturing_ || Time::FrameCount() == captureFrame_) return;
  // Keys are tried in enum order, so of two pressed in the same frame the lower one binds.
  for (int i = 0; i < int(Key::Count); ++i) {
    const auto key = Key(i);
    if (!Input::GetKeyDown(key)) continue;
    if (key == Key::Escape) {
      Cancel();
      return;
    }
    if (KeyBindings::IsReserved(key)) continue;
    KeyBindings::Bind(*capturing_, key);
    capturing_.reset();
    ShowKeys();
    return;
  }
}

void KeyBindingPage::ShowKeys() {
  for (const Row& row : rows) {
    if (!row.keyText) continue;
    row.keyText->text = capturing_ == row.action
                            ? LanguageHandler::GetCurrentLanguageText("keys.press")
                            : std::string(KeyName(KeyBindings::KeyOf(row.action)));
  }
}

}  // namespace Stompvale
