#pragma once
// Builders for the scenes' UI: canvases, panels, labels, buttons and popup pages laid out in the
// 1280 by 720 reference frame. Every scene builder in this folder uses them.

#include <functional>
#include <string>

#include "menus/page_animation.h"
#include "platform/color.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale::UiKit {

// The game's palette for its pages and HUD.
inline constexpr Color kPanel = Color::Hex(0x1f2a38, 0.92f);
inline constexpr Color kPanelLight = Color::Hex(0x34465c);
inline constexpr Color kAccent = Color::Hex(0xf2a516);
inline constexpr Color kGo = Color::Hex(0x3fae49);
inline constexpr Color kStop = Color::Hex(0xc8412f);
inline constexpr Color kText = Color::Hex(0xf4f1e8);

// A text given by its key in the language tables: the label shows the current language's text
// and follows every change of language.
struct TextKey {
  explicit TextKey(std::string textKey) : key(std::move(textKey)) {}
  std::string key;
};

// Makes the label follow the language: it shows the key's text now and after each change.
void Localise(Text& label, const std::string& key);

GameObject& MakeCanvas(const std::string& name, int sortingOrder, Transform* parent = nullptr);
// An element with a rectangle and an image; `size` in canvas units.
GameObject& Panel(Transform& parent, const std::string& name, Vector2 position, Vector2 size,
                  Color color, const std::string& sprite = "");
Text& Label(Transform& parent, const std::string& name, const std::string& text, Vector2 position,
            Vector2 size, float fontSize, Color color = kText);
Text& Label(Transform& parent, const std::string& name, const TextKey& text, Vector2 position,
            Vector2 size, float fontSize, Color color = kText);
// A button with its caption; the action runs on a click while `target` is alive.
Button& MakeButton(Transform& parent, const std::string& name, const std::string& caption,
                   Vector2 position, Vector2 size, Color color, Component& target,
                   std::function<void()> action);
Button& MakeButton(Transform& parent, const std::string& name, const TextKey& caption,
                   Vector2 position, Vector2 size, Color color, Component& target,
                   std::function<void()> action);

// A popup page: a root with its own canvas and page component and a background panel; the
// caller adds content under `BG` and buttons with AddPageButton.
PageAnimation& MakePage(const std::string& name, Vector2 size, const std::string& title,
                        int sortingOrder = 10);
PageAnimation& MakePage(const std::string& name, Vector2 size, const TextKey& title,
                        int sortingOrder = 10);
Button& AddPageButton(PageAnimation& page, const std::string& name, const std::string& caption,
                      Vector2 position, Color color, Component& target,
                      std::function<void()> action, Vector2 size = {220, 70});
Button& AddPageButton(PageAnimation& page, const std::string& name, const TextKey& caption,
                      Vector2 position, Color color, Component& target,
                      std::function<void()> action, Vector2 size = {220, 70});

}  // namespace Stompvale::UiKit
