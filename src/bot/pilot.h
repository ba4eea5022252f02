#pragma once
// The bot at play in a level: it goes for the nearest victim the mission still wants, eats,
// crushes, throws and leaps on what it reaches, fights enemies it can harm, and backs away.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bot/sight.h"
#include "platform/random.h"

namespace Stompvale::Bot {

class Hands;

class Pilot {
 public:
  explicit Pilot(RandomStream& random) : random_(random) {}

  // One frame of play at game time `now` (seconds), from what is seen.
  void Play(const Sight& sight, double now, Hands& hands);
  // A new scene: nothing learnt in the last one holds.
  void Reset();

 private:
  struct Shunned {
    Spot at;
    double until;
  };
  // A stretch of dragging: how far the finger asked the heading to turn, from where, since when.
  struct DragWatch {
    double asked, heading, since;
  };

  void Glance(const DinosaurView& dino);
  bool TapActionButton(const Sight& sight, Hands& hands) const;
  bool Leap(const Sight& sight, Hands& hands);
  bool Duel(const Sight& sight, Hands& hands);
  void Steer(const Sight& sight, Hands& hands);
  void BackOff(Hands& hands);
  void Turn(double degrees, Hands& hands, double aimPixels = 0);
  void WatchTheDrag(double asked);
  bool Stuck() const;

  std::optional<Spot> Goal(const Sight& sight) const;
  std::optional<Spot> Threat(const Sight& sight) const;
  std::vector<Enemy> Foes(const Sight& sight, bool byGun, bool firing = false) const;
  std::optional<Enemy> Foremost(const std::vector<Enemy>& foes) const;
  std::optional<Spot> Nearest(const std::vector<Spot>& spots,
                              const std::vector<Spot>& guards) const;
  Spot Away(Spot danger, double metres) const;
  bool Shuns(Spot at) const;
  bool Low(const Sight& sight) const;
  double Distance(Spot to) const;
  double Bearing(Spot to) const;

  RandomStream& random_;
  double now_ = 0;
  Spot at_;
  double heading_ = 0;
  std::vector<std::pair<Spot, double>> track_;
  std::optional<Spot> goal_;
  std::vector<Shunned> shunned_;
  std::optional<DragWatch> drag_;
  bool turnLocked_ = false;
  // What the stick and the run key are asked for this frame; a hidden stick gets nothing.
  double forward_ = 0;
  bool run_ = false;
  double backOffUntil_ = -1, backOffTurn_ = 90;
  double nextLeap_ = 0, nextShot_ = 0;
  std::optional<double> duelSince_;
  double aimStep_ = 0, lastAim_ = 0;
  double closeInUntil_ = 0;
};

}  // namespace Stompvale::Bot
