#pragma once
// One analytics service's record on this machine: the events it sent, one JSON line each,
// appended to its file. Opened on the first event; a file that can't be written is logged once.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace Stompvale {

class AnalyticsEventFile {
 public:
  // No path (an engine without a data folder) writes nothing anywhere.
  AnalyticsEventFile() = default;
  explicit AnalyticsEventFile(std::filesystem::path path) : path_(std::move(path)) {}

  // Appends the line and hands it to the system, without waiting for the disk.
  void Append(const nlohmann::ordered_json& line);

  const std::filesystem::path& Path() const { return path_; }
  // Why the file can't be written; empty while it can.
  const std::string& Error() const { return error_; }

 private:
  bool Open();
  void Fail(const std::string& why);

  std::filesystem::path path_;
  std::ofstream out_;
  std::string error_;
};

}  // namespace Stompvale
