// The loading scene: a dark screen with a progress bar and its percentage, run by the Loading
// component on the root, which loads whatever scene the profile names next.

#include "content/scenes.h"
#include "menus/loading.h"
#include "platform/ui.h"

namespace Stompvale {

namespace {

constexpr Vector2 kBarSize{800, 28};
constexpr float kBarY = -220;
constexpr float kFrameBorder = 4;

Image& AddImage(GameObject& object, Vector2 size, Color color) {
  object.AddComponent<UiRect>().size = size;
  Image& image = object.AddComponent<Image>();
  image.color = color;
  return image;
}

}  // namespace

void BuildLoadingScene(Scene&) {
  GameObject& root = CreateObject("LoadingCanvas");
  root.AddComponent<Canvas>();

  GameObject& background = CreateObject("Background", &root.Tf());
  AddImage(background, {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, Color::Hex(0x12151c));

  // The frame comes first so that it is drawn behind the bar.
  GameObject& frame = CreateObject("BarFrame", &root.Tf());
  frame.Tf().SetLocalPosition({0, kBarY, 0});
  AddImage(frame, kBarSize + Vector2{2 * kFrameBorder, 2 * kFrameBorder}, Color::Hex(0x3a3f4b));

  GameObject& bar = CreateObject("LoadingBar", &root.Tf());
  bar.Tf().SetLocalPosition({0, kBarY, 0});
  Image& fill = AddImage(bar, kBarSize, Color::Hex(0xf2a516));
  fill.fillAmount = 0;

  GameObject& label = CreateObject("LoadingText", &root.Tf());
  label.Tf().SetLocalPosition({0, kBarY + 50, 0});
  label.AddComponent<UiRect>().size = {kBarSize.x, 48};
  Text& text = label.AddComponent<Text>();
  text.fontSize = 36;

  Loading& loading = root.AddComponent<Loading>();
  loading.LoadingText = text;
  loading.LoadingBar = fill;
}

}  // namespace Stompvale
