#pragma once
// The save files' writer thread: the main thread hands it the serialised bytes and goes on at
// once; the worker writes and syncs them with the crash-safe atomic write of platform/files.h.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace Stompvale {

class SaveWriter {
 public:
  struct Outcome {
    std::string path;
    std::string error;  // empty when the write went through
  };
  // Runs on the main thread, once for each finished write, in the order they were written.
  using Report = std::function<void(const Outcome&)>;

  // How long an orderly exit waits for a write before it says so and goes on without it.
  static constexpr std::chrono::milliseconds kPatience{3000};

  explicit SaveWriter(Report report, std::chrono::milliseconds patience = kPatience);
  // Waits for the queued writes, as Wait() does, then ends the worker.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues `bytes` for `path`. A write queued for the same path and not yet begun is replaced:
  // only the newest bytes reach the file, and never after newer ones.
  void Write(std::string path, std::vector<uint8_t> bytes, AtomicWriteOptions options);
  // Main thread only. Blocks until every queued write is on disk and reported, or until the
  // patience runs out, which is logged; true when nothing is left to write.
  bool Wait();

 private:
  struct State;
  // The worker holds the state too, so that a write that outlives the patience of the exit
  // finishes on state that is still there.
  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace Stompvale
