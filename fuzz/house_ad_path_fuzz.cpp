// The house ad's links come from the remote document, and a link into the packed assets names a
// file there: whatever the link says, only files inside the assets folder may be read. Each input
// is such a link (or its asset name, when it is no "jar:" link), fetched through a running engine
// from an assets folder beside a secret that must never come back.

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/runtime.h"
#include "platform/web.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace Stompvale;

constexpr std::string_view kInside = "inside the assets";
constexpr int kFramesToAnswer = 8;

// The assets folder and the secret beside it, made once: no input can change a file.
void MakeFolders() {
  const fs::path& root = Fuzz::ScratchDir();
  fs::create_directories(root / "assets" / "sub");
  const bool made = WriteTextFileAtomic(root / "secret.txt", "outside").ok &&
                    WriteTextFileAtomic(root / "assets" / "CommonData.txt", kInside).ok &&
                    WriteTextFileAtomic(root / "assets" / "sub" / "more.txt", kInside).ok;
  if (!made) std::abort();
  NavMesh::SetAssetFolder((root / "assets").string());
}

Engine& RunningEngine() {
  static Engine& engine = []() -> Engine& {
    Log::SetEcho(false);
    MakeFolders();
    return *new Engine();
  }();
  return engine;
}

// Only "jar:" links are taken as they are: no input may send a request over the network.
std::string Link(std::string_view input) {
  const bool jar = input.size() >= 4 && (input[0] | 0x20) == 'j' && (input[1] | 0x20) == 'a' &&
                   (input[2] | 0x20) == 'r' && input[3] == ':';
  return jar ? std::string(input) : "jar:file:///data/app/base.apk!/assets/" + std::string(input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine& engine = RunningEngine();
  auto answer = std::make_shared<std::optional<WebResponse>>();
  Web::Get(
      Link({reinterpret_cast<const char*>(data), size}),
      [answer](const WebResponse& response) { *answer = response; }, WebOptions());
  for (int frame = 0; frame < kFramesToAnswer && !*answer; ++frame)
    engine.Frame(1.0 / 60);
  if (!*answer) std::abort();
  const WebResponse& response = **answer;
  if (response.ok ? response.text != kInside : response.error.empty()) std::abort();
  return 0;
}
