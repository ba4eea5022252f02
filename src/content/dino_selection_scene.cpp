/*
 * Builds the dinosaur selection: a row of stands in the world, and over it a canvas with the
 * board, the controls and the shop page. DinoSelectionHandler sits on the canvas and is the hub:
 * the builders here give it the texts, buttons, camera stands and details it works with, and the
 * buttons call its methods. Cards, models and camera stands follow the order of one roster, so the
 * same position means the same dinosaur throughout. The board has to be built before the controls,
 * which take their first focus from its Select button.
 */
#include "content/dino_selection_scene.h"

#include <string>
#include <vector>

#include "content/bonus_pages.h"
#include "content/dinosaurs.h"
#include "content/level_sound.h"
#include "content/level_targets.h"
#include "content/model_kit.h"
#include "content/ui_kit.h"
#include "menus/dino_selection_handler.h"
#include "menus/language_handler.h"
#include "platform/render.h"
#include "profile/global_varibales.h"

namespace Stompvale {
namespace {
using namespace UiKit;

constexpr float kStandSpacing = 30;        // metres between stands along x
const Vector3 kCameraFromStand{5, 6, 17};  // where the camera stands, seen from a stand
// Has the camera's own x, so the view runs straight along z and the stand lies 5 metres to one
// side of its middle, leaving the other side to the board.
const Vector3 kLookAtOnStand{5, 3.5f, 0};  // what it looks at: the model, clear of the board
const Vector3 kModelTurn{0, 35, 0};        // a three-quarter view of each dinosaur
const Color kGround = Color::Hex(0x5b6b45);
const Color kPlinth = Color::Hex(0x8a8378);

// Display ratings out of the dinosaur's traits: attack grows with what it can harm.
int AttackRating(const HarmAbilities& can) {
  const bool abilities[] = {can.gun,       can.eatArmy,    can.crushJeep,      can.shootJeep,
                            can.shootTank, can.shootDrone, can.shootHelicopter};
  int count = 0;
  for (const bool has : abilities)
    count += has ? 1 : 0;
  // Ranges from 20 with none of the seven abilities to 90 with all of them; a dinosaur with a gun
  // that also eats soldiers gets 20 + 10 * 2 = 40.
  return 20 + 10 * count;
}

// What it can harm, in the language of the moment (the selection has no language switch).
std::string Abilities(const HarmAbilities& can) {
  const auto text = [](const char* key) { return LanguageHandler::GetCurrentLanguageText(key); };
  std::string line = text("selection.can.eat_people") + ", " + text("selection.can.crush_cars");
  const std::pair<bool, const char*> skills[] = {{can.eatArmy, "selection.can.bite_soldiers"},
                                                 {can.crushJeep, "selection.can.throw_jeeps"},
                                                 {can.gun, "selection.can.gun"}};
  for (const auto& [has, key] : skills)
    if (has) line += ", " + text(key);
  // The targets are joined first and then handed to one translated phrase as its argument: with
  // jeeps and tanks set, the phrase gets the two words with a comma between. With no target the
  // phrase is left out. The list follows the shoot flags and doesn't look at the gun flag.
  std::string fire;
  const std::pair<bool, const char*> targets[] = {
      {can.shootJeep, "selection.target.jeeps"},
      {can.shootTank, "selection.target.tanks"},
      {can.shootDrone, "selection.target.drones"},
      {can.shootHelicopter, "selection.target.helicopters"}};
  for (const auto& [has, key] : targets)
    if (has) fire += (fire.empty() ? "" : ", ") + text(key);
  if (!fire.empty()) line += LanguageHandler::GetCurrentLanguageText("selection.can.fire", fire);
  return line;
}

DinosuarDetails Details(const DinosaurCard& card) {
  // The board shows whole numbers, so health loses its fraction and speed is shown tenfold: a
  // speed of 6 reads 60.
  return {card.name, AttackRating(card.abilities), int(card.health), int(card.speed * 10),
          Abilities(card.abilities)};
}

// Stand n with its plinth, its dinosaur and the camera stand that shows it.
GameObject& BuildStand(Transform& row, const Template& model, int number) {
  GameObject& stand = CreateObject("Stand" + std::to_string(number), &row);
  // Numbers start at 1, so stand 1 is at x = 0 and stand 9 at 240.
  stand.Tf().SetLocalPosition({kStandSpacing * float(number - 1), 0, 0});
  ModelPart(stand.Tf(), "Plinth", Primitive::Cylinder, {0, 0.25f, 0}, {14, 0.25f, 14}, kPlinth);
  GameObject& dino = Instantiate(model, &stand.Tf());
  dino.Tf().SetLocalPosition({0, 0.5f, 0});
  dino.Tf().SetLocalEulerAngles(kModelTurn);
  // A bare object that marks a pose for the real camera. It hangs on the stand and not on the
  // dinosaur, so the turn given to the model doesn't move it.
  GameObject& camera = CreateObject("CamPosition", &stand.Tf());
  camera.Tf().SetLocalPosition(kCameraFromStand);
  camera.Tf().SetLocalRotation(Quaternion::LookRotation(kLookAtOnStand - kCameraFromStand));
  return camera;
}

void BuildWorld(DinoSelectionHandler& selection) {
  CreateObject("Light").AddComponent<Environment>();
  GameObject& row = CreateObject("Stands");
  // Centred at x = 120, under the fifth stand, which is the middle of nine.
  ModelPart(row.Tf(), "Ground", Primitive::Plane, {kStandSpacing * 4, 0, 0},
            {kStandSpacing * 12, 1, 120}, kGround);
  const std::vector<Template> models = DinosaurModels();
  // The models come from the same roster as the cards, in the same order, so camera stand i shows
  // the dinosaur that entry i of the details describes.
  for (std::size_t i = 0; i < models.size(); ++i)
    selection.DinoCamPositions.push_back(BuildStand(row.Tf(), models[i], int(i) + 1));
  GameObject& camera = CreateObject("Main Camera");
  camera.AddComponent<Camera>().fieldOfView = 40;
  selection.CameraTransform = camera;
  GameObject& swoosh = CreateObject("Swoosh");
  AudioSource& sound = swoosh.AddComponent<AudioSource>();
  sound.clip = Synth::Sweep("Swoosh", 900, 240, 0.3f);
  selection.audioSource = sound;
}

// A caption on the left of the board and its value on the right.
Text& BoardRow(Transform& board, const std::string& name, const std::string& captionKey, float y) {
  Label(board, name + "Caption", TextKey(captionKey), {-90, y}, {200, 40}, 28).alignment =
      TextAlign::Left;
  // The value starts empty and is what the caller gets back, to give to the handler; the caption
  // needs no further care because its key is set here.
  return Label(board, name, "", {110, y}, {160, 40}, 28, kAccent);
}

void BuildBoard(Transform& root, DinoSelectionHandler& selection) {
  GameObject& board = Panel(root, "Board", {-380, -10}, {440, 540}, kPanel);
  Transform& at = board.Tf();
  selection.DinoNameText = Label(at, "Name", "", {0, 225}, {400, 60}, 48, kAccent);
  selection.StandingText = Label(at, "Standing", "", {0, 180}, {400, 36}, 26);
  selection.DinoCostText = BoardRow(at, "Price", "selection.price", 130);
  selection.AttackText = BoardRow(at, "Attack", "selection.attack", 85);
  selection.LifeText = BoardRow(at, "Life", "selection.health", 45);
  selection.SpeedText = BoardRow(at, "Speed", "selection.speed", 5);
  selection.DinoDetails = Label(at, "Details", "", {0, -45}, {400, 60}, 20);
  // Select and Buy have the same place and size, as two faces of one button; the handler gets both
  // objects so that it can switch between them.
  selection.SelectButton =
      MakeButton(at, "Select", TextKey("selection.select"), {0, -125}, {260, 80}, kGo, selection,
                 [&selection] { selection.SelectDino(); })
          .Owner();
  selection.BuyButton = MakeButton(at, "Buy", TextKey("selection.buy"), {0, -125}, {260, 80},
                                   kAccent, selection, [&selection] { selection.Buy(); })
                            .Owner();
}

void BuildControls(Transform& root, DinoSelectionHandler& selection) {
  MakeButton(root, "Prev", "<", {40, -260}, {100, 100}, kAccent, selection,
             [&selection] { selection.PrevDino(); });
  MakeButton(root, "Next", ">", {540, -260}, {100, 100}, kAccent, selection,
             [&selection] { selection.NextDino(); });
  Button& home = MakeButton(root, "Home", TextKey("common.home"), {-540, 310}, {160, 70},
                            kPanelLight, selection, [&selection] { selection.GoToHome(); });
  // With the keys or a pad the focus starts on Select (or Buy), and going back is Home.
  FocusPage& keys = root.Owner().AddComponent<FocusPage>();
  keys.back = home;
  // Reads SelectButton, which BuildBoard sets; with the two calls swapped there would be no button
  // here to take.
  keys.first = selection.SelectButton->GetComponent<Button>();
  GameObject& cash = Panel(root, "CashPanal", {470, 310}, {260, 60}, kPanel);
  Panel(cash.Tf(), "Coin", {-95, 0}, {40, 40}, kAccent, "coin");
  selection.CashText = Label(cash.Tf(), "Cash", "", {30, 0}, {170, 50}, 32, kAccent);
  selection.CannotHarmText = Label(root, "CannotHarm", "", {290, -175}, {560, 36}, 24, kStop);
  MakeButton(root, "FreeCash", TextKey("common.free_cash"), {470, 235}, {260, 70}, kGo, selection,
             [&selection] { selection.FreeCash(); });
}
// The prices are the game's configuration in dinosaurs.json; the profile carries the table for
// everything that reads prices.
void UsePrices(const std::vector<DinosaurCard>& cards) {
  GlobalVaribales* profile = GlobalVaribales::Instance;
  if (!profile) return;
  // Stops at the shorter of the two lists, so extra cards are ignored and prices without a card
  // keep their value.
  for (std::size_t i = 0; i < cards.size() && i < profile->DinoPrices.size(); ++i)
    profile->DinoPrices[i] = cards[i].price;
}

void FillDetails(DinoSelectionHandler& selection, const std::vector<DinosaurCard>& cards) {
  for (const DinosaurCard& card : cards)
    selection.dinosaurDetailsHolder.dinosaurDetails.push_back(Details(card));
  // The cards are captured by copy because the scene builder's list is gone by the time the
  // handler asks. The profile is read at each call, so the line follows the level selected at that
  // moment. Dinosaurs count from 1 here: number 3 reads cards[2], and a number outside the list,
  // or no profile, gives an empty line.
  selection.CannotHarm = [cards](int dino) {
    const GlobalVaribales* profile = GlobalVaribales::Instance;
    if (!profile || dino < 1 || std::size_t(dino) > cards.size()) return std::string();
    return CannotHarmLine(cards[std::size_t(dino - 1)].abilities,
                          LevelTargets(*profile, profile->SelectedLevel));
  };
}
}  // namespace

void BuildDinoSelectionScene(Scene&) {
  const std::vector<DinosaurCard> cards = DinosaurCards();
  UsePrices(cards);
  GameObject& canvas = MakeCanvas("SelectionCanvas", 0);
  DinoSelectionHandler& selection = canvas.AddComponent<DinoSelectionHandler>();
  FillDetails(selection, cards);
  BuildWorld(selection);
  BuildSceneSound(kMenuSoundFile);
  BuildBoard(canvas.Tf(), selection);
  BuildControls(canvas.Tf(), selection);
  // ShopPage and PageAnimation sit on the same object, so the handler's reference to the animation
  // is found through the shop's owner.
  selection.ShopPage = BuildShopPage().Owner().GetComponent<PageAnimation>();
}

}  // namespace Stompvale
