#pragma once
// A game started the way the app starts it: a fresh data dir with its stored settings and the
// start scene with its services, whose start loads the save. Restart() ends the run (saving) and
// starts a new one.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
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
    NativeLibrary::ClearToasts();
    SetPersistentDataPath(dir.Path());
    settings = std::make_unique<StoredSettings>(dir / kSettingsFileName);
    Settings::SetCurrent(settings.get());
  }
  void TearDown() override {
    engine.reset();
    Settings::SetCurrent(nullptr);
    Log::SetEcho(true);
  }

  // Starts the app: the start scene, then one frame in which the save is loaded.
  void Start() {
    engine.reset();
    engine = std::make_unique<Engine>();
    RegisterScenes(*engine);
    engine->StartWith(kStartScene);
    engine->Frame(1.0 / 60);
  }
  // The app goes away as a closing window or an ended run does, and starts again.
  void Restart() {
    engine->Shutdown();
    Start();
  }

  std::string SavePath() const { return GameConstants_Tessaly::LocalGameDataPath(); }
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadFile(path, bytes, nullptr);
    return bytes;
  }
  static void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static std::vector<uint8_t> Fixture(const char* name) {
    return Bytes(std::string(STOMPVALE_FIXTURES) + "/" + name);
  }
  GameData& Record() { return *GameDataHandler::Instance->GameData; }

  TempDir dir;
  std::unique_ptr<StoredSettings> settings;
  std::unique_ptr<Engine> engine;
};

}  // namespace Stompvale
