/*
 * Checks that a settings store keeps integers and strings in a file, and how it copes when that
 * file is damaged, left by an interrupted write or impossible to write. A restart is played by
 * building a second StoredSettings on the same path, which must read back what the first one
 * wrote. The fixture gives each test its own folder and an emptied log, which the tests search for
 * the errors they provoke. The static Settings functions are tested as a front to one current
 * store, which may be absent and is dropped when its engine or the store itself goes away.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <system_error>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/paths.h"
#include "platform/runtime.h"

namespace Stompvale {
namespace {
namespace fs = std::filesystem;

// A fresh data folder per test with a quiet log, removed afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "stompvale-settings-XXXXXX").string();
    // mkdtemp replaces the X's inside the string it is given, so the pattern has to be a writable
    // string and holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / kSettingsFileName;
    Log::SetEcho(false);
    // Without this, an error logged by an earlier test could satisfy or break a check on the log.
    Log::ClearRecent();
  }
  void TearDown() override {
    // The current store is shared by the whole process, so it is detached here to let the next
    // test start with none.
    Settings::SetCurrent(nullptr);
    Log::SetEcho(true);
    std::error_code ec;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the teardown.
    fs::remove_all(dir_, ec);
  }

  void WriteRaw(const fs::path& file, std::string_view text) {
    ASSERT_TRUE(WriteTextFileAtomic(file, text).ok);
  }
  std::string ReadRaw(const fs::path& file) {
    std::string text;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
    // nothing.
    EXPECT_TRUE(ReadTextFile(file, text, nullptr));
    return text;
  }
  // The level and the path must be in the same line, so an unrelated error does not count.
  bool LoggedErrorNaming(const fs::path& path) {
    for (const std::string& line : Log::Recent()) {
      if (line.find("[error]") != std::string::npos &&
          line.find(path.string()) != std::string::npos)
        return true;
    }
    return false;
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(SettingsTest, ChangesSurviveARestart) {
  {
    StoredSettings settings(file_);
    settings.SetInt("SelectedLevel", 7);
    settings.SetInt("Cash", -123456);
    settings.SetString("PlayerName", "Rex \"the\" Stomper\n");
    settings.SetString("Doomed", "x");
    settings.SetInt("Retyped", 1);
    // Setting a key again with another type replaces both the value and the type.
    settings.SetString("Retyped", "now text");
    settings.DeleteKey("Doomed");
  }
  StoredSettings restarted(file_);
  EXPECT_EQ(restarted.GetInt("SelectedLevel"), 7);
  EXPECT_EQ(restarted.GetInt("Cash"), -123456);
  EXPECT_EQ(restarted.GetString("PlayerName"), "Rex \"the\" Stomper\n");
  EXPECT_EQ(restarted.GetString("Retyped"), "now text");
  EXPECT_FALSE(restarted.HasKey("Doomed"));

  restarted.DeleteAll();
  // A fresh store is asked, which shows that the deletion reached the file and not just memory.
  EXPECT_FALSE(StoredSettings(file_).HasKey("SelectedLevel"));
}

TEST_F(SettingsTest, AKeyHoldsOneType) {
  StoredSettings settings(file_);
  settings.SetInt("Level", 4);
  settings.SetString("Name", "rex");
  // Reading a key as the other type converts nothing: it gives the caller's default, as for a
  // missing key, while HasKey still finds it.
  EXPECT_EQ(settings.GetString("Level", "none"), "none");
  EXPECT_EQ(settings.GetInt("Name", -1), -1);
  EXPECT_EQ(settings.GetInt("Missing", 3), 3);
  EXPECT_TRUE(settings.HasKey("Level"));
  EXPECT_TRUE(settings.HasKey("Name"));
}

TEST_F(SettingsTest, LoadingKeepsOnlyIntegersAndStrings) {
  // 5000000000 is beyond a 32-bit int, whose largest value is 2147483647, so "huge" is dropped;
  // "low" is the smallest int and must be kept.
  WriteRaw(file_, R"({"float": 1.5, "flag": true, "huge": 5000000000, "list": [1], "level": 7,)"
                  R"( "low": -2147483648, "name": "rex"})");
  StoredSettings settings(file_);
  EXPECT_EQ(settings.GetInt("level"), 7);
  EXPECT_EQ(settings.GetInt("low"), -2147483648);
  EXPECT_EQ(settings.GetString("name"), "rex");
  for (const char* dropped : {"float", "flag", "huge", "list"}) {
    EXPECT_FALSE(settings.HasKey(dropped)) << dropped;
  }
  // Dropping single entries does not make the file a damaged one, so it is not moved aside.
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.unreadable"));
}

TEST_F(SettingsTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  const fs::path aside = dir_ / "settings.json.unreadable";
  for (const std::string damaged : {"", "{\"Level\": 3", "[1, 2]", "\"Level\"", "\xff\xfe{}"}) {
    SCOPED_TRACE(damaged);
    Log::ClearRecent();
    WriteRaw(file_, damaged);
    // Loading in the constructor moves the bad file aside, which is why the original path is empty
    // below. Each round must replace the copy set aside by the round before.
    StoredSettings settings(file_);
    EXPECT_FALSE(settings.HasKey("Level"));
    EXPECT_EQ(ReadRaw(aside), damaged);
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_TRUE(LoggedErrorNaming(file_));

    settings.SetInt("Level", 5);
    EXPECT_EQ(StoredSettings(file_).GetInt("Level"), 5);
  }
}

// SettingsTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InterruptedSettingsWriteTest : public SettingsTest,
                                     public ::testing::WithParamInterface<WriteStep> {};

TEST_P(InterruptedSettingsWriteTest, LoadsTheOldOrTheNewValue) {
  StoredSettings(file_).SetInt("Level", 1);
  const WriteStep step = GetParam();
  // Stopping after a step stands in for a crash at that point, and the write reports failure even
  // when the rename was done.
  EXPECT_FALSE(WriteTextFileAtomic(file_, R"({"Level": 2})", {.stopAfter = step}).ok);

  Log::ClearRecent();
  StoredSettings restarted(file_);
  // The rename is the moment the new value takes effect: a stop at an earlier step leaves 1, a
  // stop after it gives 2.
  EXPECT_EQ(restarted.GetInt("Level"), step == WriteStep::Renamed ? 2 : 1);
  // Loading must leave no temporary file behind, and an interrupted write is an ordinary event
  // that logs nothing.
  EXPECT_FALSE(fs::exists(TempPathFor(file_)));
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.unreadable"));
  EXPECT_TRUE(Log::Recent().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryStep, InterruptedSettingsWriteTest,
                         ::testing::Values(WriteStep::TempCreated, WriteStep::TempHalfWritten,
                                           WriteStep::TempWritten, WriteStep::TempSynced,
                                           WriteStep::BackupKept, WriteStep::Renamed),
                         [](const auto& info) { return WriteStepName(info.param); });

TEST_F(SettingsTest, AFailedWriteIsLoggedAndTheValueStillHolds) {
  // A plain file stands where the folder should be, so nothing can be created beneath it and the
  // write has to fail.
  const fs::path blocked = dir_ / "plain";
  WriteRaw(blocked, "a file where the data folder should be");
  StoredSettings settings(blocked / kSettingsFileName);
  settings.SetInt("Level", 5);
  EXPECT_EQ(settings.GetInt("Level"), 5);
  EXPECT_TRUE(LoggedErrorNaming(blocked));

  // Once the folder is usable, the same value is written rather than skipped as unchanged.
  fs::remove(blocked);
  fs::create_directory(blocked);
  settings.SetInt("Level", 5);
  EXPECT_EQ(StoredSettings(blocked / kSettingsFileName).GetInt("Level"), 5);
}

TEST_F(SettingsTest, TheProcessWideStoreIsOptional) {
  EXPECT_EQ(Settings::GetInt("Level", 3), 3);
  // With no current store, writes and deletions do nothing and reads give the default.
  Settings::SetInt("Level", 9);
  Settings::DeleteAll();
  EXPECT_FALSE(Settings::HasKey("Level"));

  StoredSettings store(file_);
  Settings::SetCurrent(&store);
  Settings::SetInt("Level", 9);
  Settings::SetString("Name", "rex");
  EXPECT_EQ(Settings::Current(), &store);
  EXPECT_EQ(store.GetInt("Level"), 9);
  EXPECT_EQ(Settings::GetString("Name"), "rex");
  Settings::DeleteKey("Name");
  EXPECT_FALSE(Settings::HasKey("Name"));
}

// What the app sets up for a run (its store, its data folder, its toasts) belongs to that run's
// engine: the next engine, or the next test, starts without it.
TEST_F(SettingsTest, EachEngineHasItsOwnStoreDataFolderAndToasts) {
  StoredSettings store(file_);
  Settings::SetCurrent(&store);  // before the engine, as the app does
  SetPersistentDataPath(dir_);
  {
    Engine first;
    EXPECT_EQ(Settings::Current(), &store) << "taken by the engine that starts next";
    EXPECT_EQ(PersistentDataPath(), dir_);
    NativeLibrary::ShowToast("first run");
    EXPECT_EQ(NativeLibrary::Toasts(), std::vector<std::string>{"first run"});
  }
  // `store` is still alive here, so it is the engine's end that detached it.
  EXPECT_EQ(Settings::Current(), nullptr);
  EXPECT_TRUE(PersistentDataPath().empty());
  EXPECT_TRUE(NativeLibrary::Toasts().empty());

  Engine second;
  EXPECT_EQ(Settings::Current(), nullptr);
  EXPECT_TRUE(PersistentDataPath().empty());
  EXPECT_TRUE(NativeLibrary::Toasts().empty());
  {
    // This store is destroyed while it is current and the second engine is running, so the pointer
    // must be cleared by the store's own end.
    StoredSettings gone(dir_ / "other.json");
    Settings::SetCurrent(&gone);
  }
  EXPECT_EQ(Settings::Current(), nullptr) << "a store that goes away is never written into";
}

}  // namespace
}  // namespace Stompvale
