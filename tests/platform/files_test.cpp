/*
 * Checks atomic writes, backups, capped reads and the cleanup of temporary files against real
 * folders, then how the data and log folders are worked out from the environment. The fixture
 * gives a test its own folder; its helpers write and read through the library and list what is
 * left, so stray files show up as extra names. A parameterised test stops a write after a given
 * step, checks the target, the temporary file and the backup, and then writes again as a restarted
 * program would. The path tests change process-wide environment variables and leave it to a guard
 * object to restore them.
 */
#include "platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <map>
#include <system_error>

#include "platform/log.h"
#include "platform/paths.h"

namespace Stompvale {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// The tests look for this text inside the library's messages, so both sides must word an errno
// value the same way.
std::string ErrnoText(int err) {
  return std::generic_category().message(err);
}

fs::path MakeTempDir(const fs::path& under) {
  // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string and holds
  // the real path afterwards. A failure gives an empty path.
  std::string pattern = (under / "stompvale-files-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// A fresh folder per test, removed afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir(fs::temp_directory_path());
    ASSERT_FALSE(dir_.empty());
    madeDirs_.push_back(dir_);
  }
  void TearDown() override {
    // With an error_code a failed removal doesn't throw, and the loop goes on to the next folder.
    std::error_code ec;
    for (const fs::path& dir : madeDirs_)
      fs::remove_all(dir, ec);
  }

  // A folder on another filesystem, which no hard link can reach; empty when there is none.
  fs::path OtherDiskDir() {
    struct stat here, there;
    // st_dev identifies the filesystem. When both folders share one, a failing hard link can't be
    // staged and the caller skips that part.
    if (::stat(dir_.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev)
      return {};
    // Should the folder not be made, this is an empty path, which the caller also reads as no
    // other disk.
    madeDirs_.push_back(MakeTempDir("/dev/shm"));
    return madeDirs_.back();
  }

  std::string Read(const fs::path& file) {
    std::string text;
    std::string error;
    EXPECT_TRUE(ReadTextFile(file, text, &error)) << error;
    return text;
  }
  // ASSERT needs a void function and leaves only this helper, not the test that called it. Read
  // returns a value and so has to use EXPECT.
  void Write(const fs::path& file, std::string_view text) {
    const WriteResult result = WriteTextFileAtomic(file, text);
    ASSERT_TRUE(result.ok) << result.error;
  }
  // Lists the top level only, in whatever order the filesystem gives, so callers compare without
  // regard to order and check subfolders separately.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
  // TearDown deletes what is listed here, dir_ included; a folder made elsewhere and not added
  // would outlive the test.
  std::vector<fs::path> madeDirs_;
};

TEST_F(FilesTest, WriteReplacesContentAndLeavesNothingElse) {
  const fs::path file = dir_ / "save.dat";
  // An empty file must read back as empty text and not as a failed read.
  Write(file, "");
  EXPECT_EQ(Read(file), "");

  // The zeros, the 255 and the newline would expose code that stops at a terminator or translates
  // text.
  const std::vector<uint8_t> bytes = {0, 255, '\n', 0, 7};
  const WriteResult result = WriteFileAtomic(file, bytes);
  ASSERT_TRUE(result.ok) << result.error;
  std::vector<uint8_t> back;
  ASSERT_TRUE(ReadFile(file, back, nullptr));
  EXPECT_EQ(back, bytes);
  EXPECT_THAT(Names(), UnorderedElementsAre("save.dat"));
}

TEST_F(FilesTest, BackupHoldsThePreviousFile) {
  const fs::path file = dir_ / "save.dat";
  fs::create_directory(dir_ / "old");
  // The backup goes beside the file, into a subfolder and, where possible, onto another
  // filesystem, where a hard link can't be made and the old content has to get there another way.
  std::vector<fs::path> backups = {dir_ / "save.dat.bak", dir_ / "old" / "save.dat"};
  const fs::path otherDisk = OtherDiskDir();
  if (!otherDisk.empty()) backups.push_back(otherDisk / "save.dat.bak");
  for (const fs::path& backup : backups) {
    SCOPED_TRACE(backup.string());
    // The round before left "third" here; without the removal the first write would find something
    // to back up.
    fs::remove(file);
    const AtomicWriteOptions options{.backupPath = backup};
    ASSERT_TRUE(WriteTextFileAtomic(file, "first", options).ok);
    EXPECT_FALSE(fs::exists(backup)) << "there was nothing to keep";
    ASSERT_TRUE(WriteTextFileAtomic(file, "second", options).ok);
    // The backup already holds "first" by now, so this write must replace an existing backup with
    // "second".
    ASSERT_TRUE(WriteTextFileAtomic(file, "third", options).ok);
    EXPECT_EQ(Read(file), "third");
    EXPECT_EQ(Read(backup), "second");
  }
  EXPECT_THAT(Names(), UnorderedElementsAre("save.dat", "save.dat.bak", "old"));
  if (!otherDisk.empty()) {
    // One entry means the backup alone: no temporary file stayed behind on the other disk.
    EXPECT_EQ(std::distance(fs::directory_iterator(otherDisk), fs::directory_iterator()), 1);
  }
}

// What must be on disk when a write stops right after the given step.
struct CrashCase {
  WriteStep step;
  bool targetIsNew;
  const char* temp;  // what the temporary file holds, or nullptr when there is none
  bool backupKept;
};

class InterruptedWriteTest : public FilesTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(InterruptedWriteTest, LeavesTheWholeOldOrNewFile) {
  const CrashCase& crash = GetParam();
  const fs::path file = dir_ / "save.dat";
  const fs::path backup = dir_ / "save.dat.bak";
  Write(file, "old content");

  const WriteResult result =
      WriteTextFileAtomic(file, "new content!", {.backupPath = backup, .stopAfter = crash.step});
  EXPECT_THAT(result.error, HasSubstr(WriteStepName(crash.step)));

  EXPECT_EQ(Read(file), crash.targetIsNew ? "new content!" : "old content");
  EXPECT_EQ(fs::exists(TempPathFor(file)), crash.temp != nullptr);
  if (crash.temp) {
    EXPECT_EQ(Read(TempPathFor(file)), crash.temp);
  }
  EXPECT_EQ(fs::exists(backup), crash.backupKept);
  if (crash.backupKept) {
    EXPECT_EQ(Read(backup), "old content");
  }

  // The leftover carries this process's own id and is still counted as stale. Only after Renamed
  // is there nothing to remove, as the temporary file has become the target.
  EXPECT_EQ(RemoveStaleTemps(file), crash.temp ? 1 : 0);
  Write(file, "after restart");
  EXPECT_EQ(Read(file), "after restart");
}

// The text has 12 characters, so a half-written temporary file holds the first 6, "new co". The
// target changes at Renamed and not before; the backup appears one step earlier, while the target
// still holds the old content. The step names become test names, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, InterruptedWriteTest,
    ::testing::Values(CrashCase{WriteStep::TempCreated, false, "", false},
                      CrashCase{WriteStep::TempHalfWritten, false, "new co", false},
                      CrashCase{WriteStep::TempWritten, false, "new content!", false},
                      CrashCase{WriteStep::TempSynced, false, "new content!", false},
                      CrashCase{WriteStep::BackupKept, false, "new content!", true},
                      CrashCase{WriteStep::Renamed, true, nullptr, true}),
    [](const auto& info) { return WriteStepName(info.param.step); });

TEST_F(FilesTest, FailedWritesKeepTheOldFileAndSayWhy) {
  // Tests run as root, where a read-only mode stops nothing; these places fail for anyone.
  Write(dir_ / "plain", "a file, not a folder");
  // A folder with something in it can't be replaced by renaming a file over it.
  fs::create_directories(dir_ / "save.dat" / "inside");

  struct Case {
    fs::path target;
    std::optional<fs::path> backup;
    std::string path;  // the error names this
    int err;
  };
  // The first target has a plain file where its parent folder should be, which gives ENOTDIR; the
  // second is itself a folder, which gives EISDIR.
  const Case cases[] = {
      {dir_ / "plain" / "save.dat", std::nullopt, (dir_ / "plain").string(), ENOTDIR},
      {dir_ / "save.dat", std::nullopt, (dir_ / "save.dat").string(), EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.string());
    const WriteResult result = WriteTextFileAtomic(c.target, "new", {.backupPath = c.backup});
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr(c.path));
    EXPECT_THAT(result.error, HasSubstr(ErrnoText(c.err)));
  }
  EXPECT_TRUE(fs::exists(dir_ / "save.dat" / "inside"));
  EXPECT_THAT(Names(), UnorderedElementsAre("plain", "save.dat"));
}

// The new content matters more than a copy of the old: a backup that cannot be kept is only logged.
TEST_F(FilesTest, ABackupThatCannotBeKeptIsLoggedAndTheWriteGoesOn) {
  // One backup path is blocked by a folder that isn't empty, the other lies in a folder that
  // doesn't exist.
  fs::create_directories(dir_ / "in the way.bak" / "inside");
  const fs::path cases[] = {dir_ / "missing" / "kept.bak", dir_ / "in the way.bak"};
  Log::SetEcho(false);
  for (const fs::path& backup : cases) {
    SCOPED_TRACE(backup.string());
    const fs::path file = dir_ / "kept.dat";
    Write(file, "old");
    // Emptied after the setup write, so the last entry read below must come from the write under
    // test.
    Log::ClearRecent();
    const WriteResult result = WriteTextFileAtomic(file, "new", {.backupPath = backup});
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(Read(file), "new");
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_THAT(Log::Recent().back(), HasSubstr("was not kept"));
    EXPECT_THAT(Log::Recent().back(), HasSubstr(backup.string()));
  }
  Log::SetEcho(true);
  EXPECT_TRUE(fs::exists(dir_ / "in the way.bak" / "inside"));
  // The absent folder was not created for the backup's sake, and no temporary file remains.
  EXPECT_THAT(Names(), UnorderedElementsAre("kept.dat", "in the way.bak"));
}

// Files from outside: only a regular one is read, never past its cap, never blocking on a pipe.
TEST_F(FilesTest, ReadRegularFileReadsAtMostTheCapPlusOneByteOfARegularFile) {
  Write(dir_ / "ten", "0123456789");
  fs::create_symlink(dir_ / "ten", dir_ / "link to ten");
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
  // open would hang the test.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "endless");
  fs::create_directory(dir_ / "folder");
  // A link to itself can't be resolved, yet it counts as unreadable, not as missing.
  fs::create_symlink(dir_ / "loop", dir_ / "loop");
  struct Case {
    const char* name;
    std::size_t cap;
    ReadStatus status;
    std::size_t bytes;
  };
  // One byte past the cap tells the caller that the file is too long: ten bytes capped at 4 give
  // 5, and capped at 0 give 1. Capped at 10 they give 10, which is an exact fit. A link is
  // followed, so the kind of file it leads to decides.
  const Case cases[] = {
      {"ten", 10, ReadStatus::Read, 10},         {"ten", 100, ReadStatus::Read, 10},
      {"ten", 4, ReadStatus::Read, 5},           {"ten", 0, ReadStatus::Read, 1},
      {"link to ten", 9, ReadStatus::Read, 10},  {"none", 10, ReadStatus::Missing, 0},
      {"pipe", 10, ReadStatus::Unreadable, 0},   {"endless", 10, ReadStatus::Unreadable, 0},
      {"folder", 10, ReadStatus::Unreadable, 0}, {"loop", 10, ReadStatus::Unreadable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " capped at " + std::to_string(c.cap));
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_EQ(ReadRegularFile(dir_ / c.name, c.cap, bytes, &error), c.status);
    EXPECT_EQ(bytes.size(), c.bytes);
    if (c.status != ReadStatus::Read) {
      EXPECT_THAT(error, HasSubstr((dir_ / c.name).string()));
    }
  }
}

TEST_F(FilesTest, ReadingAMissingFileNamesIt) {
  // Starts with a byte in it to show that a failed read leaves the caller's buffer as it was.
  std::vector<uint8_t> bytes = {1};
  std::string error;
  EXPECT_FALSE(ReadFile(dir_ / "none.dat", bytes, &error));
  EXPECT_THAT(error, HasSubstr((dir_ / "none.dat").string()));
  EXPECT_THAT(error, HasSubstr(ErrnoText(ENOENT)));
  EXPECT_EQ(bytes, std::vector<uint8_t>{1});
}

TEST_F(FilesTest, RemoveStaleTempsSparesLiveWritersAndOtherFiles) {
  const fs::path file = dir_ / "save.dat";
  // The parent process is running during the test, so its id stands for another writer that is
  // still at work.
  const std::string live = "save.dat.tmp-" + std::to_string(::getppid());
  const std::string liveBackup = "save.dat.bak.tmp-" + std::to_string(::getppid());
  // Linux process ids stay below 99999999, so no running process can own those files. The names
  // ending in "x1" or in nothing carry no process id, and "save.datx" is a different file that
  // merely begins alike.
  for (const std::string name :
       {"save.dat", "save.dat.tmp-99999999", "other.dat.tmp-99999999", "save.dat.tmp-x1",
        "save.dat.bak.tmp-99999999", "save.dat.copy-2027.tmp-99999999", "save.datx.tmp-99999999",
        "save.dat.tmp-", live.c_str(), liveBackup.c_str()}) {
    Write(dir_ / name, "x");
  }
  Write(TempPathFor(file), "ours, from a write that was cut short");

  // The four are the dead writer's files for save.dat, its .bak and its .copy-2027, plus the one
  // this process left above.
  EXPECT_EQ(RemoveStaleTemps(file), 4) << "its own, its backup's and its copy's";
  EXPECT_THAT(Names(),
              UnorderedElementsAre("save.dat", "other.dat.tmp-99999999", "save.dat.tmp-x1",
                                   "save.datx.tmp-99999999", "save.dat.tmp-", live, liveBackup));
}

// Sets or clears environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  void Set(const char* name, const char* value) {
    // Only the first Set of a name records the old value, or a second one would save the test's
    // own. It also means that the destructor's calls add nothing to the map it is walking.
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name);
      // An unset variable is kept apart from an empty one, so that it is unset again and not set
      // to "".
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_)
      Set(name.c_str(), value ? value->c_str() : nullptr);
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PathsTest, FollowTheXdgRules) {
  struct Case {
    const char* dataHome;
    const char* stateHome;
    const char* dataDir;
    const char* logDir;
  };
  // Unset, empty and relative values all fall back to the folder under HOME. The last row shows
  // that each variable is judged by itself: the relative data path falls back while the state path
  // is used.
  const Case cases[] = {
      {"/xdg/data", "/xdg/state", "/xdg/data/stompvale", "/xdg/state/stompvale"},
      {nullptr, nullptr, "/home/rex/.local/share/stompvale", "/home/rex/.local/state/stompvale"},
      {"", "", "/home/rex/.local/share/stompvale", "/home/rex/.local/state/stompvale"},
      {"relative/data", "/xdg/state", "/home/rex/.local/share/stompvale", "/xdg/state/stompvale"},
  };
  EnvGuard env;
  env.Set("HOME", "/home/rex");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataDir);
    env.Set("XDG_DATA_HOME", c.dataHome);
    env.Set("XDG_STATE_HOME", c.stateHome);
    const DataPaths paths = DataPaths::Resolve(std::nullopt);
    EXPECT_EQ(paths.dataDir, c.dataDir);
    EXPECT_EQ(paths.logDir, c.logDir);
  }
  // XDG_STATE_HOME is still set from the last case, so this also shows that an explicit folder
  // overrides it for the log.
  const DataPaths overridden = DataPaths::Resolve(fs::path("/games/stompvale"));
  EXPECT_EQ(overridden.dataDir, "/games/stompvale");
  EXPECT_EQ(overridden.logDir, "/games/stompvale");
}

TEST_F(FilesTest, CreateFoldersMakesBothOrSaysWhichFailed) {
  EnvGuard env;
  env.Set("XDG_DATA_HOME", (dir_ / "data").c_str());
  env.Set("XDG_STATE_HOME", (dir_ / "state").c_str());
  std::string error;
  // The variables must be set before this call, which reads them.
  const DataPaths paths = DataPaths::Resolve(std::nullopt);
  ASSERT_TRUE(paths.CreateFolders(&error)) << error;
  EXPECT_TRUE(fs::is_directory(paths.dataDir));
  EXPECT_TRUE(fs::is_directory(paths.logDir));
  EXPECT_EQ(paths.LogFile(), dir_ / "state" / "stompvale" / "stompvale.log");

  Write(dir_ / "plain", "x");
  // First a plain file stands where the folder should be, then it stands where the folder's parent
  // should be.
  for (const fs::path& blocked : {dir_ / "plain", dir_ / "plain" / "deeper"}) {
    EXPECT_FALSE(DataPaths::Resolve(blocked).CreateFolders(&error));
    EXPECT_THAT(error, HasSubstr(blocked.string()));
  }
}

}  // namespace
}  // namespace Stompvale
