#include "profile/game_data_handler.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "menus/language_handler.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/nrbf.h"
#include "profile/game_constants.h"
#include "services/plugin_manager.h"

namespace Stompvale {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUnreadableToast = "toast.save_unreadable";
constexpr std::string_view kSaveFailedToast = "toast.save_failed";

// Shown in the player's language: the key names the text.
void Toast(std::string_view key) {
  const std::string message = LanguageHandler::GetCurrentLanguageText(key);
  if (PluginManager::Instance) {
    PluginManager::Instance->ShowToast(message);
  } else {
    NativeLibrary::ShowToast(message);
  }
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// A fresh name for a copy of `kind` made now. Copies of one second get a counter that only grows,
// so that the names keep sorting in the order the copies were made.
fs::path CopyName(const std::string& file, const char* kind) {
  const std::string base = file + kind + UtcStamp();
  const std::vector<std::string> copies = GameDataHandler::KeptCopies(file, kind);
  if (copies.empty() || !copies.back().starts_with(base)) return base;
  const std::string last = copies.back().substr(base.size());
  const int counter = last.empty() ? 0 : std::atoi(last.c_str() + 1);
  return fmt::format("{}.{:03}", base, counter + 1);
}

void PruneCopies(const std::string& file, const char* kind) {
  std::vector<std::string> copies = GameDataHandler::KeptCopies(file, kind);
  for (std::size_t i = 0; i + GameDataHandler::kKeptCopies < copies.size(); ++i) {
    std::error_code ec;
    fs::remove(copies[i], ec);
  }
}

// A damaged file is moved, not copied: it may be large, and the next save must not meet it.
std::string MoveAside(const std::string& path) {
  const fs::path aside = CopyName(path, GameDataHandler::kUnreadableSuffix);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) return "it could not be moved aside: " + ec.message();
  PruneCopies(path, GameDataHandler::kUnreadableSuffix);
  return "it is kept as " + aside.string();
}

std::string CopyAside(const std::string& path, const std::vector<uint8_t>& bytes) {
  const fs::path aside = CopyName(path, GameDataHandler::kUnmatchedSuffix);
  const WriteResult result = WriteFileAtomic(aside, bytes);
  if (!result.ok) return "no copy could be kept: " + result.error;
  PruneCopies(path, GameDataHandler::kUnmatchedSuffix);
  return "a copy is kept as " + aside.string();
}

}  // namespace

void GameDataHandler::OnCreate() {
  Instance = this;
}

void GameDataHandler::OnDestroy() {
  WaitForSaves();
  if (Instance == this) Instance = nullptr;
}

// The app may be killed in the background without another word: the save must be on disk first.
void GameDataHandler::OnAppPause(bool paused) {
  if (!paused) return;
  SaveGameData();
  WaitForSaves();
}

bool GameDataHandler::WaitForSaves() {
  return writer_.Wait();
}

std::vector<std::string> GameDataHandler::KeptCopies(const std::string& file, const char* kind) {
  const fs::path path(file);
  const std::string prefix = path.filename().string() + kind;
  std::vector<std::string> copies;
  std::error_code ec;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A write of a copy cut short leaves its temporary file, which is no copy.
    if (name.starts_with(prefix) && name.find(".tmp-") == std::string::npos)
      copies.push_back(it->path().string());
  }
  // The names carry the time they were made, so their order is the order they were made in.
  std::sort(copies.begin(), copies.end());
  return copies;
}

GameDataHandler::SaveFile GameDataHandler::ReadSaveFile(const std::string& path) {
  SaveFile file;
  switch (ReadRegularFile(path, Nrbf::kMaxFileBytes, file.bytes, &file.problem)) {
    case ReadStatus::Missing:
      return file;
    case ReadStatus::Unreadable:
      file.found = SaveFile::Found::Unreadable;
      return file;
    case ReadStatus::Read:
      break;
  }
  file.record = GameDataFromFile(file.bytes, file.problem, &file.oddMembers);
  file.found = file.record ? SaveFile::Found::Record : SaveFile::Found::Damaged;
  return file;
}

GameDataHandler::SaveFile GameDataHandler::LoadSaveFile(const std::string& path) {
  SaveFile file = ReadSaveFile(path);
  switch (file.found) {
    case SaveFile::Found::Missing:
      break;
    case SaveFile::Found::Unreadable:
      Log::Error("The save file {} could not be read ({}); it is left as it is", path,
                 file.problem);
      break;
    case SaveFile::Found::Damaged:
      Log::Error("The save file {} can't be read ({}); {}", path, file.problem, MoveAside(path));
      break;
    case SaveFile::Found::Record:
      // A flipped bit in a member name loads as a blank member, and the next saves would make
      // that loss permanent: the original is kept before anything writes over it.
      if (!file.oddMembers.empty())
        Log::Warn("The save file {} {}; {}", path, file.oddMembers, CopyAside(path, file.bytes));
      break;
  }
  return file;
}

std::string GameDataHandler::getLocalGameData(const std::string& filepath) {
  WaitForSaves();
  const SaveFile file = ReadSaveFile(filepath);
  if (file.found == SaveFile::Found::Damaged || file.found == SaveFile::Found::Unreadable)
    Log::Warn("The save file {} can't be read ({})", filepath, file.problem);
  return file.record ? GameDataToJson(*file.record) : "";
}

void GameDataHandler::NoInternetLoadGameData() {
  const std::string path = GameConstants_Tessaly::LocalGameDataPath();
  // A write under way would race the clearing of its temporary file and the reading below.
  WaitForSaves();
  fileUnreadable_ = false;
  if (path.empty()) {
    Log::Error("There is no data folder: the game runs on a new save that is never written");
    InitGameData();
    return;
  }
  // Leftovers of writes cut short by a kill: the files themselves hold their last whole write.
  RemoveStaleTemps(path);

  SaveFile file = LoadSaveFile(path);
  if (file.found == SaveFile::Found::Unreadable) {
    // A permission or a disk may be at fault rather than the save: it must outlive this run.
    fileUnreadable_ = true;
    InitGameData();
    Toast(kUnreadableToast);
    return;
  }
  // A damaged save doesn't cost the player everything: the previous good save takes its place.
  const std::string backup = path + kBackupSuffix;
  if (file.found != SaveFile::Found::Record) {
    file = LoadSaveFile(backup);
    if (file.record) Log::Warn("Loaded the previous save from {}", backup);
  }
  const std::string text = file.record ? GameDataToJson(*file.record) : "";
  if (text.empty()) {
    InitGameData();
    SetLocalData(path, *GameData);
    return;
  }
  GameData = GameDataFromJson(text);
  CheckInItSave();
}

void GameDataHandler::InitGameData() {
  GameData = Stompvale::GameData{};
}

void GameDataHandler::SetLocalData(const std::string& filePath,
                                   const Stompvale::GameData& gameData) {
  if (!GameData || filePath.empty()) return;
  if (fileUnreadable_ && filePath == GameConstants_Tessaly::LocalGameDataPath()) return;
  AtomicWriteOptions options;
  options.backupPath = filePath + kBackupSuffix;
  writer_.Write(filePath, GameDataToFile(gameData), std::move(options));
}

void GameDataHandler::ReportWrite(const SaveWriter::Outcome& outcome) {
  if (outcome.error.empty()) {
    toldSaveFailed_ = false;
    return;
  }
  Log::Error("The game could not be saved: {}", outcome.error);
  if (!toldSaveFailed_) Toast(kSaveFailedToast);
  toldSaveFailed_ = true;
}

void GameDataHandler::CheckInItSave() {
  SaveGameData();
}

void GameDataHandler::SaveGameData() {
  if (GameData) SetLocalData(GameConstants_Tessaly::LocalGameDataPath(), *GameData);
}

bool GameDataHandler::CheckAllDinosUnlocked() const {
  if (!GameData) return false;
  // The first dinosaur is everyone's, whatever the file says; a short list lacks the rest.
  const auto& owned = GameData->DinoUnlockSystem;
  if (owned.size() < 9) return false;
  return std::all_of(owned.begin() + 1, owned.begin() + 9, [](int32_t v) { return v == 1; });
}

}  // namespace Stompvale
