#pragma once
// A folder of the fuzzing process's own for the targets whose readers take files: made once, in
// the system's temporary folder, and emptied before each input.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace Stompvale::Fuzz {

inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::string name = (std::filesystem::temp_directory_path() / "stompvale-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    return std::filesystem::path(name);
  }();
  return dir;
}

// The scratch folder, emptied.
inline const std::filesystem::path& FreshScratchDir() {
  const std::filesystem::path& dir = ScratchDir();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  return dir;
}

}  // namespace Stompvale::Fuzz
