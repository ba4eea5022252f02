// The menu scene: the intro's dinosaur coming out of its shed, the title, the player's cash and
// the main menu's buttons flying in after the intro; the level selection page with its strip of
// twenty levels; the settings pages.

#include <algorithm>
#include <string>

#include "content/bonus_pages.h"
#include "content/dinosaurs.h"
#include "content/level_sound.h"
#include "content/model_kit.h"
#include "content/scenes.h"
#include "content/settings_pages.h"
#include "content/ui_kit.h"
#include "menus/login_scene_calls.h"
#include "menus/menu_dino.h"
#include "menus/menu_page.h"
#include "menus/menu_page_handler.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "profile/global_varibales.h"
#include "services/login_handler.h"
#include "services/tessaly_lib_handler.h"

namespace Stompvale {
namespace {
using namespace UiKit;

constexpr int kLevelButtons = 20;
constexpr Vector2 kLevelButtonSize{280, 240};
constexpr float kStripViewWidth = 960;  // three buttons across

using Action = void (MenuPageHandler::*)();

Button& MenuButton(Transform& parent, MenuPageHandler& menu, const std::string& name,
                   const std::string& caption, Vector2 at, Vector2 size, Color color,
                   Action action) {
  return MakeButton(parent, name, TextKey(caption), at, size, color, menu,
                    [&menu, action] { (menu.*action)(); });
}

// The main menu: Play large on the right, beside the dinosaur, the other buttons in a row under.
void BuildMainButtons(Transform& root, MenuPageHandler& menu) {
  GameObject& group = CreateObject("MainMenu", &root);
  group.AddComponent<UiRect>().size = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  MenuPage& page = group.AddComponent<MenuPage>();
  menu.menuPage = page;
  struct Row {
    const char* name;
    const char* caption;  // its text key
    Action action;
  };
  Button& play = MenuButton(group.Tf(), menu, "Play", "menu.play", {300, -40}, {320, 110}, kGo,
                            &MenuPageHandler::OpenLevelSelection);
  page.Buttons.push_back(play.Owner());
  FocusPage& keys = group.AddComponent<FocusPage>();
  keys.first = play;
  // Back on the main menu is the phone's back key: the exit dialog, or online the exit page.
  keys.onBack = [] {
    if (TessalyLibHandler_Tessaly::Instance) TessalyLibHandler_Tessaly::Instance->OnBackKey();
  };
  const Row rows[] = {{"Shop", "menu.shop", &MenuPageHandler::OpenShopPage},
                      {"Settings", "menu.settings", &MenuPageHandler::OpenSettingsPage},
                      {"Leaderboard", "menu.scores", &MenuPageHandler::ShowLeaderBoards},
                      {"Achievements", "menu.awards", &MenuPageHandler::ShowAchivements},
                      {"SignIn", "menu.sign_in", &MenuPageHandler::GoogleSignIn},
                      {"Rate", "menu.rate", &MenuPageHandler::RateGame},
                      {"MoreGames", "menu.more_games", &MenuPageHandler::ShowMoreGames},
                      {"Promo", "menu.promo", &MenuPageHandler::OpenPromo},
                      {"Privacy", "menu.privacy", &MenuPageHandler::OpenPrivacyPolicy}};
  constexpr float kSpacing = 134;
  const float first = -kSpacing * float(std::size(rows) - 1) / 2;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Vector2 at{first + kSpacing * float(i), -230};
    page.Buttons.push_back(MenuButton(group.Tf(), menu, rows[i].name, rows[i].caption, at,
                                      {124, 70}, kPanelLight, rows[i].action)
                               .Owner());
  }
}

// The player's name at the top left opens the login page: as a guest, or with an account.
void BuildLogin(Transform& root, MenuPageHandler& menu) {
  Button& chip = MakeButton(root, "Login", "", {-470, 310}, {260, 60}, kPanel, menu,
                            [&menu] { menu.OpenLoginPage(); });
  // An account's name as it is; a guest is "Player" in the language of the moment.
  Text& name = *chip.Owner().GetComponentInChildren<Text>();
  if (LoginHandler::Instance && LoginHandler::Instance->isAuthenticated()) {
    name.text = LoginHandler::Instance->GetName();
  } else {
    Localise(name, "login.player");
  }
  PageAnimation& page = MakePage("LoginPage", {640, 560}, TextKey("login.title"), 11);
  menu.LoginPage = page;
  LoginSceneCalls& calls = page.Owner().AddComponent<LoginSceneCalls>();
  Button& guest = AddPageButton(page, "Guest", TextKey("login.guest"), {0, 110}, kGo, calls,
                                [&calls] { calls.Guest(); }, {360, 80});
  AddPageButton(page, "Facebook", "Facebook", {0, 10}, Color::Hex(0x3b5998), calls,
                [&calls] { calls.Facebook(); }, {360, 80});
  AddPageButton(page, "Twitter", "Twitter", {0, -90}, Color::Hex(0x1d9bf0), calls,
                [&calls] { calls.Twitter(); }, {360, 80});
  Button& back = AddPageButton(page, "Close", TextKey("menu.back"), {0, -205}, kStop, menu,
                               [&menu] { menu.CloseLoginPage(); });
  FocusPage& keys = page.Owner().AddComponent<FocusPage>();
  keys.back = back;
  keys.first = guest;
}

// Twenty buttons for levels 3 to 22 in a strip 320 units a step, seen three at a time.
void BuildLevelSelection(MenuPageHandler& menu) {
  PageAnimation& page =
      MakePage("LevelSelectionPage", {1180, 600}, TextKey("menu.select_level"), 10);
  menu.LevelSelection = page;
  Transform& bg = page.BG->Tf();
  GameObject& view = Panel(bg, "StripView", {0, 10}, {kStripViewWidth, 300}, kPanelLight);
  GameObject& strip = CreateObject("Levels", &view.Tf());
  menu.rectTransform = strip.AddComponent<UiRect>();
  menu.rectTransform->size = {kStripViewWidth, 300};
  ScrollView& row = strip.AddComponent<ScrollView>();
  row.spacing = MenuPageHandler::kButtonStep;
  row.padding = (MenuPageHandler::kButtonStep - kLevelButtonSize.x) / 2;
  menu.LevelStrip = row;
  menu.LevelSelectionPanal = strip;
  menu.Locked = Sprite{"level_locked"};
  menu.Unlocked = Sprite{"button"};
  for (int k = 1; k <= kLevelButtons; ++k) {
    // The level's number alone: it reads the same in every language.
    Button& button =
        MakeButton(strip.Tf(), "Level" + std::to_string(k), std::to_string(k + 2), Vector2::zero,
                   kLevelButtonSize, kAccent, menu, [&menu, k] { menu.SelectLevel(k); });
    menu.Levels.emplace_back(button.GetComponent<Image>());
  }
  AddPageButton(page, "Prev", "<", {-540, 10}, kAccent, menu, [&menu] { menu.PrevButton(); },
                {80, 120});
  AddPageButton(page, "Next", ">", {540, 10}, kAccent, menu, [&menu] { menu.NextButton(); },
                {80, 120});
  Button& back = AddPageButton(page, "Close", TextKey("menu.back"), {0, -230}, kStop, menu,
                               [&menu] { menu.CloseLevelSelection(); });
  FocusPage& keys = page.Owner().AddComponent<FocusPage>();
  keys.back = back;
  keys.first = menu.Levels.front()->GetComponent<Button>();
}

// The intro: the dinosaur last played comes out of its shed, on the left, toward the camera and
// stands, roaring a few seconds later. The shed's door sinks into the ground to let it out.
void BuildIntro() {
  CreateObject("Light").AddComponent<Environment>();
  GameObject& camera = CreateObject("Main Camera");
  camera.AddComponent<Camera>().fieldOfView = 50;
  const Vector3 eye{0, 8, -24}, lookAt{0, 4, 6};
  camera.Tf().SetPosition(eye);
  camera.Tf().SetRotation(Quaternion::LookRotation(lookAt - eye));

  GameObject& yard = CreateObject("Yard");
  Transform& at = yard.Tf();
  ModelPart(at, "Ground", Primitive::Plane, Vector3::zero, {80, 1, 80}, Color::Hex(0x6d8a4a));
  const Color wall = Color::Hex(0x8c6d4f), roof = Color::Hex(0x5a3b2a);
  ModelPart(at, "ShedLeft", Primitive::Cube, {-17, 5, 16}, {1, 10, 14}, wall);
  ModelPart(at, "ShedRight", Primitive::Cube, {-3, 5, 16}, {1, 10, 14}, wall);
  ModelPart(at, "ShedBack", Primitive::Cube, {-10, 5, 23}, {15, 10, 1}, wall);
  ModelPart(at, "ShedRoof", Primitive::Cube, {-10, 10.5f, 16}, {16, 1, 15}, roof);
  GameObject& door = ModelPart(at, "Door", Primitive::Cube, {-10, 5, 9}, {13, 10, 0.5f}, roof);

  const std::vector<Template> models = DinosaurModels();
  const int last = GlobalVaribales::Instance ? GlobalVaribales::Instance->LastSelectedDino() : 1;
  const std::size_t which = std::size_t(std::clamp(last, 1, int(models.size())) - 1);
  GameObject& dino =
      Instantiate(models.at(which), Vector3{-10, 0, 16}, Quaternion::Euler({0, 160, 0}));
  MenuDino& voice = dino.AddComponent<MenuDino>();
  voice.FootSteps = dino.AddComponent<AudioSource>();
  voice.stepSounds = {Synth::Noise("MenuStep0", 0.18f, 0.8f),
                      Synth::Noise("MenuStep1", 0.2f, 0.7f)};
  voice.DinoRoar = Synth::Roar("MenuRoar", 1.8f, 65);
  voice.DinoAudioSource = CreateObject("Voice", &dino.Tf()).AddComponent<AudioSource>();

  MenuDinoIntro& intro = yard.AddComponent<MenuDinoIntro>();
  intro.Anim = dino.GetComponent<Animator>();
  intro.Dino = dino;
  intro.walkTo = {-7, 0, 0};
  intro.Door = door;
  AudioSource& creak = door.AddComponent<AudioSource>();
  creak.clip = Synth::Noise("ShedDoor", 0.9f, 0.5f);
  intro.DoorSource = creak;
}

}  // namespace

void BuildMainMenuScene(Scene&) {
  BuildIntro();
  BuildSceneSound(kMenuSoundFile);
  GameObject& canvas = MakeCanvas("MenuCanvas", 0);
  Transform& root = canvas.Tf();
  Label(root, "Title", TextKey("menu.title"), {0, 250}, {900, 140}, 110, kAccent);
  MenuPageHandler& menu = canvas.AddComponent<MenuPageHandler>();
  GameObject& cash = Panel(root, "CashPanal", {470, 310}, {260, 60}, kPanel);
  Panel(cash.Tf(), "Coin", {-95, 0}, {40, 40}, kAccent, "coin");
  menu.CoinsText = Label(cash.Tf(), "Cash", "", {30, 0}, {170, 50}, 32, kAccent);
  BuildMainButtons(root, menu);
  BuildLogin(root, menu);
  BuildLevelSelection(menu);
  BuildSettingsPages(menu);
  menu.ShopPage = BuildShopPage().GetComponent<PageAnimation>();
  menu.RatePopup = BuildRatePopUp1().GetComponent<PageAnimation>();
  // The welcome or daily bonus opens by itself when one is due.
  BuildBonusPages();
}

}  // namespace Stompvale
