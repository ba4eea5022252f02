/*
 * Runs the menu's opening scene on two routines that start together, and plays the dinosaur's
 * sounds. WalkOut sinks the door, then walks the dinosaur out; Intro waits on its own clock and
 * reveals the menu. MenuDino separately plays a step sound by index and a roar set off by a timer.
 */
#include "menus/menu_dino.h"

#include "menus/menu_page_handler.h"
#include "platform/tween.h"
#include "profile/global_varibales.h"

namespace Stompvale {

namespace {
constexpr double kIntroSeconds = 1;
constexpr double kRoarSeconds = 8;
constexpr float kDoorSink = 10.5f;  // its height and a little: out of sight
constexpr float kDoorSeconds = 1;
constexpr float kWalkSeconds = 2.5f;
}  // namespace

void MenuDinoIntro::OnStart() {
  StartRoutine(Intro());
  StartRoutine(WalkOut());
}

Routine MenuDinoIntro::WalkOut() {
  // The door takes 1 s and the walk 2.5 s, so the dinosaur stands 3.5 s after the start.
  PlayDoorSound();
  if (Door) Tweens::MoveLocalY(*Door, Door->Tf().LocalPosition().y - kDoorSink, kDoorSeconds);
  co_await WaitSeconds(kDoorSeconds);
  if (Stompvale::Animator* anim = Anim.Get()) anim->SetFloat("Vertical", 1);
  if (Dino) Tweens::MoveLocal(*Dino, walkTo, kWalkSeconds);
  co_await WaitSeconds(kWalkSeconds);
  DisableWalk();
}

Routine MenuDinoIntro::Intro() {
  co_await WaitSeconds(kIntroSeconds);
  GlobalVaribales* profile = GlobalVaribales::Instance;
  MenuPageHandler* menu = MenuPageHandler::Instance;
  if (profile && profile->OpenLevelSelection && !profile->IsHelpAvailable() && menu)
    menu->OpenLevelSelectionFromDino();
  // Cleared even when the level selection was not opened, so a request lasts for one intro only.
  if (profile) profile->OpenLevelSelection = false;
  // The main menu's buttons fly in either way, 0.4 s on.
  if (menu && menu->menuPage) menu->menuPage->Open();
}

void MenuDinoIntro::PlayDoorSound() {
  if (AudioSource* door = DoorSource.Get()) door->Play();
}

void MenuDinoIntro::DisableWalk() {
  // The game's dinosaurs stand when their walk speed is 0: they have no idle trigger.
  if (Stompvale::Animator* anim = Anim.Get()) anim->SetFloat("Vertical", 0);
}

void MenuDino::OnCreate() {
  Invoke("PlayDinoRoar", kRoarSeconds);
}

void MenuDino::DinoStep(int index) {
  AudioSource* feet = FootSteps.Get();
  // The negative test comes first because the cast would turn -1 into a huge index.
  if (!feet || index < 0 || std::size_t(index) >= stepSounds.size()) return;
  feet->clip = stepSounds[std::size_t(index)];
  feet->Play();
}

void MenuDino::PlayDinoRoar() {
  AudioSource* voice = DinoAudioSource.Get();
  if (!voice || !DinoRoar) return;
  voice->clip = DinoRoar;
  voice->Play();
}

}  // namespace Stompvale
