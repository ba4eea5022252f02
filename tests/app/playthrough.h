#pragma once
// A player for whole runs of the real runner: each frame it looks at the run's report (the
// dinosaur, the people and cars about it, the buttons, the missions) and answers as a player can.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "support/temp_dir.h"

namespace Stompvale {

// It walks with W (S to back away), runs with Left Shift, turns by dragging a finger across the
// middle of the screen, and taps the buttons on screen: Start on a mission page, Crush or Throw
// when the HUD shows them (Throw for the ape), Continue when the tutorial is over. With a gun it
// drags the crosshair up or down onto the enemy ahead of it and taps Fire while it rests there.
// Walking up to a person or a soldier is what eats them; running at people it may jump, and the
// landing stomps them. It never uses a designer's step: `kill` is taken out of the run's steps.
class Player {
 public:
  // What it saw happen, at the game time it saw it: a scene come up, a page open, a level won
  // ("City_Theme won"), an action begin ("DinoEating", "DinoCrashing", "DinoThrowing", each
  // also with the name of what it holds: "DinoEating Army"), an enemy fall or blast ("Armys
  // fell", "Jeeps blasted"), the ape hurt and its health after ("Kong hurt", "Kong at 70").
  struct Sighting {
    std::string what;
    double at;
  };

  // It goes for what the missions still ask for; given `only`, for those mission kinds alone.
  explicit Player(GameHooks game, std::set<std::string> only = {})
      : hooks_(std::move(game)), only_(std::move(only)) {
    hooks_.actions.erase("kill");
    for (const auto& [name, section] : hooks_.reportSections)
      eyes_[name] = section;
    hooks_.actions["play"] = {[](const nlohmann::json&) { return std::string(); },
                              [this](Engine& engine, const nlohmann::json&) { Frame(engine); },
                              {}};
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  const GameHooks& Hooks() const { return hooks_; }
  // It goes on after a level as a player does: through the free-cash and level-complete pages to
  // the menu, where it claims the bonuses due and picks the furthest opened level, and in the
  // dinosaur selection it buys the next dinosaur it can afford and plays with the last it owns.
  void PlayOn() { playOn_ = true; }

  // A script that lets the player act before every frame of a run of `seconds`.
  static std::string Script(double seconds) {
    nlohmann::json steps = nlohmann::json::array();
    for (int64_t frame = 1; frame <= int64_t(std::ceil(seconds * kFps)); ++frame)
      steps.push_back({{"at", double(FrameStartMicros(frame, kFps)) * 1e-6}, {"play", true}});
    return steps.dump();
  }

  const std::vector<Sighting>& Seen() const { return seen_; }
  // When `what` was first seen, if it was.
  std::optional<double> FirstSeen(const std::string& what) const {
    for (const Sighting& s : seen_) {
      if (s.what == what) return s.at;
    }
    return std::nullopt;
  }
  // How often `what` was seen between the game times `from` and `to`.
  int Count(const std::string& what, double from, double to) const {
    return int(std::count_if(seen_.begin(), seen_.end(), [&](const Sighting& s) {
      return s.what == what && s.at >= from && s.at <= to;
    }));
  }
  // The missions of each theme scene as they stood when its level was won.
  const std::map<std::string, nlohmann::json>& MissionsAtTheEnd() const { return missions_; }
  // Each fall of the dinosaur's health it saw, frame by frame.
  const std::vector<double>& Hurts() const { return hurts_; }
  // The lowest health the dinosaur had in a level.
  std::optional<double> LowestHealth() const { return lowest_; }

 private:
  static constexpr int kFps = 60;
  static constexpr double kTurnPerFrame = 6;      // degrees: the finger's fastest swipe
  static constexpr double kPixelsPerDegree = 10;  // a pixel of drag turns a tenth of a degree
  static constexpr double kFingerY = 360, kFingerLeft = 240, kFingerRight = 1040;
  static constexpr double kFingerTop = 160, kFingerBottom = 560;
  static constexpr int kFinger = 1;
  static constexpr double kWalkCone = 50;  // degrees off the goal it walks at, when far
  static constexpr double kNearCone = 20;  // and when near
  static constexpr double kNearMetres = 6;
  static constexpr double kRunMetres = 4;
  static constexpr double kLockSeconds = 0.5;   // a drag this long that turns nothing: locked
  static constexpr double kStuckSeconds = 1.5;  // walking this long ...
  static constexpr double kStuckMetres = 1;     // ... and coming no further is being stuck
  static constexpr double kBackOffSeconds = 1;
  static constexpr double kShunSeconds = 8;  // how long a goal it got stuck on is left alone
  static constexpr double kShunMetres = 6;
  // Officers shoot within about 16 metres (250, squared): a little more keeps out of it.
  static constexpr double kPoliceRange = 20;
  static constexpr double kStompFrom = 7, kStompTo = 10;  // metres ahead to leap from
  static constexpr double kStompEverySeconds = 2;
  static constexpr double kGunRange = 60;  // metres: where a shot still lands on a soldier
  static constexpr double kGunCone = 8;    // degrees either side of the heading
  // The crosshair is on an enemy when it rests on something standing within this of it.
  static constexpr double kOnTarget = 1.5;
  static constexpr double kAboveTheGround = 0.3;
  // Nearer than this an enemy stands below the lowest the sights go: it backs away.
  static constexpr double kTooCloseForSights = 14;
  static constexpr double kDuelSeconds = 10;  // shooting at one before going up to it instead
  static constexpr double kAimPerFrame = 2;   // pixels the finger slides up or down to aim
  static constexpr double kShotEvery = 0.15;  // seconds between taps on Fire
  static constexpr double kFullHealth = 100;  // every enemy's, and the ape's
  static constexpr double kTapEvery = 0.4;    // seconds between taps in the menus and pages
  static constexpr double kLookSeconds = 2.5;

  struct Spot {
    double x, z;
  };
  struct Shunned {
    Spot at;
    double until;
  };
  // A stretch of dragging: how far the finger asked the heading to turn, from where.
  struct Drag {
    double asked, heading, since;
  };

  void Frame(Engine& engine) {
    engine_ = &engine;
    now_ = double(engine.GetClock().gameMicros) * 1e-6;
    const std::string scene = engine.ActiveScene().Name();
    if (Note(scene, scene_)) ResetForScene();
    level_ = Look("level");
    if (level_.is_object() && level_["isLevelFinished"] == true && !missions_.contains(scene)) {
      missions_[scene] = level_["targets"];
      seen_.push_back({scene + " won", now_});
    }
    if (playOn_ && (scene == "MenuScene" || scene == "DinoSelection_Scene")) return Menus(scene);
    if (AnswerPages()) return;
    const nlohmann::json dino = Look("dinosaur");
    if (dino.is_object() && !playing_) {
      playing_ = true;
      seen_.push_back({scene + " with " + dino["name"].get<std::string>(), now_});
    }
    if (!dino.is_object() || dino["isDead"] == true) return LetGoOfEverything();
    Glance(dino);
    CountTheDead();
    WatchTheEnemies();
    if (TapActionButton(dino) || Acting(dino)) return Stand();
    if (Stomp()) return;
    if (Duel(dino)) return;
    Steer();
  }

  // Notes each civilian that falls dead ("Died"), by whatever killed them.
  void CountTheDead() {
    const nlohmann::json around = Look("population");
    if (!around.is_object()) return;
    int dead = 0;
    for (const auto& person : around["pedestrians"])
      dead += person["isDead"] == true && person["police"] != true ? 1 : 0;
    for (int i = dead_; i < dead; ++i)
      seen_.push_back({"Died", now_});
    dead_ = dead;
  }

  // Notes each enemy that falls ("Armys fell") or blasts ("Jeeps blasted") in sight, each hit
  // that leaves a live soldier or vehicle weaker ("Armys hit"), and each fall of the ape's health
  // ("Kong hurt", then "Kong at 70"). An eaten soldier goes from the jaws without lying dead: it is
  // not seen to fall.
  void WatchTheEnemies() {
    const nlohmann::json hostiles = Look("hostiles");
    if (!hostiles.is_object()) return;
    std::map<std::string, int> counts;
    for (const auto& enemy : hostiles["enemies"]) {
      if (!enemy["kind"].is_string()) continue;
      const std::string kind = enemy["kind"].get<std::string>();
      if (enemy.value("dead", false)) counts[kind + " fell"]++;
      if (enemy.value("blasted", false)) counts[kind + " blasted"]++;
      if (!enemy.value("dead", false) && !enemy.value("blasted", false) &&
          enemy["health"] < kFullHealth)
        counts[kind + " hit"]++;
    }
    for (const auto& [what, count] : counts) {
      for (int i = enemies_[what]; i < count; ++i) {
        seen_.push_back({what, now_});
        if (!what.ends_with(" hit")) duelSince_.reset();  // the next one has its own while
      }
    }
    enemies_ = std::move(counts);
    const auto& ape = hostiles["Kong"];
    if (!ape.is_object()) return;
    const double health = ape["Health"].get<double>();
    if (apeHealth_ && health < *apeHealth_) {
      seen_.push_back({"Kong hurt", now_});
      seen_.push_back({"Kong at " + std::to_string(int(std::lround(health))), now_});
    }
    apeHealth_ = health;
  }

  // Running at one of the people it wants, it jumps a little short of them, so that it comes
  // down on them: the landing stomps whoever is round its feet.
  bool Stomp() {
    // The tutorial teaches the bite: there it does as it is shown.
    if (now_ < nextStomp_ || !level_.is_object() || !Held("LeftShift") ||
        Look("profile")["IsHelpAvailable"] == true)
      return false;
    const bool wanted = Wanted().contains("Humans");
    const nlohmann::json around = Look("population");
    if (!wanted || !around.is_object()) return false;
    bool ahead = false;
    for (const auto& person : around["pedestrians"]) {
      const Spot at = SpotOf(person);
      ahead |= person["isDead"] != true && person["police"] != true && Distance(at) > kStompFrom &&
               Distance(at) < kStompTo && std::fabs(Off(heading_, Bearing(at))) < kNearCone;
    }
    if (!ahead) return false;
    Do("press", {{"press", "Space"}});
    seen_.push_back({"Stomp", now_});
    nextStomp_ = now_ + kStompEverySeconds;
    return true;
  }

  nlohmann::json Look(const std::string& section) const {
    const auto eye = eyes_.find(section);
    return eye == eyes_.end() ? nlohmann::json() : nlohmann::json(eye->second());
  }

  // Notes `what` when it is not what `last` was; true when it is new.
  bool Note(const std::string& what, std::string& last) {
    if (what == last) return false;
    last = what;
    if (!what.empty()) seen_.push_back({what, now_});
    return true;
  }
  void ResetForScene() {
    turnLocked_ = false;
    drag_.reset();
    aimPixels_ = 0;
    duelSince_.reset();
    closeInUntil_ = 0;
    shunned_.clear();
    backOffUntil_ = -1;
    track_.clear();
    acting_.clear();
    nextStomp_ = 0;
    nextShot_ = 0;
    nextTap_ = now_ + kLookSeconds;  // a new scene is looked at before anything is tapped
    playing_ = false;
    doneShopping_ = false;
    dead_ = 0;
    health_.reset();
    enemies_.clear();
    apeHealth_.reset();
  }

  // Taps what a page offers to go on; true while a page other than the HUD is up.
  bool AnswerPages() {
    buttons_.clear();
    std::string page;
    for (const auto& entry : Look("pages")) {
      for (const auto& button : entry["buttons"])
        buttons_.insert(button.get<std::string>());
      if (entry["page"] != "Canvas" && entry["page"] != "MenuCanvas" &&
          entry["page"] != "SelectionCanvas")
        page = entry["page"].get<std::string>();
    }
    Note(page, page_);
    if (page.empty()) return false;
    LetGoOfEverything();
    for (const char* next : {"MissionPage/Start", "TutorialCompletePage/Continue"}) {
      if (buttons_.contains(next)) Tap(next);
    }
    if (playOn_)
      TapOneOf({"FreeCashPage/Claim", "FreeCashPage/Continue", "LevelCompletePage/Next",
                "RatePopup/NoThanks"});
    return true;
  }

  // Taps the first of `choices` on screen, a moment after its last tap, as a hand does.
  bool TapOneOf(std::initializer_list<const char*> choices) {
    if (now_ < nextTap_) return false;
    for (const char* choice : choices) {
      if (!buttons_.contains(choice)) continue;
      Tap(choice);
      seen_.push_back({std::string("Tapped ") + choice, now_});
      nextTap_ = now_ + kTapEvery;
      return true;
    }
    return false;
  }

  // The menu and the dinosaur selection, as PlayOn describes.
  void Menus(const std::string& scene) {
    AnswerPages();
    if (now_ < nextTap_) return;
    for (const std::string& button : buttons_) {
      const bool bonus =
          button.starts_with("WelcomeBonusPage/") || button.starts_with("DailyBonusPage/");
      if (bonus && button.ends_with("/Claim")) {
        TapOneOf({button.c_str()});
        return;
      }
    }
    const nlohmann::json menu = Look("menu");
    if (!menu.is_object()) return;
    if (scene == "DinoSelection_Scene") return Shop(menu);
    if (menu["page"] == "LevelSelectionPage") {
      const int furthest = Look("save")["UnlockedLevel"].get<int>();
      const std::string level =
          "LevelSelectionPage/BG/StripView/Levels/Level" + std::to_string(furthest - 2);
      TapOneOf({level.c_str()});
      return;
    }
    TapOneOf({"MenuCanvas/MainMenu/Play"});
  }

  // Steps right through the dinosaurs it owns, buys the first locked one it can afford, and
  // stops at the first it can't: back to the one before, which it plays.
  void Shop(const nlohmann::json& menu) {
    const std::string standing = menu.value("standing", "");
    const int cash = Look("profile")["GetCoins"].get<int>();
    if (doneShopping_) {
      TapOneOf({"SelectionCanvas/Board/Select"});
      return;
    }
    if (standing == "locked") {
      if (menu.value("price", 0) <= cash) {
        if (TapOneOf({"SelectionCanvas/Board/Buy"}))
          seen_.push_back({"Bought " + menu["dinosaur"].get<std::string>(), now_});
      } else if (TapOneOf({"SelectionCanvas/Prev"})) {
        doneShopping_ = true;
      }
      return;
    }
    if (menu.value("number", 9) >= 9) {
      doneShopping_ = true;
      return;
    }
    TapOneOf({"SelectionCanvas/Next"});
  }

  // A car in reach shows the buttons: crushing is the quicker, throwing the tutorial's lesson.
  // The ape is only hurt by being thrown.
  bool TapActionButton(const nlohmann::json& dino) {
    const bool ape = dino["inReach"].is_string() &&
                     dino["inReach"].get<std::string>().find("Kong") != std::string::npos;
    const auto order = ape ? std::vector<const char*>{"Canvas/ThrowButton"}
                           : std::vector<const char*>{"Canvas/CrashButton", "Canvas/ThrowButton"};
    for (const char* action : order) {
      if (buttons_.contains(action)) {
        Tap(action);
        return true;
      }
    }
    return false;
  }

  static bool Acting(const nlohmann::json& dino) {
    return dino["DinoEating"] == true || dino["DinoCrashing"] == true ||
           dino["DinoThrowing"] == true;
  }

  // Notes each action as it begins and keeps track of where the dinosaur has been.
  void Glance(const nlohmann::json& dino) {
    for (const char* action : {"DinoEating", "DinoCrashing", "DinoThrowing"}) {
      const bool doing = dino[action] == true;
      if (doing && !acting_.contains(action)) {
        seen_.push_back({action, now_});
        if (dino["inReach"].is_string())
          seen_.push_back({std::string(action) + " " + NameOf(dino["inReach"]), now_});
      }
      if (doing) {
        acting_.insert(action);
      } else {
        acting_.erase(action);
      }
    }
    at_ = {dino["position"][0].get<double>(), dino["position"][2].get<double>()};
    heading_ = dino["heading"].get<double>();
    const double health = dino["Health"].get<double>();
    if (health_ && health < *health_) hurts_.push_back(*health_ - health);
    health_ = health;
    lowest_ = std::min(lowest_.value_or(health), health);
    if (Acting(dino) || !Held("W")) {
      track_.clear();
    } else {
      track_.push_back({at_, now_});
      // The oldest point kept is the newest one that is a whole stuck time old.
      while (track_.size() > 1 && now_ - track_[1].second >= kStuckSeconds)
        track_.erase(track_.begin());
    }
  }

  // The last part of an object's path: "Army" of "City_Theme/TargetManager/Army".
  static std::string NameOf(const nlohmann::json& path) {
    const std::string whole = path.get<std::string>();
    return whole.substr(whole.find_last_of('/') + 1);
  }

  // While an action plays the player waits, finger lifted, the keys as they were.
  void Stand() {
    Hold("S", false);
    Lift();
    drag_.reset();
  }

  void Steer() {
    if (now_ < backOffUntil_) return BackOff();
    Hold("S", false);
    if (Stuck()) {
      if (goal_) shunned_.push_back({*goal_, now_ + kShunSeconds});
      backOffUntil_ = now_ + kBackOffSeconds;
      track_.clear();
      return BackOff();
    }
    goal_ = NearestGoal();
    double off = 0, distance = 0;
    if (goal_) {
      off = Off(heading_, Bearing(*goal_));
      distance = Distance(*goal_);
    }
    if (turnLocked_) off = 0;  // the first lesson walks straight on, whatever is dragged
    Turn(off);
    Hold("W", std::fabs(off) < (distance < kNearMetres ? kNearCone : kWalkCone));
    Hold("LeftShift", distance > kRunMetres);
  }

  // Backs away from what stopped it, turning as it goes.
  void BackOff() {
    Hold("W", false);
    Hold("LeftShift", false);
    Hold("S", true);
    Turn(turnLocked_ ? 0 : 90);
  }

  bool Stuck() const {
    if (track_.empty() || now_ - track_.front().second < kStuckSeconds) return false;
    return Distance(track_.front().first) < kStuckMetres;
  }

  // Drags the finger sideways to turn by `degrees` (clockwise positive), as far as one swipe of
  // a frame goes; it lands afresh near the middle when it nears an edge.
  // The same finger slides up or down by what aiming asked for this frame.
  void Turn(double degrees) {
    const double turn = std::clamp(degrees, -kTurnPerFrame, kTurnPerFrame);
    WatchTheDrag(turn);
    const double aim = std::exchange(aimPixels_, 0);
    if (std::fabs(turn) < 0.5 && aim == 0) return;
    if (!finger_) {
      finger_ = Finger{(kFingerLeft + kFingerRight) / 2, kFingerY};
      return Touch();  // a finger's first frame carries no move
    }
    const Finger to{finger_->x + turn * kPixelsPerDegree, finger_->y + aim};
    if (to.x < kFingerLeft || to.x > kFingerRight || to.y < kFingerTop || to.y > kFingerBottom)
      return Lift();
    finger_ = to;
    Touch();
  }
  // A drag that asks for a turn and gets none means the level does not let the player turn.
  void WatchTheDrag(double asked) {
    if (!drag_) drag_ = Drag{0, heading_, now_};
    drag_->asked += asked;
    if (now_ - drag_->since < kLockSeconds) return;
    if (std::fabs(drag_->asked) > 10 * kTurnPerFrame &&
        std::fabs(Off(drag_->heading, heading_)) < 1)
      turnLocked_ = true;
    drag_.reset();
  }

  // With a gun it fights the nearest enemy it is after from where its sights reach: it turns to
  // face it, drags the crosshair up when it falls short and down when it passes over, backs off
  // from one too close to come under the sights, and taps Fire while the crosshair rests on it.
  // An enemy it has not brought down after a while it walks up to instead, and eats if it can.
  // True while it duels: then it does the steering.
  bool Duel(const nlohmann::json& dino) {
    if (dino["WithGun"] != true || !buttons_.contains("Canvas/ShootButton") || now_ < closeInUntil_)
      return false;
    std::set<std::string> wanted = Wanted();
    wanted.erase("Kong");  // no bullet hurts the ape
    const std::optional<Spot> enemy = Nearest(Enemies(wanted), {});
    if (!enemy || Distance(*enemy) > kGunRange) {
      duelSince_.reset();
      return false;
    }
    if (!duelSince_) duelSince_ = now_;
    if (now_ - *duelSince_ > kDuelSeconds) {
      duelSince_.reset();
      closeInUntil_ = now_ + kShunSeconds;
      return false;
    }
    const double off = Off(heading_, Bearing(*enemy));
    const nlohmann::json& sights = dino["sights"];
    std::optional<Spot> crosshair;
    if (sights.is_object()) crosshair = Spot{sights["point"][0], sights["point"][2]};
    const bool on = crosshair && sights["point"][1] > kAboveTheGround &&
                    std::hypot(crosshair->x - enemy->x, crosshair->z - enemy->z) < kOnTarget;
    Hold("W", false);
    Hold("LeftShift", false);
    Hold("S", Distance(*enemy) < kTooCloseForSights);
    if (on && now_ >= nextShot_) {
      Tap("Canvas/ShootButton");
      seen_.push_back({"Shot", now_});
      nextShot_ = now_ + kShotEvery;
    }
    if (!on) {
      const bool shortOfIt = crosshair && Distance(*crosshair) < Distance(*enemy);
      aimPixels_ = shortOfIt ? -kAimPerFrame : kAimPerFrame;
    }
    Turn(turnLocked_ ? 0 : off / 2);  // half: the last frame's drag may not have turned it yet
    return true;
  }

  // The mission kinds still short of their targets (of those it was told to go for).
  std::set<std::string> Wanted() const {
    std::set<std::string> wanted;
    if (!level_.is_object()) return wanted;
    for (const auto& target : level_["targets"]) {
      const std::string kind = target["kind"].get<std::string>();
      if (target["collectedCount"] < target["targetCount"] &&
          (only_.empty() || only_.contains(kind)))
        wanted.insert(kind);
    }
    return wanted;
  }

  // Where the live enemies of the `wanted` kinds are, the ape among them.
  std::vector<Spot> Enemies(const std::set<std::string>& wanted) const {
    std::vector<Spot> spots;
    const nlohmann::json hostiles = Look("hostiles");
    if (!hostiles.is_object()) return spots;
    for (const auto& enemy : hostiles["enemies"]) {
      if (enemy["kind"].is_string() && wanted.contains(enemy["kind"].get<std::string>()) &&
          !enemy.value("dead", false) && !enemy.value("blasted", false))
        spots.push_back(SpotOf(enemy));
    }
    const auto& ape = hostiles["Kong"];
    if (wanted.contains("Kong") && ape.is_object() && ape["dead"] != true)
      spots.push_back(SpotOf(ape));
    return spots;
  }

  // The nearest of what the missions still ask for: people for Humans, officers and soldiers for
  // Armys, cars for Vehicles, the enemies of their kinds, the ape. Officers that are not asked
  // for are kept away from while no enemy is: near one, the goal is a spot out of its range, and
  // people near one are left alone.
  std::optional<Spot> NearestGoal() const {
    if (!level_.is_object()) return std::nullopt;
    const std::set<std::string> wanted = Wanted();
    const nlohmann::json around = Look("population");
    if (!around.is_object()) return std::nullopt;
    std::vector<Spot> police;
    for (const auto& person : around["pedestrians"]) {
      if (person["police"] == true && person["isDead"] != true && !wanted.contains("Armys"))
        police.push_back(SpotOf(person));
    }
    // Going for enemies, it fights its way through whoever else shoots at it.
    const std::optional<Spot> foe = Nearest(Enemies(wanted), {});
    if (const auto danger = Nearest(police, {}); !foe && danger && Distance(*danger) < kPoliceRange)
      return Away(*danger);
    std::vector<Spot> goals;
    for (const auto& person : around["pedestrians"]) {
      if (person["isDead"] != true &&
          wanted.contains(person["police"] == true ? "Armys" : "Humans"))
        goals.push_back(SpotOf(person));
    }
    if (wanted.contains("Vehicles")) {
      for (const auto& car : around["cars"])
        goals.push_back(SpotOf(car));
    }
    const std::optional<Spot> other = Nearest(goals, police);
    if (!foe || (other && Distance(*other) < Distance(*foe))) return other;
    return foe;
  }

  static Spot SpotOf(const nlohmann::json& thing) {
    return {thing["x"].get<double>(), thing["z"].get<double>()};
  }
  // The nearest of `spots` that is neither shunned nor in the range of one of `police`.
  std::optional<Spot> Nearest(const std::vector<Spot>& spots,
                              const std::vector<Spot>& police) const {
    std::optional<Spot> best;
    for (const Spot& at : spots) {
      const bool guarded = std::any_of(police.begin(), police.end(), [&](const Spot& p) {
        return std::hypot(at.x - p.x, at.z - p.z) < kPoliceRange + kNearMetres;
      });
      if (!guarded && !Shuns(at) && (!best || Distance(at) < Distance(*best))) best = at;
    }
    return best;
  }
  // A spot straight away from `danger`, out of its range.
  Spot Away(Spot danger) const {
    const double d = std::max(Distance(danger), 0.1);
    return {at_.x + (at_.x - danger.x) / d * kPoliceRange,
            at_.z + (at_.z - danger.z) / d * kPoliceRange};
  }

  bool Shuns(Spot at) const {
    return std::any_of(shunned_.begin(), shunned_.end(), [&](const Shunned& s) {
      return now_ < s.until && std::hypot(at.x - s.at.x, at.z - s.at.z) < kShunMetres;
    });
  }
  double Distance(Spot to) const { return std::hypot(to.x - at_.x, to.z - at_.z); }
  // The heading toward `to`, in degrees clockwise from north (+z), as the report gives it.
  double Bearing(Spot to) const {
    return std::atan2(to.x - at_.x, to.z - at_.z) * 180 / 3.14159265358979;
  }
  // How far `to` is clockwise of `from`, -180 to 180 degrees.
  static double Off(double from, double to) { return std::remainder(to - from, 360.0); }

  bool Held(const std::string& key) const { return held_.contains(key); }
  void Hold(const std::string& key, bool down) {
    if (down == Held(key)) return;
    if (down) {
      held_.insert(key);
      Do("hold", {{"hold", key}});
    } else {
      held_.erase(key);
      Do("release", {{"release", key}});
    }
  }
  void Touch() { Do("touch", {{"touch", kFinger}, {"x", finger_->x}, {"y", finger_->y}}); }
  void Lift() {
    if (!finger_) return;
    finger_.reset();
    Do("lift", {{"lift", kFinger}});
  }
  void LetGoOfEverything() {
    for (const char* key : {"W", "S", "LeftShift"})
      Hold(key, false);
    Lift();
    drag_.reset();
  }
  void Tap(const std::string& button) { Do("click", {{"click", button}}); }
  // A step of one of the script's own kinds, as if the script had it at this frame.
  void Do(const std::string& action, const nlohmann::json& step) {
    hands_.at(action).apply(*engine_, step);
  }

  GameHooks hooks_;
  std::set<std::string> only_;
  std::map<std::string, std::function<nlohmann::ordered_json()>> eyes_;
  const ScriptActions hands_ = BasicScriptActions();
  Engine* engine_ = nullptr;
  double now_ = 0;
  std::vector<Sighting> seen_;
  std::map<std::string, nlohmann::json> missions_;
  std::string scene_, page_;
  nlohmann::json level_;
  std::set<std::string> buttons_, held_, acting_;
  Spot at_{0, 0};
  double heading_ = 0;
  std::vector<std::pair<Spot, double>> track_;
  struct Finger {
    double x, y;
  };
  std::optional<Finger> finger_;
  double aimPixels_ = 0;
  std::optional<double> duelSince_;
  double closeInUntil_ = 0;
  std::optional<Drag> drag_;
  bool turnLocked_ = false;
  std::optional<Spot> goal_;
  std::vector<Shunned> shunned_;
  double backOffUntil_ = -1;
  double nextStomp_ = 0;
  double nextShot_ = 0;
  bool playOn_ = false;
  double nextTap_ = 0;
  bool playing_ = false;  // a dinosaur has been seen in this scene
  bool doneShopping_ = false;
  int dead_ = 0;
  std::optional<double> health_, lowest_;
  std::vector<double> hurts_;
  std::map<std::string, int> enemies_;
  std::optional<double> apeHealth_;
};

inline nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::string text;
  ReadTextFile(path, text, nullptr);
  return nlohmann::json::parse(text, nullptr, false);
}

// Plays `seconds` of game with the player on the data dir, from start-up (and on into `scene`
// when one is named); the final report.
inline nlohmann::json Play(Player& player, const std::filesystem::path& dataDir, double seconds,
                           const std::string& scene = "") {
  const TempDir files;
  std::ofstream(files / "play.json") << Player::Script(seconds);
  HeadlessOptions options;
  options.scene = scene;
  options.dataDir = dataDir;
  options.seconds = seconds;
  options.script = files / "play.json";
  options.report = files / "report.json";
  EXPECT_EQ(RunHeadless(options, player.Hooks()), 0);
  Log::SetEcho(true);
  return ReadJson(files / "report.json");
}

inline std::string Seen(const Player& player) {
  std::string seen;
  for (const Player::Sighting& s : player.Seen())
    seen += s.what + " at " + std::to_string(s.at) + "\n";
  return seen;
}

// The count of the mission of `kind` among `missions`, or -1 when there is none.
inline int Collected(const nlohmann::json& missions, const std::string& kind) {
  for (const auto& m : missions) {
    if (m["kind"] == kind) return m["collectedCount"].get<int>();
  }
  return -1;
}

}  // namespace Stompvale
