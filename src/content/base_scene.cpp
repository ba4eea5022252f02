// "BaseScene", where an online start-up ends: the start-up menu ad's place. The house-ad view
// waits hidden for a picture; the handler shows an ad or enters the game at once.

#include "content/scenes.h"
#include "content/ui_kit.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "services/menu_ad_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {
namespace {

constexpr int kMenuAdSortingOrder = 50;
constexpr Vector2 kCloseSize{64, 64};

// The dimmed screen, the picture that takes the player to its store page, and a close button on
// the picture's top right corner.
void BuildHouseAdView(MenuAdHandler_Tessaly& handler) {
  const bool portrait = PluginManager::Instance && PluginManager::Instance->isPotraitGame;
  const Vector2 size = MenuAdHandler_Tessaly::PictureSize(portrait);
  GameObject& view = UiKit::MakeCanvas("MenuAd", kMenuAdSortingOrder);
  UiKit::Panel(view.Tf(), "Shade", {0, 0}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
               {0, 0, 0, 0.7f})
      .GetComponent<Image>()
      ->catchesTouches = true;
  GameObject& picture = UiKit::Panel(view.Tf(), "Picture", {0, 0}, size, Color::White());
  picture.AddComponent<Button>().AddListener(handler, [&handler] { handler.OnAdClick(); });
  UiKit::MakeButton(view.Tf(), "Close", "X", size / 2 - kCloseSize / 4, kCloseSize, UiKit::kStop,
                    handler, [&handler] { handler.Close(); });
  handler.MenuAd = &view;
  handler.menuAd = picture.GetComponent<Image>();
  view.SetActive(false);
}

}  // namespace

void BuildBaseScene(Scene&) {
  MenuAdHandler_Tessaly& handler = CreateObject("BaseScene").AddComponent<MenuAdHandler_Tessaly>();
  BuildHouseAdView(handler);
}

}  // namespace Stompvale
