#include "platform/sdk/analytics/event_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/log.h"

namespace Stompvale {
namespace {

std::string SystemReason(const char* otherwise) {
  return errno != 0 ? std::strerror(errno) : otherwise;
}

}  // namespace

void AnalyticsEventFile::Append(const nlohmann::ordered_json& line) {
  if (path_.empty() || !error_.empty() || !Open()) return;
  errno = 0;
  // Texts from the game that are not UTF-8 are written with replacement characters rather than
  // making the line unreadable, or throwing.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Flushed so that a crash loses no sent event; the disk itself is not waited for.
  out_.flush();
  if (!out_) Fail(SystemReason("the write failed"));
}

bool AnalyticsEventFile::Open() {
  if (out_.is_open()) return true;
  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) {
    Fail(ec.message());
    return false;
  }
  errno = 0;
  out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
  if (!out_.is_open()) {
    Fail(SystemReason("it can't be opened"));
    return false;
  }
  return true;
}

void AnalyticsEventFile::Fail(const std::string& why) {
  error_ = why;
  out_.close();
  Log::Error("Analytics: {} can't be written ({}); its events are not recorded from now on",
             path_.string(), error_);
}

}  // namespace Stompvale
