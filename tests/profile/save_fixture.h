#pragma once
// A game started the way the app starts it: a fresh data dir with its stored settings and the
// start scene with its services, whose start loads the save. Restart() ends the run (saving) and
// starts a new one. Each engine gets the data dir and the settings itself, as the app's does.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "profile/game_constants.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "support/temp_dir.h"

namespace Stompvale {

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearRecent();
    settings = std::make_unique<StoredSettings>(dir / kSettingsFileName);
  }
  void TearDown() override {
    engine.reset();
    Log::SetEcho(true);
  }

  // A new engine in place of the last, with no scene yet.
  void NewEngine() {
    engine.reset();
    engine = std::make_unique<Engine>();
    SetPersistentDataPath(dir.Path());
    Settings::SetCurrent(settings.get());
  }
  // Starts the app: the start scene, then one frame in which the save is loaded.
  void Start() {
    NewEngine();
    RegisterScenes(*engine);
    engine->StartWith(kStartScene);
    engine->Frame(1.0 / 60);
  }
  // The app goes away as a closing window or an ended run does, and starts again.
  void Restart() {
    engine->Shutdown();
    Start();
  }

  // Where the game keeps the save in the data dir, known before any engine runs.
  std::string SavePath() const { return (dir / "GameData.dat").string(); }
  std::string BackupPath() const { return SavePath() + GameDataHandler::kBackupSuffix; }
  // Only the load, without a whole start-up, on a fresh engine given the data dir.
  std::optional<GameData> LoadAlone() {
    NewEngine();
    GameDataHandler handler;
    GameDataHandler::Instance = &handler;
    handler.NoInternetLoadGameData();
    GameDataHandler::Instance = nullptr;
    return handler.GameData;
  }
  // Both once the saves queued so far are on disk, as a reader after a save or a crash sees it.
  static std::vector<uint8_t> Bytes(const std::string& path) {
    WaitForSaves();
    std::vector<uint8_t> bytes;
    ReadFile(path, bytes, nullptr);
    return bytes;
  }
  static void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    WaitForSaves();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static std::vector<uint8_t> Fixture(const char* name) {
    return Bytes(std::string(STOMPVALE_FIXTURES) + "/" + name);
  }
  GameData& Record() { return *GameDataHandler::Instance->GameData; }
  static void WaitForSaves() {
    if (GameDataHandler::Instance) GameDataHandler::Instance->WaitForSaves();
  }

  TempDir dir;
  std::unique_ptr<StoredSettings> settings;
  std::unique_ptr<Engine> engine;
};

}  // namespace Stompvale
