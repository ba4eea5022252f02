/*
 * Assembles a playable level scene in code: managers, level catalogue, HUD, pages, cameras, crowd
 * and object pools. The entry point creates the managers on one object and passes them by
 * reference through the builders, which create the widgets and store them in the managers' fields.
 * Control then runs the other way, from button callbacks into those managers. The target kind is
 * the shared index that lines up names, colours, mission rows and counts. Order matters where one
 * builder reads what an earlier one stored, as the help panel does with the HUD canvas.
 */
#include "content/level_scene.h"

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/crowd_reserve.h"
#include "content/data.h"
#include "content/dinosaurs.h"
#include "content/hostiles.h"
#include "content/level_catalogue.h"
#include "content/level_sound.h"
#include "content/people.h"
#include "content/ui_kit.h"
#include "content/vehicles.h"
#include "dinosaur/camera_rig.h"
#include "hostiles/bullet.h"
#include "hostiles/object_pools.h"
#include "level/game_manager_handler.h"
#include "level/help_manager.h"
#include "level/level_complete.h"
#include "level/level_manager_handler.h"
#include "level/level_time_manager.h"
#include "level/mission_panal.h"
#include "level/target_manager.h"
#include "level/ui_handler.h"
#include "menus/free_cashpage.h"
#include "menus/language_handler.h"
#include "menus/sound_manager.h"
#include "platform/joystick.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "population/game_ai_handler.h"

namespace Stompvale {

namespace {
using namespace UiKit;
using Kind = LevelManagerHandler::TargetTypes;
using Json = nlohmann::json;

constexpr int kKinds = LevelManagerHandler::Kong + 1;  // the kinds a mission can count
// Indexed by kind, like the colours below. Each string serves twice in the mission rows, as the
// row object's name and as the last argument of its icon's Panel call, so renaming one also
// changes which picture is asked for.
constexpr std::array<const char*, kKinds> kKindObjects = {
    "Humans", "Vehicles", "Soldiers", "Tanks", "Jeeps", "Drones", "Helicopters", "Kong"};
constexpr std::array<Color, kKinds> kKindColors = {
    Color::Hex(0xe8b48a), Color::Hex(0x4f8fd6), Color::Hex(0x6b8e3a), Color::Hex(0x5d6b3a),
    Color::Hex(0x9a7b4f), Color::Hex(0x9aa3ad), Color::Hex(0x48525e), Color::Hex(0x5a3b2a)};

// Takes the first two numbers and sets z to 0. at() throws when an element is missing, so an arrow
// position in the tutorial data must hold at least two numbers.
Vector3 Flat(const Json& xy) {
  return {xy.at(0).get<float>(), xy.at(1).get<float>(), 0};
}

// The run flow's button: a click sound, then the operation.
std::function<void()> Run(GameManagerHandler& run, void (GameManagerHandler::*operation)()) {
  // run is a reference, so the closure refers to the manager itself and stays usable after this
  // function returns, for as long as the manager lives. operation is a parameter and is copied,
  // since a reference to it would dangle.
  return [&run, operation] {
    run.PlayButtonSound();
    (run.*operation)();
  };
}

// Creates one group per catalogue entry, from Level1 upwards, and appends a matching LevelDetails,
// so groups and details share one order. The reader leaves out entries that aren't objects, so a
// bad third entry makes the fourth one Level3.
void BuildCatalogue(LevelManagerHandler& catalogue, std::string_view levelsFile) {
  GameObject& levels = CreateObject("Levels");
  int index = 0;
  for (const LevelEntry& entry : ReadLevelCatalogue(ContentData(levelsFile), levelsFile)) {
    LevelManagerHandler::LevelDetails level;
    level.LevelNo = entry.label;
    GameObject& group = CreateObject("Level" + std::to_string(++index), &levels.Tf());
    GameObject& start = CreateObject("PlayerPosition", &group.Tf());
    start.Tf().SetPosition({entry.player.x, 0, entry.player.z});
    const auto count = [&entry](LevelManagerHandler::TargetTypes kind) {
      return entry.counts[std::size_t(kind)];
    };
    // The ape is no spawn of the tracker's: it waits in its level, switched on with it.
    if (count(LevelManagerHandler::Kong) > 0) PlaceKong(group.Tf(), start.Tf().Position());
    int point = 0;
    for (const LevelEntry::Spot& at : entry.spawnPoints) {
      GameObject& marker = CreateObject("SpawnPoint" + std::to_string(point++), &group.Tf());
      marker.Tf().SetPosition({at.x, 0, at.z});
      level.EnemySpawnPoints->push_back(marker);
    }
    // The start, the markers and the ape all hang under this group, so this one switch keeps the
    // whole level dormant until its group is activated.
    group.SetActive(false);
    level.LevelObjects = group;
    level.PlayerPosition = start;
    level.LevelTime = entry.time;
    level.HumansCount = count(LevelManagerHandler::Humans);
    level.VehiclesCount = count(LevelManagerHandler::Vehicles);
    level.ArmysCount = count(LevelManagerHandler::Armys);
    level.TanksCount = count(LevelManagerHandler::Tanks);
    level.JeepsCount = count(LevelManagerHandler::Jeeps);
    level.DronesCount = count(LevelManagerHandler::Drone);
    level.HelicopterCount = count(LevelManagerHandler::Helicopter);
    level.KongCount = count(LevelManagerHandler::Kong);
    level.Survival = entry.survival;
    // The move may empty level, so each field has to be set above this line.
    catalogue.LevelDetail.push_back(std::move(level));
  }
}

// The HUD: joystick, action buttons, health, clock, missions, pop-ups and the help panel.
void BuildHud(GameManagerHandler& run, UIHandler& pages, LevelTimeManager& clock,
              TargetManager& tracker, MissionPanal& panel) {
  GameObject& hud = MakeCanvas("Canvas", 0);
  // Its keys steer the dinosaur: no focus moves over its buttons.
  hud.GetComponent<Canvas>()->navigable = false;
  pages.GameplayCanvas = hud.GetComponent<Canvas>();
  Transform& root = hud.Tf();

  GameObject& stick = Panel(root, "JoyStick", {-480, -200}, {220, 220}, kPanelLight, "joystick");
  stick.GetComponent<Image>()->catchesTouches = true;
  stick.AddComponent<Joystick>().knob =
      Panel(stick.Tf(), "Knob", Vector2::zero, {90, 90}, kText, "knob");
  run.JoyStick = stick;
  run.EatButton = MakeButton(root, "EatButton", TextKey("hud.eat"), {540, -80}, {150, 150}, kStop,
                             run, Run(run, &GameManagerHandler::Eat))
                      .Owner();
  run.CrashButton = MakeButton(root, "CrashButton", TextKey("hud.crush"), {380, -230}, {150, 150},
                               kAccent, run, Run(run, &GameManagerHandler::Crash))
                        .Owner();
  run.ThrowButton = MakeButton(root, "ThrowButton", TextKey("hud.throw"), {540, -250}, {150, 150},
                               kGo, run, Run(run, &GameManagerHandler::Throw))
                        .Owner();
  // Unlike the other buttons here, this one bypasses Run, so Run's click sound isn't played ahead
  // of each shot.
  run.ShootButton = MakeButton(root, "ShootButton", TextKey("hud.fire"), {380, -60}, {130, 130},
                               kStop, run, [&run] { run.ShootButtonClick(); })
                        .Owner();
  run.PauseButton = MakeButton(root, "PauseButton", "II", {590, 310}, {80, 80}, kPanelLight, run,
                               Run(run, &GameManagerHandler::Pause))
                        .Owner();
  run.WeaponTarget = Panel(root, "WeaponTarget", Vector2::zero, {64, 64}, kStop, "crosshair");

  GameObject& health = Panel(root, "HealthBar", {-420, 310}, {380, 30}, kPanel);
  GameObject& fill = Panel(health.Tf(), "Fill", Vector2::zero, {372, 22}, kGo);
  // The frame is 380 by 30 and the fill 372 by 22, which leaves a rim of 4 on each side. HealthBar
  // refers to the fill's image, not the frame's.
  run.HealthBar = fill.GetComponent<Image>();

  GameObject& timer = Panel(root, "Timer", {0, 310}, {180, 64}, kPanel);
  clock.TimerObject = timer;
  clock.TimerText = Label(timer.Tf(), "Text", "0:00", Vector2::zero, {170, 60}, 40);

  GameObject& missions = CreateObject("Missions", &root);
  missions.Tf().SetLocalPosition({-540, 220, 0});
  panel.MissionTargetText =
      Label(missions.Tf(), "Heading", TextKey("hud.missions"), {0, 40}, {200, 40}, 28, kAccent)
          .Owner();
  GameObject& rows = CreateObject("List", &missions.Tf());
  rows.AddComponent<VerticalLayout>().spacing = 48;
  // Rows are made in kind order and both lists grow together, so index k means the same kind in
  // MissionTargets and MissionTexts. The starting offsets repeat the layout's spacing of 48: row 2
  // starts at -96, and rows 44 high leave a gap of 4.
  for (int k = 0; k < kKinds; ++k) {
    GameObject& entry =
        Panel(rows.Tf(), kKindObjects[k], {0, -48.0f * float(k)}, {190, 44}, kPanel);
    Panel(entry.Tf(), "Icon", {-70, 0}, {36, 36}, kKindColors[k], kKindObjects[k]);
    panel.MissionTargets.push_back(entry);
    panel.MissionTexts.push_back(Label(entry.Tf(), "Count", "0/0", {25, 0}, {130, 40}, 28));
  }
  panel.SurviveText = Label(root, "SurviveText", "", {-440, 260}, {400, 44}, 30, kAccent);
  clock.SurviveTimer = Label(root, "SurviveTimer", "", {-440, 215}, {200, 44}, 34);

  GameObject& popup = CreateObject("ScorePopup", &root);
  popup.Tf().SetLocalPosition({0, 170, 0});
  tracker.ScoreTextObject = popup;
  tracker.ScoreTextIngame = Label(popup.Tf(), "Text", "", Vector2::zero, {240, 70}, 56, kAccent);
  popup.SetActive(false);

  GameObject& upgrade = Panel(root, "DinoUpgradeText", {0, 80}, {620, 60}, kPanel);
  Label(upgrade.Tf(), "Text", TextKey("hud.upgrade"), Vector2::zero, {600, 56}, 28, kAccent);
  upgrade.SetActive(false);
  run.DinoUpgradeText = upgrade;
}

// A step's text is one string, or one per theme scene where the words name the place. The
// language tables hold it as "lesson.<step>" or "lesson.<step>.<theme>"; a step they lack keeps
// the tutorial's own words.
std::string StepText(const Json& text, const std::string& theme, int step) {
  std::string key = "lesson." + std::to_string(step);
  std::string words;
  if (!text.is_object()) {
    words = text.get<std::string>();
  } else {
    const auto ours = text.find(theme);
    // A theme the object lacks falls back to its first entry, which in this JSON type is the
    // lowest key in sort order. With texts for Desert and Forest only, step 2 in City looks up
    // lesson.2.Desert, so the translation and the fallback words are the same variant. The object
    // must hold at least one entry.
    const auto chosen = ours != text.end() ? ours : text.begin();
    key += "." + chosen.key();
    words = chosen->get<std::string>();
  }
  return LanguageHandler::HasText(key) ? LanguageHandler::GetCurrentLanguageText(key) : words;
}

// The help text sits in the band under the mission page, between the stick and the action
// buttons, so it reads from the first screen on and never covers a control.
void BuildHelpPanel(Transform& hud, const std::string& theme) {
  // Unlike the level catalogue, this parse throws on malformed text, and at() below throws when
  // steps is missing, so the tutorial data must be whole for the scene to be built.
  const Json data = Json::parse(ContentData("tutorial.json"));
  GameObject& panelObject = CreateObject("HelpPanel", &hud);
  HelpManager& help = panelObject.AddComponent<HelpManager>();
  help.HelpText = Label(panelObject.Tf(), "Text", "", {0, -318}, {600, 72}, 30);
  // Its own backdrop keeps it readable over the bright streets and sand.
  Image& backdrop = help.HelpText->Owner().AddComponent<Image>();
  backdrop.color = kPanel;
  help.Arrow = Panel(panelObject.Tf(), "Arrow", Vector2::zero, {48, 72}, kText, "arrow");
  help.ArrowAnim = Panel(panelObject.Tf(), "ArrowAnim", {0, -40}, {160, 60}, kText, "swipe");
  for (const Json& step : data.at("steps")) {
    HelpProperties p;
    // The list's size before this step is added serves as its number, so steps count from 0 and
    // the first looks up lesson.0. Inserting or moving a step shifts the keys of those after it.
    p.HelpText = StepText(step.at("text"), theme, int(help.helpProperties.size()));
    // A step that doesn't mention an arrow gets one, and must then give arrowFrom and arrowTo,
    // whose at() calls throw when they are absent; only the rotation has a default. With arrow set
    // to false, neither position is read.
    p.IsArrowRequired = step.value("arrow", true);
    if (p.IsArrowRequired) {
      p.IntialArrowPosition = Flat(step.at("arrowFrom"));
      p.EndingArrowPosition = Flat(step.at("arrowTo"));
      p.ArrowRotation = step.value("arrowRotation", 0.0f);
    }
    help.helpProperties.push_back(p);
  }
}

void BuildMissionPage(GameManagerHandler& run, UIHandler& pages, LevelTimeManager& clock,
                      MissionPanal& panel) {
  PageAnimation& page = MakePage("MissionPage", {760, 560}, TextKey("mission.title"));
  pages.MissionTargetCanvas = page;
  Transform& bg = page.BG->Tf();
  GameObject& list = CreateObject("List", &bg);
  list.Tf().SetLocalPosition({0, 170, 0});
  list.AddComponent<VerticalLayout>().spacing = 44;
  panel.MissionPanalOnPage = list;
  // Index k stands for one kind across all four lists filled here: rows, texts, counts and tick
  // marks. Each pass must push to every list exactly once, or later kinds would be paired with
  // another kind's count or tick.
  for (int k = 0; k < kKinds; ++k) {
    GameObject& row =
        Panel(list.Tf(), kKindObjects[k], {0, -44.0f * float(k)}, {660, 40}, kPanelLight);
    Panel(row.Tf(), "Icon", {-305, 0}, {32, 32}, kKindColors[k], kKindObjects[k]);
    panel.MissionTargetsOnPage.push_back(row);
    panel.MissionTextOnPage.push_back(Label(row.Tf(), "Text", "", {-60, 0}, {420, 38}, 26));
    panel.MissionCountTextsOnPage.push_back(Label(row.Tf(), "Count", "", {220, 0}, {120, 38}, 26));
    panel.TickMarks.push_back(Panel(row.Tf(), "Tick", {300, 0}, {32, 32}, kGo, "tick"));
  }
  panel.SurviveTextOnPage = Label(bg, "SurviveText", "", {0, 40}, {660, 60}, 36, kAccent);
  panel.SurviveTextOnPage->Owner().SetActive(false);
  // Below the list, above Start: read before the run begins, when another dinosaur can still go.
  panel.CannotHarmTextOnPage = Label(bg, "CannotHarm", "", {0, -150}, {660, 40}, 26, kStop);
  panel.CannotHarmTextOnPage->Owner().SetActive(false);
  // Pressing Start plays the click, closes this page and then starts the clock, in that order.
  // Each handle is tested by itself: an empty one skips its own step and the others still run.
  AddPageButton(page, "Start", TextKey("mission.start"), {0, -220}, kGo, run,
                [run = Ref<GameManagerHandler>(run), pages = Ref<UIHandler>(pages),
                 clock = Ref<LevelTimeManager>(clock)] {
                  if (run) run->PlayButtonSound();
                  if (pages) pages->MissionPage(false);
                  if (clock) clock->StartGameTimer();
                });
}

void BuildPages(GameManagerHandler& run, UIHandler& pages) {
  PageAnimation& pause = MakePage("PausePage", {520, 480}, TextKey("pause.title"));
  pages.PausePageCanvas = pause;
  AddPageButton(pause, "Resume", TextKey("pause.resume"), {0, 90}, kGo, run,
                Run(run, &GameManagerHandler::UnPause));
  AddPageButton(pause, "Retry", TextKey("common.retry"), {0, 0}, kAccent, run,
                Run(run, &GameManagerHandler::Retry));
  // Home takes an argument, so it doesn't fit Run, which accepts only methods without parameters;
  // the click sound is therefore played by hand. The fail page's Home button does the same.
  AddPageButton(pause, "Home", TextKey("common.home"), {0, -90}, kPanelLight, run, [&run] {
    run.PlayButtonSound();
    run.Home(false);
  });
  Button& sound = AddPageButton(pause, "Sound", TextKey("pause.sound"), {0, -180}, kPanelLight, run,
                                Run(run, &GameManagerHandler::SoundButton));
  // The switch shows its state as a speaker beside the caption.
  sound.Owner().Tf().Find("Caption")->SetLocalPosition({25, 0, 0});
  run.SoundImage = Panel(sound.Owner().Tf(), "Icon", {-60, 0}, {44, 44}, kText, "sound_on")
                       .GetComponent<Image>();
  run.SoundOnImage.name = "sound_on";
  run.SoundOffImage.name = "sound_off";

  PageAnimation& revive = MakePage("RevivePage", {640, 460}, TextKey("revive.title"));
  pages.ResumePageCanvas = revive;
  GameObject& reviveContent = CreateObject("Content", &revive.BG->Tf());
  run.ReviveContentPopup = reviveContent;
  Label(reviveContent.Tf(), "Text", TextKey("revive.text"), {0, 70}, {580, 90}, 28);
  AddPageButton(revive, "ReviveCash", TextKey("revive.cash"), {-140, -60}, kAccent, run,
                Run(run, &GameManagerHandler::ResumeWithCash));
  AddPageButton(revive, "ReviveVideo", TextKey("common.watch_video"), {140, -60}, kGo, run,
                Run(run, &GameManagerHandler::WatchVideoToResume));
  AddPageButton(revive, "NoThanks", TextKey("common.no_thanks"), {0, -160}, kPanelLight, run,
                Run(run, &GameManagerHandler::CloseResumePage));

  PageAnimation& failed = MakePage("LevelFailPage", {600, 460}, TextKey("failed.title"));
  pages.LevelFailCanvas = failed;
  AddPageButton(failed, "Retry", TextKey("common.retry"), {0, 70}, kGo, run,
                Run(run, &GameManagerHandler::Retry));
  AddPageButton(failed, "Upgrade", TextKey("failed.change_dino"), {0, -20}, kAccent, run,
                Run(run, &GameManagerHandler::MoveToDinoSelection));
  AddPageButton(failed, "Home", TextKey("common.home"), {0, -110}, kPanelLight, run, [&run] {
    run.PlayButtonSound();
    run.Home(false);
  });

  PageAnimation& tutorial = MakePage("TutorialCompletePage", {640, 400}, TextKey("tutorial.title"));
  pages.TutorialCompletedCanvas = tutorial;
  Label(tutorial.BG->Tf(), "Text", TextKey("tutorial.text"), {0, 30}, {580, 60}, 30);
  AddPageButton(tutorial, "Continue", TextKey("common.continue"), {0, -110}, kGo, run,
                Run(run, &GameManagerHandler::TutorialCompleteButtonClick));

  PageAnimation& rate = MakePage("RatePopup", {600, 380}, TextKey("rate.title"));
  pages.RatePopup = rate;
  // The words are looked up here and passed as a finished string, where the page's title passes a
  // key. run keeps the label itself, so it can replace the text later. The share page is built the
  // same way.
  run.RateText = Label(rate.BG->Tf(), "Text", LanguageHandler::GetCurrentLanguageText("rate.text"),
                       {0, 30}, {560, 90}, 28);
  AddPageButton(rate, "RateUs", TextKey("rate.rate"), {-130, -110}, kGo, run,
                Run(run, &GameManagerHandler::RateUs));
  AddPageButton(rate, "NoThanks", TextKey("rate.later"), {130, -110}, kPanelLight, run,
                Run(run, &GameManagerHandler::RateAndShareClose));

  PageAnimation& share = MakePage("SharePopup", {600, 380}, TextKey("share.title"));
  pages.SharePopup = share;
  run.ShareText =
      Label(share.BG->Tf(), "Text", LanguageHandler::GetCurrentLanguageText("share.text"), {0, 30},
            {560, 90}, 28);
  AddPageButton(share, "ShareUs", TextKey("common.share"), {-130, -110}, kGo, run,
                Run(run, &GameManagerHandler::ShareUs));
  AddPageButton(share, "Close", TextKey("common.close"), {130, -110}, kPanelLight, run,
                [run = Ref<GameManagerHandler>(run), pages = Ref<UIHandler>(pages)] {
                  if (run) run->PlayButtonSound();
                  if (pages) pages->SharePage(false);
                });
}

void BuildEndPages(GameManagerHandler& run, UIHandler& pages) {
  PageAnimation& freeCash = MakePage("FreeCashPage", {640, 460}, TextKey("common.free_cash"));
  pages.BeforeLevelCompleteCanvas = freeCash;
  // The component sits on the page's own object, so the two share a lifetime. It is created before
  // the widgets because its TimeObject, TimerText and ClaimButton fields are filled in as those
  // are made.
  FreeCashpage& claim = freeCash.Owner().AddComponent<FreeCashpage>();
  GameObject& content = CreateObject("Content", &freeCash.BG->Tf());
  run.FreeCashContentPopup = content;
  Label(content.Tf(), "Text", TextKey("freecash.text"), {0, 90}, {580, 60}, 30);
  GameObject& timer = Panel(content.Tf(), "Timer", {0, 40}, {300, 50}, kPanelLight);
  claim.TimeObject = timer;
  claim.TimerText = Label(timer.Tf(), "Text", "", Vector2::zero, {290, 46}, 30);
  claim.ClaimButton =
      AddPageButton(freeCash, "Claim", TextKey("freecash.claim"), {-140, -60}, kAccent, claim,
                    [run = Ref<GameManagerHandler>(run), claim = Ref<FreeCashpage>(claim)] {
                      if (run) run->PlayButtonSound();
                      if (claim) claim->ClaimButtonClick();
                    });
  AddPageButton(freeCash, "Video", TextKey("common.watch_video"), {140, -60}, kGo, run,
                Run(run, &GameManagerHandler::WatchVideoToGet500Cash));
  AddPageButton(freeCash, "Continue", TextKey("common.continue"), {0, -160}, kPanelLight, run,
                Run(run, &GameManagerHandler::CloseFreeCashPage));

  PageAnimation& complete = MakePage("LevelCompletePage", {700, 540}, TextKey("complete.title"));
  pages.LevelCompleteCanvas = complete;
  LevelComplete& reward = complete.Owner().AddComponent<LevelComplete>();
  Transform& bg = complete.BG->Tf();
  Label(bg, "ScoreCaption", TextKey("complete.score"), {-150, 150}, {240, 50}, 30);
  reward.ScoreText = Label(bg, "ScoreText", "0", {150, 150}, {240, 50}, 36, kAccent);
  Label(bg, "RewardCaption", TextKey("complete.reward"), {-150, 90}, {240, 50}, 30);
  reward.RewardText = Label(bg, "RewardText", "0", {150, 90}, {240, 50}, 36, kAccent);
  // A counterpart of Run for the reward component. The click comes from the SoundManager singleton
  // and is skipped when there is none, while the operation still runs. reward is already a
  // reference, so the returned closure can outlive this function without pointing at a local;
  // operation has to be copied.
  auto page = [&reward](void (LevelComplete::*operation)()) {
    return [&reward, operation] {
      if (SoundManager::Instance) SoundManager::Instance->PlayButtonSound();
      (reward.*operation)();
    };
  };
  AddPageButton(complete, "Next", TextKey("complete.next"), {140, -190}, kGo, reward,
                page(&LevelComplete::Next));
  AddPageButton(complete, "Home", TextKey("common.home"), {-140, -190}, kPanelLight, reward,
                page(&LevelComplete::Home));
  reward.RewardButton =
      AddPageButton(complete, "DoubleReward", TextKey("complete.double_reward"), {0, 0}, kAccent,
                    reward, page(&LevelComplete::RewardButtonClick), {300, 70});
  AddPageButton(complete, "FreeCash", TextKey("common.free_cash"), {-170, -95}, kGo, reward,
                page(&LevelComplete::FreeCash));
  AddPageButton(complete, "Share", TextKey("common.share"), {60, -95}, kPanelLight, reward,
                page(&LevelComplete::Share), {160, 70});
  AddPageButton(complete, "WhatsApp", TextKey("complete.chat"), {240, -95}, kPanelLight, reward,
                page(&LevelComplete::WatsupShare), {160, 70});

  // A canvas of its own keeps the coin counter separate from the end pages, so it can be shown
  // without them. run holds both parts: CashText for the amount and CoinsPanal for switching the
  // panel, which starts hidden.
  GameObject& coinsCanvas = MakeCanvas("CoinsCanvas", 20);
  GameObject& coins = Panel(coinsCanvas.Tf(), "CoinsPanal", {470, 310}, {260, 60}, kPanel);
  Panel(coins.Tf(), "Icon", {-100, 0}, {40, 40}, kAccent, "coin");
  run.CashText = Label(coins.Tf(), "CashText", "0", {30, 0}, {180, 56}, 34, kAccent);
  coins.SetActive(false);
  run.CoinsPanal = coins;
}

// The follow rig behind the dinosaur and the close-up camera of eating and throwing.
void BuildCameras(GameManagerHandler& run) {
  GameObject& follow = CreateObject("Main Camera");
  Camera& main = follow.AddComponent<Camera>();
  main.fieldOfView = 40;
  main.depth = 1;
  CameraControlHandler& rig = follow.AddComponent<CameraControlHandler>();
  rig.distance = 20;
  // High enough that the lower half of each mode's aim looks down onto the street ahead.
  rig.height = 20;
  rig.targetLookAtOffset = {0, 7, 6};
  // A gun's lowest aim meets the street about 13 m ahead: soldiers stop to fire at 20 m, and
  // the sights have to reach them there.
  rig.MinRot = 4;
  rig.MaxRot = 18;
  GameObject& aim = CreateObject("GunAimPoint", &follow.Tf());
  // Set 60 units ahead of the camera as its child, so the aim point follows each move and turn of
  // the rig without being updated itself.
  aim.Tf().SetLocalPosition({0, 0, 60});
  rig.GunAimPoint = aim;

  GameObject& closeUp = CreateObject("HandyCam");
  Camera& handy = closeUp.AddComponent<Camera>();
  handy.fieldOfView = 50;
  // Depth 2 ranks this camera above the follow camera's 1. It starts disabled, so the run opens on
  // the follow view, and run reaches it through handyCam.
  handy.depth = 2;
  handy.SetEnabled(false);
  AlternateCamera& alternate = closeUp.AddComponent<AlternateCamera>();
  alternate.CurrentPosition.y = 2;
  run.handyCam = alternate;
}

// The crowd manager, and the ways a pedestrian tries round an obstacle: ahead to either side,
// then square to either side, then back.
void BuildCrowdManager() {
  GameObject& crowd = CreateObject("GameAIHandler");
  // One over the square root of two, which makes a diagonal as long as the straight directions:
  // 0.7071 squared, taken twice, is about 1. A plain {1, 0, 1} would be about 1.41 long.
  const float d = 0.7071f;
  crowd.AddComponent<AI::GameAIHandler>()._directions = {
      {d, 0, d}, {-d, 0, d}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}};
}

// The people, the traffic, the shots and their puffs, made before the level starts so that neither
// a crowd coming out nor firing builds objects.
void BuildPools() {
  GameObject& pools = CreateObject("ObjectPooler");
  Pooling::PoolManager& people = pools.AddComponent<Pooling::PoolManager>();
  people._prefabsAIHuman = CivilianTemplates();
  people._prefabsAIPolice = PoliceTemplates();
  people._prefabAIHumanWayPoint = HumanWayPointTemplate();
  // A missing reserve section becomes an empty object, so the lookups below fall to their
  // defaults: 1 per civilian, 1 per police and 0 way points. Malformed text still throws here.
  const Json reserve = Json::parse(ContentData("people.json")).value("reserve", Json::object());
  // Two components split the job: PoolManager holds the templates and CrowdReserve the amounts,
  // which come from the people data for pedestrians and from ReadTrafficReserve for cars.
  CrowdReserve& crowd = pools.AddComponent<CrowdReserve>();
  crowd.perCivilian = reserve.value("perCivilian", 1);
  crowd.perPolice = reserve.value("perPolice", 1);
  crowd.wayPoints = reserve.value("wayPoints", 0);
  people._prefabsAICar = TrafficCarTemplates();
  people._prefabCarAIWayPoint = CurvePointTemplate();
  const TrafficReserve traffic = ReadTrafficReserve();
  crowd.perCar = traffic.perCar;
  crowd.curvePoints = traffic.curvePoints;
  Pooling::ObjectPooler& pooler = pools.AddComponent<Pooling::ObjectPooler>();
  // Makes a template whose builder outlives this call, so speed and color are captured by value;
  // references would point at arguments long gone. Bullet sits on the root and the mesh on a
  // child, so stretching the capsule leaves the root's own scale alone.
  auto shot = [](const char* name, float speed, Color color) {
    return Template{name, [speed, color](GameObject& root) {
                      root.AddComponent<Bullet>().Speed = speed;
                      GameObject& look = CreateObject("Mesh", &root.Tf());
                      look.Tf().SetLocalScale({0.2f, 0.2f, 0.8f});
                      MeshRenderer& r = look.AddComponent<MeshRenderer>();
                      r.mesh = Primitive::Capsule;
                      r.color = color;
                    }};
  };
  const Template impact{"BulletImpact", [](GameObject& root) {
                          // The object's time span and the puff's duration are both 0.5; change
                          // them together, or they no longer match.
                          root.AddComponent<BulletImpact>().timeSpan = 0.5f;
                          ParticleEffect& puff = root.AddComponent<ParticleEffect>();
                          puff.kind = ParticleKind::Impact;
                          puff.duration = 0.5f;
                        }};
  // Each row's last string repeats its template's name, so a rename has to touch both. The two
  // shots differ, apart from their names, only in speed and colour: 120 for Bullet, 80 for
  // HumanBullet.
  pooler.itemsToPool = {{24, shot("Bullet", 120, Color::Hex(0xffd04a)), true, "Bullet"},
                        {24, shot("HumanBullet", 80, Color::Hex(0xff7a3a)), true, "HumanBullet"},
                        {24, impact, true, "BulletImpact"}};
}
}  // namespace

// Creates the managers before the builders that store into them, then adds the interface, cameras,
// crowd and pools. A new builder must come after the component it fills. levelsFile feeds both the
// sound and the catalogue, and an empty buildMap is allowed and skipped.
void BuildLevelRun(Scene& scene, std::string_view levelsFile,
                   const std::function<void()>& buildMap) {
  if (buildMap) buildMap();
  GameObject& manager = CreateObject("GameManager");
  GameManagerHandler& run = manager.AddComponent<GameManagerHandler>();
  run.Dinos = DinosaurTemplates();
  LevelManagerHandler& catalogue = manager.AddComponent<LevelManagerHandler>();
  TargetManager& tracker = manager.AddComponent<TargetManager>();
  tracker.AIVehicles = HostileTemplates();
  LevelTimeManager& clock = manager.AddComponent<LevelTimeManager>();
  UIHandler& pages = manager.AddComponent<UIHandler>();
  run._UIHandler = pages;
  BuildSceneSound(levelsFile);
  BuildCatalogue(catalogue, levelsFile);

  // The same panel goes to the HUD and the mission page, which fill separate lists in the same
  // kind order, so one component can update both views.
  GameObject& panelObject = CreateObject("MissionPanal");
  MissionPanal& panel = panelObject.AddComponent<MissionPanal>();
  BuildHud(run, pages, clock, tracker, panel);
  // Has to follow BuildHud, which sets GameplayCanvas: the help panel is created under that
  // canvas. The scene's name is the theme that picks the tutorial wording.
  BuildHelpPanel(pages.GameplayCanvas->Owner().Tf(), scene.Name());
  BuildMissionPage(run, pages, clock, panel);
  BuildPages(run, pages);
  BuildEndPages(run, pages);
  BuildCameras(run);
  BuildCrowdManager();
  BuildPools();
}

}  // namespace Stompvale
