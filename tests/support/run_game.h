#pragma once
// Runs the real stompvale executable with arguments and collects what it printed, and reads and
// writes the files such a run takes and leaves: the tests of the command line and of the window
// use it.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/files.h"

namespace Stompvale {

struct Outcome {
  int exitCode;
  std::string output;  // stdout and stderr together
};

inline Outcome RunGame(const std::string& arguments) {
  const std::string command = std::string(STOMPVALE_EXE) + " " + arguments + " 2>&1";
  Outcome outcome{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    outcome.output.append(buffer, n);
  const int status = ::pclose(pipe);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

inline void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

// The file's JSON; a discarded value when it is missing or not JSON.
inline nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::string text;
  ReadTextFile(path, text, nullptr);
  return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace Stompvale
