// The daily reminders and the push registration on a started app with its data dir: going to the
// background and back, the stored ids with junk in them, runs that end while away, and the phone
// models that stay unregistered.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native.h"
#include "platform/notifications.h"
#include "platform/settings.h"
#include "profile/save_fixture.h"
#include "services/local_notification_handler.h"
#include "services/one_signal_handler.h"
#include "services/store_links.h"
#include "services/tessaly_lib_handler.h"

namespace Stompvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives a started app through pauses, resumes and fresh runs, and checks the outcome in three
// places: the id string kept in Settings under this key, the scheduled and shown lists of
// Notifications, and the push registration. Going away schedules one reminder per text and stores
// the ids; coming back or starting a new run clears what those ids name and blanks the string.
// Order matters in the tests: a run must be started first, and texts must be set before the pause
// that reads them.
constexpr const char* kStoredIds = "NotificationIds";
// Milliseconds: 24 * 60 * 60 * 1000. The type is 64-bit because 25 days of this already pass the
// 32-bit limit of 2,147,483,647.
constexpr int64_t kDay = 86'400'000;

// Keeps the order of the list, so an ElementsAre on the result checks the order as well as the
// ids.
std::vector<int> Ids(const std::vector<ScheduledNotification>& list) {
  std::vector<int> ids;
  for (const ScheduledNotification& s : list)
    ids.push_back(s.notification.id);
  return ids;
}

class Reminders : public SaveFixture {
 protected:
  // Goes through the engine instead of calling the handler, so the tests also prove that the pause
  // reaches it.
  void Away() { engine->SetAppPaused(true); }
  void Back() { engine->SetAppPaused(false); }
  // Dereferences Instance unchecked, so a run must have been started before the call.
  LocalNotificationHandler_Tessaly& Handler() {
    return *LocalNotificationHandler_Tessaly::Instance;
  }
  // A new run whose clock reads `millis` later than the phone's, from before anything starts.
  void StartLater(int64_t millis) {
    engine->Shutdown();
    NewEngine();
    // The clock moves between making the engine and starting it; moved after StartWith, the
    // start-up code would still see the old time and nothing would have fallen due.
    Notifications::MoveClockOn(millis);
    RegisterScenes(*engine);
    engine->StartWith(kStartScene);
    engine->Frame(1.0 / 60);
  }
};

TEST_F(Reminders, AwayThreeTextsGoOutOneADayAndBackCancelsThemAll) {
  Start();
  Handler().notificationTexts = {"Stomp!", "Roar!", "Crush!"};
  // The pause reads the clock somewhere between these two readings, so a due time can only be
  // bracketed: for day 2 it lies between before + 172,800,000 and after + 172,800,000.
  const int64_t before = Notifications::NowMillis();
  Away();
  const int64_t after = Notifications::NowMillis();

  EXPECT_EQ(Settings::GetString(kStoredIds), "1001#1002#1003#");
  const std::vector<ScheduledNotification> scheduled = Notifications::Scheduled();
  // Must stop the test on a mismatch, because the loop below indexes three entries.
  ASSERT_THAT(Ids(scheduled), ElementsAre(1001, 1002, 1003));
  for (int day = 1; day <= 3; ++day) {
    const ScheduledNotification& s = scheduled[std::size_t(day - 1)];
    SCOPED_TRACE(s.notification.id);
    EXPECT_GE(s.dueMillis, before + day * kDay);
    EXPECT_LE(s.dueMillis, after + day * kDay);
    // Which text goes out on which day is left open; it only has to be one of those set.
    EXPECT_THAT(Handler().notificationTexts, ::testing::Contains(s.notification.text));
    EXPECT_EQ(s.notification.title, "Stompvale");
    EXPECT_EQ(s.notification.packageId, kAppPackageId);
    EXPECT_EQ(s.notification.smallIcon, "ic_stat_onesignal_default");
    EXPECT_EQ(s.notification.largeIcon, "ic_onesignal_large_icon_default");
    EXPECT_EQ(s.notification.channelId, "channel_id");
  }
  ASSERT_EQ(Notifications::Channels().size(), 1u);
  EXPECT_EQ(Notifications::Channels()[0].id, "channel_id");
  EXPECT_EQ(Notifications::Channels()[0].name, "channel name");
  EXPECT_EQ(Notifications::Channels()[0].description, "channel_description");

  Back();
  EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
  EXPECT_EQ(Settings::GetString(kStoredIds), "");
  // Coming back blanks the value but keeps the key.
  EXPECT_TRUE(Settings::HasKey(kStoredIds));
}

TEST_F(Reminders, TheDefaultTextsAreThreeAndNoTextsMeanNoReminders) {
  Start();
  EXPECT_EQ(Handler().notificationTexts.size(), 3u);
  Handler().notificationTexts.clear();
  Away();
  EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
  EXPECT_EQ(Settings::GetString(kStoredIds), "");
}

TEST_F(Reminders, BackCancelsOnlyTheStoredEntriesThatReadAsIntegers) {
  struct Case {
    const char* stored;
    std::vector<int> left;  // of 1001, 1002, 1003, 7
  };
  // Pieces are split at '#' and judged one by one, so junk does not stop the rest: "1001#abc##7#"
  // cancels 1001 and 7. Outer spaces and a leading plus are accepted, while "1.5" and "1001x" are
  // skipped whole instead of being read as 1 and 1001.
  const std::vector<Case> cases = {
      {"1001#1002#1003#", {7}},
      {"1001#abc##7#", {1002, 1003}},
      {" 1002 #+1003#1.5#1001x#", {1001, 7}},
      {"#-#+-7#99999999999#", {1001, 1002, 1003, 7}},
      {"", {1001, 1002, 1003, 7}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    for (int id : {1001, 1002, 1003, 7}) {
      LocalNotification reminder;
      reminder.id = id;
      TessalyLibHandler_Tessaly::Instance->SetLocalNotification(reminder, kDay);
    }
    Settings::SetString(kStoredIds, c.stored);
    // Resumes with no pause before it, since a pause would overwrite the string under test.
    Back();
    EXPECT_THAT(Ids(Notifications::Scheduled()), ::testing::UnorderedElementsAreArray(c.left));
    EXPECT_EQ(Settings::GetString(kStoredIds), "");
    // Reminders a case leaves behind would otherwise show up in the next one.
    Notifications::CancelAll();
  }
}

TEST_F(Reminders, RemindersLeftByARunThatEndedAwayShowWhenDueAndTheRestAreCancelledAtStart) {
  Start();
  // Equal texts make the shown text predictable whichever one the first day gets.
  Handler().notificationTexts = {"Come back!", "Come back!", "Come back!"};
  // The run ends while away, as a closed window does.
  StartLater(kDay + 60'000);
  const std::vector<ShownNotification> shown = Notifications::Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].scheduled.notification.id, 1001);
  EXPECT_EQ(shown[0].scheduled.notification.text, "Come back!");
  EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
  EXPECT_EQ(Settings::GetString(kStoredIds), "") << "nothing they name is scheduled any more";

  // The ids stored are this time's only, however many runs came before.
  Away();
  EXPECT_EQ(Settings::GetString(kStoredIds), "1001#1002#1003#");
  Back();
  Restart();
  // The reminders of the last pause were cancelled by Back(), so this run has nothing due either.
  EXPECT_THAT(Notifications::Shown(), IsEmpty()) << "shown once, in the run it fell due in";
}

TEST_F(Reminders, PushRegistersExceptOnTheUnregisteredModels) {
  struct Case {
    const char* model;  // "" plays the machine's own
    bool registered;
  };
  for (const Case& c : std::vector<Case>{
           {"LAVA Iris 88", false}, {"Z LAVA", false}, {"Pixel 7", true}, {"", true}}) {
    SCOPED_TRACE(c.model);
    // Set before Start(), because registration happens while the run starts.
    settings->SetString(NativeLibrary::kDeviceModel, c.model);
    Start();
    EXPECT_EQ(NativeLibrary::DeviceModel().find("LAVA") != std::string::npos, !c.registered);
    const PushRegistration push = Notifications::Push();
    EXPECT_EQ(push.Registered(), c.registered);
    if (!c.registered) {
      EXPECT_FALSE(push.started);
      // Equal to a default-constructed record, so the handler must leave before it sets the log
      // level.
      EXPECT_EQ(push.logLevel, PushRegistration{}.logLevel) << "nothing set at all";
      continue;
    }
    EXPECT_EQ(push.appId,
              engine->Find("PluginManager")->GetComponent<OneSignalHandler_Tessaly>()->OneSignalID);
    EXPECT_EQ(push.logLevel, PushLogLevel::Verbose);
    EXPECT_EQ(push.alertLevel, PushLogLevel::None);
    EXPECT_FALSE(push.consentRequired);
    EXPECT_EQ(push.inFrontDisplay, PushInFrontDisplay::Notification);
  }
}

TEST_F(Reminders, ReportListsTheRegistrationTheChannelAndTheScheduledReminders) {
  Start();
  Away();
  const nlohmann::ordered_json report = Notifications::Report();
  EXPECT_EQ(report["push"]["registered"], true);
  EXPECT_EQ(report["push"]["logLevel"], "VERBOSE");
  EXPECT_EQ(report["channels"][0]["id"], "channel_id");
  ASSERT_EQ(report["scheduled"].size(), 3u);
  EXPECT_EQ(report["scheduled"][2]["id"], 1003);
  // An empty list has to be written as [], not as null.
  EXPECT_EQ(report["shown"], nlohmann::ordered_json::array());
}

}  // namespace
}  // namespace Stompvale
