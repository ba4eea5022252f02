/*
 * Sends each log line to stderr, to an open log file and to a bounded list of recent lines. Write
 * and WriteFormatted both end in Emit, which builds the line and hands it out under one mutex, so
 * lines from several threads stay whole and in one order. The state is a function-local static, so
 * logging works even from other static initialisers.
 */
#include "platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>

namespace Stompvale::Log {
namespace {

struct State {
  std::mutex mutex;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::deque<std::string> recent;
  int fileFd = -1;
  bool echo = true;
};

State& GetState() {
  static State state;
  return state;
}

// Starts the clock while the process loads, so times read as seconds since start-up.
[[maybe_unused]] const State& kStartClock = GetState();

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warn:
      return "warn";
    case Level::Error:
      return "error";
  }
  return "?";
}

// A failed write drops the rest of the text. It cannot be reported through the log, because the
// caller already holds the log's mutex.
void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return;
    text.remove_prefix(static_cast<size_t>(written));
  }
}

void CloseLocked(State& state) {
  if (state.fileFd >= 0) ::close(state.fileFd);
  state.fileFd = -1;
}

void Emit(Level level, std::string_view prefix, std::string_view text) noexcept {
  try {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - state.start;
    // The time is padded to nine characters: 1.5 seconds in, a line reads "    1.500 [warn] text".
    std::string line =
        fmt::format("{:9.3f} [{}] {}{}\n", elapsed.count(), LevelName(level), prefix, text);
    if (state.echo) std::fwrite(line.data(), 1, line.size(), stderr);
    if (state.fileFd >= 0) WriteAll(state.fileFd, line);
    line.pop_back();
    state.recent.push_back(std::move(line));
    if (state.recent.size() > kRecentLines) state.recent.pop_front();
  } catch (...) {
    // Only a failed allocation gets here, and then there is nowhere left to report it.
  }
}

}  // namespace

bool OpenFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  // Saved at once, since closing the previous file below may change errno.
  const int err = errno;
  {
    // The lock must end with this block, because Error below takes the same mutex.
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    CloseLocked(state);
    // A failed open stores -1 here, so the previous file is closed and file logging stops.
    state.fileFd = fd;
  }
  if (fd >= 0) return true;
  Error("cannot open the log file {}: {}", file.string(), std::generic_category().message(err));
  return false;
}

void CloseFile() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  CloseLocked(state);
}

void SetEcho(bool toStderr) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.echo = toStderr;
}

std::vector<std::string> Recent() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  return {state.recent.begin(), state.recent.end()};
}

void ClearRecent() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.recent.clear();
}

void Write(Level level, std::string_view text) noexcept {
  Emit(level, "", text);
}

void WriteFormatted(Level level, fmt::string_view format, fmt::format_args args) noexcept {
  try {
    Write(level, fmt::vformat(format, args));
  } catch (...) {
    // A bad argument must not cost the game its run; the format string still says where.
    Emit(Level::Error, "cannot format the log line: ", {format.data(), format.size()});
  }
}

}  // namespace Stompvale::Log
