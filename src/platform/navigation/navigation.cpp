// The navigation components and queries, each a thin call into the engine's NavigationSystem.

#include "platform/navigation.h"

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/log.h"
#include "platform/navigation/asset.h"
#include "platform/navigation/navigation_system.h"

namespace Stompvale {

namespace {
// Forwards mesh queries, asset loading and agent calls to whichever NavigationSystem is current at
// the time of the call. A scene's mesh arrives when NavMeshData is created, which finds the asset
// folder, reads the file and hands its bytes to the system, and it leaves when that component is
// destroyed. Agents enter the system through Place and leave through Remove, keeping only their
// destination and slot on themselves. With no current system, queries answer false or zero and
// commands do nothing to the mesh or crowd.
std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  // On Linux this link names the running binary; if it can't be read, the working directory stands
  // in.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}
}  // namespace

// ---- NavMesh ----

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) {
  // Cleared first, so a failed query doesn't leave an earlier hit in the caller's struct.
  hit = NavMeshHit{};
  const NavigationSystem* navigation = NavigationSystem::Current();
  return navigation && navigation->Sample(source, maxDistance, hit);
}

bool NavMesh::Loaded() {
  const NavigationSystem* navigation = NavigationSystem::Current();
  return navigation && navigation->Loaded();
}

std::string NavMesh::AssetFolder() {
  if (const NavigationSystem* navigation = NavigationSystem::Current();
      navigation && !navigation->assetFolder.empty())
    return navigation->assetFolder;
  if (const char* folder = std::getenv("STOMPVALE_ASSETS"); folder && *folder) return folder;
  const std::filesystem::path beside = ExecutableFolder() / "assets";
  std::error_code ec;
  // With an error code, a path that can't be examined counts as no folder instead of throwing. The
  // fallback after it is returned unchecked, so a missing folder only shows when an asset is read.
  if (std::filesystem::is_directory(beside, ec)) return beside.string();
  return (ExecutableFolder().parent_path() / "assets").string();
}

void NavMesh::SetAssetFolder(std::string folder) {
  if (NavigationSystem* navigation = NavigationSystem::Current())
    navigation->assetFolder = std::move(folder);
}

int NavMesh::PathStepsLastFrame() {
  const NavigationSystem* navigation = NavigationSystem::Current();
  return navigation ? navigation->stepsLastFrame : 0;
}

// ---- NavMeshData ----

uint64_t NavMeshData::SourceHash(std::string_view description) {
  return NavSourceHash(description);
}

void NavMeshData::OnCreate() {
  NavigationSystem* navigation = NavigationSystem::Current();
  if (!navigation) return;
  const std::filesystem::path file = std::filesystem::path(NavMesh::AssetFolder()) / asset;
  std::vector<uint8_t> mesh;
  std::string error;
  if (!ReadNavAsset(file, sourceHash, mesh, error)) {
    Log::Error("Navigation mesh: {}; the scene has no navigation mesh", error);
    return;
  }
  // ReadNavAsset's messages already name the file, so only this one adds it.
  if (!navigation->Load(*this, mesh, error))
    Log::Error("Navigation mesh {}: {}; the scene has no navigation mesh", file.string(), error);
}

void NavMeshData::OnDestroy() {
  if (NavigationSystem* navigation = NavigationSystem::Current()) navigation->Unload(*this);
}

// ---- NavMeshAgent ----

bool NavMeshAgent::SetDestination(Vector3 target) {
  NavigationSystem* navigation = NavigationSystem::Current();
  // The request comes before the fields are written, so a refused target leaves the former
  // destination in place.
  if (!navigation || !IsActiveAndEnabled() || !navigation->Request(*this, target)) return false;
  destination_ = target;
  hasDestination_ = true;
  return true;
}

float NavMeshAgent::RemainingDistance() const {
  const NavigationSystem* navigation = NavigationSystem::Current();
  return navigation ? navigation->Remaining(*this) : 0;
}

bool NavMeshAgent::PathPending() const {
  const NavigationSystem* navigation = NavigationSystem::Current();
  return navigation && navigation->Pending(*this);
}

bool NavMeshAgent::IsOnNavMesh() const {
  return slot_ >= 0;
}

Vector3 NavMeshAgent::Velocity() const {
  const NavigationSystem* navigation = NavigationSystem::Current();
  return navigation ? navigation->Velocity(*this) : Vector3::zero;
}

bool NavMeshAgent::Warp(Vector3 position) {
  NavigationSystem* navigation = NavigationSystem::Current();
  if (!navigation || !IsActiveAndEnabled()) return false;
  // The order matters: the agent leaves the crowd, its object is moved, and only then is it placed
  // again from where the object stands. If Place refuses, the removal and the move have already
  // happened.
  navigation->Remove(*this);
  Tf().SetPosition(position + Vector3{0, baseOffset, 0});
  return navigation->Place(*this);
}

void NavMeshAgent::ResetPath() {
  // Only the flag is cleared; Destination() still returns the last point set.
  hasDestination_ = false;
  if (NavigationSystem* navigation = NavigationSystem::Current()) navigation->Stop(*this);
}

void NavMeshAgent::OnEnable() {
  if (NavigationSystem* navigation = NavigationSystem::Current()) navigation->Place(*this);
}

void NavMeshAgent::OnDisable() {
  // An agent enabled again therefore starts without a destination and needs a new SetDestination.
  hasDestination_ = false;
  if (NavigationSystem* navigation = NavigationSystem::Current()) navigation->Remove(*this);
}

}  // namespace Stompvale
