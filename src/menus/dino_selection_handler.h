#pragma once
// The dinosaur selection: one dinosaur at a time on its stand under a gliding camera, with its
// board; the player steps through the nine, buys a locked one with cash and plays an owned one.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "menus/page_animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/ui.h"

namespace Stompvale {

// What the board says of one dinosaur; the ratings are for show only.
struct DinosuarDetails {
  std::string DinoName;
  int AttackValue = 0;
  int LifeSpanValue = 0;
  int SpeedValue = 0;
  std::string DinoDetails;
};

// The board's text for the whole roster, in roster order.
struct DinosaurDetailsObject {
  std::vector<DinosuarDetails> dinosaurDetails;
};

class DinoSelectionHandler : public Component {
 public:
  static inline DinoSelectionHandler* Instance = nullptr;
  static constexpr int kDinoCount = 9;
  // Where the buy button stands on the board when it shows.
  static constexpr Vector3 kBuyButtonPosition{0, -125, 0};

  // How the dinosaur on show stands with the player. Bought: during this visit; Selected: the one
  // played last.
  enum class Standing { Locked, Owned, Bought, Selected };

  Ref<PageAnimation> ShopPage;  // opened when the cash is short
  Ref<GameObject> CameraTransform;
  std::vector<Ref<GameObject>> DinoCamPositions;  // one camera stand per dinosaur, in order
  Ref<GameObject> CurrentDino;                    // the camera stand of the dinosaur on show
  Ref<GameObject> SelectButton, BuyButton;
  Ref<Text> DinoCostText, DinoNameText, AttackText, LifeText, SpeedText, DinoDetails;
  Ref<Text> StandingText;  // "LOCKED", "OWNED", "BOUGHT" or "SELECTED"
  Ref<Text> CashText;
  // The selected level's targets that the dinosaur on show cannot harm, shown only when there
  // are some; the line comes from the scene, which knows the levels.
  Ref<Text> CannotHarmText;
  std::function<std::string(int dino)> CannotHarm;
  Ref<AudioSource> audioSource;  // the swoosh of a step
  DinosaurDetailsObject dinosaurDetailsHolder;
  int SelectedDinoNumber = 1;  // the dinosaur on show, 1 to 9

  void NextDino();
  void PrevDino();
  // Buys the dinosaur on show, or opens the shop when the cash is short.
  void Buy();
  // Plays the selected level with the dinosaur on show, when it is owned.
  void SelectDino();
  void GoToHome();
  void FreeCash();
  // Shows the select or the buy button and fills the board for the dinosaur on show.
  void CheckDinosAvailability();
  Standing ShownStanding() const;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void StartVehicleUnlockTimer();
  void SetDetailsOnBoard();
  void Step(int by);
  void ShowCash();
  static bool Owned(int dino);

  EventToken cashToken_;
  std::array<bool, kDinoCount> boughtHere_{};  // bought during this visit
};

}  // namespace Stompvale
