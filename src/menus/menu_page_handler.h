#pragma once
// The menu scene's pages: the main menu, the level selection strip with its locked and opened
// levels, the settings page with the sound switch, the shop, and the buttons that hand over to
// the games service, the store and the browser.

#include <vector>

#include "menus/menu_page.h"
#include "menus/page_animation.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/ui.h"

namespace Stompvale {

class MenuPageHandler : public Component {
 public:
  static inline MenuPageHandler* Instance = nullptr;
  static constexpr float kButtonStep = 320;  // the strip moves a level button's width a step

  Ref<MenuPage> menuPage;
  Ref<PageAnimation> SettingsPage, LevelSelection, ShopPage;
  Ref<PageAnimation> KeysPage;   // the settings' key bindings, opened in the settings' place
  Ref<PageAnimation> LoginPage;  // guest or account, opened from the player's name
  Ref<PageAnimation> RatePopup;  // the stars, offered before the store to one who hasn't rated
  Ref<Text> CoinsText;
  Ref<GameObject> LevelSelectionPanal;  // the strip of level buttons
  Ref<UiRect> rectTransform;            // the strip's rectangle
  // Clips the strip to its rectangle, lays the buttons out in a row and scrolls them; a finger
  // dragging it sets where the strip settles, a button's width at a time.
  Ref<ScrollView> LevelStrip;
  Vector3 CurrentPanalPosition = Vector3::zero;
  float PanalMoveValue = 0;        // the strip's wanted local x: 0, or a multiple of -320
  std::vector<Ref<Image>> Levels;  // button k's image at k - 1; button k stands for level k + 2
  Sprite Locked, Unlocked;
  Ref<Image> SoundButtonImage;
  std::vector<Sprite> SoundButtonImages;  // 0: sound off, 1: sound on
  // What a desktop player also expects of the settings page: the volumes and the full screen.
  Ref<Text> MusicText, EffectsText, FullScreenText, LanguageText;
  // Where the privacy button opens the browser: a fixed https page shipped with the game.
  std::string privacyPolicyAddress = "https://stompvale.example/privacy";

  void OpenLevelSelection();
  // From the intro: opens the strip without the tutorial test.
  void OpenLevelSelectionFromDino();
  void CloseLevelSelection();
  void OpenSettingsPage();
  void CloseSettingsPage();
  // The keys page takes the settings page's place, and gives it back when closed.
  void OpenKeysPage();
  void CloseKeysPage();
  void OpenLoginPage();
  void CloseLoginPage();
  void OpenShopPage();
  void CloseShopPage();
  void NextButton();
  void PrevButton();
  // Button k (1 to 20): level k + 2, when it has been opened.
  void SelectLevel(int levelNumber);
  void SoundButton();
  // A tap on a volume's - (-1) or + (1).
  void MusicVolume(int steps);
  void EffectsVolume(int steps);
  // The window follows the stored setting "FullScreen".
  void FullScreenButton();
  // The next (1) or previous (-1) language, round the list; every label follows at once.
  void LanguageButton(int step);
  void ShowLeaderBoards();
  void ShowAchivements();
  void GoogleSignIn();
  void RateGame();
  void ShowMoreGames();
  void OpenPromo();
  void OpenPrivacyPolicy();
  // Lays the level buttons out: their looks, and the strip scrolled to the furthest opened level.
  void CheckForLevelUnlock();
  // The strip's width: its buttons' row, measured as laid out.
  float StripWidth() const;
  // A page of the menu (the strip, the settings, the shop, the stars) is open over the main menu.
  bool IsPageOpen() const;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAfterFrame() override;
  void OnDestroy() override;

 private:
  void ApplySound();
  void ShowCash();
  void ShowSettings();
  EventToken cashToken_;
  float scrolledTo_ = 0;  // the strip's offset as this handler last set it
};

}  // namespace Stompvale
