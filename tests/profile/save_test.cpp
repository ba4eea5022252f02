// The save file's life: first start, load and rewrite, saving on pause, and everything that can
// go wrong with the file on disk. The player must never lose cash, levels or dinosaurs to it.

#include <filesystem>

#include "profile/save_fixture.h"

namespace Stompvale {
namespace {

namespace fs = std::filesystem;

// ASSERT can't be used in a function that returns a value, so a failed read is reported and the
// test goes on with a blank record instead of an empty optional.
GameData FromBytes(const std::vector<uint8_t>& bytes) {
  std::string error;
  auto data = GameDataFromFile(bytes, error);
  EXPECT_TRUE(data) << error;
  return data.value_or(GameData::Blank());
}

// Searches the recent log lines for a part of the text, so a test does not depend on the full
// wording.
bool LogMentions(const std::string& text) {
  for (const auto& line : Log::Recent()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

class SaveTest : public SaveFixture {};

TEST_F(SaveTest, FirstStartCreatesTheDefaultsAndWritesThem) {
  ASSERT_FALSE(fs::exists(SavePath()));
  Start();
  ASSERT_TRUE(fs::exists(SavePath()));
  EXPECT_EQ(FromBytes(Bytes(SavePath())), GameData{});
  EXPECT_EQ(Record(), GameData{});
  EXPECT_FALSE(GameDataHandler::Instance->CheckAllDinosUnlocked());
}

TEST_F(SaveTest, AnExistingFileIsLoadedAndRewrittenAtOnce) {
  Put(SavePath(), Fixture("GameData-played.dat"));
  const auto before = fs::last_write_time(SavePath());
  Start();
  EXPECT_EQ(Record().CashPref, 123456);
  EXPECT_EQ(Record().TimerVehicleUnlock, "") << "a null string reads as empty";
  // Not older, rather than strictly newer: both writes can fall within one tick of the file
  // system's clock.
  EXPECT_GE(fs::last_write_time(SavePath()), before);
  EXPECT_EQ(FromBytes(Bytes(SavePath())), Record());
  // The rewrite at load moves the file that was just read into the backup, so a backup exists from
  // the first start with a save.
  EXPECT_EQ(FromBytes(Bytes(SavePath() + GameDataHandler::kBackupSuffix)).CashPref, 123456)
      << "the previous good file is kept as the backup";
}

TEST_F(SaveTest, ChangesReachTheFileAtTheNextPauseAndSurviveARestart) {
  Start();
  GlobalVaribales::Instance->AddCash(2500, true);
  Record().UnlockedLevel = 4;
  // AddCash and the direct change of the record touch memory only; the file still holds the first
  // start's defaults.
  EXPECT_EQ(FromBytes(Bytes(SavePath())).CashPref, 0) << "not written before the pause";
  engine->SetAppPaused(true);
  EXPECT_EQ(FromBytes(Bytes(SavePath())).CashPref, 2500);
  engine->SetAppPaused(false);

  // Added after the last pause, so only the save made by closing can carry it: 2500 + 100 = 2600.
  GlobalVaribales::Instance->AddCash(100, true);
  Restart();  // closing counts as going to the background first
  EXPECT_EQ(GlobalVaribales::Instance->GetCoins(), 2600);
  EXPECT_EQ(Record().UnlockedLevel, 4);
}

TEST_F(SaveTest, AllDinosUnlockedOnlyWhenEveryEntryIsOne) {
  Start();
  auto& owned = Record().DinoUnlockSystem;
  // Filled by hand because a new record owns only the first dinosaur. Clearing the last entry then
  // shows that the check runs to the end of the list.
  owned.assign(9, 1);
  EXPECT_TRUE(GameDataHandler::Instance->CheckAllDinosUnlocked());
  owned[8] = 0;
  EXPECT_FALSE(GameDataHandler::Instance->CheckAllDinosUnlocked());
}

// A damaged save is kept aside; the previous good save takes its place, or else the defaults.
TEST_F(SaveTest, DamagedFilesAreKeptAsideAndTheBackupOrDefaultsLoad) {
  const auto reference = Fixture("GameData-played.dat");
  std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
  // Tries each length from 0 to one byte short of the whole file, so no cut may pass for a
  // complete record.
  for (std::size_t n = 0; n < reference.size(); ++n) {
    damaged.push_back({"truncated to " + std::to_string(n),
                       std::vector<uint8_t>(reference.begin(), reference.begin() + long(n))});
  }
  auto renamed = reference;
  // Replaces in place and keeps the length, so only the name differs. The reference file must be
  // at least 0x68 bytes long for this range to exist.
  std::replace(renamed.begin() + 0x60, renamed.begin() + 0x68, uint8_t('G'), uint8_t('X'));
  damaged.push_back({"another class name", renamed});
  // 3 << 20 is 3 MiB of zeros, far more than a real save.
  damaged.push_back({"oversized", std::vector<uint8_t>(3 << 20, 0)});
  auto trailing = reference;
  trailing.push_back(0);
  damaged.push_back({"bytes after the end", trailing});

  GameData backup;
  backup.CashPref = 777;
  for (bool withBackup : {false, true}) {
    for (const auto& [what, bytes] : damaged) {
      SCOPED_TRACE(what + (withBackup ? ", with a backup" : ", no backup"));
      // Each case needs an empty directory: a backup or set-aside file from the previous case
      // would otherwise decide the result.
      fs::remove_all(dir.Path());
      fs::create_directories(dir.Path());
      Put(SavePath(), bytes);
      if (withBackup) Put(SavePath() + GameDataHandler::kBackupSuffix, GameDataToFile(backup));
      // The old engine goes first; assigning directly would build the new one while the old one
      // still exists.
      engine.reset();
      engine = std::make_unique<Engine>();
      GameDataHandler handler;  // the load alone, without a whole start-up per case
      // The handler lives on the stack, so Instance is set only around the load and cleared before
      // the handler goes out of scope.
      GameDataHandler::Instance = &handler;
      handler.NoInternetLoadGameData();
      GameDataHandler::Instance = nullptr;
      ASSERT_TRUE(handler.GameData);
      EXPECT_EQ(*handler.GameData, withBackup ? backup : GameData{});
      // The damaged bytes must be kept unchanged under the other name, while the save path already
      // holds the record that was loaded instead.
      EXPECT_EQ(Bytes(SavePath() + GameDataHandler::kUnreadableSuffix), bytes);
      EXPECT_EQ(FromBytes(Bytes(SavePath())), *handler.GameData);
    }
  }
}

TEST_F(SaveTest, ADamagedFileIsLoggedAtStartUp) {
  Put(SavePath(), {1, 2, 3});
  Start();
  EXPECT_TRUE(LogMentions("can't be read")) << "the log says what happened";
  EXPECT_TRUE(fs::exists(SavePath() + GameDataHandler::kUnreadableSuffix));
}

TEST_F(SaveTest, BitFlipsNeverCrashTheLoad) {
  const auto reference = Fixture("GameData-played.dat");
  for (std::size_t i = 0; i < reference.size(); ++i) {
    {
      // One flip per byte, with the bit moving along: byte 0 flips bit 0, byte 10 flips bit 2.
      // Trying all eight bits would take eight times as many loads.
      const int bit = int(i % 8);
      auto flipped = reference;
      flipped[i] ^= uint8_t(1u << bit);
      Put(SavePath(), flipped);
      engine.reset();
      engine = std::make_unique<Engine>();
      GameDataHandler handler;
      GameDataHandler::Instance = &handler;
      handler.NoInternetLoadGameData();
      GameDataHandler::Instance = nullptr;
      // Only the presence of a record is checked. A flip inside a number still gives a readable
      // file with another value, so no fixed content can be expected.
      ASSERT_TRUE(handler.GameData) << "byte " << i << " bit " << bit;
    }
  }
}

// A write killed at any step leaves a file that loads as the old record or the new one.
TEST_F(SaveTest, AWriteKilledAtAnyStepLeavesTheOldOrTheNewRecord) {
  // A new step in the write must be added to this list by hand, or a stop at that point goes
  // untested.
  for (WriteStep step : {WriteStep::TempCreated, WriteStep::TempHalfWritten, WriteStep::TempWritten,
                         WriteStep::TempSynced, WriteStep::BackupKept, WriteStep::Renamed}) {
    SCOPED_TRACE(WriteStepName(step));
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    Start();
    GlobalVaribales::Instance->AddCash(100, true);
    engine->SetAppPaused(true);  // the old record: 100
    GameData next = Record();
    next.CashPref = 200;
    AtomicWriteOptions killed;
    // The backup path makes the write go through the BackupKept step as well, with a backup where
    // the game looks for it.
    killed.backupPath = SavePath() + GameDataHandler::kBackupSuffix;
    killed.stopAfter = step;
    WriteFileAtomic(SavePath(), GameDataToFile(next), killed);
    engine.reset();  // the process dies here: no pause, no shutdown

    Start();
    const int cash = GlobalVaribales::Instance->GetCoins();
    // Which of the two loads depends on how far the write got. Both are complete records; a reset
    // to 0 would mean the player's cash was lost.
    EXPECT_TRUE(cash == 100 || cash == 200) << cash;
    EXPECT_FALSE(fs::exists(TempPathFor(SavePath()))) << "the leftover is cleared";
    EXPECT_FALSE(fs::exists(SavePath() + GameDataHandler::kUnreadableSuffix));
  }
}

TEST_F(SaveTest, AFailedWriteIsLoggedAndLeavesThePreviousFile) {
  Start();
  const auto saved = Bytes(SavePath());
  // A directory at that path keeps the temp file from being created, so the write fails before it
  // touches the save itself.
  fs::create_directories(TempPathFor(SavePath()));  // where the write must put its temp file
  GlobalVaribales::Instance->AddCash(50, true);
  Log::ClearRecent();
  engine->SetAppPaused(true);
  EXPECT_EQ(Bytes(SavePath()), saved);
  EXPECT_TRUE(LogMentions("could not be saved"));
  EXPECT_EQ(GlobalVaribales::Instance->GetCoins(), 50) << "the record in memory keeps it";
  fs::remove_all(TempPathFor(SavePath()));
  // The app has to resume first, so that the next call is a new pause and saves again.
  engine->SetAppPaused(false);
  engine->SetAppPaused(true);
  EXPECT_EQ(FromBytes(Bytes(SavePath())).CashPref, 50) << "and the next pause saves it";
}

TEST_F(SaveTest, NoRecordNoWrite) {
  engine = std::make_unique<Engine>();
  GameDataHandler handler;
  // The handler has no record loaded, and a write is refused even though valid data is passed in.
  // Reading the missing file then gives an empty string, not an error.
  handler.SetLocalData(SavePath(), GameData{});
  handler.CheckInItSave();
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_EQ(handler.getLocalGameData(SavePath()), "");
}

}  // namespace
}  // namespace Stompvale
