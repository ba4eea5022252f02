// The main-thread queue under load from many threads at once: every posted call runs exactly
// once, on the main thread, in its poster's order. Run under the thread sanitizer as well.

#include <atomic>
#include <thread>
#include <vector>

#include "platform/main_thread.h"
#include "platform/recorder.h"

namespace Stompvale {
namespace {

class MainThreadTest : public EngineTest {};

// What the calls of one poster saw when they ran: written on the main thread only.
struct Arrivals {
  int next = 0;           // the index the poster's next call must carry
  int outOfOrder = 0;     // calls that ran early, late, twice or not at all in their turn
  int offMainThread = 0;  // calls run by another thread
};

TEST_F(MainThreadTest, EightThreadsPostingAHundredThousandCallsEach) {
  constexpr int kThreads = 8, kPosts = 100'000;
  const std::thread::id main = std::this_thread::get_id();
  std::vector<Arrivals> arrivals(kThreads);
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      Arrivals& mine = arrivals[std::size_t(t)];
      for (int i = 0; i < kPosts; ++i) {
        MainThread::Call([&mine, i, main] {
          if (std::this_thread::get_id() != main) ++mine.offMainThread;
          if (i != mine.next) ++mine.outOfOrder;
          mine.next = i + 1;
        });
      }
      ++finished;
    });
  }
  // The main thread drains while the posters are still at it, as a frame does in play.
  while (finished < kThreads)
    engine.Frame(kFrame);
  for (auto& poster : posters)
    poster.join();
  engine.Frame(kFrame);
  for (int t = 0; t < kThreads; ++t) {
    const Arrivals& seen = arrivals[std::size_t(t)];
    EXPECT_EQ(seen.next, kPosts) << "poster " << t << ": its last call ran last";
    EXPECT_EQ(seen.outOfOrder, 0) << "poster " << t;
    EXPECT_EQ(seen.offMainThread, 0) << "poster " << t;
  }
}

// Nothing posted runs before a frame drains the queue, and a call posted from a drained call
// waits for the next frame rather than running in the same pass.
TEST_F(MainThreadTest, PostedCallsWaitForAFrameAndRepostsForTheNext) {
  int ran = 0, reposted = 0;
  std::thread poster([&] {
    MainThread::Call([&] {
      ++ran;
      MainThread::Call([&] { ++reposted; });
    });
  });
  poster.join();
  EXPECT_EQ(ran, 0);
  engine.Frame(kFrame);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(reposted, 0);
  engine.Frame(kFrame);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(reposted, 1);
}

}  // namespace
}  // namespace Stompvale
