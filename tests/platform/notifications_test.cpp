// The local notifications' stand-in on a headless engine with a fresh data dir: the stored list
// across engines, due ones shown once (logged and drawn at the top of the screen), replacing and
// cancelling, and a damaged list file.

#include "platform/notifications.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "platform/sdk/notifications/notification_banner.h"
#include "platform/ui.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Milliseconds, the unit of both NowMillis and the delay given to Schedule.
constexpr int64_t kHour = 3'600'000;

// Only the id and the text vary. The fixed title and channel are still checked, the title by the
// banner test and the channel by the test that reads the list back in a new run.
LocalNotification Note(int id, const std::string& text) {
  return {id, "Stompvale", "com.tessaly.stompvale", text, "small", "large", "channel_id"};
}

// Keeps the list's order, so comparing the result with ElementsAre checks the sorting as well as
// which entries are there.
std::vector<int> Ids(const std::vector<ScheduledNotification>& list) {
  std::vector<int> ids;
  for (const ScheduledNotification& s : list)
    ids.push_back(s.notification.id);
  return ids;
}

// Counts matching lines since SetUp cleared the log. NewEngine does not clear it, so a count spans
// every run within one test.
int LogLinesWith(const std::string& words) {
  const std::vector<std::string> lines = Log::Recent();
  return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(words) != std::string::npos;
  }));
}

class NotificationsTest : public ::testing::Test {
 protected:
  // The log is cleared before the engine starts, so lines left by an earlier test cannot change
  // what LogLinesWith counts.
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearRecent();
    NewEngine();
  }
  void TearDown() override {
    engine.reset();
    Log::SetEcho(true);
  }
  // A new run of the app: the list is all the new engine knows of the last.
  void NewEngine() {
    // The old engine has to go first: assigning the new one directly would build it while the old
    // one was still alive.
    engine.reset();
    engine = std::make_unique<Engine>();
    // Every engine of a test gets the same directory, which is how the list file passes from one
    // run to the next.
    SetPersistentDataPath(dir.Path());
  }
  void Frames(int count, double seconds = 0.1) {
    for (int i = 0; i < count; ++i)
      engine->Frame(seconds);
  }
  std::filesystem::path ListFile() const { return dir / kNotificationsFileName; }
  static std::string FileText(const std::filesystem::path& file) {
    std::string text;
    ReadTextFile(file, text, nullptr);
    return text;
  }
  // Found hidden or shown.
  GameObject* Banner() const {
    GameObject* root = engine->Find("SystemNotification");
    Transform* banner = root ? root->Tf().Find("Banner") : nullptr;
    return banner ? &banner->Owner() : nullptr;
  }
  // A missing banner or line gives an empty string, so the caller's comparison fails with a
  // readable message.
  std::string BannerText(const char* line) const {
    Transform* words = Banner() ? Banner()->Tf().Find(line) : nullptr;
    return words ? words->Owner().GetComponent<Text>()->text : "";
  }

  // Declared before the engine and so destroyed after it: the directory outlasts the engine that
  // uses it.
  TempDir dir;
  std::unique_ptr<Engine> engine;
};

// Id 1 is first due in five hours and then again in one, so it moves from last place to first. Had
// the second call added an entry, the list would hold four.
TEST_F(NotificationsTest, ScheduledListIsSoonestFirstAndAnIdAgainReplacesItsEntry) {
  Notifications::Schedule(Note(1, "later"), 5 * kHour);
  Notifications::Schedule(Note(2, "sooner"), 2 * kHour);
  Notifications::Schedule(Note(3, "middle"), 3 * kHour);
  Notifications::Schedule(Note(1, "soonest now"), kHour);
  EXPECT_THAT(Ids(Notifications::Scheduled()), ElementsAre(1, 2, 3));
  EXPECT_EQ(Notifications::Scheduled().front().notification.text, "soonest now");

  Notifications::Cancel(2);
  // Cancelling an id that is not in the list leaves the others alone.
  Notifications::Cancel(99);
  EXPECT_THAT(Ids(Notifications::Scheduled()), ElementsAre(1, 3));
  Notifications::CancelAll();
  EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
  NewEngine();
  EXPECT_THAT(Notifications::Scheduled(), IsEmpty()) << "a cancel reaches the stored list";
}

TEST_F(NotificationsTest, ListOutlivesTheRunAndEachDueOneShowsOnceWhenItsTimeComes) {
  // The clock runs on between these calls, so the exact due time is unknown. Reading it before and
  // after gives the bounds that the stored time must lie within.
  const int64_t before = Notifications::NowMillis();
  Notifications::Schedule(Note(1001, "Day one"), 24 * kHour);
  Notifications::Schedule(Note(1002, "Day two"), 48 * kHour);
  const int64_t after = Notifications::NowMillis();

  NewEngine();
  const std::vector<ScheduledNotification> kept = Notifications::Scheduled();
  ASSERT_THAT(Ids(kept), ElementsAre(1001, 1002));
  EXPECT_GE(kept[0].dueMillis, before + 24 * kHour);
  EXPECT_LE(kept[0].dueMillis, after + 24 * kHour);
  EXPECT_EQ(kept[1].notification.text, "Day two");
  EXPECT_EQ(kept[1].notification.channelId, "channel_id");

  // A day passes while the game runs: the first shows, the second waits.
  Notifications::MoveClockOn(24 * kHour + 1);
  Frames(2);
  // One millisecond past 24 hours is enough for 1001, while 1002 still has almost a day to go.
  EXPECT_THAT(Ids(Notifications::Scheduled()), ElementsAre(1002));
  ASSERT_EQ(Notifications::Shown().size(), 1u);
  EXPECT_EQ(Notifications::Shown()[0].scheduled.notification.text, "Day one");
  EXPECT_EQ(LogLinesWith("Notification 1001 shown"), 1);

  // The next run neither shows it again nor forgets the one still waiting.
  NewEngine();
  // The clock starts unmoved in the new run. If the earlier move carried over, the two would add
  // up to more than 48 hours and 1002 would show as well.
  Notifications::MoveClockOn(24 * kHour + 1);
  Frames(2);
  EXPECT_THAT(Notifications::Shown(), IsEmpty());
  EXPECT_THAT(Ids(Notifications::Scheduled()), ElementsAre(1002));
  EXPECT_EQ(LogLinesWith("Notification 1001 shown"), 1);
}

TEST_F(NotificationsTest, OnesThatFellDueWhileAwayShowAtTheNextStartBeforeAnyCancel) {
  Notifications::Schedule(Note(1001, "one"), 24 * kHour);
  Notifications::Schedule(Note(1002, "two"), 48 * kHour);
  Notifications::Schedule(Note(1003, "three"), 72 * kHour);
  NewEngine();
  // Fifty hours passes the first two due times but not the third. No frame runs before CancelAll,
  // so the two must be shown without one, and only the third is dropped unseen.
  Notifications::MoveClockOn(50 * kHour);
  Notifications::CancelAll();
  std::vector<std::string> shown;
  for (const ShownNotification& s : Notifications::Shown())
    shown.push_back(s.scheduled.notification.text);
  EXPECT_THAT(shown, ElementsAre("one", "two"));
  EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
}

TEST_F(NotificationsTest, BannerShowsEachDueOneForAFewSecondsAtTheTopOfTheScreen) {
  // A delay of zero is due by the next frame. Both fall due together, yet the banner takes them
  // one after the other, in the order they were scheduled.
  Notifications::Schedule(Note(1, "First reminder"), 0);
  Notifications::Schedule(Note(2, "Second reminder"), 0);
  Frames(1);
  ASSERT_NE(Banner(), nullptr);
  EXPECT_TRUE(Banner()->ActiveInHierarchy());
  EXPECT_EQ(BannerText("Title"), "Stompvale");
  EXPECT_EQ(BannerText("Text"), "First reminder");
  const UiRect* rect = Banner()->GetComponent<UiRect>();
  ASSERT_NE(rect, nullptr);
  EXPECT_GT(rect->CanvasBounds().min.y, 0) << "wholly in the top half";

  // The division gives the frames that fill one banner's time at 0.1 seconds each; the two extra
  // cover rounding and the change to the next text.
  Frames(int(kNotificationBannerSeconds / 0.1) + 2);
  EXPECT_TRUE(Banner()->ActiveInHierarchy());
  EXPECT_EQ(BannerText("Text"), "Second reminder");
  Frames(int(kNotificationBannerSeconds / 0.1) + 2);
  // After the last text the banner object still exists and is only hidden.
  ASSERT_NE(Banner(), nullptr);
  EXPECT_FALSE(Banner()->ActiveInHierarchy());
}

TEST_F(NotificationsTest, DamagedListIsKeptAsideAndReplacedBySoundOne) {
  // Broken JSON, valid JSON of the wrong shape, raw bytes and a large blank file. The raw bytes
  // need their explicit length, since the zero among them would otherwise end the string early.
  const std::vector<std::string> damaged = {
      "{\"scheduled\": [",  // cut short
      "[1, 2, 3]",
      "{\"scheduled\": 5}",
      std::string("\xff\xfe\x00\x01", 4),
      std::string(300 * 1024, ' '),
  };
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.substr(0, 20));
    // No engine may be running while the file is swapped. Removing the earlier set-aside copy
    // makes sure that the one compared below comes from this round.
    engine.reset();
    std::filesystem::remove(dir / "notifications.json.unreadable");
    std::ofstream(ListFile(), std::ios::binary) << bytes;
    NewEngine();
    EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
    EXPECT_EQ(FileText(dir / "notifications.json.unreadable"), bytes);
    // With exceptions off, text that does not parse gives a discarded value, which fails the
    // comparison instead of throwing.
    const auto replaced = nlohmann::json::parse(FileText(ListFile()), nullptr, false);
    EXPECT_EQ(replaced, nlohmann::json::parse(R"({"scheduled": []})"));
    Notifications::Schedule(Note(5, "still works"), kHour);
    NewEngine();
    EXPECT_THAT(Ids(Notifications::Scheduled()), ElementsAre(5));
  }
}

TEST_F(NotificationsTest, StoredEntriesWithoutIdOrDueTimeAreDroppedAndTheRestKept) {
  engine.reset();
  // Only 7 and 11 survive. The others have an id that is text or too large for an int, a due time
  // that is absent or fractional, or are no object at all. Of the two entries with id 7 the first
  // wins.
  std::ofstream(ListFile()) << R"({"scheduled": [
      {"id": 7, "due": 4102444800000, "text": "kept"},
      {"id": "8", "due": 4102444800000},
      {"id": 9},
      {"id": 10, "due": 1.5},
      {"id": 7, "due": 4102444800001, "text": "same id again"},
      {"id": 99999999999, "due": 4102444800000},
      "junk",
      {"id": 11, "due": 4102444800002, "title": 5}
  ]})";
  NewEngine();
  const std::vector<ScheduledNotification> kept = Notifications::Scheduled();
  EXPECT_THAT(Ids(kept), ElementsAre(7, 11));
  EXPECT_EQ(kept[0].notification.text, "kept");
  EXPECT_EQ(kept[1].notification.title, "") << "a field of the wrong type reads as empty";
  // Dropping single entries does not count as damage, so the file is not set aside.
  EXPECT_FALSE(std::filesystem::exists(dir / "notifications.json.unreadable"));
}

TEST_F(NotificationsTest, NothingHappensWithoutAnEngine) {
  // With the engine gone each call must return quietly: lists and reports come back empty, and
  // scheduling creates no file.
  engine.reset();
  Notifications::Schedule(Note(1, "nowhere"), 0);
  Notifications::StartPush("app");
  EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
  EXPECT_FALSE(Notifications::Push().Registered());
  EXPECT_EQ(Notifications::Report(), nlohmann::ordered_json::object());
  EXPECT_FALSE(std::filesystem::exists(ListFile()));
}

}  // namespace
}  // namespace Stompvale
