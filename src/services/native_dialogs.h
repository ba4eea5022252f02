#pragma once
// The native library's own screens as this stand-in draws them over every page: the two-button
// dialog (with a text field for a code), the loading indicator and the exit web page.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

// A one-line text field that has the keys while it is shown: typed text goes in at the end,
// Backspace takes the last letter away.
class NativeTextField : public Component {
 public:
  static constexpr std::size_t kMaxBytes = 64;

  Text* shown = nullptr;  // the field's text on screen

  const std::string& Value() const { return value_; }
  void SetValue(std::string value);
  void OnFrame() override;

 private:
  std::string value_;
};

// The answers each screen gives back: the dialog's "yes" / "no" (with the typed code for a code
// dialog) and the web page's answers ("close", "no", "rateit" or a package id).
struct NativeScreenAnswers {
  std::function<void(const std::string& answer)> dialog;
  std::function<void(const std::string& answer)> webPage;
};

class NativeScreens {
 public:
  // Apps the exit page offers at most.
  static constexpr std::size_t kWebPageApps = 3;

  // Builds every screen, hidden, under `parent`; the answers go to `owner` while it lives.
  NativeScreens(Transform& parent, Component& owner, NativeScreenAnswers answers);

  // The dialog: "\n" and "&#10;" in the message break its lines; `withCode` adds the text field.
  void ShowDialog(const std::string& message, const std::string& yes, const std::string& no,
                  bool withCode);
  void HideDialog();
  bool DialogShown() const { return dialog_->ActiveSelf(); }
  std::string TypedCode() const { return code_->Value(); }

  void ShowLoading(bool shown) { loading_->SetActive(shown); }
  bool LoadingShown() const { return loading_->ActiveSelf(); }

  // The exit page at `address`, offering the given apps (the first few) beside its own answers.
  void ShowWebPage(const std::string& address, const std::vector<std::string>& apps);
  void HideWebPage() { webPage_->SetActive(false); }
  bool WebPageShown() const { return webPage_->ActiveSelf(); }

 private:
  void BuildDialog(Transform& parent, Component& owner);
  void BuildLoading(Transform& parent);
  void BuildWebPage(Transform& parent, Component& owner);

  NativeScreenAnswers answers_;
  GameObject* dialog_ = nullptr;
  Text* message_ = nullptr;
  Text* yes_ = nullptr;
  Text* no_ = nullptr;
  NativeTextField* code_ = nullptr;
  GameObject* loading_ = nullptr;
  GameObject* webPage_ = nullptr;
  Text* address_ = nullptr;
  std::array<GameObject*, kWebPageApps> appButtons_{};
  std::array<std::string, kWebPageApps> apps_;
};

}  // namespace Stompvale
