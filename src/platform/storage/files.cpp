/*
 * Reads whole files and replaces them so that a crash leaves either the old content or the new,
 * not a mix. A write fills and syncs a temporary file beside the target, keeps a backup if asked,
 * renames the temporary over the target and syncs the folder, in that order. The stopAfter option
 * ends a write between two steps and leaves the disk as a crash there would. RemoveStaleTemps
 * clears what such writes leave behind, recognising files by the name TempPathFor gives them.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <system_error>

#include <fmt/format.h>

#include "platform/log.h"

namespace Stompvale {
namespace fs = std::filesystem;

namespace {

// Closes on scope exit like a killed process would, or on request so close errors are seen.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  // Returns the errno of a failed close: some filesystems only report a full disk here.
  int Close() {
    const int result = ::close(fd_);
    // Cleared even when close failed, so the destructor does not close the same number again after
    // it may have been given to another file.
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

std::string SystemError(std::string_view what, const fs::path& path, int err) {
  return fmt::format("{} {}: {}", what, path.string(), std::generic_category().message(err));
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// A bare name such as "settings.json" has no parent path, and opening an empty path fails, so the
// current folder is named outright.
fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Returns 0 or the errno. The system may take only part of the bytes: if 4 of 10 are written, the
// loop goes on with the remaining 6.
int WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return 0;
}

WriteResult Failed(std::string error) {
  return {false, std::move(error)};
}

// For real failures: the temporary is removed and the target stays as it was. Callers build the
// error text first, so unlink cannot disturb the errno it reports.
WriteResult Abandon(const fs::path& temp, std::string error) {
  ::unlink(temp.c_str());
  return Failed(std::move(error));
}

// Unlike Abandon, this leaves the temporary file where it is, since a killed process would not
// tidy up either.
WriteResult Stopped(WriteStep step) {
  return Failed(fmt::format("stopped after {} for a crash test", WriteStepName(step)));
}

// Writes and syncs the temporary file. Returns the final result when the write ends here.
std::optional<WriteResult> FillTemp(const fs::path& temp, std::span<const uint8_t> bytes,
                                    std::optional<WriteStep> stopAfter) {
  // A file already under this name is a leftover carrying our process id, so it is emptied and
  // reused.
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0) return Failed(SystemError("cannot create", temp, errno));
  if (stopAfter == WriteStep::TempCreated) return Stopped(WriteStep::TempCreated);

  // Split only to give the crash test a point in the middle: 7 bytes go out as 3 and then 4. Empty
  // content skips both writes and still makes an empty file.
  const size_t half = bytes.size() / 2;
  if (int err = WriteAll(fd.get(), bytes.first(half)))
    return Abandon(temp, SystemError("cannot write", temp, err));
  if (stopAfter == WriteStep::TempHalfWritten) return Stopped(WriteStep::TempHalfWritten);
  if (int err = WriteAll(fd.get(), bytes.subspan(half)))
    return Abandon(temp, SystemError("cannot write", temp, err));
  if (stopAfter == WriteStep::TempWritten) return Stopped(WriteStep::TempWritten);

  // fdatasync still flushes the size, which is all a reader needs of the metadata.
  if (::fdatasync(fd.get()) != 0) return Abandon(temp, SystemError("cannot sync", temp, errno));
  // Closed by hand, not by the destructor, so that an error seen only at close still stops the
  // rename.
  if (int err = fd.Close()) return Abandon(temp, SystemError("cannot close", temp, err));
  if (stopAfter == WriteStep::TempSynced) return Stopped(WriteStep::TempSynced);
  return std::nullopt;
}

// Returns an empty string on success. The inner write is given no backup path, so it does not come
// back here.
std::string CopyBackup(const fs::path& target, const fs::path& backup) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFile(target, bytes, &error)) return error;
  return WriteFileAtomic(backup, bytes).error;
}

// A hard link costs nothing and is safe because the target is only ever replaced, never edited
// in place. Filesystems without hard links, or a backup on another disk, get a copy.
std::string KeepBackup(const fs::path& target, const fs::path& backup) {
  struct stat info;
  // With no target yet there is nothing to keep, which counts as success. Other lstat errors go on
  // to the link, and from there to the copy.
  if (::lstat(target.c_str(), &info) != 0 && errno == ENOENT) return {};
  // The link is made under a temporary name and then renamed, so the earlier backup stays until
  // the new one takes its place. Any leftover goes first, because link refuses a name that exists.
  const fs::path temp = TempPathFor(backup);
  ::unlink(temp.c_str());
  if (::link(target.c_str(), temp.c_str()) != 0) return CopyBackup(target, backup);
  if (::rename(temp.c_str(), backup.c_str()) != 0) {
    const std::string error = SystemError("cannot keep a backup at", backup, errno);
    ::unlink(temp.c_str());
    return error;
  }
  return {};
}

// Without this the rename may still be lost when the power goes.
std::string SyncFolder(const fs::path& file) {
  const fs::path folder = FolderOf(file);
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return SystemError("cannot open folder", folder, errno);
  // Some filesystems cannot sync a folder at all; they have nothing to lose then.
  if (::fsync(fd.get()) != 0 && errno != EINVAL)
    return SystemError("cannot sync folder", folder, errno);
  return {};
}

// A temp of the target or of a file named after it ("<name>.backup.tmp-<pid>") whose process is
// gone, or ours: this process never leaves a write half done.
bool IsStaleTemp(std::string_view name, std::string_view target) {
  constexpr std::string_view kTemp = ".tmp-";
  // For the target "settings.json", both "settings.json.tmp-41" and "settings.json.backup.tmp-41"
  // pass these checks, while "settings.json2.tmp-41" fails: the character after the target's name
  // is not a dot.
  const std::size_t temp = name.rfind(kTemp);
  if (temp == std::string_view::npos || !name.starts_with(target)) return false;
  if (temp != target.size() && (temp < target.size() || name[target.size()] != '.')) return false;
  const std::string_view digits = name.substr(temp + kTemp.size());
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  pid_t pid = 0;
  const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  // A number too large for a process id cannot belong to a running process, so that file is stale
  // too.
  if (parsed.ec != std::errc() || pid == ::getpid()) return true;
  // Signal 0 sends nothing and only tests for the process. Only ESRCH proves it gone; a refusal
  // for lack of permission means it is alive, and its file stays.
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

const char* WriteStepName(WriteStep step) {
  switch (step) {
    case WriteStep::TempCreated:
      return "TempCreated";
    case WriteStep::TempHalfWritten:
      return "TempHalfWritten";
    case WriteStep::TempWritten:
      return "TempWritten";
    case WriteStep::TempSynced:
      return "TempSynced";
    case WriteStep::BackupKept:
      return "BackupKept";
    case WriteStep::Renamed:
      return "Renamed";
  }
  return "?";
}

bool ReadFile(const fs::path& file, std::vector<uint8_t>& out, std::string* error) {
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return Fail(error, SystemError("cannot open", file, errno));
  // Collected apart from `out`, which therefore keeps its old content when a read fails halfway.
  std::vector<uint8_t> bytes;
  uint8_t buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail(error, SystemError("cannot read", file, errno));
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  out = std::move(bytes);
  return true;
}

ReadStatus ReadRegularFile(const fs::path& file, std::size_t maxBytes, std::vector<uint8_t>& out,
                           std::string* error) {
  // Non-blocking, or opening a pipe would wait for a writer that never comes.
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    const int err = errno;
    Fail(error, SystemError("cannot open", file, err));
    return err == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
  }
  struct stat info;
  // Asks about the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0) {
    Fail(error, SystemError("cannot look at", file, errno));
    return ReadStatus::Unreadable;
  }
  if (!S_ISREG(info.st_mode)) {
    Fail(error, fmt::format("{} is not a regular file", file.string()));
    return ReadStatus::Unreadable;
  }
  // Reads one byte past the maximum so the caller can tell a file that is too long: with maxBytes
  // 100, a result of 101 bytes means there was more than allowed, though the status is still Read.
  // SIZE_MAX is left alone because adding 1 would wrap to 0 and read nothing.
  const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  std::vector<uint8_t> bytes;
  uint8_t buffer[16 * 1024];
  while (bytes.size() < limit) {
    const ssize_t got = ::read(fd.get(), buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Fail(error, SystemError("cannot read", file, errno));
      return ReadStatus::Unreadable;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  out = std::move(bytes);
  return ReadStatus::Read;
}

bool ReadTextFile(const fs::path& file, std::string& out, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(file, bytes, error)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

WriteResult WriteFileAtomic(const fs::path& target, std::span<const uint8_t> bytes,
                            const AtomicWriteOptions& options) {
  const fs::path temp = TempPathFor(target);
  if (auto done = FillTemp(temp, bytes, options.stopAfter)) return *done;
  std::string backupError;
  // Done while the target still holds the old content. A failed backup is only a warning: the new
  // content matters more and the write goes on.
  if (options.backupPath) backupError = KeepBackup(target, *options.backupPath);
  if (!backupError.empty())
    Log::Warn("The previous {} was not kept: {}", target.string(), backupError);
  if (options.stopAfter == WriteStep::BackupKept) return Stopped(WriteStep::BackupKept);

  // The step that makes the new content visible, in one move. Up to here a failure leaves the
  // target untouched.
  if (::rename(temp.c_str(), target.c_str()) != 0)
    return Abandon(temp, SystemError("cannot replace", target, errno));
  if (options.stopAfter == WriteStep::Renamed) return Stopped(WriteStep::Renamed);

  // A failure from here on is reported as a failed write although the target already has the new
  // content; it may just not survive a power cut.
  std::string error = SyncFolder(target);
  // A backup in the same folder was covered by the sync above. The paths are compared as written,
  // so two spellings of one folder only cost a second sync.
  if (error.empty() && backupError.empty() && options.backupPath &&
      FolderOf(*options.backupPath) != FolderOf(target))
    error = SyncFolder(*options.backupPath);
  // Braces evaluate from left to right, so the emptiness is read before the string is moved out.
  return {error.empty(), std::move(error)};
}

WriteResult WriteTextFileAtomic(const fs::path& target, std::string_view text,
                                const AtomicWriteOptions& options) {
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  return WriteFileAtomic(target, {data, text.size()}, options);
}

// Stays in the target's folder, because rename cannot cross filesystems: "saves/a.json" in process
// 41 gives "saves/a.json.tmp-41". One process has one such name per target, so writes to the same
// target must take turns.
fs::path TempPathFor(const fs::path& target) {
  return target.parent_path() / (target.filename().string() + ".tmp-" + std::to_string(::getpid()));
}

// Call it when this process is not writing the target, since our own temporaries count as stale.
// Returns how many files went; a folder that cannot be listed gives 0 instead of an exception.
int RemoveStaleTemps(const fs::path& target) {
  const std::string name = target.filename().string();
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (IsStaleTemp(path.filename().string(), name) && ::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace Stompvale
