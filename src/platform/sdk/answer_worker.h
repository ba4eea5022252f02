#pragma once
// The stand-in services' own thread: it holds each answer for its latency, as a network would,
// and then hands it to the main thread. Stopping it drops whatever is still waiting.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace Stompvale {

// `work`, wrapped to run on the main thread only once the frame of this call has passed, so that
// no answer ever reaches a listener inside the frame, let alone the call, that caused it.
std::function<void()> InALaterFrame(std::function<void()> work);

class AnswerWorker {
 public:
  AnswerWorker() = default;
  ~AnswerWorker();
  AnswerWorker(const AnswerWorker&) = delete;
  AnswerWorker& operator=(const AnswerWorker&) = delete;

  // Main thread. `answer` runs on the main thread once `latencySeconds` of wall time have passed,
  // never in the frame of this call; answers due at the same moment keep the order they were
  // given in. Without a latency the answer skips the thread and comes in the very next frame,
  // which keeps a headless run, whose frames outpace the wall clock, exact.
  void Answer(float latencySeconds, std::function<void()> answer);

 private:
  using Clock = std::chrono::steady_clock;
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<Clock::time_point, std::function<void()>> waiting_;  // under mutex_
  bool stopping_ = false;                                            // under mutex_
  std::thread thread_;  // started by the first answer that waits
};

}  // namespace Stompvale
