#pragma once
// The engine's navigation: the walkable surface of a map, baked ahead of time from its static
// geometry and loaded with its scene, and agents that follow paths over it to a destination,
// steering round each other. Game code sees only these types.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace Stompvale {

// Where a query met the mesh.
struct NavMeshHit {
  Vector3 position;
  float distance = 0;  // from the point asked about
  bool hit = false;
};

// The scene's navigation mesh: one per scene, set by the component that loads it.
class NavMesh {
 public:
  // The nearest walkable point within `maxDistance` of `source`; false (and `hit.hit` clear)
  // when the scene has no mesh or nothing walkable is that near.
  static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance);
  // Whether the scene has a mesh loaded.
  static bool Loaded();

  // Where baked meshes are read from: $STOMPVALE_ASSETS when set, else the `assets` folder next
  // to the executable, else the one beside its folder (the tests and benchmarks of a build).
  static std::string AssetFolder();
  // Overrides the folder for the engine running now (tests bake into a folder of their own).
  static void SetAssetFolder(std::string folder);

  // Path searches share this many search steps a frame; a search that needs more goes on in
  // the next frame, its agent standing until its path is found.
  static constexpr int kPathStepsPerFrame = 200;
  // The search steps spent in the last frame, at most kPathStepsPerFrame.
  static int PathStepsLastFrame();
};

// Loads a baked mesh when its scene is made. `asset` names a file of the game's assets folder
// ("city.navmesh"); a missing, unreadable or stale asset (baked from another version of the map
// than `sourceHash` says) is logged as an error naming it, and the scene has no mesh.
class NavMeshData : public Component {
 public:
  std::string asset;
  uint64_t sourceHash = 0;  // of the map description the asset must have been baked from

  // The hash the bake gives a description's text, to set `sourceHash` from.
  static uint64_t SourceHash(std::string_view description);

  void OnCreate() override;
  void OnDestroy() override;
};

// A path-following agent on its object: while enabled and on the mesh it walks its object toward
// `SetDestination`'s point along the mesh, at `speed`, keeping `radius` from others (those of
// lower `avoidancePriority` numbers give way less), and stops `stoppingDistance` short. The
// object's position is written by the agent each frame; a flying agent follows the mesh
// `baseOffset` above it.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;          // units per second
  float acceleration = 8;      // units per second, per second
  float angularSpeed = 120;    // degrees per second the object turns toward its way
  float stoppingDistance = 0;  // units short of the destination it stops
  float radius = 0.5f;         // units
  float height = 2;            // units
  float baseOffset = 0;        // units above the mesh the object is held
  int avoidancePriority = 50;  // 0 most important .. 99 least
  bool updateRotation = true;  // turns the object to face its way
  bool isStopped = false;      // holds the agent where it is, keeping its path

  // Sets the point to walk to (the nearest walkable one, within 6 units across and 12 up or
  // down); false when the agent is off the mesh or disabled, or nothing walkable is that near.
  // Called each frame with a target that moves, it slides the path's end after it rather than
  // searching again.
  bool SetDestination(Vector3 target);
  Vector3 Destination() const { return destination_; }
  // Along the path still to walk (about `stoppingDistance` once stopped there); infinity while
  // a path is being found or when none was found; 0 without a destination.
  float RemainingDistance() const;
  bool PathPending() const;
  bool IsOnNavMesh() const;
  Vector3 Velocity() const;
  // Puts the agent (and its object) on the mesh at the nearest point to `position`, dropping
  // its path. Moving the object by hand does not move an agent that is on the mesh: warp it.
  bool Warp(Vector3 position);
  void ResetPath();

  void OnEnable() override;   // joins the crowd where its object stands, placed on the mesh
  void OnDisable() override;  // leaves the crowd

 private:
  friend class NavigationSystem;
  Vector3 destination_;
  bool hasDestination_ = false;
  int32_t slot_ = -1;  // in the crowd, while enabled and placed
  float yaw_ = 0;      // degrees, the way the object faces while the agent turns it
};

}  // namespace Stompvale
