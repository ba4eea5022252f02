#pragma once
// Whole-file reads and crash-safe atomic writes with an optional backup of the previous file.
// Used by the stored settings, the save files and anything else that must survive a crash.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Stompvale {

bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out, std::string* error);
bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string* error);

enum class ReadStatus {
  Read,        // out holds the bytes, at most maxBytes + 1 of them
  Missing,     // nothing at that path
  Unreadable,  // not a regular file (a folder, a pipe, a device), or the system refused
};

// For files from outside whose size is capped: opens only a regular file (a symbolic link to one
// is fine) without ever blocking on a pipe, and reads at most maxBytes + 1 bytes, so a caller
// sees that a file is over its cap without reading the whole of it. `error` says why when the
// status is not Read.
ReadStatus ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                           std::vector<uint8_t>& out, std::string* error);

// The points inside WriteFileAtomic at which a crash test can stop it.
enum class WriteStep {
  TempCreated,      // the temporary file exists and is empty
  TempHalfWritten,  // the first half of the bytes are in the temporary file
  TempWritten,
  TempSynced,
  BackupKept,  // the previous target (if any) is at backupPath
  Renamed,     // the target holds the new bytes; its folder is not synced yet
};

const char* WriteStepName(WriteStep step);

struct AtomicWriteOptions {
  // When set and the target exists, the previous target is kept here before it is replaced.
  std::optional<std::filesystem::path> backupPath = std::nullopt;
  // Test helper only: return right after this step without cleaning up, leaving the files as a
  // process killed at that instant would. Never set it in game code.
  std::optional<WriteStep> stopAfter = std::nullopt;
};

struct WriteResult {
  bool ok = false;
  std::string error;  // names the path and the system's reason; empty when ok
};

// At every instant the target holds either its whole old or its whole new content. On failure the
// temporary file is removed and the old target stays. A backup that cannot be kept is logged and
// the write goes on without it: the new content matters more than a copy of the old. Writes to one
// target must not overlap: the temporary file name is the same for every write from this process.
WriteResult WriteFileAtomic(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                            const AtomicWriteOptions& options = {});
WriteResult WriteTextFileAtomic(const std::filesystem::path& target, std::string_view text,
                                const AtomicWriteOptions& options = {});

// "<name>.tmp-<pid>" beside the target: the name a write from this process uses.
std::filesystem::path TempPathFor(const std::filesystem::path& target);

// Deletes the temporary files that writes to this target, and to the files named after it (its
// backup, its copies: "<name>.<more>"), left behind when their process died. Returns how many it
// removed.
int RemoveStaleTemps(const std::filesystem::path& target);

}  // namespace Stompvale
