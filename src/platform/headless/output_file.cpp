/*
 * Picks a way to write by what already stands at the path: a regular file or nothing goes to the
 * atomic writer, a device, a pipe or a link to nothing to a plain write loop. The path is looked
 * at twice, once as the link itself and once through it. Failures come back as a WriteResult
 * holding the path and the reason.
 */
#include "platform/headless/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace Stompvale {
namespace {

namespace fs = std::filesystem;

WriteResult Failed(const fs::path& path, const std::string& why) {
  WriteResult result;
  result.error = path.string() + ": " + why;
  return result;
}

// Straight into what is there, following links: for devices, pipes and links to nothing yet.
WriteResult WriteInto(const fs::path& path, std::span<const uint8_t> bytes, bool truncate) {
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644);
  if (fd < 0) return Failed(path, std::strerror(errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A pipe may take fewer bytes than it is offered, so the loop goes on from `done` until all
    // are out.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept first, since close may set errno anew.
      const int why = errno;
      ::close(fd);
      return Failed(path, std::strerror(why));
    }
    done += std::size_t(n);
  }
  if (::close(fd) != 0) return Failed(path, std::strerror(errno));
  WriteResult written;
  written.ok = true;
  return written;
}

}  // namespace

WriteResult WriteOutputFile(const fs::path& path, std::span<const uint8_t> bytes) {
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(path, ec);
  const fs::file_status target = fs::status(path, ec);
  if (fs::is_directory(target)) return Failed(path, "is a folder");
  if (fs::exists(target) && !fs::is_regular_file(target)) return WriteInto(path, bytes, false);
  if (fs::is_symlink(link)) {
    if (!fs::exists(target)) return WriteInto(path, bytes, true);
    // The atomic writer gets the target's own path, so the link stays a link.
    const fs::path resolved = fs::canonical(path, ec);
    if (ec) return Failed(path, ec.message());
    return WriteFileAtomic(resolved, bytes);
  }
  return WriteFileAtomic(path, bytes);
}

}  // namespace Stompvale
