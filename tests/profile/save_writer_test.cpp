// The save written on its worker: a save point returns at once, the newest record wins, every
// orderly exit and every read waits for the write, a failure is still told, and a process killed
// in the middle of its saves leaves a whole record.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "profile/save_fixture.h"

namespace Stompvale {
namespace {

using namespace std::chrono_literals;

std::optional<GameData> OnDisk(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFile(path, bytes, &error)) return std::nullopt;
  return GameDataFromFile(bytes, error);
}

bool Logged(std::string_view text) {
  for (const std::string& line : Log::Recent())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

int SaveFailedToasts() {
  int count = 0;
  for (const std::string& toast : NativeLibrary::Toasts())
    count += toast.find("could not be saved") != std::string::npos;
  return count;
}

// Holds the writer inside its write: the temporary file is a pipe whose opening waits for a
// reader. Open() lets the write go on, which then fails, as a pipe can't be synced.
class BlockedTemp {
 public:
  explicit BlockedTemp(const std::string& target) : temp_(TempPathFor(target).string()) {
    EXPECT_EQ(::mkfifo(temp_.c_str(), 0644), 0);
  }
  ~BlockedTemp() {
    if (reader_ >= 0) ::close(reader_);
  }
  void Open() { reader_ = ::open(temp_.c_str(), O_RDONLY | O_NONBLOCK); }

 private:
  std::string temp_;
  int reader_ = -1;
};

// Runs `done` until it holds, for at most two seconds.
bool Eventually(const std::function<bool()>& done) {
  for (auto until = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(1ms))
    if (done()) return true;
  return done();
}

class SaveWriterTest : public SaveFixture {
 protected:
  GameDataHandler& Handler() { return *GameDataHandler::Instance; }
  void Save(int cash) {
    Record().CashPref = cash;
    Handler().SaveGameData();
  }
};

// The save point hands the write over: even a write that can't get on holds up neither the
// game nor, past the patience, its exit; the stuck write still ends and is logged.
TEST_F(SaveWriterTest, AStuckWriteHoldsUpNeitherTheGameNorItsExit) {
  NewEngine();
  const std::string path = (dir / "stuck.dat").string();
  std::vector<SaveWriter::Outcome> told;
  BlockedTemp temp(path);
  {
    SaveWriter writer([&](const SaveWriter::Outcome& o) { told.push_back(o); }, 20ms);
    writer.Write(path, {1, 2, 3}, {});
    EXPECT_FALSE(writer.Wait()) << "the write is stuck, and the wait gives up";
    EXPECT_TRUE(Logged("still being written"));
    EXPECT_TRUE(told.empty());
  }
  EXPECT_TRUE(told.empty()) << "nothing is reported to an owner that is gone";
  temp.Open();
  EXPECT_TRUE(Eventually([] { return Logged("could not be saved"); }))
      << "the write left behind ends, and its failure is logged";
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveWriterTest, ABurstOfSavesEndsWithTheNewestAndNeverGoesBack) {
  Start();
  WaitForSaves();  // the first start's file
  int lastSeen = 0;
  for (int cash = 1; cash <= 300; ++cash) {
    Save(cash);
    const std::optional<GameData> seen = OnDisk(SavePath());
    ASSERT_TRUE(seen) << "the file is whole at every instant";
    EXPECT_GE(seen->CashPref, lastSeen) << "an older record never overwrites a newer one";
    lastSeen = seen->CashPref;
  }
  EXPECT_TRUE(Handler().WaitForSaves());
  EXPECT_EQ(OnDisk(SavePath())->CashPref, 300);
  const std::optional<GameData> backup = OnDisk(BackupPath());
  ASSERT_TRUE(backup);
  EXPECT_LT(backup->CashPref, 300) << "the backup is the whole record before";
}

// What the game saved last before going away is on disk, with no wait of its own.
TEST_F(SaveWriterTest, AnExitRightAfterASaveHasItOnDisk) {
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"to the background", [this] { engine->SetAppPaused(true); }},
      {"shut down", [this] { engine->Shutdown(); }},
      {"the engine destroyed", [this] { engine.reset(); }},
  };
  int cash = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    Save(++cash);
    GlobalVaribales::Instance->AddCash(1000, true);
    c.leave();
    const std::optional<GameData> saved = OnDisk(SavePath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CashPref, cash + 1000);
    cash = saved->CashPref;
  }
}

TEST_F(SaveWriterTest, AReadRightAfterASaveSeesTheNewestRecord) {
  Start();
  Save(4321);
  EXPECT_NE(Handler().getLocalGameData(SavePath()).find("\"CashPref\":4321"), std::string::npos);
  Save(8765);
  Record().CashPref = 0;  // the load must take what the file holds, not the memory
  Handler().NoInternetLoadGameData();
  EXPECT_EQ(Record().CashPref, 8765);
  EXPECT_FALSE(Logged("can't be read"));
}

// The failure comes back from the worker to the main thread: told in a coming frame, once for
// a run of failures, and again after a good save.
TEST_F(SaveWriterTest, AFailedWriteIsToldOnceOnTheMainThread) {
  Start();
  WaitForSaves();  // the start's write uses the temporary file the failure needs
  std::filesystem::create_directories(TempPathFor(SavePath()));
  NativeLibrary::ClearToasts();
  for (int cash = 1; cash <= 3; ++cash)
    Save(cash);
  EXPECT_EQ(SaveFailedToasts(), 0) << "the worker tells nobody itself";
  EXPECT_TRUE(Eventually([&] {
    engine->Frame(1.0 / 60);
    return SaveFailedToasts() == 1;
  }));
  Handler().WaitForSaves();
  engine->Frame(1.0 / 60);
  EXPECT_EQ(SaveFailedToasts(), 1) << "told once, however many saves failed";
  EXPECT_TRUE(Logged("could not be saved"));

  std::filesystem::remove_all(TempPathFor(SavePath()));
  Save(10);
  Handler().WaitForSaves();
  EXPECT_EQ(OnDisk(SavePath())->CashPref, 10);
  std::filesystem::create_directories(TempPathFor(SavePath()));
  Save(11);
  Handler().WaitForSaves();
  EXPECT_EQ(SaveFailedToasts(), 2) << "a new failure after a good save is told";
  std::filesystem::remove_all(TempPathFor(SavePath()));
}

// Apart from the others, as a thread sanitizer can't follow a child forked from a process that
// runs threads.
class SaveCrashTest : public SaveFixture {};

// A child process saves a changing record in a loop until it is killed, mid-write more often
// than not: the file left behind loads as one whole record the child saved.
TEST_F(SaveCrashTest, AProcessKilledWhileSavingLeavesAWholeRecord) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    NewEngine();
    GameDataHandler handler;
    GameDataHandler::Instance = &handler;
    handler.NoInternetLoadGameData();
    for (int n = 1;; ++n) {
      handler.GameData->CashPref = n;
      handler.GameData->BestScorePref = n;
      handler.SaveGameData();
    }
  }
  struct Killed {
    pid_t pid;
    ~Killed() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  };
  {
    const Killed killed{child};
    EXPECT_TRUE(Eventually([&] {
      const std::optional<GameData> saved = OnDisk(SavePath());
      return saved && saved->CashPref >= 10;
    })) << "the child saves again and again";
  }
  const std::optional<GameData> left = OnDisk(SavePath());
  ASSERT_TRUE(left) << "the file holds a whole record";
  EXPECT_GE(left->CashPref, 10);
  EXPECT_EQ(left->BestScorePref, left->CashPref) << "one record, not parts of two";
  EXPECT_EQ(LoadAlone(), left);
  EXPECT_TRUE(GameDataHandler::KeptCopies(SavePath(), GameDataHandler::kUnreadableSuffix).empty());
}

}  // namespace
}  // namespace Stompvale
