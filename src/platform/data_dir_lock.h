#pragma once
// One running game per data folder: a lock on a file in the folder, held for as long as the run
// lasts. The runners take it before they touch the save, the settings or the log.

#include <filesystem>
#include <string>

namespace Stompvale {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "stompvale.lock";

  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // False with `error` set when another run holds the folder or the lock file can't be made.
  // The system lets the lock go when its process ends, however it ends.
  bool Take(const std::filesystem::path& dataDir, std::string& error);

 private:
  int fd_ = -1;
};

}  // namespace Stompvale
