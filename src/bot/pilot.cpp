#include "bot/pilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string_view>

#include "bot/hands.h"

namespace Stompvale::Bot {
namespace {

constexpr double kWalkCone = 50;  // degrees off the goal it still walks at, when far
constexpr double kNearCone = 20;  // and when near
constexpr double kNearMetres = 6;
constexpr double kRunMetres = 4;
constexpr double kLockSeconds = 0.5;   // a drag this long that turns nothing: turning is locked
constexpr double kStuckSeconds = 1.5;  // walking this long ...
constexpr double kStuckMetres = 1;     // ... and coming no further is being stuck
constexpr double kBackOffSeconds = 1;
constexpr double kShunSeconds = 8;  // how long a goal it got stuck on is left alone
constexpr double kShunMetres = 6;
// Officers shoot within about 16 metres: a little more keeps out of it.
constexpr double kPoliceRange = 20;
constexpr double kLeapFrom = 7, kLeapTo = 10;  // metres ahead to leap from, to land on them
constexpr double kLeapEverySeconds = 2;
constexpr double kLeapChance = 0.7;
constexpr double kGunRange = 60;  // metres: where a shot still lands
// The crosshair is on an enemy when it rests on something standing within this of it.
constexpr double kOnTarget = 1.5;
constexpr double kAboveTheGround = 0.3;
constexpr double kFlyerAbove = 3;  // metres: a body higher than this flies
// Nearer than this an enemy stands below the lowest the sights go: it backs away.
constexpr double kTooCloseForSights = 14;
constexpr double kDuelSeconds = 10;  // shooting at one before going up to it instead
constexpr double kAimPerFrame = 2;   // pixels the finger slides up or down to aim
constexpr double kFinestAim = 0.25;
constexpr double kShotEvery = 0.15;  // seconds between taps on Fire
// Below this share of its health it keeps away from what fires at it.
constexpr double kLowHealth = 0.35;
constexpr double kThreatMetres = 45, kFleeMetres = 20;

// How far `to` is clockwise of `from`, -180 to 180 degrees.
double Off(double from, double to) {
  return std::remainder(to - from, 360.0);
}

double Apart(Spot a, Spot b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// The kinds fought from afar with the gun: the ape takes no bullet.
bool ShotAt(const std::string& kind) {
  return kind != "Kong";
}

// The crosshair rests on an enemy's body: one of the object path's parts is an enemy's.
bool OnAnEnemy(std::string_view path) {
  constexpr std::array<std::string_view, 5> kBodies = {"Army", "Jeep", "Tank", "Helicopter",
                                                       "Drone"};
  for (std::size_t from = 0; from <= path.size();) {
    const std::size_t to = std::min(path.find('/', from), path.size());
    if (std::find(kBodies.begin(), kBodies.end(), path.substr(from, to - from)) != kBodies.end())
      return true;
    from = to + 1;
  }
  return false;
}

// How much farther off an enemy of a kind may be and still be fought before a soldier: what
// hurts the most goes down first, flyers above all.
double Menace(const std::string& kind) {
  if (kind == "Helicopter" || kind == "Drone") return 3;
  if (kind == "Jeeps") return 2;
  if (kind == "Tanks") return 1.5;
  return 1;
}

}  // namespace

void Pilot::Reset() {
  track_.clear();
  goal_.reset();
  shunned_.clear();
  drag_.reset();
  turnLocked_ = false;
  forward_ = 0;
  run_ = false;
  backOffUntil_ = -1;
  nextLeap_ = nextShot_ = 0;
  duelSince_.reset();
  closeInUntil_ = 0;
}

void Pilot::Play(const Sight& sight, double now, Hands& hands) {
  now_ = now;
  Glance(*sight.dino);
  if (TapActionButton(sight, hands) || sight.dino->acting) {
    // While an action plays the finger is lifted and the stick left as it was.
    hands.Lift();
    drag_.reset();
  } else if (!Leap(sight, hands) && !Duel(sight, hands)) {
    Steer(sight, hands);
  }
  hands.Push(sight.stickShown ? forward_ : 0);
  hands.Hold("LeftShift", sight.stickShown && run_ && forward_ > 0);
}

// Where it is and faces, and where it has been while it walked, to tell when it is stuck.
void Pilot::Glance(const DinosaurView& dino) {
  at_ = dino.at;
  heading_ = dino.heading;
  if (dino.acting || forward_ <= 0) {
    track_.clear();
    return;
  }
  track_.push_back({at_, now_});
  // The oldest point kept is the newest one that is a whole stuck time old.
  while (track_.size() > 1 && now_ - track_[1].second >= kStuckSeconds)
    track_.erase(track_.begin());
}

// What is in its reach shows the HUD's buttons: crushing is the quicker, throwing the way to
// hurt the ape. People and soldiers in reach are mostly eaten without a tap; where the HUD offers
// the bite it takes it.
bool Pilot::TapActionButton(const Sight& sight, Hands& hands) const {
  if (sight.dino->inReach.empty() || sight.dino->acting) return false;
  const bool ape = sight.dino->inReach.find("Kong") != std::string::npos;
  const std::vector<const char*> order =
      ape ? std::vector<const char*>{"Canvas/ThrowButton"}
          : std::vector<const char*>{"Canvas/EatButton", "Canvas/CrashButton",
                                     "Canvas/ThrowButton"};
  for (const char* action : order) {
    if (sight.buttons.contains(action)) {
      hands.Tap(action);
      return true;
    }
  }
  return false;
}

// Running at people it wants, it may leap a little short of them, so that it comes down on
// them: the landing stomps whoever is round its feet. The lessons teach the bite: there it bites.
bool Pilot::Leap(const Sight& sight, Hands& hands) {
  if (now_ < nextLeap_ || !run_ || sight.tutorial || !sight.wanted.contains("Humans")) return false;
  const bool ahead = std::any_of(sight.people.begin(), sight.people.end(), [&](const Person& p) {
    return !p.police && Distance(p.at) > kLeapFrom && Distance(p.at) < kLeapTo &&
           std::fabs(Off(heading_, Bearing(p.at))) < kNearCone;
  });
  if (!ahead) return false;
  if (random_.Range(0.0f, 1.0f) >= kLeapChance) {
    nextLeap_ = now_ + kLeapEverySeconds / 4;
    return false;
  }
  hands.TapKey("Space");
  nextLeap_ = now_ + kLeapEverySeconds;
  return true;
}

// With a gun it fights the nearest enemy it is after from where its sights reach: it turns to
// face it, drags the crosshair up when it falls short and down when it passes over, backs off
// from one too close to come under the sights, and taps Fire while the crosshair rests on it.
// One it has not brought down after a while it walks up to instead. True while it duels.
bool Pilot::Duel(const Sight& sight, Hands& hands) {
  const DinosaurView& dino = *sight.dino;
  if (!dino.withGun || !sight.buttons.contains("Canvas/ShootButton") || now_ < closeInUntil_)
    return false;
  const std::optional<Enemy> foe = Foremost(Foes(sight, true));
  const std::optional<Spot> enemy = foe ? std::optional(foe->at) : std::nullopt;
  if (!enemy || Distance(*enemy) > kGunRange) {
    duelSince_.reset();
    return false;
  }
  if (!duelSince_) {
    duelSince_ = now_;
    aimStep_ = kAimPerFrame;
  }
  const bool flyer = foe->height > kFlyerAbove;
  if (now_ - *duelSince_ > kDuelSeconds) {
    duelSince_.reset();
    closeInUntil_ = now_ + kShunSeconds;
    return false;
  }
  const bool on =
      OnAnEnemy(dino.crosshairOn) || (dino.crosshair && dino.crosshairHeight > kAboveTheGround &&
                                      Apart(*dino.crosshair, *enemy) < kOnTarget);
  forward_ = Distance(*enemy) < kTooCloseForSights ? -1 : 0;
  run_ = false;
  if (on && now_ >= nextShot_) {
    hands.Tap("Canvas/ShootButton");
    nextShot_ = now_ + kShotEvery;
  }
  // The aim closes in as a hand does: each time it swings past, the next swing is smaller. Short
  // of a soldier or a vehicle the sights go up, past it down. A flyer hangs in front of what is
  // behind it, so the sights sweep up and down between the ground short of it and the sky.
  double aim = 0;
  if (!on && flyer) {
    const bool shortOfIt = dino.crosshair && dino.crosshairHeight < kAboveTheGround &&
                           Distance(*dino.crosshair) < Distance(*enemy);
    const bool overIt = !dino.crosshair || dino.crosshairHeight > 2 * foe->height;
    if (shortOfIt) lastAim_ = -1;
    if (overIt) lastAim_ = 1;
    if (lastAim_ == 0) lastAim_ = -1;
    aim = lastAim_ * kFinestAim * 2;
  } else if (!on) {
    aim = dino.crosshair && Distance(*dino.crosshair) < Distance(*enemy) ? -1 : 1;
    if (aim != lastAim_) aimStep_ = std::max(kFinestAim, aimStep_ / 2);
    lastAim_ = aim;
    aim *= aimStep_;
  }
  // Half: the last frame's drag may not have turned it yet.
  Turn(turnLocked_ ? 0 : Off(heading_, Bearing(*enemy)) / 2, hands, aim);
  return true;
}

void Pilot::Steer(const Sight& sight, Hands& hands) {
  if (now_ < backOffUntil_) return BackOff(hands);
  if (Stuck()) {
    // Whatever stands in the way gets a blow first; then it backs off to one side or the other.
    hands.TapKey("B");
    if (goal_) shunned_.push_back({*goal_, now_ + kShunSeconds});
    backOffUntil_ = now_ + kBackOffSeconds;
    backOffTurn_ = random_.Range(0, 2) == 0 ? -90 : 90;
    track_.clear();
    return BackOff(hands);
  }
  goal_ = Goal(sight);
  double off = 0, distance = 0;
  if (goal_) {
    off = Off(heading_, Bearing(*goal_));
    distance = Distance(*goal_);
  }
  if (turnLocked_) off = 0;  // the first lesson walks straight on, whatever is dragged
  Turn(off, hands);
  // With nothing in sight it walks on straight ahead, to come upon more.
  forward_ = std::fabs(off) < (distance < kNearMetres ? kNearCone : kWalkCone) ? 1 : 0;
  run_ = distance > kRunMetres;
}

void Pilot::BackOff(Hands& hands) {
  forward_ = -1;
  run_ = false;
  Turn(turnLocked_ ? 0 : backOffTurn_, hands);
}

// Drags to turn by `degrees`, and notes whether the turns asked for come.
void Pilot::Turn(double degrees, Hands& hands, double aimPixels) {
  const double turn = std::clamp(degrees, -Hands::kTurnPerFrame, Hands::kTurnPerFrame);
  WatchTheDrag(turn);
  hands.Drag(turn, aimPixels);
}

// A drag that asks for a turn and gets none means the level does not let the player turn.
void Pilot::WatchTheDrag(double asked) {
  if (!drag_) drag_ = DragWatch{0, heading_, now_};
  drag_->asked += asked;
  if (now_ - drag_->since < kLockSeconds) return;
  if (std::fabs(drag_->asked) > 10 * Hands::kTurnPerFrame &&
      std::fabs(Off(drag_->heading, heading_)) < 1)
    turnLocked_ = true;
  drag_.reset();
}

bool Pilot::Stuck() const {
  if (track_.empty() || now_ - track_.front().second < kStuckSeconds) return false;
  return Distance(track_.front().first) < kStuckMetres;
}

// The nearest of what the missions still ask for: people, officers and soldiers, cars, the
// enemies of their kinds. Low on health it first keeps away from what fires at it; officers not
// asked for are kept away from, and people near them left alone. In a level to survive it goes
// for what it can harm while it is strong, and keeps away from the rest.
std::optional<Spot> Pilot::Goal(const Sight& sight) const {
  if (const std::optional<Spot> threat = Threat(sight)) return Away(*threat, kFleeMetres);
  std::vector<Spot> police, goals;
  for (const Person& p : sight.people) {
    if (p.police && !sight.wanted.contains("Armys")) police.push_back(p.at);
    if (sight.wanted.contains(p.police ? "Armys" : "Humans")) goals.push_back(p.at);
  }
  // What fires at it and can be beaten is beaten first: every second it lives costs health.
  // A flyer fires from far beyond the sights: it is gone up to, however far.
  if (const auto shooter = Foremost(Foes(sight, false, true));
      shooter && (Distance(shooter->at) < kThreatMetres || shooter->height > kFlyerAbove))
    return shooter->at;
  const std::optional<Enemy> fought = Foremost(Foes(sight, false));
  const std::optional<Spot> foe = fought ? std::optional(fought->at) : std::nullopt;
  if (const auto danger = Nearest(police, {}); !foe && danger && Distance(*danger) < kPoliceRange)
    return Away(*danger, kPoliceRange);
  if (sight.wanted.contains("Vehicles"))
    goals.insert(goals.end(), sight.cars.begin(), sight.cars.end());
  const std::optional<Spot> other = Nearest(goals, police);
  if (!foe || (other && Distance(*other) < Distance(*foe))) return other;
  return foe;
}

// The nearest enemy firing at it, when it is low on health or has a level to survive and
// nothing it may fight there.
std::optional<Spot> Pilot::Threat(const Sight& sight) const {
  const bool keepAway = Low(sight) || (sight.survival && Foes(sight, false).empty());
  if (!keepAway) return std::nullopt;
  std::vector<Spot> firing;
  for (const Enemy& e : sight.enemies) {
    if (e.firing || sight.survival) firing.push_back(e.at);
  }
  const std::optional<Spot> threat = Nearest(firing, {});
  if (!threat || Distance(*threat) > kThreatMetres) return std::nullopt;
  return threat;
}

// The enemies it goes for: those of kinds the missions want, or in a level to survive those it
// can harm while it is strong; `byGun` leaves out what bullets don't hurt, `firing` what isn't
// firing at it.
std::vector<Enemy> Pilot::Foes(const Sight& sight, bool byGun, bool firing) const {
  std::vector<Enemy> foes;
  for (const Enemy& e : sight.enemies) {
    const bool sought = sight.wanted.contains(e.kind) ||
                        (sight.survival && !Low(sight) && sight.harmable.contains(e.kind));
    if (sought && (!byGun || ShotAt(e.kind)) && (!firing || e.firing)) foes.push_back(e);
  }
  return foes;
}

// The foe to fight first: the nearest, counting the worse ones nearer than they are.
std::optional<Enemy> Pilot::Foremost(const std::vector<Enemy>& foes) const {
  std::optional<Enemy> best;
  double bestReach = 0;
  for (const Enemy& e : foes) {
    const double reach = Distance(e.at) / Menace(e.kind);
    if (!Shuns(e.at) && (!best || reach < bestReach)) {
      best = e;
      bestReach = reach;
    }
  }
  return best;
}

// The nearest of `spots` that is neither shunned nor in the range of one of `guards`.
std::optional<Spot> Pilot::Nearest(const std::vector<Spot>& spots,
                                   const std::vector<Spot>& guards) const {
  std::optional<Spot> best;
  for (const Spot& at : spots) {
    const bool guarded = std::any_of(guards.begin(), guards.end(), [&](const Spot& g) {
      return Apart(at, g) < kPoliceRange + kNearMetres;
    });
    if (!guarded && !Shuns(at) && (!best || Distance(at) < Distance(*best))) best = at;
  }
  return best;
}

// A spot straight away from `danger`, `metres` off.
Spot Pilot::Away(Spot danger, double metres) const {
  const double d = std::max(Distance(danger), 0.1);
  return {at_.x + (at_.x - danger.x) / d * metres, at_.z + (at_.z - danger.z) / d * metres};
}

bool Pilot::Shuns(Spot at) const {
  return std::any_of(shunned_.begin(), shunned_.end(), [&](const Shunned& s) {
    return now_ < s.until && Apart(at, s.at) < kShunMetres;
  });
}

bool Pilot::Low(const Sight& sight) const {
  return sight.dino->health < kLowHealth * sight.dino->fullHealth;
}

double Pilot::Distance(Spot to) const {
  return Apart(to, at_);
}

// The heading toward `to`, in degrees clockwise from +z, as the dinosaur's heading reads.
double Pilot::Bearing(Spot to) const {
  return std::atan2(to.x - at_.x, to.z - at_.z) * 180 / std::numbers::pi;
}

}  // namespace Stompvale::Bot
