/*
 * Builds interface elements by adding components to newly created objects, and returns a reference
 * to the part the caller goes on to set up. The larger builders stack on the smaller ones: a
 * button is a panel with a label under it, and a page is a canvas with a panel. The overloads that
 * take a TextKey first build the plain form, then find its label and attach a language observer
 * through Localise. In buttons and pages that label is found by child name, so "Caption" and
 * "Title" must match where they are made and where they are looked up.
 */
#include "content/ui_kit.h"

#include "menus/language_handler.h"
#include "menus/observers.h"

namespace Stompvale::UiKit {

namespace {

// The object must come from MakeButton, which makes the child found here.
Text& CaptionOf(GameObject& object) {
  return *object.Tf().Find("Caption")->Owner().GetComponent<Text>();
}

}  // namespace

void Localise(Text& label, const std::string& key) {
  // Shown at once, so a label is right even before its observer is first enabled.
  label.text = LanguageHandler::GetCurrentLanguageText(key);
  // Each call adds an observer, so localise a label once.
  UITextObserver& observer = label.Owner().AddComponent<UITextObserver>();
  observer.key = key;
  observer.textHolder = label;
}

GameObject& MakeCanvas(const std::string& name, int sortingOrder, Transform* parent) {
  GameObject& root = CreateObject(name, parent);
  root.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return root;
}

GameObject& Panel(Transform& parent, const std::string& name, Vector2 position, Vector2 size,
                  Color color, const std::string& sprite) {
  GameObject& panel = Ui::CreateElement(parent, name, position, size);
  Image& image = panel.AddComponent<Image>();
  image.color = color;
  image.sprite.name = sprite;
  return panel;
}

Text& Label(Transform& parent, const std::string& name, const std::string& text, Vector2 position,
            Vector2 size, float fontSize, Color color) {
  GameObject& label = Ui::CreateElement(parent, name, position, size);
  Text& t = label.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

Text& Label(Transform& parent, const std::string& name, const TextKey& text, Vector2 position,
            Vector2 size, float fontSize, Color color) {
  Text& label = Label(parent, name, std::string(), position, size, fontSize, color);
  Localise(label, text.key);
  return label;
}

Button& MakeButton(Transform& parent, const std::string& name, const std::string& caption,
                   Vector2 position, Vector2 size, Color color, Component& target,
                   std::function<void()> action) {
  GameObject& object = Panel(parent, name, position, size, color, "button");
  // The font follows the button's height: a button 70 high gets a caption of 70 * 0.42 = 29.4.
  Label(object.Tf(), "Caption", caption, Vector2::zero, size, size.y * 0.42f);
  Button& button = object.AddComponent<Button>();
  button.AddListener(target, std::move(action));
  return button;
}

Button& MakeButton(Transform& parent, const std::string& name, const TextKey& caption,
                   Vector2 position, Vector2 size, Color color, Component& target,
                   std::function<void()> action) {
  // An empty caption still makes the label, so CaptionOf has something to find.
  Button& button =
      MakeButton(parent, name, std::string(), position, size, color, target, std::move(action));
  Localise(CaptionOf(button.Owner()), caption.key);
  return button;
}

PageAnimation& MakePage(const std::string& name, Vector2 size, const std::string& title,
                        int sortingOrder) {
  GameObject& root = MakeCanvas(name, sortingOrder);
  GameObject& bg = Panel(root.Tf(), "BG", Vector2::zero, size, kPanel, "page");
  // An empty title makes no "Title" child at all, and the keyed overload below has to allow for
  // that.
  if (!title.empty())
    Label(bg.Tf(), "Title", title, {0, size.y / 2 - 50}, {size.x - 40, 70}, 44, kAccent);
  PageAnimation& page = root.AddComponent<PageAnimation>();
  page.BG = bg;
  return page;
}

PageAnimation& MakePage(const std::string& name, Vector2 size, const TextKey& title,
                        int sortingOrder) {
  // The same string decides both whether the title is made and whether it is looked up afterwards,
  // so Find runs only when the child exists.
  const std::string shown = LanguageHandler::GetCurrentLanguageText(title.key);
  PageAnimation& page = MakePage(name, size, shown, sortingOrder);
  if (!shown.empty())
    Localise(*page.BG->Tf().Find("Title")->Owner().GetComponent<Text>(), title.key);
  return page;
}

Button& AddPageButton(PageAnimation& page, const std::string& name, const std::string& caption,
                      Vector2 position, Color color, Component& target,
                      std::function<void()> action, Vector2 size) {
  // The button hangs from the page's root, beside BG and not under it, so its position is relative
  // to the root.
  Button& button = MakeButton(page.Owner().Tf(), name, caption, position, size, color, target,
                              std::move(action));
  // This entry in the page's list is what sets a page button apart from one made by MakeButton
  // alone.
  page.Buttons.push_back(button.Owner());
  return button;
}

Button& AddPageButton(PageAnimation& page, const std::string& name, const TextKey& caption,
                      Vector2 position, Color color, Component& target,
                      std::function<void()> action, Vector2 size) {
  Button& button =
      AddPageButton(page, name, std::string(), position, color, target, std::move(action), size);
  Localise(CaptionOf(button.Owner()), caption.key);
  return button;
}

}  // namespace Stompvale::UiKit
