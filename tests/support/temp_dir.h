/*
 * The constructor creates the folder and stores its path, which the accessors read and the
 * destructor deletes recursively.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards: every test's data dir.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace Stompvale {

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stompvale-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` must be writable; on failure `path_` stays
    // empty.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // With `ec`, filesystem errors don't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy's destructor would delete the folder while the original still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace Stompvale
