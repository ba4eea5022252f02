#include "menus/dino_selection_handler.h"

#include <algorithm>

#include "menus/bonus_clock.h"
#include "menus/language_handler.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "profile/server_data_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {

namespace {
constexpr float kGlide = 2;  // the camera closes this share of the gap per second

void SetNumber(const Ref<Text>& label, int value) {
  if (label) label->text = std::to_string(value);
}
void SetText(const Ref<Text>& label, const std::string& value) {
  if (label) label->text = value;
}
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

bool DinoSelectionHandler::Owned(int dino) {
  // Without a profile there is no save either, and only the first dinosaur is everyone's.
  return GlobalVaribales::Instance ? GlobalVaribales::Instance->IsDinoOwned(dino) : dino == 1;
}

void DinoSelectionHandler::OnCreate() {
  Instance = this;
  StartVehicleUnlockTimer();
}

// The timed unlock's end is set on the first visit, from the remote wait; offline there is no
// wait to start, and the save is left as it is.
void DinoSelectionHandler::StartVehicleUnlockTimer() {
  const ServerDataHandler* server = ServerDataHandler::Instance;
  GameDataHandler* data = GameDataHandler::Instance;
  if (!server || !server->BaseData || !data || !data->GameData) return;
  std::string& end = data->GameData->TimerVehicleUnlock;
  if (!end.empty()) return;
  end = BonusClock::ToText(BonusClock::Now() +
                           std::chrono::hours(server->BaseData->Vehicle2UnlockTime));
}

void DinoSelectionHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void DinoSelectionHandler::OnStart() {
  const GlobalVaribales* profile = GlobalVaribales::Instance;
  // A damaged or old save may name no dinosaur or one past the roster.
  SelectedDinoNumber = std::clamp(profile ? profile->LastSelectedDino() : 1, 1, kDinoCount);
  CheckDinosAvailability();
  // The board opens on its dinosaur rather than sweeping in from wherever the camera was built.
  if (CameraTransform && CurrentDino)
    CameraTransform->Tf().SetPositionAndRotation(CurrentDino->Tf().Position(),
                                                 CurrentDino->Tf().Rotation());
  if (GlobalVaribales::Instance) GlobalVaribales::Instance->UpdateCash();
  // The free-cash offer can only show a video that has been asked for in advance.
  if (PluginManager::Instance) PluginManager::Instance->RequestRewardedVideoAd();
}

void DinoSelectionHandler::OnEnable() {
  cashToken_ = GlobalVaribales::cashUpdate.Subscribe([this] { ShowCash(); });
}

void DinoSelectionHandler::OnDisable() {
  GlobalVaribales::cashUpdate.Unsubscribe(cashToken_);
}

void DinoSelectionHandler::ShowCash() {
  if (CashText && GlobalVaribales::Instance)
    CashText->text = std::to_string(GlobalVaribales::Instance->GetCoins());
}

void DinoSelectionHandler::OnFrame() {
  if (!CameraTransform || !CurrentDino) return;
  Transform& camera = CameraTransform->Tf();
  const Transform& stand = CurrentDino->Tf();
  const float t = kGlide * Time::Delta();
  camera.SetPositionAndRotation(Vector3::Lerp(camera.Position(), stand.Position(), t),
                                Quaternion::Slerp(camera.Rotation(), stand.Rotation(), t));
}

void DinoSelectionHandler::CheckDinosAvailability() {
  Show(SelectButton, false);
  Show(BuyButton, false);
  if (Owned(SelectedDinoNumber)) {
    Show(SelectButton, true);
  } else if (BuyButton) {
    BuyButton->SetActive(true);
    BuyButton->Tf().SetLocalPosition(kBuyButtonPosition);
  }
  SetDetailsOnBoard();
}

void DinoSelectionHandler::SetDetailsOnBoard() {
  const auto index = std::size_t(SelectedDinoNumber - 1);
  if (const GlobalVaribales* profile = GlobalVaribales::Instance)
    SetNumber(DinoCostText, profile->DinoPrices[index]);
  static constexpr const char* kStandings[] = {"selection.locked", "selection.owned",
                                               "selection.bought", "selection.selected"};
  SetText(StandingText, LanguageHandler::GetCurrentLanguageText(kStandings[int(ShownStanding())]));
  if (index < DinoCamPositions.size()) CurrentDino = DinoCamPositions[index];
  if (CannotHarmText) {
    const std::string line = CannotHarm ? CannotHarm(SelectedDinoNumber) : std::string();
    CannotHarmText->text = line;
    CannotHarmText->Owner().SetActive(!line.empty());
  }
  const auto& details = dinosaurDetailsHolder.dinosaurDetails;
  if (index >= details.size()) return;
  const DinosuarDetails& dino = details[index];
  SetText(DinoNameText, dino.DinoName);
  SetNumber(AttackText, dino.AttackValue);
  SetNumber(LifeText, dino.LifeSpanValue);
  SetNumber(SpeedText, dino.SpeedValue);
  SetText(DinoDetails, dino.DinoDetails);
}

DinoSelectionHandler::Standing DinoSelectionHandler::ShownStanding() const {
  if (!Owned(SelectedDinoNumber)) return Standing::Locked;
  // One bought just now was locked until then, so it can't have been played yet.
  if (boughtHere_[std::size_t(SelectedDinoNumber - 1)]) return Standing::Bought;
  const GlobalVaribales* profile = GlobalVaribales::Instance;
  const bool playedLast = profile && profile->LastSelectedDino() == SelectedDinoNumber;
  return playedLast ? Standing::Selected : Standing::Owned;
}

void DinoSelectionHandler::Step(int by) {
  const int next = SelectedDinoNumber + by;
  if (next < 1 || next > kDinoCount) return;
  SelectedDinoNumber = next;
  CheckDinosAvailability();
  if (audioSource) {
    audioSource->pitch = Random::Range(0.75f, 1.25f);
    audioSource->Play();
  }
}

void DinoSelectionHandler::NextDino() {
  Step(1);
}
void DinoSelectionHandler::PrevDino() {
  Step(-1);
}

void DinoSelectionHandler::Buy() {
  GlobalVaribales* profile = GlobalVaribales::Instance;
  if (!profile || Owned(SelectedDinoNumber)) return;
  const int price = profile->DinoPrices[std::size_t(SelectedDinoNumber - 1)];
  if (profile->GetCoins() < price) {
    if (ShopPage) ShopPage->Open(false);
    return;
  }
  // Both steps write the save at once. Ownership goes first: a crash between the two then
  // costs the game a dinosaur's price, never the player.
  profile->SetDinoOwned(SelectedDinoNumber);
  profile->DeductCash(price);
  boughtHere_[std::size_t(SelectedDinoNumber - 1)] = true;
  CheckDinosAvailability();
}

void DinoSelectionHandler::SelectDino() {
  GlobalVaribales* profile = GlobalVaribales::Instance;
  if (!profile || !Owned(SelectedDinoNumber)) return;
  profile->SelectedDino = SelectedDinoNumber;
  profile->SetLastSelectedDino(SelectedDinoNumber);
  GlobalVaribales::NextSceneToLoad = profile->ReturnGamePlayScene();
  Scenes::Load(SceneNames::Loading);
}

void DinoSelectionHandler::GoToHome() {
  if (GlobalVaribales::Instance) GlobalVaribales::Instance->OpenLevelSelection = true;
  GlobalVaribales::NextSceneToLoad = SceneNames::Menu;
  Scenes::Load(SceneNames::Loading);
}

void DinoSelectionHandler::FreeCash() {
  if (PluginManager::Instance)
    PluginManager::Instance->ShowRewardedVideoAd(RewardType_Tessaly::FreeCash);
}

}  // namespace Stompvale
