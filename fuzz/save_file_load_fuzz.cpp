// The start-up load of the save file, from a data folder holding any bytes as "GameData.dat": it
// must end with a record and never crash. A file it understood is loaded as read and written
// back so; one it did not is kept aside whole and the game starts new; one whose members are not
// exactly ours is copied aside whole before it is written over.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "profile/game_data.h"
#include "profile/game_data_handler.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace Stompvale;

// One engine for the whole run, given the scratch folder as its data folder.
void StartEngine() {
  static const bool started = [] {
    Log::SetEcho(false);
    new Engine();
    SetPersistentDataPath(Fuzz::ScratchDir());
    return true;
  }();
  (void)started;
}

std::vector<uint8_t> Bytes(const fs::path& file) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(file, bytes, nullptr)) std::abort();
  return bytes;
}

// The one copy of `kind` kept beside the save holds the file's bytes as they were.
bool KeptWhole(const fs::path& save, const char* kind, const std::vector<uint8_t>& original) {
  const std::vector<std::string> copies = GameDataHandler::KeptCopies(save.string(), kind);
  return copies.size() == 1 && Bytes(copies.front()) == original;
}

std::optional<GameData> Written(const fs::path& save) {
  std::string error;
  return GameDataFromFile(Bytes(save), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEngine();
  const std::vector<uint8_t> original(data, data + size);
  const fs::path save = Fuzz::FreshScratchDir() / "GameData.dat";
  if (!WriteFileAtomic(save, original).ok) std::abort();

  std::string error, oddMembers;
  const std::optional<GameData> expected = GameDataFromFile(original, error, &oddMembers);
  GameDataHandler handler;
  GameDataHandler::Instance = &handler;
  handler.NoInternetLoadGameData();
  const bool saved = handler.WaitForSaves();
  GameDataHandler::Instance = nullptr;

  if (!saved || handler.GameData != expected.value_or(GameData{})) std::abort();
  if (Written(save) != handler.GameData) std::abort();
  if (!expected && !KeptWhole(save, GameDataHandler::kUnreadableSuffix, original)) std::abort();
  if (!oddMembers.empty() && !KeptWhole(save, GameDataHandler::kUnmatchedSuffix, original))
    std::abort();
  return 0;
}
