#pragma once
// A fresh temporary data dir for one benchmark, made the persistent-data path, with the log kept
// off the terminal; removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/paths.h"

namespace Stompvale {

struct BenchDataDir {
  BenchDataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stompvale-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
    SetPersistentDataPath(path);
    Log::SetEcho(false);
  }
  ~BenchDataDir() { std::filesystem::remove_all(path); }
  BenchDataDir(const BenchDataDir&) = delete;
  BenchDataDir& operator=(const BenchDataDir&) = delete;

  std::filesystem::path path;
};

}  // namespace Stompvale
