#pragma once
// The ad networks' own thread: it holds each answer for its latency and then hands it to the main
// thread. One thread serves all six networks; stopping it drops whatever is still waiting.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace Stompvale {

class AdLoadWorker {
 public:
  AdLoadWorker();
  ~AdLoadWorker();
  AdLoadWorker(const AdLoadWorker&) = delete;
  AdLoadWorker& operator=(const AdLoadWorker&) = delete;

  // Safe from any thread. `answer` is posted to the main thread once `delay` of wall time has
  // passed; answers due at the same moment keep the order they were given in.
  void After(std::chrono::steady_clock::duration delay, std::function<void()> answer);

 private:
  using Clock = std::chrono::steady_clock;
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<Clock::time_point, std::function<void()>> waiting_;  // under mutex_
  bool stopping_ = false;                                            // under mutex_
  std::thread thread_;
};

}  // namespace Stompvale
