/*
 * Keeps a data folder to one holder at a time through an exclusive flock on a file inside it. The
 * open descriptor carries the lock, so closing it, or the process ending, frees the folder even
 * though the file stays.
 */
#include "platform/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Stompvale {

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool DataDirLock::Take(const std::filesystem::path& dataDir, std::string& error) {
  if (fd_ >= 0) return true;
  const std::filesystem::path file = dataDir / kFileName;
  // Not followed if it is a link: the lock stays inside the folder it guards.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "can't make the lock file " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  // Fails at once instead of waiting for the other holder to finish.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, as close may overwrite errno.
    const int why = errno;
    ::close(fd);
    error = why == EWOULDBLOCK
                ? "the game is already running with the data folder " + dataDir.string() +
                      "; close it first or give another --data-dir"
                : "can't lock " + file.string() + ": " + std::strerror(why);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace Stompvale
