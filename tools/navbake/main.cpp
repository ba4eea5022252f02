// The build's bake step: lays out one theme map from its description, headless, and writes the
// navigation mesh of its static solids to an asset the game loads with the map's scene.
//   navbake city_map.json assets/city.navmesh

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "content/map_builder.h"
#include "platform/log.h"
#include "platform/navigation/asset.h"
#include "platform/navigation/bake.h"
#include "platform/runtime.h"

namespace {

// Turns a map description into a navigation asset in one pass: read the text, build the scene,
// gather its static geometry, bake, write. Each step feeds the next, and a reported failure prints
// to stderr and returns 1, while wrong usage returns 2.
bool ReadText(const std::filesystem::path& file, std::string& text) {
  // Binary mode keeps the bytes as they are on disk, so the source hash doesn't depend on newline
  // translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return bool(in);
}

int Bake(const std::filesystem::path& description, const std::filesystem::path& asset) {
  using Clock = std::chrono::steady_clock;
  std::string text;
  if (!ReadText(description, text)) {
    fmt::print(stderr, "navbake: cannot read {}\n", description.string());
    return 1;
  }
  const auto start = Clock::now();
  // Must exist before BuildMapFrom, which isn't handed an engine; the geometry is then read from
  // this engine's active scene.
  Stompvale::Engine engine;
  Stompvale::BuildMapFrom(text, description.filename().string());
  const Stompvale::NavBakeSettings settings;
  Stompvale::NavGeometry geometry;
  Stompvale::GatherStaticGeometry(engine.ActiveScene(), settings, geometry);
  const Stompvale::NavBakeResult result = Stompvale::BakeNavMesh(geometry, settings);
  if (!result.error.empty()) {
    fmt::print(stderr, "navbake: {}: {}\n", description.string(), result.error);
    return 1;
  }
  // With an error code the call doesn't throw, even for a bare file name with an empty parent
  // path. A folder that can't be made shows up when the asset is written.
  std::error_code ec;
  std::filesystem::create_directories(asset.parent_path(), ec);
  std::string error;
  if (!Stompvale::WriteNavAsset(asset, Stompvale::NavSourceHash(text), result.mesh, error)) {
    fmt::print(stderr, "navbake: {}\n", error);
    return 1;
  }
  const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  // The triangle list holds three entries per triangle, so 36 entries print as 12. KiB rounds
  // down: 2047 bytes print as 1.
  fmt::print("navbake: {} baked in {:.0f} ms: {} triangles in, {} polygons, {} KiB\n",
             asset.filename().string(), ms, geometry.triangles.size() / 3, result.polygons,
             result.mesh.size() / 1024);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fmt::print(stderr, "usage: navbake MAP.json OUT.navmesh\n");
    return 2;
  }
  Stompvale::Log::SetEcho(true);
  return Bake(argv[1], argv[2]);
}
