// The live-ops server's routes and faults. Every wait inside a handler or a body provider wakes
// when the server stops, so stopping never waits on a stalled or trickling answer.

#include "liveops_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace Stompvale::LiveOps {
namespace {

using namespace std::chrono_literals;

// Stalled and trickling answers each hold a thread until they end: enough for a test's table of
// faults at once.
constexpr size_t kThreads = 32;
// The most that one provider call of SendHuge writes. Each call asks first whether the server is
// stopping, so the chunk size also sets how often a huge transfer can be cut short.
constexpr size_t kChunkBytes = 64 * 1024;

constexpr std::string_view kPortalPage =
    "<html><head><title>Sign in to the network</title></head>"
    "<body><form action=\"/login\">Accept the terms to go online</form></body></html>";
constexpr std::string_view kBuiltInExitPage =
    "<html><body><p>Leaving so soon?</p>"
    "<a href=\"close\">Exit</a> <a href=\"no\">Stay</a> <a href=\"rateit\">Rate us</a>"
    "</body></html>";

// ParseFault holds a text to takesValue both ways: "delay" without a number and "stall:5" with one
// are both refused.
struct FaultName {
  std::string_view name;
  FaultKind kind;
  bool takesValue;
};
constexpr FaultName kFaultNames[] = {
    {"delay", FaultKind::Delay, true},
    {"stall", FaultKind::Stall, false},
    {"trickle", FaultKind::Trickle, false},
    {"status", FaultKind::Status, true},
    {"malformed", FaultKind::Malformed, false},
    {"empty", FaultKind::Empty, false},
    {"huge", FaultKind::Huge, false},
    {"huge-unsized", FaultKind::HugeUnsized, false},
    {"deep", FaultKind::DeepNesting, false},
    {"redirect-file", FaultKind::RedirectToFile, false},
    {"redirect-host", FaultKind::RedirectToHost, false},
    {"redirect-https", FaultKind::RedirectToHttps, false},
    {"redirects", FaultKind::Redirects, true},
    {"none", FaultKind::None, false},
};

// Only plain names of the folder's own files are served.
bool IsPlainFileName(std::string_view name) {
  // "." and ".." pass the character test below, so they need their own refusal. A slash fails it,
  // which keeps each name inside the folder itself.
  return !name.empty() && name != "." && name != ".." &&
         std::all_of(name.begin(), name.end(), [](char c) {
           // isalnum is undefined for a negative char, which a byte above 127 can be; hence the
           // cast.
           return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
         });
}

// An empty file gives an empty string, not nullopt, so Route answers it with 200 and no body. A
// missing file or a directory gives nullopt, without throwing.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ContentType(std::string_view name) {
  if (name.ends_with(".png")) return "image/png";
  if (name.ends_with(".jpg") || name.ends_with(".jpeg")) return "image/jpeg";
  if (name.ends_with(".html")) return "text/html";
  if (name.ends_with(".json")) return "application/json";
  return "text/plain";
}

// UTC, day first: 5 March 2024 at 14:07:09 gives "05-03-2024#14:07:09".
std::string ServerTimeText() {
  return fmt::format("{:%d-%m-%Y#%H:%M:%S}", fmt::gmtime(std::time(nullptr)));
}

}  // namespace

// What Route decides, kept apart from the httplib response so that Handle can send the same answer
// whole or byte by byte.
struct Server::Answer {
  int status = 200;
  std::string body;
  std::string type = "text/plain";
};

std::optional<Fault> ParseFault(std::string_view text) {
  const size_t colon = text.find(':');
  // Without a colon, substr's length is npos and the name is the whole text.
  const std::string_view name = text.substr(0, colon);
  for (const FaultName& known : kFaultNames) {
    if (known.name != name) continue;
    if (!known.takesValue)
      return colon == std::string_view::npos ? std::optional(Fault{known.kind, 0}) : std::nullopt;
    if (colon == std::string_view::npos) return std::nullopt;
    int value = 0;
    const std::string digits(text.substr(colon + 1));
    std::istringstream in(digits);
    // The number must reach the end of the text: "250" is read to the end, "250ms" stops at the m
    // and is refused, and so are an empty, negative or overflowing value.
    if (!(in >> value) || !in.eof() || value < 0) return std::nullopt;
    return Fault{known.kind, value};
  }
  return std::nullopt;
}

Server::Server(std::filesystem::path folder) : folder_(std::move(folder)) {}

Server::~Server() {
  // A std::thread destroyed while still joinable ends the process, so the listener has to be
  // joined first.
  Stop();
}

bool Server::Start(int port, std::string* error) {
  http_ = std::make_unique<httplib::Server>();
  http_->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  // An idle kept-alive connection holds one of the pool's threads until this many seconds pass.
  http_->set_keep_alive_timeout(1);
  http_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Handle(request, response);
  });
  // Both ways of binding are folded into one number, with -1 for failure. Binding comes before the
  // listener thread starts, so port_ is settled by the time a handler or Url reads it.
  port_ = port == 0 ? http_->bind_to_any_port("127.0.0.1")
                    : (http_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0) {
    if (error) *error = fmt::format("cannot listen on 127.0.0.1:{}", port);
    http_.reset();
    port_ = 0;
    return false;
  }
  listener_ = std::thread([this] { http_->listen_after_bind(); });
  return true;
}

void Server::Stop() {
  {
    // The flag is set under the mutex so that a waiter between its check and its sleep can't miss
    // the notification.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  if (http_) http_->stop();
  // Not joinable when Start failed or Stop has already run, so a second Stop passes through. The
  // listener uses http_, which may therefore go only after the join.
  if (listener_.joinable()) listener_.join();
  http_.reset();
}

std::string Server::Url(std::string_view path) const {
  return fmt::format("http://127.0.0.1:{}{}", port_, path);
}

void Server::SetFault(const std::string& path, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[path] = fault;
}

void Server::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

int Server::InstallCount(const std::string& gamesId) const {
  std::lock_guard lock(mutex_);
  const auto it = installs_.find(gamesId);
  return it == installs_.end() ? 0 : it->second;
}

int Server::Requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

// Gives a copy, so the mutex is free again before a fault waits: WaitOrStop locks the same
// non-recursive mutex.
Fault Server::FaultFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = faults_.find(path);
  return it == faults_.end() ? Fault{} : it->second;
}

bool Server::WaitOrStop(std::chrono::milliseconds duration) const {
  std::unique_lock lock(mutex_);
  // The mutex is released while waiting, so other requests go on. With a zero duration this just
  // reports whether the server is stopping.
  return stopped_.wait_for(lock, duration, [this] { return stopping_; });
}

void Server::Handle(const httplib::Request& request, httplib::Response& response) {
  {
    std::lock_guard lock(mutex_);
    // Counted before any fault acts, so stalled requests count too. The path excludes the query,
    // so every redirect hop adds to the same count.
    ++requests_[request.path];
  }
  const Fault fault = FaultFor(request.path);
  if (AnswerFault(fault, request, response)) return;
  Answer answer;
  Route(request.path, request.get_param_value("gamesid"), answer);
  response.status = answer.status;
  // AnswerFault let this kind through because it changes only how the normal answer is sent, not
  // what it says.
  if (fault.kind == FaultKind::Trickle)
    Trickle(std::move(answer), response);
  else
    response.set_content(answer.body, answer.type);
}

bool Server::AnswerFault(Fault fault, const httplib::Request& request,
                         httplib::Response& response) {
  // False sends the request on to Route; true means the response is already complete.
  switch (fault.kind) {
    case FaultKind::None:
    case FaultKind::Trickle:
      return false;
    case FaultKind::Delay:
      if (!WaitOrStop(std::chrono::milliseconds(fault.value))) return false;
      response.status = 503;
      return true;
    case FaultKind::Stall:
      // A wait that runs its full hour returns false and starts over, so only Stop ends the loop.
      while (!WaitOrStop(1h)) {
      }
      response.status = 503;
      return true;
    case FaultKind::Status:
      response.status = fault.value;
      response.set_content(fmt::format("status {}", fault.value), "text/plain");
      return true;
    case FaultKind::Malformed:
      response.set_content(std::string(kPortalPage), "text/html");
      return true;
    case FaultKind::Empty:
      response.set_content("", "text/plain");
      return true;
    case FaultKind::Huge:
    case FaultKind::HugeUnsized:
      SendHuge(response, fault.kind == FaultKind::Huge);
      return true;
    case FaultKind::DeepNesting:
      response.set_content(std::string(kDeepNesting, '[') + std::string(kDeepNesting, ']'),
                           "application/json");
      return true;
    case FaultKind::RedirectToFile:
      response.set_redirect("file:///etc/hostname");
      return true;
    case FaultKind::RedirectToHost:
      response.set_redirect(fmt::format("http://127.0.0.2:{}{}", port_, request.path));
      return true;
    case FaultKind::RedirectToHttps:
      response.set_redirect(fmt::format("https://127.0.0.1:{}{}", port_, request.path));
      return true;
    case FaultKind::Redirects: {
      // The hop in the query takes over from the fault's value after the first request. With
      // "redirects:4" the client is sent to hop=3, 2, 1 and 0, and hop=0 gets the normal answer:
      // five requests in all.
      const int hop = request.has_param("hop") ? std::atoi(request.get_param_value("hop").c_str())
                                               : fault.value;
      if (hop <= 0) return false;
      response.set_redirect(fmt::format("{}?hop={}", request.path, hop - 1));
      return true;
    }
  }
  return false;
}

void Server::SendHuge(httplib::Response& response, bool announceLength) {
  // The provider runs after this method has returned, so its lambda shares ownership of the chunk.
  auto chunk = std::make_shared<std::string>(kChunkBytes, 'x');
  if (announceLength) {
    response.set_content_provider(kHugeBodyBytes, "text/plain",
                                  [this, chunk](size_t, size_t length, httplib::DataSink& sink) {
                                    if (WaitOrStop(0ms)) return false;
                                    // The length is what remains of the body. After 152 full
                                    // chunks of 65,536 bytes, the 153rd write sends the last
                                    // 38,528.
                                    return sink.write(chunk->data(),
                                                      std::min(length, chunk->size()));
                                  });
    return;
  }
  response.set_chunked_content_provider(
      "text/plain", [this, chunk](size_t offset, httplib::DataSink& sink) {
        if (WaitOrStop(0ms)) return false;
        // No length was announced, so the end has to be signalled with done().
        if (offset >= kHugeBodyBytes) {
          sink.done();
          return true;
        }
        return sink.write(chunk->data(), std::min(kHugeBodyBytes - offset, chunk->size()));
      });
}

void Server::Trickle(Answer answer, httplib::Response& response) {
  auto body = std::make_shared<std::string>(std::move(answer.body));
  response.set_chunked_content_provider(answer.type,
                                        [this, body](size_t offset, httplib::DataSink& sink) {
                                          if (offset >= body->size()) {
                                            sink.done();
                                            return true;
                                          }
                                          if (!sink.write(body->data() + offset, 1)) return false;
                                          // Returning false breaks the transfer off when the
                                          // server stops. The 17-byte probe text takes about 17
                                          // seconds.
                                          return !WaitOrStop(1s);
                                        });
}

// The fixed paths are matched before the folder, so a file named "probe" or "time" is not
// reachable under its own name.
void Server::Route(const std::string& path, const std::string& gamesId, Answer& answer) {
  if (path == kProbePath) {
    answer.body = kProbeText;
    return;
  }
  if (path == kTimePath) {
    // The override file is served without its trailing line break, as the clock's text is.
    const auto text = ReadWhole(folder_ / kTimeOverrideFile);
    // "12\r\n" is cut to "12". For a file of blanks only, npos + 1 wraps to 0 and the body is
    // empty.
    answer.body = text ? text->substr(0, text->find_last_not_of(" \r\n") + 1) : ServerTimeText();
    return;
  }
  if (path == kInstallCountPath) {
    if (gamesId.empty()) {
      answer.status = 400;
      answer.body = "gamesid is missing";
      return;
    }
    // Handlers run on several threads, so the increment needs the lock. A new id starts from 0 and
    // its first request is answered "1".
    std::lock_guard lock(mutex_);
    answer.body = std::to_string(++installs_[gamesId]);
    return;
  }
  // Drops the leading slash. The path "/" leaves an empty name, which is refused and ends as 404.
  const std::string name = path.substr(1);
  const auto text = IsPlainFileName(name) ? ReadWhole(folder_ / name) : std::nullopt;
  if (text) {
    answer.body = *text;
    answer.type = ContentType(name);
  } else if (path == kExitPagePath) {
    answer.body = kBuiltInExitPage;
    answer.type = "text/html";
  } else {
    answer.status = 404;
    answer.body = "not found";
  }
}

}  // namespace Stompvale::LiveOps
