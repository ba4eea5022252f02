/*
 * Drives the menu scene: its pages, settings labels, coin count and level strip. Button handlers
 * change a stored setting or the profile and then refresh the labels, open or close a page, or
 * pass the request to a service. A chosen level goes into the profile before the dinosaur
 * selection is loaded through the loading scene. The strip works by target: the buttons and
 * CheckForLevelUnlock set PanalMoveValue, and OnAfterFrame eases the scroll towards it, or takes a
 * new target from a drag.
 */
#include "menus/menu_page_handler.h"

#include <algorithm>
#include <cmath>

#include "menus/language_handler.h"
#include "menus/rating.h"
#include "menus/sound_settings.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "services/google_play_games_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {

namespace {
constexpr float kStripEase = 10;
constexpr const char* kFullScreenKey = "FullScreen";
constexpr int kTutorialLevels = 2;

void LoadThroughLoading(const std::string& scene) {
  // Stored before the load, because the loading scene reads its destination from here.
  GlobalVaribales::NextSceneToLoad = scene;
  Scenes::Load(SceneNames::Loading);
}

void SignIn(GooglePlayGamesHandler::SignInType type) {
  if (GooglePlayGamesHandler::Instance) GooglePlayGamesHandler::Instance->SignIn(type);
}
}  // namespace

// ---- life ----

void MenuPageHandler::OnCreate() {
  Instance = this;
  if (LevelSelectionPanal) {
    CurrentPanalPosition = LevelSelectionPanal->Tf().LocalPosition();
    if (!rectTransform) rectTransform = LevelSelectionPanal->GetComponent<UiRect>();
  }
  ApplySound();
  SoundSettings::Apply();
  ShowSettings();
}

void MenuPageHandler::OnStart() {
  if (GlobalVaribales::Instance) GlobalVaribales::Instance->UpdateCash();
  ShowCash();
  // The shop's video offer works from the first visit, not only once a level has asked for one.
  if (PluginManager::Instance) PluginManager::Instance->RequestRewardedVideoAd();
}

void MenuPageHandler::OnEnable() {
  // The callback holds this handler's pointer, so OnDisable has to unsubscribe with the same
  // token.
  cashToken_ = GlobalVaribales::cashUpdate.Subscribe([this] { ShowCash(); });
}

void MenuPageHandler::OnDisable() {
  GlobalVaribales::cashUpdate.Unsubscribe(cashToken_);
}

void MenuPageHandler::OnDestroy() {
  // The test leaves Instance alone if another handler has registered itself since.
  if (Instance == this) Instance = nullptr;
}

void MenuPageHandler::ShowCash() {
  if (CoinsText && GlobalVaribales::Instance)
    CoinsText->text = std::to_string(GlobalVaribales::Instance->GetCoins());
}

// ---- sound ----

void MenuPageHandler::ApplySound() {
  // Without a profile the sound counts as off, and the listener is paused.
  const bool on = GlobalVaribales::Instance && GlobalVaribales::Instance->SoundState();
  AudioListener::SetPaused(!on);
  const std::size_t look = on ? 1 : 0;
  if (SoundButtonImage && look < SoundButtonImages.size())
    SoundButtonImage->sprite = SoundButtonImages[look];
}

void MenuPageHandler::SoundButton() {
  if (GlobalVaribales* profile = GlobalVaribales::Instance)
    profile->SetSoundState(!profile->SoundState());
  ApplySound();
}

void MenuPageHandler::MusicVolume(int steps) {
  SoundSettings::StepMusic(steps);
  ShowSettings();
}

void MenuPageHandler::EffectsVolume(int steps) {
  SoundSettings::StepEffects(steps);
  ShowSettings();
}

void MenuPageHandler::FullScreenButton() {
  // Any stored value other than 1 counts as off, so the first press on an unset key stores 1
  // unless its default is 1.
  Settings::SetInt(kFullScreenKey, Settings::GetInt(kFullScreenKey) == 1 ? 0 : 1);
  ShowSettings();
}

void MenuPageHandler::LanguageButton(int step) {
  const int count = LanguageHandler::LanguageCount();
  if (count <= 0) return;
  // In C++ the remainder of a negative number is negative, hence the added count. With 3
  // languages, index 0 and step -1: -1 % 3 is -1, plus 3 is 2, the last language.
  LanguageHandler::SetLanguage(((LanguageHandler::currentLanguageIndex() + step) % count + count) %
                               count);
  // The full screen label's on or off is itself a translated text, so it is rewritten after the
  // language has changed.
  ShowSettings();
}

void MenuPageHandler::ShowSettings() {
  if (MusicText) MusicText->text = std::to_string(SoundSettings::MusicPercent()) + "%";
  if (EffectsText) EffectsText->text = std::to_string(SoundSettings::EffectsPercent()) + "%";
  if (FullScreenText)
    FullScreenText->text = LanguageHandler::GetCurrentLanguageText(
        Settings::GetInt(kFullScreenKey) == 1 ? "menu.settings.on" : "menu.settings.off");
  if (LanguageText)
    LanguageText->text = LanguageHandler::LanguageName(LanguageHandler::currentLanguageIndex());
}

// ---- the level selection ----

void MenuPageHandler::OpenLevelSelection() {
  GlobalVaribales* profile = GlobalVaribales::Instance;
  // While help is still due, the strip is passed over and level 1 is chosen directly.
  if (profile && profile->IsHelpAvailable()) {
    profile->SelectedLevel = 1;
    LoadThroughLoading(SceneNames::DinoSelection);
    return;
  }
  OpenLevelSelectionFromDino();
}

void MenuPageHandler::OpenLevelSelectionFromDino() {
  if (LevelSelection) LevelSelection->Open(false);
  CheckForLevelUnlock();
}

void MenuPageHandler::CloseLevelSelection() {
  if (LevelSelection) LevelSelection->Close();
}

void MenuPageHandler::CheckForLevelUnlock() {
  // Without a profile only level 1 counts as unlocked, which leaves each strip button locked.
  const int unlocked = GlobalVaribales::Instance ? GlobalVaribales::Instance->UnlockedLevel() : 1;
  if (LevelStrip) LevelStrip->Layout();  // measured before it is scrolled
  PanalMoveValue = 0;
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    // Index i stands for level i + 3, so it is open when i < unlocked - 2. With 5 unlocked,
    // indices 0 to 2 (levels 3 to 5) look open.
    if (Image* look = Levels[i].Get()) look->sprite = int(i) < unlocked - 2 ? Unlocked : Locked;
    // One step fewer than there are open buttons brings the last open one to the front: with 5
    // unlocked, two steps give -640, unless the strip's end comes first.
    if (int(i) < unlocked - 3) NextButton();
  }
}

bool MenuPageHandler::IsPageOpen() const {
  for (const Ref<PageAnimation>& page :
       {LevelSelection, SettingsPage, KeysPage, LoginPage, ShopPage, RatePopup})
    if (page && page->IsActive) return true;
  return false;
}

float MenuPageHandler::StripWidth() const {
  return LevelStrip ? LevelStrip->ContentWidth() : 0;
}

void MenuPageHandler::NextButton() {
  // The furthest target leaves one button's width showing: a 6400 wide strip stops at 320 - 6400 =
  // -6080. With no strip the width is 0, the limit is 320, and the target stays at 0.
  if (PanalMoveValue <= kButtonStep - StripWidth()) return;
  PanalMoveValue -= kButtonStep;
}

void MenuPageHandler::PrevButton() {
  if (PanalMoveValue < 0) PanalMoveValue += kButtonStep;
}

void MenuPageHandler::OnAfterFrame() {
  ScrollView* strip = LevelStrip.Get();
  if (!LevelSelection || !LevelSelection->IsActive || !strip) return;
  // A finger moved it: it settles on the nearest button's place instead.
  if (std::fabs(strip->Offset() - scrolledTo_) > 0.5f) {
    // Offsets grow as the strip scrolls on, while PanalMoveValue goes negative, hence the changed
    // sign. An offset of 700 is 2.19 steps, rounds to 2 and gives -640.
    const float steps = std::round(strip->Offset() / kButtonStep);
    PanalMoveValue =
        std::clamp(-steps * kButtonStep, std::min(0.0f, kButtonStep - StripWidth()), 0.0f);
  }
  // Covers a share of the remaining distance each frame, about a sixth at 60 frames a second, so
  // the strip slows as it arrives.
  strip->ScrollTo(Mathf::Lerp(strip->Offset(), -PanalMoveValue, kStripEase * float(Time::Delta())));
  // Read back from the strip instead of keeping the requested value, so a difference between the
  // two is not taken for a drag next frame.
  scrolledTo_ = strip->Offset();
  CurrentPanalPosition = {-scrolledTo_, CurrentPanalPosition.y, CurrentPanalPosition.z};
}

void MenuPageHandler::SelectLevel(int levelNumber) {
  // Stored whether or not the level is open: the level pages read it back.
  Settings::SetInt("SelectedLevel", levelNumber);
  GlobalVaribales* profile = GlobalVaribales::Instance;
  // Strip buttons start after the two tutorial levels: button 1 needs level 3 unlocked and selects
  // it.
  if (!profile || profile->UnlockedLevel() < levelNumber + kTutorialLevels) return;
  profile->SelectedLevel = levelNumber + kTutorialLevels;
  LoadThroughLoading(SceneNames::DinoSelection);
}

// ---- the other pages and buttons ----

void MenuPageHandler::OpenSettingsPage() {
  if (SettingsPage) SettingsPage->Open(false);
}

void MenuPageHandler::CloseSettingsPage() {
  if (SettingsPage) SettingsPage->Close();
}

void MenuPageHandler::OpenKeysPage() {
  if (!KeysPage || KeysPage->IsActive) return;
  CloseSettingsPage();
  KeysPage->Open(false);
}

void MenuPageHandler::CloseKeysPage() {
  // Without this test, closing a keys page that is not open would bring up the settings page.
  if (!KeysPage || !KeysPage->IsActive) return;
  KeysPage->Close();
  OpenSettingsPage();
}

void MenuPageHandler::OpenLoginPage() {
  if (LoginPage && !LoginPage->IsActive) LoginPage->Open(false);
}

void MenuPageHandler::CloseLoginPage() {
  if (LoginPage) LoginPage->Close();
}

void MenuPageHandler::OpenShopPage() {
  if (ShopPage && !ShopPage->IsActive) ShopPage->Open(false);
}

void MenuPageHandler::CloseShopPage() {
  if (ShopPage) ShopPage->Close();
}

void MenuPageHandler::ShowLeaderBoards() {
  SignIn(GooglePlayGamesHandler::LEADERBOARD);
}

void MenuPageHandler::ShowAchivements() {
  SignIn(GooglePlayGamesHandler::ACHEIVMENTS);
}

void MenuPageHandler::GoogleSignIn() {
  SignIn(GooglePlayGamesHandler::NONE);
}

void MenuPageHandler::RateGame() {
  // Asked for stars first, a player who gives few is not sent to the store; one who has rated
  // goes there straight away.
  if (RatePopup && !Rating::IsRated()) {
    RatePopup->Open(false);
    return;
  }
  if (PluginManager::Instance) PluginManager::Instance->RateUS();
}

void MenuPageHandler::ShowMoreGames() {
  if (PluginManager::Instance) PluginManager::Instance->MoreGames();
}

void MenuPageHandler::OpenPromo() {
  if (PluginManager::Instance)
    PluginManager::Instance->ShowPromoPage("Enter Promo Code", "Apply", "Cancel");
}

void MenuPageHandler::OpenPrivacyPolicy() {
  PluginManager* services = PluginManager::Instance;
  if (!services) return;
  // Offline, the player gets a short message and the browser is not opened.
  if (!PluginManager::Online()) {
    services->ShowToast("Internet Not Available");
    return;
  }
  services->OpenUrl(privacyPolicyAddress);
}

}  // namespace Stompvale
