#pragma once
// The game's log: timed lines to stderr, to stompvale.log and to a buffer of recent lines.
// Used everywhere; the automation report reads the recent lines.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Stompvale::Log {

enum class Level { Info, Warn, Error };

inline constexpr size_t kRecentLines = 500;

// Appends to this file from now on; before the first call lines go to stderr only. On failure
// logs why and keeps logging without a file.
bool OpenFile(const std::filesystem::path& file);
void CloseFile();
void SetEcho(bool toStderr);

// The newest lines (at most kRecentLines), oldest first, each as written to the file.
std::vector<std::string> Recent();
void ClearRecent();

void Write(Level level, std::string_view text) noexcept;
void WriteFormatted(Level level, fmt::string_view format, fmt::format_args args) noexcept;

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  WriteFormatted(Level::Info, format, fmt::make_format_args(args...));
}

template <class... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
  WriteFormatted(Level::Warn, format, fmt::make_format_args(args...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  WriteFormatted(Level::Error, format, fmt::make_format_args(args...));
}

}  // namespace Stompvale::Log
