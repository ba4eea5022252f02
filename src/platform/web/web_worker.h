#pragma once
// The one thread that runs every web transfer through curl's multi interface. The engine owns it as
// a system, so it stops with the engine and drops whatever is still in flight.

#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime.h"
#include "platform/web.h"

namespace Stompvale {

struct WebJob {
  std::string url;
  WebOptions options;
  std::filesystem::path file;  // where a download goes; empty for a text request
  // An awaiter's state, held only weakly so that a stopped routine's transfer is dropped.
  std::weak_ptr<Detail::WebState> waiter;
  // A callback's state, which nobody else holds until the answer is delivered.
  std::shared_ptr<Detail::WebState> keep;
};

// The answer to a job whose body arrived whole with this status: writes a download's file.
WebResponse CompletedResponse(const WebJob& job, int status, std::string body);
// Posts the answer to the main thread, where it completes the state and runs its callback.
void DeliverWebResponse(WebJob& job, WebResponse response);

struct WebTransfer;

class WebWorker : public EngineSystem {
 public:
  WebWorker();
  ~WebWorker() override;
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  // Safe from the main thread while the worker runs.
  void Submit(WebJob job);

 private:
  void Run();
  void Start(WebJob job);
  void FinishDone();
  void DropAbandoned();

  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<WebJob> queued_;                           // under mutex_
  bool stopping_ = false;                                // under mutex_
  std::vector<std::unique_ptr<WebTransfer>> transfers_;  // the worker thread's own
  std::thread thread_;
};

}  // namespace Stompvale
