/*
 * Holds answers back on a thread of its own and returns them to the main thread in a later frame.
 * Answer notes the current frame in a wrapper around the work, then either posts it directly or
 * files it by due time for Run, which takes the earliest first. The wrapper posts itself again
 * until the frame count has moved on.
 */
#include "platform/sdk/answer_worker.h"

#include <cstdint>

#include "platform/main_thread.h"
#include "platform/time.h"

namespace Stompvale {
namespace {

void RunOnceFramePassed(uint64_t askedInFrame, std::function<void()> work) {
  if (Time::FrameCount() > askedInFrame) return work();
  MainThread::Call([askedInFrame, work = std::move(work)]() mutable {
    RunOnceFramePassed(askedInFrame, std::move(work));
  });
}

}  // namespace

std::function<void()> InALaterFrame(std::function<void()> work) {
  return [asked = Time::FrameCount(), work = std::move(work)]() mutable {
    RunOnceFramePassed(asked, std::move(work));
  };
}

AnswerWorker::~AnswerWorker() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AnswerWorker::Answer(float latencySeconds, std::function<void()> answer) {
  std::function<void()> later = InALaterFrame(std::move(answer));
  // Written as a negation so that a NaN latency also takes the direct way and never reaches the
  // conversion to a clock duration.
  if (!(latencySeconds > 0)) {
    MainThread::Call(std::move(later));
    return;
  }
  const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<float>(latencySeconds));
  {
    std::lock_guard lock(mutex_);
    waiting_.emplace(due, std::move(later));
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_all();
}

void AnswerWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (waiting_.empty()) {
      wake_.wait(lock);
      continue;
    }
    // Looked up afresh after each wake-up, because an answer with an earlier due time may have
    // been added during the wait.
    const auto first = waiting_.begin();
    if (Clock::now() < first->first) {
      wake_.wait_until(lock, first->first);
      continue;
    }
    std::function<void()> answer = std::move(first->second);
    waiting_.erase(first);
    MainThread::Call(std::move(answer));
  }
}

}  // namespace Stompvale
