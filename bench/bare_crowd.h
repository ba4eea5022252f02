#pragma once
// The crowd frame's arithmetic with nothing around it: pedestrians and cars as plain arrays,
// moved and checked against the dinosaur the way the crowd manager and the pedestrians do it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace Stompvale {

class BareCrowd {
 public:
  static constexpr float kCalm = 35;        // the crowd manager's distance for calming down
  static constexpr float kReach = 250;      // a pedestrian's reaction radius, squared
  static constexpr float kCarTurnRate = 2;  // share of the remaining turn per second

  // Laid out like the benchmark street: everyone walking, out of the dinosaur's reach.
  BareCrowd(int pedestrians, int cars) {
    const std::size_t n = std::size_t(pedestrians);
    for (std::size_t i = 0; i < n; ++i) {
      const float angle = 0.7853982f * float(i % 8);
      x.push_back(float(i % 100) * 3);
      y.push_back(0);
      z.push_back(float(i / 100) * 3);
      dx.push_back(std::cos(angle));
      dy.push_back(0);
      dz.push_back(std::sin(angle));
      speed.push_back(5);
      reach.push_back(kReach);
      distance.push_back(0);
      pace.push_back(0);
      walking.push_back(1);
      moving.push_back(1);
      fleeing.push_back(0);
    }
    for (int i = 0; i < cars; ++i) {
      carPosition.push_back({float(i) * 10, 0, -60});
      carDirection.push_back({0, 0, 1});
      carRotation.push_back(Quaternion::identity);
      carTarget.push_back(Quaternion::Euler({0, float(i % 4) * 90, 0}));
    }
    dinosaur = {150, 200, 150};
  }

  // One frame: the walk, the cars' drive, then each pedestrian's reaction check.
  void Frame(float dt) {
    Walk(dt);
    Drive(dt);
    Check();
  }

  std::vector<float> x, y, z, dx, dy, dz, speed, reach, distance, pace;
  std::vector<uint8_t> walking, moving, fleeing;
  std::vector<Vector3> carPosition, carDirection;
  std::vector<Quaternion> carRotation, carTarget;
  Vector3 dinosaur;
  float carSpeed = 40;

 private:
  void Walk(float dt) {
    const float calm = kCalm * kCalm;
    for (std::size_t i = 0, n = x.size(); i < n; ++i) {
      if (!moving[i]) continue;
      if (!walking[i]) {
        const float ox = x[i] - dinosaur.x, oy = y[i] - dinosaur.y, oz = z[i] - dinosaur.z;
        distance[i] = ox * ox + oy * oy + oz * oz;
        if (distance[i] > calm) walking[i] = 1;
      }
      const float step = (walking[i] ? speed[i] / 2 : speed[i]) * dt;
      x[i] += dx[i] * step;
      y[i] += dy[i] * step;
      z[i] += dz[i] * step;
      pace[i] = walking[i] ? 1.0f : 2.0f;  // the animator's pace parameter
    }
  }
  void Drive(float dt) {
    for (std::size_t i = 0, n = carPosition.size(); i < n; ++i) {
      carPosition[i] = carPosition[i] + carDirection[i] * (carSpeed * dt);
      carRotation[i] = Quaternion::Slerp(carRotation[i], carTarget[i], kCarTurnRate * dt);
    }
  }
  void Check() {
    for (std::size_t i = 0, n = x.size(); i < n; ++i) {
      const float ox = dinosaur.x - x[i], oy = dinosaur.y - y[i], oz = dinosaur.z - z[i];
      distance[i] = ox * ox + oy * oy + oz * oz;
      // In reach a civilian starts its flee once; out of reach it may flee again next time.
      fleeing[i] = distance[i] <= reach[i] ? 1 : 0;
    }
  }
};

}  // namespace Stompvale
