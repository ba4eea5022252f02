#pragma once
// Web requests: text documents and file downloads that routines await, or that answer a callback
// on the main thread. Time, size, schemes and redirects are bounded; the transport stays inside.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/routine.h"

namespace Stompvale {

struct WebResponse {
  bool ok = false;    // the whole answer arrived, with a 2xx status, within its cap
  int status = 0;     // the last HTTP status; 0 when no server answered (or for a packed asset)
  std::string text;   // the body; empty for a download, whose body went to its file
  std::string error;  // what went wrong, fit for the log; empty when ok
};

inline constexpr std::size_t kWebDocumentCap = 256 * 1024;
inline constexpr std::size_t kWebPictureCap = 2 * 1024 * 1024;

struct WebOptions {
  std::size_t maxBytes = kWebDocumentCap;  // a longer body is given up as soon as it passes this
  std::chrono::milliseconds connectTimeout{3000};
  std::chrono::milliseconds timeout{5000};  // the whole request, redirects included
  // A transfer slower than lowSpeedBytes a second for lowSpeedTime is given up: a trickling server
  // must not hold a request until the overall timeout.
  long lowSpeedBytes = 64;
  std::chrono::seconds lowSpeedTime{2};

  // The stored settings' timeouts ("WebConnectTimeout", "WebTimeout", in seconds) with each cap.
  static WebOptions Document();
  static WebOptions Picture();
};

namespace Detail {
// Shared by the request's awaiter or callback and the delivery posted to the main thread, so a
// waiter that is gone when the answer arrives leaves nothing dangling.
struct WebState {
  bool done = false;
  WebResponse response;
  std::function<void(const WebResponse&)> callback;
};
}  // namespace Detail

// What `co_await` takes; the request is already on its way when this is made. The routine resumes
// in a later frame's routine phase, and a routine stopped meanwhile simply never sees the answer.
class WebRequest {
 public:
  explicit WebRequest(std::shared_ptr<Detail::WebState> state);
  bool await_ready() const { return state_->done; }
  void await_suspend(Routine::Handle h) const noexcept { wait_.await_suspend(h); }
  WebResponse await_resume() const { return state_->response; }

 private:
  std::shared_ptr<Detail::WebState> state_;
  WaitUntil wait_;
};

struct Web {
  // Addresses are http or https, or "jar:file://<anything>!/assets/NAME" for the file NAME of the
  // packed assets folder. Without a running engine the answer is an error at once.
  static WebRequest GetText(const std::string& url, WebOptions options = WebOptions::Document());
  // The body goes to `file` whole or not at all (a temporary beside it, then a rename).
  static WebRequest Download(const std::string& url, const std::filesystem::path& file,
                             WebOptions options = WebOptions::Picture());
  // For code that is not a routine: `done` runs on the main thread in a later frame.
  static void Get(const std::string& url, std::function<void(const WebResponse&)> done,
                  WebOptions options = WebOptions::Document());
};

}  // namespace Stompvale
