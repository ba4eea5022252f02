#pragma once
// The start-up's menu ad in "BaseScene": the first source of the per-app document's menu ad list
// that can show, at most once a process, after which (or at once) start-up enters the game.

#include <memory>

#include "platform/engine.h"
#include "platform/picture.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "services/ads.h"

namespace Stompvale {

class MenuAdHandler_Tessaly : public Component {
 public:
  static inline MenuAdHandler_Tessaly* Instance = nullptr;
  // A menu ad has been taken in this process: later visits of the scene show none.
  static inline bool isAdLoaded = false;
  // Which source actually showed one (ADMOB or TESSALY), NONE while none has.
  static inline ADS shownAd = ADS::NONE;

  // The picture's place on the canvas for a landscape or a portrait app.
  static Vector2 PictureSize(bool portrait);

  int PresentAdIndex = 0;
  int TotalAdsCount = 0;
  GameObject* MenuAd = nullptr;  // the house-ad view, inactive until a picture is on it
  Image* menuAd = nullptr;       // where the picture shows
  std::shared_ptr<const Picture> menuAdTexture;

  void LoadMenuAd();
  void LoadAd();
  Routine LoadTessalyAd();
  // Loads the save and the first game scene, once, whichever way start-up got here.
  void LoadGameScene();
  void Close();
  void OnAdClick();
  void DisableMenuAd();

  void OnCreate() override { Instance = this; }
  void OnStart() override;
  // Back from the store page the tap opened: the ad has done its work.
  void OnAppPause(bool paused) override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  bool ShowPicture();
};

}  // namespace Stompvale
