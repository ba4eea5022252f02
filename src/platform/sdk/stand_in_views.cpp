#include "platform/sdk/stand_in_views.h"

#include <utility>

#include "platform/runtime.h"

namespace Stompvale {
namespace {

constexpr Color kShade = Color::Hex(0x101418, 0.7f);
constexpr Color kPanel = Color::Hex(0xf4f4f4);
constexpr Color kInk = Color::Hex(0x202020);
constexpr Color kAcceptColour = Color::Hex(0x1a73e8);
constexpr Color kRefuseColour = Color::Hex(0x8a8a8a);

constexpr Vector2 kPanelSize{620, 340};
constexpr Vector2 kButtonSize{220, 64};

Text& Caption(GameObject& button, const std::string& text) {
  return StandInWords(button.Tf(), "Caption", text, Vector2::zero, kButtonSize, 26, Color::White());
}

}  // namespace

GameObject& StandInPlate(Transform& parent, const std::string& name, Vector2 position, Vector2 size,
                         Color color) {
  GameObject& plate = Ui::CreateElement(parent, name, position, size);
  Image& image = plate.AddComponent<Image>();
  image.color = color;
  image.catchesTouches = true;
  plate.AddComponent<Button>();
  return plate;
}

Text& StandInWords(Transform& parent, const std::string& name, const std::string& text,
                   Vector2 position, Vector2 size, float fontSize, Color color) {
  GameObject& words = Ui::CreateElement(parent, name, position, size);
  Text& shown = words.AddComponent<Text>();
  shown.text = text;
  shown.fontSize = fontSize;
  shown.color = color;
  return shown;
}

GameObject& KeptStandInCanvas(const std::string& name, int order, bool navigable) {
  Scene& kept = Engine::Current()->PersistentScene();
  // A root already due for destruction is passed over, or the caller would get one about to
  // vanish. A root that is found keeps the order and navigability it was made with; the arguments
  // count only for a new one.
  for (const auto& root : kept.Roots()) {
    if (root->Name() == name && !root->IsDestroyPending()) return *root;
  }
  GameObject& root = CreateObject(name);
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = order;
  canvas.navigable = navigable;
  KeepAcrossLoads(root);
  return root;
}

StandInDialog& KeptStandInDialog(const std::string& rootName) {
  GameObject& root = KeptStandInCanvas(rootName, kStandInDialogOrder, true);
  // The component marks a root that is already furnished; without this return each call would add
  // another set of plates and listeners.
  if (StandInDialog* dialog = root.GetComponent<StandInDialog>()) return *dialog;
  const Vector2 screen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  StandInPlate(root.Tf(), "Shade", Vector2::zero, screen, kShade);
  GameObject& panel = StandInPlate(root.Tf(), "Panel", Vector2::zero, kPanelSize, kPanel);
  StandInDialog& dialog = root.AddComponent<StandInDialog>();
  dialog.title_ = &StandInWords(panel.Tf(), "Title", "", {0, 120}, {580, 50}, 34, kInk);
  dialog.message_ = &StandInWords(panel.Tf(), "Message", "", {0, 30}, {580, 110}, 24, kInk);
  // The buttons hang from the root, not the panel, which gives them the paths "<root>/Accept" and
  // "<root>/Refuse". They still fit the panel: 130 + 110 = 240 is within its half width of 310,
  // and 110 + 32 = 142 within its half height of 170.
  GameObject& accept = StandInPlate(root.Tf(), "Accept", {130, -110}, kButtonSize, kAcceptColour);
  GameObject& refuse = StandInPlate(root.Tf(), "Refuse", {-130, -110}, kButtonSize, kRefuseColour);
  dialog.accept_ = &Caption(accept, "");
  dialog.refuse_ = &Caption(refuse, "");
  // StandInPlate has added a Button to each plate, so these lookups find one.
  Button& acceptButton = *accept.GetComponent<Button>();
  Button& refuseButton = *refuse.GetComponent<Button>();
  acceptButton.AddListener(dialog, [&dialog] { dialog.Answer(true); });
  refuseButton.AddListener(dialog, [&dialog] { dialog.Answer(false); });
  // The keys and the pad answer it too; going back refuses.
  FocusPage& focus = root.AddComponent<FocusPage>();
  focus.first = acceptButton;
  focus.back = refuseButton;
  root.SetActive(false);
  return dialog;
}

void StandInDialog::Ask(const std::string& title, const std::string& message,
                        const std::string& accept, const std::string& refuse,
                        std::function<void(bool accepted)> answered) {
  // The old question is answered before its callback is replaced, or whoever asked it would wait
  // for ever.
  if (IsOpen()) Answer(false);
  title_->text = title;
  message_->text = message;
  accept_->text = accept;
  refuse_->text = refuse;
  answered_ = std::move(answered);
  Owner().SetActive(true);
}

void StandInDialog::Answer(bool accepted) {
  // Hidden and emptied before the callback runs, so the callback may ask the next question on this
  // same dialog; hiding afterwards would close that new question.
  Owner().SetActive(false);
  if (auto answered = std::exchange(answered_, nullptr)) answered(accepted);
}

}  // namespace Stompvale
