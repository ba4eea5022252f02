// The free-cash page's hourly claim in a real level scene: the first offer, the claim and its
// countdown, its end, and stored claim times that are due, damaged, far off or from an earlier
// app run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <fmt/format.h>

#include "level/level_fixture.h"
#include "menus/free_cashpage.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/settings.h"

namespace Stompvale {
namespace {

namespace chrono = std::chrono;
constexpr std::string_view kFlag = "IsClaimAvailable";
constexpr std::string_view kTime = "ClaimButtonTime";
const auto kFullHour = ::testing::AnyOf("60:00", "59:59");

// The stored form of a moment, written here on its own so that the test pins the format: UTC,
// ISO 8601 with milliseconds. Its fixed width makes the texts sort like the times.
std::string Iso(chrono::system_clock::time_point at) {
  const auto ms = chrono::floor<chrono::milliseconds>(at);
  const auto day = chrono::floor<chrono::days>(ms);
  const chrono::year_month_day date{day};
  const chrono::hh_mm_ss clock{ms - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", int(date.year()),
                     unsigned(date.month()), unsigned(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}
std::string FromNow(chrono::milliseconds offset) {
  return Iso(chrono::system_clock::now() + offset);
}

bool Logged(std::string_view part) {
  for (const std::string& line : Log::Recent())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

class FreeCash : public LevelFixture {
 protected:
  static FreeCashpage& Page() {
    return *Pages().BeforeLevelCompleteCanvas->Owner().GetComponent<FreeCashpage>();
  }
  // Level 4 played online, where a win shows the free-cash page first.
  void Open() { Play(4, true, true); }
  // The page as the level's end shows it, its buttons revealed.
  void Show() {
    Run().ShowLevelComplete();
    Seconds(1);
  }
  static bool Offered() {
    return !Page().TimeObject->ActiveSelf() && Page().ClaimButton->IsClickable() &&
           Settings::GetInt(kFlag) == 1;
  }
  static bool CoolingDown() {
    return Page().TimeObject->ActiveSelf() && !Page().ClaimButton->IsClickable() &&
           Settings::GetInt(kFlag) == 0;
  }
  static std::string Countdown() { return Page().TimerText->text; }
  // Another app run in the same data dir, its settings read back from the file.
  void RestartApp() {
    engine->Shutdown();
    settings = std::make_unique<StoredSettings>(dir / kSettingsFileName);
    Settings::SetCurrent(settings.get());
    Open();
  }
};

TEST_F(FreeCash, TheFirstShowOffersTheClaimAtOnce) {
  ASSERT_FALSE(Settings::HasKey(kFlag));
  Open();
  EXPECT_EQ(Settings::GetInt(kFlag, -1), 1);
  Show();
  EXPECT_TRUE(Offered());
}

TEST_F(FreeCash, AClaimPays500AndClosesTheClaimForAnHour) {
  Open();
  Show();
  const int before = Profile().GetCoins();
  const std::string earliest = FromNow(FreeCashpage::kCooldown);
  Click("FreeCashPage/Claim");
  const std::string latest = FromNow(FreeCashpage::kCooldown);

  EXPECT_EQ(Profile().GetCoins(), before + 500);
  ASSERT_EQ(NativeLibrary::Toasts().size(), 1u);
  EXPECT_EQ(NativeLibrary::Toasts().back(), "500 Cash Added Successfully...!");
  EXPECT_TRUE(CoolingDown());
  const std::string stored = Settings::GetString(kTime);
  EXPECT_LE(earliest, stored);
  EXPECT_GE(latest, stored);
  // The full hour, give or take the instant between the claim and the first display.
  EXPECT_THAT(Countdown(), kFullHour);
  Seconds(2.5);
  EXPECT_EQ(Countdown(), "59:57");

  // Nothing pays twice within the hour, not even a call past the greyed-out button.
  Page().ClaimButtonClick();
  EXPECT_EQ(Profile().GetCoins(), before + 500);
  EXPECT_EQ(NativeLibrary::Toasts().size(), 1u);
  EXPECT_EQ(Settings::GetString(kTime), stored);
}

TEST_F(FreeCash, ACountdownThatRunsOutOffersTheClaimAgain) {
  Open();
  Show();
  Click("FreeCashPage/Claim");
  // The page shown again near the end of the hour.
  Settings::SetString(kTime, FromNow(chrono::milliseconds(2500)));
  Page().CheckClaimButtonAvailablity();
  EXPECT_EQ(Countdown(), "0:02");
  Seconds(2);
  EXPECT_TRUE(CoolingDown());
  EXPECT_EQ(Countdown(), "0:00");
  Seconds(1);
  EXPECT_TRUE(Offered());

  const int before = Profile().GetCoins();
  Click("FreeCashPage/Claim");
  EXPECT_EQ(Profile().GetCoins(), before + 500);
  EXPECT_TRUE(CoolingDown());
}

TEST_F(FreeCash, ACountdownSurvivesLeavingThePageAndARestart) {
  Open();
  Show();
  Click("FreeCashPage/Claim");
  const std::string stored = Settings::GetString(kTime);
  Click("FreeCashPage/Continue");
  ASSERT_TRUE(IsOpen(Pages().LevelCompleteCanvas));

  RestartApp();
  EXPECT_EQ(Settings::GetString(kTime), stored);
  Show();
  EXPECT_TRUE(CoolingDown());
  EXPECT_EQ(Countdown().substr(0, 3), "59:");

  // Recomputed from the stored time at every show, not carried over from the last one.
  Settings::SetString(kTime, FromNow(chrono::minutes(10) + chrono::seconds(30)));
  RestartApp();
  Show();
  EXPECT_TRUE(CoolingDown());
  EXPECT_EQ(Countdown().substr(0, 3), "10:");
}

TEST_F(FreeCash, AStoredTimeThatIsDueOrUnreadableOpensTheClaim) {
  struct Case {
    const char* what;
    std::string stored;
    bool unreadable;
  };
  const Case cases[] = {
      {"passed while away", FromNow(-chrono::seconds(1)), false},
      {"long past", "2001-02-03T04:05:06.007Z", false},
      {"never written", "", true},
      {"garbage", "soon", true},
      {"no such day", "2031-02-30T10:00:00.000Z", true},
      {"no such hour", "2031-01-01T24:00:00.000Z", true},
      {"local time without zone", "2031-01-01 10:00:00", true},
  };
  Open();
  Show();
  for (const Case& c : cases) {
    Log::ClearRecent();
    Settings::SetInt(kFlag, 0);
    Settings::SetString(kTime, c.stored);
    Page().CheckClaimButtonAvailablity();
    EXPECT_TRUE(Offered()) << c.what;
    EXPECT_EQ(Logged("can't be read"), c.unreadable) << c.what;
  }
}

TEST_F(FreeCash, AClockSetBackNeverMakesTheWaitLongerThanAnHour) {
  Open();
  Show();
  Click("FreeCashPage/Claim");
  Settings::SetString(kTime, FromNow(chrono::hours(30)));
  Page().CheckClaimButtonAvailablity();
  EXPECT_TRUE(CoolingDown());
  EXPECT_THAT(Countdown(), kFullHour);
  EXPECT_LE(Settings::GetString(kTime), FromNow(FreeCashpage::kCooldown));
}

}  // namespace
}  // namespace Stompvale
