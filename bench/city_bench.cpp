// A frame of a city level with the dinosaur walking down its streets through the crowd:
// callbacks, timed calls, routines, tweens, the animator, the people and cars out, the soldiers
// and jeeps of level 10 chasing and firing with 64 bullets kept in flight, and physics together,
// nothing drawn. The budget is a tenth of a 60 Hz frame on one core and twice the bare
// libraries' work of the same scene (reference_bare_bench.cpp); the counters split a frame into
// logic and physics, as the window's benchmark does, and count who is out.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "city_run.h"
#include "dinosaur/player_controller.h"
#include "hostiles/bullet.h"
#include "hostiles/hostiles_report.h"
#include "hostiles/object_pools.h"
#include "hostiles/pools_report.h"
#include "platform/joystick.h"
#include "platform/physics.h"
#include "platform/physics/counts.h"
#include "platform/runtime.h"
#include "population/game_ai_handler.h"

namespace Stompvale {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFramesPerAim = 30;
constexpr float kPassedBy = 4;  // metres: a pedestrian this close is reached, the next is aimed at
constexpr int kVolleyWarmUpFrames = 60;

// Sums over the measured frames: the engine's split in microseconds, then who was out.
struct CitySplit {
  int64_t logic = 0, physics = 0;
  int64_t pedestrians = 0, inReach = 0, cars = 0;

  void Add(const Engine& engine) {
    logic += engine.LastFrameCost().logicMicros;
    physics += engine.LastFrameCost().physicsMicros;
    if (const AI::GameAIHandler* crowd = AI::GameAIHandler::Instance) {
      pedestrians += int64_t(crowd->allAIHumans.size());
      for (const Ref<AI::AIController>& entry : crowd->allAIHumans) {
        const AI::AIController* pedestrian = entry.Get();
        if (pedestrian && pedestrian->distanceToPlayer <= pedestrian->playerDistance) ++inReach;
      }
      cars += int64_t(crowd->allAICars.size());
    }
  }
};

// Turns the dinosaur toward the nearest pedestrian not yet reached, so that it keeps walking into
// the crowd rather than along an empty street.
void HeadForTheCrowd() {
  PlayerController* dino = PlayerController::Instance;
  const AI::GameAIHandler* crowd = AI::GameAIHandler::Instance;
  if (!dino || !crowd) return;
  const Vector3 here = dino->Tf().Position();
  float nearest = std::numeric_limits<float>::infinity();
  Vector3 toward;
  for (const Ref<AI::AIController>& entry : crowd->allAIHumans) {
    const AI::AIController* pedestrian = entry.Get();
    if (!pedestrian || pedestrian->isDead) continue;
    Vector3 offset = pedestrian->Tf().Position() - here;
    offset.y = 0;
    const float distance = offset.SqrMagnitude();
    if (distance > kPassedBy * kPassedBy && distance < nearest) {
      nearest = distance;
      toward = offset;
    }
  }
  if (nearest < std::numeric_limits<float>::infinity())
    dino->_rotation.y = std::atan2(toward.x, toward.z) * 57.29578f;
}

// Keeps bullets in flight round the dinosaur, fired as the enemies fire theirs: a ray from the
// muzzle, then a pooled bullet sent to where it hit; reference_bare_bench.cpp fires its own the
// same way.
class Volley {
 public:
  explicit Volley(int live) : live_(live) { shots_.reserve(std::size_t(live)); }

  void Keep() {
    std::erase_if(shots_, [](const Ref<GameObject>& shot) {
      return !shot.Get() || !shot.Get()->ActiveInHierarchy();
    });
    while (int(shots_.size()) < live_ && Fire()) {
    }
  }
  int Live() const { return int(shots_.size()); }
  int Fired() const { return fired_; }

 private:
  bool Fire() {
    if (!PlayerController::Instance || !Pooling::ObjectPooler::Instance) return false;
    const float angle = float(fired_++) * 2.39996f;  // the golden angle: the shots spread round
    const Vector3 out{std::cos(angle), 0, std::sin(angle)};
    const Vector3 muzzle =
        PlayerController::Instance->Tf().Position() + out * 20 + Vector3{0, 1.5f, 0};
    RaycastHit hit;
    if (!Physics::Raycast(muzzle, (out + Vector3{0, Reference::kShotDrop, 0}).Normalized(), hit,
                          Reference::kShotReach))
      return false;
    GameObject* shot = Pooling::ObjectPooler::Instance->GetPooledObject("Bullet");
    if (!shot) return false;
    shot->SetActive(true);
    shot->Tf().SetPosition(muzzle);
    shot->Tf().SetParent(nullptr);
    shot->Tf().LookAt(hit.point);
    if (Bullet* flight = shot->GetComponent<Bullet>()) {
      flight->Direction = hit.point;
      flight->hitPoint = hit;
    }
    shots_.emplace_back(shot);
    return true;
  }

  int live_;
  int fired_ = 0;
  std::vector<Ref<GameObject>> shots_;
};

// Who fights at the end of the run: the enemies out and the bullets in flight.
void CountHostiles(benchmark::State& state) {
  const nlohmann::ordered_json hostiles = HostilesReport();
  state.counters["enemies"] =
      hostiles.is_object() ? double(hostiles.value("enemies", nlohmann::json::array()).size()) : 0;
  double bullets = 0;
  const nlohmann::ordered_json pools = PoolsReport();
  for (const char* pool : {"Bullet", "HumanBullet"}) {
    if (pools.is_object() && pools.contains(pool)) bullets += pools[pool].value("active", 0.0);
  }
  state.counters["bullets"] = bullets;
  state.counters["physics_objects"] = PhysicsCounts::BulletObjects();
}

void BM_CityFrameWithTheDinosaurWalking(benchmark::State& state) {
  const bool reference = state.range(1) != 0;
  CityRun run(int(state.range(0)), reference);
  Volley volley(reference ? Reference::kBullets : 0);
  VirtualInput::SetAxis("Vertical", 1);
  int frame = 0;
  const auto step = [&] {
    if (frame++ % kFramesPerAim == 0) HeadForTheCrowd();
    volley.Keep();
    run.engine->Frame(kFrame);
  };
  for (int i = 0; i < kVolleyWarmUpFrames; ++i)
    step();  // the bullets' pool has grown to the volley
  CitySplit split;
  int64_t inFlight = 0;
  for (auto _ : state) {
    step();
    split.Add(*run.engine);
    inFlight += volley.Live();
  }
  VirtualInput::SetAxis("Vertical", 0);
  const double frames = double(state.iterations());
  state.counters["logic_us"] = double(split.logic) / frames;
  state.counters["physics_us"] = double(split.physics) / frames;
  state.counters["pedestrians"] = double(split.pedestrians) / frames;
  state.counters["in_reach"] = double(split.inReach) / frames;  // of the dinosaur: reacting
  state.counters["cars"] = double(split.cars) / frames;
  state.counters["volley"] = double(inFlight) / frames;  // our own shots in flight
  state.counters["shots_per_frame"] = double(volley.Fired()) / double(frame);
  CountHostiles(state);
}
BENCHMARK(BM_CityFrameWithTheDinosaurWalking)
    ->ArgNames({"level", "reference"})
    ->Args({4, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Stompvale
