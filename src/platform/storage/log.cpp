#include "platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>

#include "platform/utf8.h"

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

// Length of the well-formed UTF-8 sequence at text[i], or 0 for one to escape: C1 controls
// (U+0080 to U+009F) are escapes to a terminal as much as ESC is.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const std::size_t length = Utf8SequenceLength(text, i);
  const bool c1 = length == 2 && static_cast<uint8_t>(text[i]) == 0xC2 &&
                  static_cast<uint8_t>(text[i + 1]) < 0xA0;
  return c1 ? 0 : length;
}

// Messages carry text from files, the network and the player: a line break in one must not make
// a line of its own, nor an escape sequence reach the terminal. Controls and bytes that are not
// UTF-8 are written as \n, \t, \r or \xNN.
void AppendEscaped(std::string& line, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<uint8_t>(text[i]);
    const std::size_t length = byte >= 0x20 && byte != 0x7F ? Utf8Length(text, i) : 0;
    if (length > 0) {
      line.append(text.substr(i, length));
      i += length;
      continue;
    }
    if (byte == '\n') {
      line += "\\n";
    } else if (byte == '\t') {
      line += "\\t";
    } else if (byte == '\r') {
      line += "\\r";
    } else {
      line += fmt::format("\\x{:02x}", byte);
    }
    ++i;
  }
}

void Emit(Level level, std::string_view prefix, std::string_view text) noexcept {
  try {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - state.start;
    std::string line = fmt::format("{:9.3f} [{}] ", elapsed.count(), LevelName(level));
    AppendEscaped(line, prefix);
    AppendEscaped(line, text);
    line += '\n';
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
