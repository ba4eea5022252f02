#pragma once
// A run's recording: its seed, what it was asked to start with and every input it was given, each
// with its frame. A run writes one at its end (--record) and another run plays it back (--replay).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/automation.h"

namespace Stompvale {

// The version of the file this game writes and plays; any other is refused.
constexpr int kRecordingVersion = 1;

struct RecordedInput {
  int64_t frame = 0;    // from 1: the input was applied just before this frame
  std::string from;     // "script", "bot" or "window"
  nlohmann::json step;  // the step as applied, in the script's spelling
  std::string action;   // the step's action, found when the file is read; not written
};

struct Recording {
  uint64_t seed = 1;
  std::string scene;  // the scene the run was asked to start in; empty: the game's start
  nlohmann::json start = nlohmann::json::object();  // the game's own start: level, dinosaur...
  int framesPerSecond = 60;
  int64_t frames = 0;  // the frames the run ran
  // Each frame's time step in microseconds, where the frames were not on the fixed grid (a
  // window's); empty for a run on the grid.
  std::vector<int64_t> frameMicros;
  std::vector<RecordedInput> inputs;  // in the order they were applied
};

// The file's text: one JSON document, each input on a line of its own.
std::string RecordingText(const Recording& recording);

// Reads a recording, checking every field and every step against `actions`; on failure returns
// nullopt with `error` saying what is wrong.
std::optional<Recording> ParseRecording(std::string_view text, const ScriptActions& actions,
                                        std::string& error);
// The same from a file; the error names it.
std::optional<Recording> LoadRecording(const std::filesystem::path& file,
                                       const ScriptActions& actions, std::string& error);

}  // namespace Stompvale
