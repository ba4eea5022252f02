#include "profile/save_writer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "platform/log.h"
#include "platform/main_thread.h"

namespace Stompvale {

struct SaveWriter::State {
  struct Job {
    std::string path;
    std::vector<uint8_t> bytes;
    AtomicWriteOptions options;
  };

  std::mutex mutex;
  std::condition_variable wake;  // a write queued, or the end
  std::condition_variable idle;  // a batch of writes finished
  std::vector<Job> pending;
  std::vector<Outcome> outcomes;  // finished, not yet reported
  bool writing = false;
  bool stopping = false;
  // Cleared when the owner goes: nothing may be posted to an engine that may be gone by then.
  bool postBack = true;

  // Touched on the main thread only.
  Report report;
  std::chrono::milliseconds patience;

  bool Idle() const { return pending.empty() && !writing; }
  void Deliver();
  static std::vector<Outcome> WriteAll(const std::vector<Job>& jobs);
  static void Run(const std::shared_ptr<State>& self);
};

std::vector<SaveWriter::Outcome> SaveWriter::State::WriteAll(const std::vector<Job>& jobs) {
  std::vector<Outcome> done;
  for (const Job& job : jobs) {
    const WriteResult result = WriteFileAtomic(job.path, job.bytes, job.options);
    done.push_back({job.path, result.ok ? std::string() : result.error});
  }
  return done;
}

void SaveWriter::State::Deliver() {
  std::vector<Outcome> ready;
  {
    std::lock_guard lock(mutex);
    ready.swap(outcomes);
  }
  for (const Outcome& outcome : ready)
    if (report) report(outcome);
}

void SaveWriter::State::Run(const std::shared_ptr<State>& self) {
  State& s = *self;
  std::unique_lock lock(s.mutex);
  while (true) {
    s.wake.wait(lock, [&] { return s.stopping || !s.pending.empty(); });
    if (s.pending.empty()) return;
    std::vector<Job> batch;
    batch.swap(s.pending);
    s.writing = true;
    lock.unlock();
    std::vector<Outcome> done = WriteAll(batch);
    lock.lock();
    s.writing = false;
    if (s.postBack) {
      s.outcomes.insert(s.outcomes.end(), done.begin(), done.end());
      MainThread::Call([self] { self->Deliver(); });
    } else {
      for (const Outcome& outcome : done)
        if (!outcome.error.empty()) Log::Error("The game could not be saved: {}", outcome.error);
    }
    s.idle.notify_all();
  }
}

SaveWriter::SaveWriter(Report report, std::chrono::milliseconds patience)
    : state_(std::make_shared<State>()) {
  state_->report = std::move(report);
  state_->patience = patience;
}

SaveWriter::~SaveWriter() {
  const bool done = Wait();
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    state_->postBack = false;
  }
  state_->report = nullptr;
  state_->wake.notify_all();
  if (!worker_.joinable()) return;
  // A write stuck past the patience finishes, or dies with the process, without holding up
  // the exit; it holds the state it needs.
  if (done) {
    worker_.join();
  } else {
    worker_.detach();
  }
}

void SaveWriter::Write(std::string path, std::vector<uint8_t> bytes, AtomicWriteOptions options) {
  {
    std::lock_guard lock(state_->mutex);
    auto& pending = state_->pending;
    auto same = std::find_if(pending.begin(), pending.end(),
                             [&](const State::Job& job) { return job.path == path; });
    if (same != pending.end()) {
      same->bytes = std::move(bytes);
      same->options = std::move(options);
    } else {
      pending.push_back({std::move(path), std::move(bytes), std::move(options)});
    }
  }
  // Started with the first write: a handler that never saves costs no thread.
  if (!worker_.joinable()) worker_ = std::thread([state = state_] { State::Run(state); });
  state_->wake.notify_one();
}

bool SaveWriter::Wait() {
  State& s = *state_;
  bool done = false;
  {
    std::unique_lock lock(s.mutex);
    done = s.idle.wait_for(lock, s.patience, [&] { return s.Idle(); });
  }
  if (!done)
    Log::Error("The save is still being written after {} ms; the game goes on without it",
               s.patience.count());
  s.Deliver();
  return done;
}

}  // namespace Stompvale
