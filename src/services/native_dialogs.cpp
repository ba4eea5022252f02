/*
 * Builds three screens once, hidden, and afterwards only fills and toggles them: a two-button
 * dialog with an optional code field, a loading indicator and an exit page. A press runs a stored
 * action that passes a word or a package id to the answer functions given at construction. Those
 * actions hold `this`, so the NativeScreens object has to stay at its address for as long as a
 * button can be pressed.
 */
#include "services/native_dialogs.h"

#include "content/ui_kit.h"
#include "platform/color.h"
#include "platform/input.h"
#include "services/server_documents.h"

namespace Stompvale {
namespace {

// Over every page and the HUD; the loading indicator over the dialogs it waits for.
constexpr int kWebPageOrder = 990;
// Above the exit page's 990, so a dialog opened while that page is up lies over it.
constexpr int kDialogOrder = 1000;
constexpr int kLoadingOrder = 1001;

constexpr Color kShade = Color::Hex(0x000000, 0.6f);
constexpr Color kBox = Color::Hex(0xf4f4f4);
constexpr Color kInk = Color::Hex(0x202020);
constexpr Color kField = Color::Hex(0xffffff);
constexpr Color kAction = Color::Hex(0x2e7d32);
constexpr Color kQuiet = Color::Hex(0x757575);

// A panel that takes the taps that land on it, so none reaches the page under a screen.
GameObject& Box(Transform& parent, const std::string& name, Vector2 position, Vector2 size,
                Color color) {
  GameObject& box = UiKit::Panel(parent, name, position, size, color);
  box.GetComponent<Image>()->catchesTouches = true;
  return box;
}

Text& Words(Transform& parent, const std::string& name, const std::string& text, Vector2 position,
            Vector2 size, float fontSize, Color color = kInk) {
  return UiKit::Label(parent, name, text, position, size, fontSize, color);
}

Button& Choice(Transform& parent, const std::string& name, const std::string& caption,
               Vector2 position, Color color, Component& owner, std::function<void()> action) {
  constexpr Vector2 kSize{240, 64};
  GameObject& box = Box(parent, name, position, kSize, color);
  // BuildDialog and ShowWebPage look this child up by the name "Caption" and use the result
  // unchecked, so the name has to change in all three places together.
  Words(box.Tf(), "Caption", caption, Vector2::zero, kSize, 28, Color::White());
  Button& button = box.AddComponent<Button>();
  button.AddListener(owner, std::move(action));
  return button;
}

// A screen over the whole game. Its shade is a button that does nothing, so a tap beside the
// screen's own buttons never reaches the page under it.
GameObject& Screen(Transform& parent, const std::string& name, int order) {
  GameObject& root = CreateObject(name, &parent);
  root.AddComponent<Canvas>().sortingOrder = order;
  Box(root.Tf(), "Shade", Vector2::zero, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
      kShade)
      .AddComponent<Button>();
  return root;
}

// In UTF-8 every byte of a letter after its first has the form 10xxxxxx: 0xA9 & 0xC0 is 0x80, so
// it continues a letter, while 0xC3 & 0xC0 is 0xC0, so it starts one.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// Keeps the stored value and the text on screen the same. The length is not checked here; OnFrame
// cuts a value that is too long on its next run.
void NativeTextField::SetValue(std::string value) {
  value_ = std::move(value);
  if (shown) shown->text = value_;
}

void NativeTextField::OnFrame() {
  // Edits a copy and stores it only if it differs, so the label is not rewritten on idle frames.
  // Backspace comes before the typed text: when both fall in one frame, the older letter goes and
  // the new one stays.
  std::string value = value_;
  if (Input::GetKeyDown(Key::Backspace)) {
    // Takes off the whole last letter: for one stored as C3 A9, the loop drops A9 and the next
    // line drops C3. An empty value stays empty.
    while (!value.empty() && IsContinuationByte(value.back()))
      value.pop_back();
    if (!value.empty()) value.pop_back();
  }
  for (const char c : Input::TypedText()) {
    // Line breaks and other control characters have no place in a one-line field.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) value += c;
  }
  // Cut back to the cap at a letter's start, never inside one.
  if (value.size() > kMaxBytes) {
    value.resize(kMaxBytes);
    while (!value.empty() && IsContinuationByte(value.back()))
      value.pop_back();
    // The cut may have left a letter's first byte without the rest. With 63 plain letters and a
    // two-byte one, 65 bytes are cut to 64, the last of them a lone first byte; dropping it leaves
    // 63.
    if (!value.empty() && (static_cast<unsigned char>(value.back()) & 0x80)) value.pop_back();
  }
  if (value != value_) SetValue(std::move(value));
}

// All three screens are built here because the show, hide and state methods use their pointers
// without a null check.
NativeScreens::NativeScreens(Transform& parent, Component& owner, NativeScreenAnswers answers)
    : answers_(std::move(answers)) {
  BuildWebPage(parent, owner);
  BuildDialog(parent, owner);
  BuildLoading(parent);
}

void NativeScreens::BuildDialog(Transform& parent, Component& owner) {
  dialog_ = &Screen(parent, "NativeDialog", kDialogOrder);
  GameObject& box = Box(dialog_->Tf(), "Box", Vector2::zero, {760, 420}, kBox);
  message_ = &Words(box.Tf(), "Message", "", {0, 80}, {700, 220}, 30);
  GameObject& field = Box(box.Tf(), "Code", {0, -50}, {440, 60}, kField);
  code_ = &field.AddComponent<NativeTextField>();
  code_->shown = &Words(field.Tf(), "Text", "", Vector2::zero, {420, 60}, 30);
  Button& yes =
      Choice(box.Tf(), "Yes", "", {-150, -150}, kAction, owner, [this] { answers_.dialog("yes"); });
  Button& no =
      Choice(box.Tf(), "No", "", {150, -150}, kQuiet, owner, [this] { answers_.dialog("no"); });
  // The captions are built empty and kept by pointer, since each ShowDialog call brings its own
  // wording.
  yes_ = yes.Owner().Tf().Find("Caption")->Owner().GetComponent<Text>();
  no_ = no.Owner().Tf().Find("Caption")->Owner().GetComponent<Text>();
  // Going back on a dialog is its second answer, as a phone's back key cancels one.
  FocusPage& focus = box.AddComponent<FocusPage>();
  focus.first = yes;
  focus.back = no;
  dialog_->SetActive(false);
}

void NativeScreens::BuildLoading(Transform& parent) {
  loading_ = &Screen(parent, "NativeLoading", kLoadingOrder);
  GameObject& box = Box(loading_->Tf(), "Box", Vector2::zero, {420, 180}, kBox);
  Words(box.Tf(), "Title", "Loading", {0, 35}, {380, 60}, 36);
  Words(box.Tf(), "Message", "Wait", {0, -35}, {380, 50}, 28, kQuiet);
  loading_->SetActive(false);
}

void NativeScreens::BuildWebPage(Transform& parent, Component& owner) {
  webPage_ = &Screen(parent, "ExitWebPage", kWebPageOrder);
  GameObject& box = Box(webPage_->Tf(), "Box", Vector2::zero, {1100, 600}, kBox);
  address_ = &Words(box.Tf(), "Address", "", {0, 250}, {1040, 50}, 22, kQuiet);
  Words(box.Tf(), "Question", "Do you want to exit?", {0, 150}, {1000, 80}, 40);
  // Each action keeps its own copy of the word; a reference would dangle as soon as `answer`
  // returned.
  auto answer = [this](std::string said) { return [this, said] { answers_.webPage(said); }; };
  Choice(box.Tf(), "Close", "Yes", {-300, 30}, kAction, owner, answer("close"));
  Choice(box.Tf(), "No", "No", {0, 30}, kQuiet, owner, answer("no"));
  Choice(box.Tf(), "RateIt", "Rate It", {300, 30}, kAction, owner, answer("rateit"));
  for (std::size_t i = 0; i < kWebPageApps; ++i) {
    const std::string name = "App" + std::to_string(i + 1);
    // Centres three buttons on the box: i = 0, 1, 2 gives x = -300, 0, 300. A different
    // kWebPageApps needs another offset than 1.
    const float x = (float(i) - 1) * 300;
    // The package is read at the press, not at build time, so the button answers with whatever
    // ShowWebPage last put in its slot.
    appButtons_[i] = &Choice(box.Tf(), name, "", {x, -150}, kQuiet, owner, [this, i] {
                        answers_.webPage(apps_[i]);
                      }).Owner();
  }
  webPage_->SetActive(false);
}

void NativeScreens::ShowDialog(const std::string& message, const std::string& yes,
                               const std::string& no, bool withCode) {
  message_->text = PromptText(message);
  yes_->text = yes;
  no_->text = no;
  // Cleared for every dialog, so a code typed earlier never shows up in, or is read from, the next
  // one.
  code_->SetValue("");
  code_->Owner().SetActive(withCode);
  dialog_->SetActive(true);
}

void NativeScreens::HideDialog() {
  dialog_->SetActive(false);
}

void NativeScreens::ShowWebPage(const std::string& address, const std::vector<std::string>& apps) {
  address_->text = address;
  for (std::size_t i = 0; i < kWebPageApps; ++i) {
    // Unused slots are emptied and their buttons hidden, so no button can answer with an empty id
    // or one from an earlier call. With two apps the third button disappears; a fourth app is
    // ignored.
    apps_[i] = i < apps.size() ? apps[i] : std::string();
    appButtons_[i]->SetActive(!apps_[i].empty());
    appButtons_[i]->Tf().Find("Caption")->Owner().GetComponent<Text>()->text = apps_[i];
  }
  webPage_->SetActive(true);
}

}  // namespace Stompvale
