// The save file's life: first start, load and rewrite, the save points, and everything that can
// go wrong with the file on disk. The player must never lose cash, levels or dinosaurs to it.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "profile/save_fixture.h"

namespace Stompvale {
namespace {

namespace fs = std::filesystem;

// Unreadable bytes fail the test, but a blank record is still returned so the caller's comparison
// can go on.
GameData FromBytes(const std::vector<uint8_t>& bytes) {
  std::string error;
  auto data = GameDataFromFile(bytes, error);
  EXPECT_TRUE(data) << error;
  return data.value_or(GameData::Blank());
}

// Sees only lines logged since the last ClearRecent(), which SetUp calls, so earlier tests don't
// count.
bool LogMentions(const std::string& text) {
  for (const auto& line : Log::Recent()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Counts instead of answering yes or no, since the tests check that a message is shown once and
// not repeated. Toasts add up until they are cleared.
int ToastsSaying(const std::string& text) {
  const auto& toasts = NativeLibrary::Toasts();
  return int(std::count_if(toasts.begin(), toasts.end(), [&](const std::string& t) {
    return t.find(text) != std::string::npos;
  }));
}

// The played reference file with one member's name changed to another of the same length.
std::vector<uint8_t> Renamed(std::vector<uint8_t> bytes, std::string_view from,
                             std::string_view to) {
  // Only the first match is changed. The cast keeps bytes above 127 comparable where char is
  // signed.
  const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end(),
                              [](uint8_t b, char c) { return b == uint8_t(c); });
  EXPECT_NE(at, bytes.end());
  // Overwrites in place, so a longer name would run into the bytes after it, and a shorter one
  // would leave the end of the old name standing.
  std::copy(to.begin(), to.end(), at);
  return bytes;
}

class SaveTest : public SaveFixture {
 protected:
  std::vector<std::string> Copies(const std::string& file, const char* kind) const {
    return GameDataHandler::KeptCopies(file, kind);
  }
  // Gives each row of a table an empty data dir within one test. It waits first because the engine
  // of the row before may still have saves queued, which would otherwise land in the new folder.
  void FreshDir() {
    WaitForSaves();
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
  }
};

TEST_F(SaveTest, FirstStartCreatesTheDefaultsAndWritesThem) {
  ASSERT_FALSE(fs::exists(SavePath()));
  Start();
  EXPECT_EQ(GameConstants_Tessaly::LocalGameDataPath(), SavePath());
  // The start only queues the write, so the file need not exist before this.
  WaitForSaves();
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
  // Not older, instead of newer, as both writes may fall within one tick of the file clock. The
  // backup checked below is the real sign of a rewrite, since a write is what puts the previous
  // file there.
  EXPECT_GE(fs::last_write_time(SavePath()), before);
  EXPECT_EQ(FromBytes(Bytes(SavePath())), Record());
  EXPECT_EQ(FromBytes(Bytes(BackupPath())).CashPref, 123456)
      << "the previous good file is kept as the backup";
  EXPECT_TRUE(Copies(SavePath(), GameDataHandler::kUnmatchedSuffix).empty())
      << "a file of exactly our members needs no copy";
}

// Cash reaches the file the moment it changes; what else changes in the record, at the pause.
TEST_F(SaveTest, ChangesReachTheFileAtTheirSavePointAndSurviveARestart) {
  Start();
  GlobalVaribales::Instance->AddCash(2500, true);
  EXPECT_EQ(FromBytes(Bytes(SavePath())).CashPref, 2500) << "saved with the change";
  GlobalVaribales::Instance->DeductCash(500);
  EXPECT_EQ(FromBytes(Bytes(SavePath())).CashPref, 2000);
  // Set straight in the record, which saves nothing by itself, unlike the cash calls above.
  Record().UnlockedLevel = 4;
  EXPECT_EQ(FromBytes(Bytes(SavePath())).UnlockedLevel, 1) << "not written before the pause";
  engine->SetAppPaused(true);
  EXPECT_EQ(FromBytes(Bytes(SavePath())).UnlockedLevel, 4);
  engine->SetAppPaused(false);

  Record().LastSelectedDinosaur = 3;
  Restart();  // closing counts as going to the background first
  EXPECT_EQ(GlobalVaribales::Instance->GetCoins(), 2000);
  EXPECT_EQ(Record().UnlockedLevel, 4);
  EXPECT_EQ(Record().LastSelectedDinosaur, 3);
}

TEST_F(SaveTest, AllDinosUnlockedOnlyWhenEveryEntryIsOne) {
  Start();
  auto& owned = Record().DinoUnlockSystem;
  owned.assign(9, 1);
  EXPECT_TRUE(GameDataHandler::Instance->CheckAllDinosUnlocked());
  owned[8] = 0;
  EXPECT_FALSE(GameDataHandler::Instance->CheckAllDinosUnlocked());
  // All entries are 1, yet two entries can't stand for nine dinosaurs, so the length counts as
  // well as the values.
  owned = {1, 1};
  EXPECT_FALSE(GameDataHandler::Instance->CheckAllDinosUnlocked()) << "a short list lacks some";
}

// A damaged save is kept aside; the previous good save takes its place, or else the defaults.
TEST_F(SaveTest, DamagedFilesAreKeptAsideAndTheBackupOrDefaultsLoad) {
  const auto reference = Fixture("GameData-played.dat");
  std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
  // Tries every cut from the empty file, n = 0, to the file with just its last byte missing.
  for (std::size_t n = 0; n < reference.size(); ++n) {
    damaged.push_back({"truncated to " + std::to_string(n),
                       std::vector<uint8_t>(reference.begin(), reference.begin() + long(n))});
  }
  auto renamed = reference;
  // Changes a capital G only within the eight bytes 0x60 to 0x67, so all lengths stay right. The
  // offsets fit this reference file and must be checked again if it is replaced.
  std::replace(renamed.begin() + 0x60, renamed.begin() + 0x68, uint8_t('G'), uint8_t('X'));
  damaged.push_back({"another class name", renamed});
  // 3 << 20 is 3145728 bytes, far more than a save of this record takes.
  damaged.push_back({"oversized", std::vector<uint8_t>(3 << 20, 0)});
  auto trailing = reference;
  trailing.push_back(0);
  damaged.push_back({"bytes after the end", trailing});

  GameData backup;
  backup.CashPref = 777;
  for (bool withBackup : {false, true}) {
    for (const auto& [what, bytes] : damaged) {
      SCOPED_TRACE(what + (withBackup ? ", with a backup" : ", no backup"));
      FreshDir();
      Put(SavePath(), bytes);
      if (withBackup) Put(BackupPath(), GameDataToFile(backup));
      // Runs the load alone because the table has a row for every byte of the reference file, each
      // tried twice, and a whole start-up isn't needed for it.
      const std::optional<GameData> loaded = LoadAlone();
      ASSERT_TRUE(loaded);
      EXPECT_EQ(*loaded, withBackup ? backup : GameData{});
      const auto copies = Copies(SavePath(), GameDataHandler::kUnreadableSuffix);
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(Bytes(copies[0]), bytes);
      // What was loaded has also been written back, so the next start finds a good file.
      EXPECT_EQ(FromBytes(Bytes(SavePath())), *loaded);
    }
  }
}

TEST_F(SaveTest, ADamagedBackupIsKeptAsideToo) {
  Put(SavePath(), {1, 2, 3});
  Put(BackupPath(), {4, 5, 6});
  const std::optional<GameData> loaded = LoadAlone();
  EXPECT_EQ(loaded, GameData{});
  // Copies are named after the file they come from, so the backup's and the save's are listed
  // apart.
  const auto kept = Copies(BackupPath(), GameDataHandler::kUnreadableSuffix);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Bytes(kept[0]), (std::vector<uint8_t>{4, 5, 6}));
  EXPECT_EQ(Copies(SavePath(), GameDataHandler::kUnreadableSuffix).size(), 1u);
}

TEST_F(SaveTest, EachDamagedCopyIsKeptUpToAFewNewestFirst) {
  const std::size_t starts = GameDataHandler::kKeptCopies + 3;
  // Each run leaves a one-byte file that can't be a save, and the byte tells which run it was.
  // Several copies may be made within one second, and they must still get names of their own that
  // sort in order.
  for (std::size_t i = 0; i < starts; ++i) {
    Put(SavePath(), {uint8_t(i)});
    ASSERT_TRUE(LoadAlone());
  }
  const auto copies = Copies(SavePath(), GameDataHandler::kUnreadableSuffix);
  ASSERT_EQ(copies.size(), GameDataHandler::kKeptCopies);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    // With three more starts than copies kept, starts - copies.size() is 3: the files holding 0, 1
    // and 2 are gone, and the oldest one left holds 3.
    EXPECT_EQ(Bytes(copies[i]), std::vector<uint8_t>{uint8_t(starts - copies.size() + i)})
        << "oldest first, the oldest dropped";
    EXPECT_NE(copies[i].find(GameDataHandler::kUnreadableSuffix + std::string("20")),
              std::string::npos)
        << copies[i] << " is named by its time";
  }
}

TEST_F(SaveTest, ADamagedFileIsLoggedAtStartUp) {
  Put(SavePath(), {1, 2, 3});
  Start();
  EXPECT_TRUE(LogMentions("can't be read")) << "the log says what happened";
  EXPECT_EQ(Copies(SavePath(), GameDataHandler::kUnreadableSuffix).size(), 1u);
}

// What cannot be read at all may be a permission or a disk at fault: the file must outlive the run.
TEST_F(SaveTest, AFileThatCannotBeReadStaysAndIsNeverWrittenOver) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    bool needsNonRoot;
  };
  // Each entry defeats a plain read or write in its own way: opening a pipe waits for a writer,
  // the device never ends, a folder with something in it can't be replaced by a rename, and a link
  // to itself can't be followed.
  const Case cases[] = {
      {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
      {"a link to an endless device",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, false},
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, false},
      {"a link to itself", [](const std::string& p) { fs::create_symlink(p, p); }, false},
      {"a file without read permission",
       [](const std::string& p) {
         Put(p, Fixture("GameData-played.dat"));
         fs::permissions(p, fs::perms::none);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root reads it whatever its mode
    FreshDir();
    c.make(SavePath());
    // Asks about the link itself; following it would report on the device, or fail on the link
    // that points to itself.
    const auto status = fs::symlink_status(SavePath()).type();
    Log::ClearRecent();
    Start();
    EXPECT_EQ(Record(), GameData{}) << "the run goes on with the defaults";
    EXPECT_EQ(ToastsSaying("could not be read"), 1) << "and says so";
    EXPECT_TRUE(LogMentions("left as it is"));
    // Adding cash, pausing and restarting are all points at which the game saves, and none of them
    // may replace what stands at the path.
    GlobalVaribales::Instance->AddCash(100, true);
    engine->SetAppPaused(true);
    Restart();
    EXPECT_EQ(fs::symlink_status(SavePath()).type(), status);
    EXPECT_FALSE(fs::exists(fs::symlink_status(BackupPath())));
    EXPECT_TRUE(Copies(SavePath(), GameDataHandler::kUnreadableSuffix).empty());
  }
}

// One flipped bit in a member's name must not cost the player that member for good.
TEST_F(SaveTest, AFileWhoseMembersAreNotOursIsCopiedAsideBeforeItIsRewritten) {
  const auto played = Fixture("GameData-played.dat");
  // The letters f and g differ in their lowest bit alone (0x66 and 0x67), so this is what one
  // flipped bit does. The length stays the same and the file still parses.
  const auto misnamed = Renamed(played, "CashPref", "CashPreg");
  Put(SavePath(), misnamed);
  Start();
  EXPECT_EQ(Record().CashPref, 0) << "loads as before, the member blank";
  EXPECT_EQ(Record().UnlockedLevel, 9);
  EXPECT_TRUE(LogMentions("lacks CashPref; has CashPreg")) << "the log names both";
  auto copies = Copies(SavePath(), GameDataHandler::kUnmatchedSuffix);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Bytes(copies[0]), misnamed);

  engine->SetAppPaused(true);
  // The start has already written the save back with the right names, but with cash at 0. Later
  // saves replace the backup too, so the copy set aside is what still holds the player's 123456.
  Restart();  // the file is ours now: nothing more to keep
  EXPECT_EQ(Copies(SavePath(), GameDataHandler::kUnmatchedSuffix).size(), 1u);
  EXPECT_EQ(Bytes(Copies(SavePath(), GameDataHandler::kUnmatchedSuffix)[0]), misnamed);
}

TEST_F(SaveTest, EveryLeftoverTemporaryFileIsClearedAtStart) {
  Put(SavePath(), Fixture("GameData-played.dat"));
  // Takes in the save's present temporary path and other endings beside the save, the backup and a
  // kept copy, as a start must not clear only the name it would use itself.
  const std::vector<std::string> leftovers = {
      TempPathFor(SavePath()).string(), SavePath() + ".tmp-99999999",
      BackupPath() + ".tmp-99999999",
      SavePath() + GameDataHandler::kUnmatchedSuffix + "20270101T000000Z.tmp-99999999"};
  for (const std::string& leftover : leftovers)
    Put(leftover, {1});
  Start();
  WaitForSaves();
  for (const std::string& leftover : leftovers)
    EXPECT_FALSE(fs::exists(leftover)) << leftover;
  // The last leftover begins like a copy kept aside, but an unfinished one must not be listed as
  // such.
  EXPECT_TRUE(Copies(SavePath(), GameDataHandler::kUnmatchedSuffix).empty());
  EXPECT_EQ(Record().CashPref, 123456);
}

TEST_F(SaveTest, BitFlipsNeverCrashTheLoad) {
  const auto reference = Fixture("GameData-played.dat");
  for (std::size_t i = 0; i < reference.size(); ++i) {
    // Flips one bit in every byte and moves on a bit each time: byte 0 has bit 0 flipped, byte 9
    // bit 1. This touches each byte without eight loads for it.
    const int bit = int(i % 8);
    auto flipped = reference;
    flipped[i] ^= uint8_t(1u << bit);
    Put(SavePath(), flipped);
    // Asks only for some record: a flip within a number still parses and just loads another value.
    ASSERT_TRUE(LoadAlone()) << "byte " << i << " bit " << bit;
  }
}

// A write killed at any step leaves a file that loads as the old record or the new one.
TEST_F(SaveTest, AWriteKilledAtAnyStepLeavesTheOldOrTheNewRecord) {
  for (WriteStep step : {WriteStep::TempCreated, WriteStep::TempHalfWritten, WriteStep::TempWritten,
                         WriteStep::TempSynced, WriteStep::BackupKept, WriteStep::Renamed}) {
    SCOPED_TRACE(WriteStepName(step));
    FreshDir();
    Start();
    GlobalVaribales::Instance->AddCash(100, true);  // the old record: 100
    // The save queued by AddCash must be on disk first, or it could run into the write that is
    // stopped by hand below.
    GameDataHandler::Instance->WaitForSaves();
    // A copy, so the game's own record stays at 100 and only the stopped write carries 200.
    GameData next = Record();
    next.CashPref = 200;
    AtomicWriteOptions killed;
    killed.backupPath = BackupPath();
    killed.stopAfter = step;
    WriteFileAtomic(SavePath(), GameDataToFile(next), killed);
    engine.reset();  // the process dies here: no pause, no shutdown

    Start();
    const int cash = GlobalVaribales::Instance->GetCoins();
    // Either amount will do at any step. What is ruled out is 0, which would mean that the
    // defaults took the place of both records.
    EXPECT_TRUE(cash == 100 || cash == 200) << cash;
    WaitForSaves();  // the start's own write uses the same temporary file meanwhile
    EXPECT_FALSE(fs::exists(TempPathFor(SavePath()))) << "the leftover is cleared";
    // No step may leave a partial file at the save's own path, so there is nothing to set aside.
    EXPECT_TRUE(Copies(SavePath(), GameDataHandler::kUnreadableSuffix).empty());
  }
}

// The player hears of a failing save once, and every later save point tries again.
TEST_F(SaveTest, AFailedSaveToastsOnceAndTheNextSavePointTriesAgain) {
  Start();
  const auto saved = Bytes(SavePath());
  // A folder of that name keeps the temporary file from being created, so every write fails until
  // it is removed.
  fs::create_directories(TempPathFor(SavePath()));  // where the write must put its temp file
  NativeLibrary::ClearToasts();
  Log::ClearRecent();
  GlobalVaribales::Instance->AddCash(50, true);
  engine->SetAppPaused(true);
  engine->SetAppPaused(false);
  // Reading the bytes waits for the queued saves, so this has to come before the log and toast
  // checks. Both AddCash and the pause have tried by then, which makes two failures for one toast.
  EXPECT_EQ(Bytes(SavePath()), saved);
  EXPECT_TRUE(LogMentions("could not be saved"));
  EXPECT_EQ(ToastsSaying("could not be saved"), 1) << "told once, not at every attempt";
  EXPECT_EQ(GlobalVaribales::Instance->GetCoins(), 50) << "the record in memory keeps it";

  fs::remove_all(TempPathFor(SavePath()));
  engine->SetAppPaused(true);
  EXPECT_EQ(FromBytes(Bytes(SavePath())).CashPref, 50) << "and the next save point saves it";
  engine->SetAppPaused(false);

  // The good save in between makes the next failure news again. The toasts were not cleared since
  // the first one, so the count goes to 2.
  fs::create_directories(TempPathFor(SavePath()));
  GlobalVaribales::Instance->AddCash(1, true);
  GameDataHandler::Instance->WaitForSaves();
  EXPECT_EQ(ToastsSaying("could not be saved"), 2) << "a new failure after a good save is told";
  fs::remove_all(TempPathFor(SavePath()));
}

TEST_F(SaveTest, NoRecordNoWrite) {
  NewEngine();
  // A handler that has not loaded anything holds no record, and it is not made the Instance.
  GameDataHandler handler;
  handler.SetLocalData(SavePath(), GameData{});
  handler.CheckInItSave();
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_EQ(handler.getLocalGameData(SavePath()), "");
}

TEST_F(SaveTest, WithoutADataFolderNothingIsReadOrWritten) {
  // Made directly because NewEngine() would hand it the data dir.
  engine = std::make_unique<Engine>();  // no data dir given to it
  EXPECT_EQ(GameConstants_Tessaly::LocalGameDataPath(), "");
  GameDataHandler handler;
  handler.NoInternetLoadGameData();
  // The game can still be played with the defaults, though nothing will be kept.
  EXPECT_EQ(handler.GameData, GameData{});
  handler.SaveGameData();
  EXPECT_TRUE(LogMentions("no data folder"));
  EXPECT_FALSE(LogMentions("could not be saved")) << "no write was tried";
}

}  // namespace
}  // namespace Stompvale
