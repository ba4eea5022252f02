#pragma once
// The development live-ops server: a folder's documents, picture and exit page, the time, the
// probe and the install counter on loopback, faults set per path. For the liveops tool and tests.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
class DataSink;
struct Request;
struct Response;
}  // namespace httplib

namespace Stompvale::LiveOps {

// The probe's body: a client that reads anything else (a captive portal's page) is offline.
inline constexpr std::string_view kProbePath = "/probe";
inline constexpr std::string_view kProbeText = "stompvale-online\n";
inline constexpr std::string_view kTimePath = "/time";
inline constexpr std::string_view kInstallCountPath = "/gdgbk/installcount.php";
// The exit page is this file of the folder, or a small built-in page when the folder has none.
inline constexpr std::string_view kExitPagePath = "/exit.html";
// A file of this name in the folder overrides the server clock's time text.
inline constexpr std::string_view kTimeOverrideFile = "time.txt";

inline constexpr std::size_t kHugeBodyBytes = 10 * 1000 * 1000;
inline constexpr int kDeepNesting = 100'000;

enum class FaultKind {
  None,
  Delay,            // answers normally after `value` milliseconds
  Stall,            // never answers (until the server stops)
  Trickle,          // the normal body at 1 byte a second
  Status,           // answers with status `value`
  Malformed,        // a captive portal's page where a document or time text belongs
  Empty,            // 200 with an empty body
  Huge,             // 10 MB with its length announced
  HugeUnsized,      // 10 MB in chunks, with no length announced
  DeepNesting,      // 100,000 nested JSON arrays
  RedirectToFile,   // a redirect to a file:// address
  RedirectToHost,   // a redirect to another loopback host, where nothing listens
  RedirectToHttps,  // a redirect to the https form of the same address
  Redirects,        // `value` redirects to the same path before the normal answer
};

struct Fault {
  FaultKind kind = FaultKind::None;
  int value = 0;
};

// "delay:250", "stall", "trickle", "status:500", "malformed", "empty", "huge", "huge-unsized",
// "deep", "redirect-file", "redirect-host", "redirect-https", "redirects:4"; nothing when unknown.
std::optional<Fault> ParseFault(std::string_view text);

class Server {
 public:
  explicit Server(std::filesystem::path folder);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens on 127.0.0.1 only; port 0 takes any free port. On failure says why.
  bool Start(int port, std::string* error);
  // Returns once every connection is closed, stalled and trickling answers included.
  void Stop();
  int Port() const { return port_; }
  std::string Url(std::string_view path) const;

  // Safe from any thread while the server runs; a path's new fault holds from its next request.
  void SetFault(const std::string& path, Fault fault);
  void ClearFaults();
  int InstallCount(const std::string& gamesId) const;
  int Requests(const std::string& path) const;

 private:
  struct Answer;

  Fault FaultFor(const std::string& path) const;
  // Waits this long, or less when the server stops; true when it is stopping.
  bool WaitOrStop(std::chrono::milliseconds duration) const;
  void Handle(const httplib::Request& request, httplib::Response& response);
  // Answers the request when its fault replaces the normal answer.
  bool AnswerFault(Fault fault, const httplib::Request& request, httplib::Response& response);
  void SendHuge(httplib::Response& response, bool announceLength);
  void Trickle(Answer answer, httplib::Response& response);
  void Route(const std::string& path, const std::string& gamesId, Answer& answer);

  std::filesystem::path folder_;
  std::unique_ptr<httplib::Server> http_;
  std::thread listener_;
  int port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::string, Fault> faults_;
  std::map<std::string, int> installs_;
  std::map<std::string, int> requests_;
};

}  // namespace Stompvale::LiveOps
