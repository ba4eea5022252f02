/*
 * Holds each answer until its delay has passed, then passes it from a background thread to
 * MainThread::Call; destruction drops those still waiting.
 */
#include "platform/sdk/ads/ad_load_worker.h"

#include "platform/main_thread.h"

namespace Stompvale {

AdLoadWorker::AdLoadWorker() : thread_([this] { Run(); }) {}

AdLoadWorker::~AdLoadWorker() {
  {
    // Without the lock, Run could miss both flag and notify, and join would hang.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AdLoadWorker::After(Clock::duration delay, std::function<void()> answer) {
  {
    std::lock_guard lock(mutex_);
    waiting_.emplace(Clock::now() + delay, std::move(answer));
  }
  wake_.notify_all();
}

void AdLoadWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (waiting_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto first = waiting_.begin();
    if (Clock::now() < first->first) {
      // A new entry also ends this wait, so the loop looks again for the earliest.
      wake_.wait_until(lock, first->first);
      continue;
    }
    std::function<void()> answer = std::move(first->second);
    waiting_.erase(first);
    MainThread::Call(std::move(answer));
  }
}

}  // namespace Stompvale
