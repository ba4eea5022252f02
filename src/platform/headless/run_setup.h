#pragma once
// What a run shares, headless or in the window: the script read and checked, the data dir, log
// and settings held open, the first scene started, and the ending with its report.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/data_dir_lock.h"
#include "platform/headless/runner.h"

namespace Stompvale {

class StoredSettings;

// The basic script steps and the game's own.
ScriptActions RunActions(const GameHooks& hooks);

// The options' script, parsed for this frame rate; no script gives no steps. On failure returns
// nullopt with `error` naming the file and the problem.
std::optional<std::vector<ScriptStep>> LoadScript(const HeadlessOptions& options,
                                                  const ScriptActions& actions, std::string& error);

// Says in the log that the script's steps in `unplayed` came too late for a run of `runSeconds`,
// naming the first of them; nothing when there are none.
void WarnUnplayedSteps(std::span<const ScriptStep> unplayed, double runSeconds);

// The data dir, the log file and the stored settings for as long as the run lasts: made before
// the engine and gone after it.
class RunFiles {
 public:
  RunFiles();
  ~RunFiles();
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;

  // Makes the folders, takes the data folder's lock, opens the log and loads the settings; false
  // with `error` set when the folders can't be made or another run has the folder.
  bool Open(const std::optional<std::filesystem::path>& dataDir, std::string& error);

 private:
  DataDirLock lock_;
  std::unique_ptr<StoredSettings> settings_;
  bool logOpen_ = false;
};

// Registers the game and starts its first scene. A scene asked for by name opens once the first
// scene's start-up has run, at the end of the first frame, so it finds the services and the save
// loaded. False with `error` set (listing the scenes there are) when there is no such scene.
bool StartRun(Engine& engine, const HeadlessOptions& options, const GameHooks& hooks,
              std::string& error);

// Ends a run as the app going away: to the background first, so progress is saved, then the
// report of the final state (the app's pause as the last frame left it), then the engine shut
// down. False when the report couldn't be written (the reason is on stderr).
bool EndRun(Engine& engine, const GameHooks& hooks,
            const std::optional<std::filesystem::path>& report);

}  // namespace Stompvale
