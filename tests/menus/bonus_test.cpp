// The welcome and daily bonuses on a real start-up: which page opens on which save, the day
// rules at their edges (a whole day, a clock set back, unreadable and older texts), the streak
// that moves only on a claim, claims paying once and reaching the save file at once.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "menus/bonus_clock.h"
#include "menus/bonus_fixture.h"
#include "menus/daily_bonus.h"

namespace Stompvale {
namespace {

namespace chrono = std::chrono;
using chrono::hours;
using chrono::minutes;
using chrono::seconds;

// A negative span gives a moment ahead of now: Ago(-hours(1)) is an hour in the future, which is
// how a claim looks after the clock has been set back.
std::string Ago(chrono::milliseconds span) {
  return BonusClock::ToText(BonusClock::Now() - span);
}
// A moment as older saves wrote it: local time, month first, twelve-hour clock.
std::string OldForm(chrono::system_clock::time_point at) {
  const std::time_t t = chrono::system_clock::to_time_t(at);
  std::tm local{};
  // The older form names no time zone, so the text has to be made in the machine's own zone for
  // Parse to read the same moment back.
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, "%m/%d/%Y %I:%M:%S %p", &local);
  std::string s = text;
  if (s[0] == '0') s.erase(0, 1);  // "5/1/2026", as written, not "05/01/2026"
  return s;
}

// Tests change the save through Record() after Boot and before entering the scene, because what
// opens is decided on entry.
class DailyBonus : public BonusFixture {
 protected:
  static DailyBonusPage& Page() { return *DailyBonusPage::Instance(); }
  static std::string Card(int day) { return "DailyBonusPage/BG/Cards/Day" + std::to_string(day); }
  // The one card that can be claimed, 1 to 6; 0 for none, -1 for more than one.
  int UsableCard() const {
    int usable = 0;
    for (int day = 1; day <= 6; ++day) {
      if (!Clickable(Card(day) + "/Claim")) continue;
      // A second usable card turns the result to -1, and as that isn't 0 a third leaves it there:
      // cards 2 and 4 give 2, then -1.
      usable = usable == 0 ? day : -1;
    }
    return usable;
  }
  // One page opens per start and the welcome page goes first, so on a new save the daily page
  // stays shut until this is set.
  void SkipWelcome() { Record().WelcomeBonusPopup = 1; }
};

TEST_F(DailyBonus, ANewSaveGetsTheWelcomeBonusFirstThenCardOne) {
  Boot();
  Enter();
  // Enter is used here because EnterAndWait would already run past the two seconds. This stops
  // just short of them, and the 1.1 seconds that follow go just beyond.
  Seconds(1.9);
  EXPECT_FALSE(IsOpen("WelcomeBonusPage")) << "it opens two seconds after the start";
  Seconds(1.1);
  EXPECT_TRUE(IsOpen("WelcomeBonusPage"));
  EXPECT_FALSE(IsOpen("DailyBonusPage")) << "one page per start";

  // Read before the click, so the check holds whatever cash a new save starts with.
  const int before = Cash();
  Click("WelcomeBonusPage/Claim");
  EXPECT_EQ(Cash(), before + 1000);
  ASSERT_EQ(NativeLibrary::Toasts().size(), 1u);
  EXPECT_EQ(NativeLibrary::Toasts().back(), "1000 Cash Added Successfully...!");
  EXPECT_FALSE(Clickable("WelcomeBonusPage/Claim"));
  EXPECT_FALSE(IsOpen("WelcomeBonusPage"));
  // The button no longer takes clicks, so the handler is called directly to show that it refuses a
  // second payment by itself.
  Page().WelcomeBonusClick();
  EXPECT_EQ(Cash(), before + 1000) << "a second tap pays nothing";

  // The flag and the cash must both reach the file: the flag alone would lose the player the
  // bonus, the cash alone would pay it again.
  CrashAndRestart();
  EXPECT_EQ(Record().WelcomeBonusPopup, 1);
  EXPECT_EQ(Cash(), before + 1000);
  EnterAndWait();
  EXPECT_FALSE(IsOpen("WelcomeBonusPage"));
  ASSERT_TRUE(IsOpen("DailyBonusPage"));
  EXPECT_EQ(UsableCard(), 1);
  const char* days[] = {"DAY 1", "DAY 2", "DAY 3", "DAY 4", "DAY 5", "DAY 6+"};
  const char* amounts[] = {"500", "1000", "1500", "2000", "2500", "3000"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(engine->Find(Card(i + 1) + "/Day")->GetComponent<Text>()->text, days[i]);
    EXPECT_EQ(engine->Find(Card(i + 1) + "/Amount")->GetComponent<Text>()->text, amounts[i]);
  }
}

TEST_F(DailyBonus, TheDayRulesAtTheirEdges) {
  struct Case {
    const char* what;
    std::string lastClaim;
    // The card offered is the one after this count, kept within 1 to 6: 3 gives card 4, 41 gives
    // card 6 and -3 gives card 1.
    int claimedDays;
    int card;  // the usable card, 0 when nothing opens
    // Whether the log must report the time as unreadable. Such a text still offers the next card,
    // so a damaged time doesn't shut the player out.
    bool unreadable = false;
  };
  const auto now = chrono::system_clock::now();
  // The times are worked out once, here, and the cases run afterwards. The row a minute short of
  // 24 hours has that minute to spare before its claim would count as a day old.
  const Case cases[] = {
      {"never claimed", "", 0, 1},
      {"claimed at 20:00, back at 19:59 next day", Ago(hours(24) - minutes(1)), 1, 0},
      {"claimed at 20:00, back at 20:00 next day", Ago(hours(24)), 1, 2},
      {"a few days missed: the streak holds", Ago(hours(24 * 5)), 3, 4},
      {"six days claimed: the last card again", Ago(hours(30)), 6, 6},
      {"a count past the cards", Ago(hours(30)), 41, 6},
      {"a negative count", Ago(hours(30)), -3, 1},
      {"clock set back an hour before the claim", Ago(-hours(1)), 2, 0},
      {"clock set back three days before the claim", Ago(-hours(72)), 2, 0},
      {"the claim a moment ago", Ago(seconds(0)), 2, 0},
      {"unreadable", "tomorrow-ish", 2, 3, true},
      {"a day that doesn't exist", "2026-02-30T20:00:00.000Z", 2, 3, true},
      {"older local text, a day ago", OldForm(now - hours(25)), 2, 3},
      {"older local text, an hour ago", OldForm(now - hours(1)), 2, 0},
      {"no milliseconds, an hour ago", Ago(hours(1)).substr(0, 19) + "Z", 2, 0},
  };
  Boot();
  for (const Case& c : cases) {
    // Without this, the line logged for an unreadable row would still be found by the rows after
    // it.
    Log::ClearRecent();
    SkipWelcome();
    Record().DailyBonusTime = c.lastClaim;
    Record().DailyBonusDayCount = c.claimedDays;
    EnterAndWait();
    EXPECT_EQ(IsOpen("DailyBonusPage"), c.card != 0) << c.what;
    EXPECT_EQ(UsableCard(), c.card) << c.what;
    EXPECT_EQ(Logged("can't be read"), c.unreadable) << c.what;
    // Bringing a count into range for display must not write it back: 41 offers card 6 and stays
    // 41 in the save.
    EXPECT_EQ(Record().DailyBonusDayCount, c.claimedDays) << c.what << ": only a claim moves it";
  }
}

TEST_F(DailyBonus, EachDaysClaimPaysItsCardOnceAndIsSavedAtOnce) {
  const int paid[] = {500, 1000, 1500, 2000, 2500, 3000, 3000, 3000};
  Boot();
  // Set only once, as the first claim's save carries the flag into the file and so through the
  // restarts.
  SkipWelcome();
  for (int day = 0; day < 8; ++day) {
    EnterAndWait();
    // Day 0 gives card 1 and day 5 gives card 6; days 6 and 7 stay on card 6.
    const int card = std::min(day, 5) + 1;
    ASSERT_EQ(UsableCard(), card) << "day " << day + 1;
    const int before = Cash();
    // Cleared so that the count of one below belongs to this claim alone.
    NativeLibrary::ClearToasts();
    Click(Card(card) + "/Claim");
    EXPECT_EQ(Cash(), before + paid[day]) << "day " << day + 1;
    ASSERT_EQ(NativeLibrary::Toasts().size(), 1u);
    EXPECT_EQ(NativeLibrary::Toasts().back(),
              std::to_string(paid[day]) + " Cash Added Successfully...!");
    EXPECT_FALSE(IsOpen("DailyBonusPage"));
    EXPECT_EQ(UsableCard(), 0);
    // The handler counts cards from 0, so this is the card just claimed.
    Page().ClaimButtonClick(card - 1);
    EXPECT_EQ(Cash(), before + paid[day]) << "a second claim of the day pays nothing";

    CrashAndRestart();
    EXPECT_EQ(Cash(), before + paid[day]);
    // The stored count stops at 6, however many more days are claimed.
    EXPECT_EQ(Record().DailyBonusDayCount, std::min(day + 1, 6));
    const auto claimed = BonusClock::Parse(Record().DailyBonusTime);
    ASSERT_TRUE(claimed) << Record().DailyBonusTime;
    EXPECT_LT(BonusClock::Now() - *claimed, seconds(5));
    EnterAndWait();
    EXPECT_FALSE(IsOpen("DailyBonusPage")) << "the same day again";
    // Moves the claim back instead of waiting. The restarted app reads this from memory when the
    // next round enters the scene.
    Record().DailyBonusTime = Ago(hours(25));  // the next day
  }
}

TEST_F(DailyBonus, AnOfferClosedUnclaimedIsOfferedAgainUnchanged) {
  Boot();
  SkipWelcome();
  Record().DailyBonusDayCount = 1;
  // One day claimed and more than 24 hours gone by, so card 2 is due on each visit.
  Record().DailyBonusTime = Ago(hours(26));
  for (int visit = 0; visit < 3; ++visit) {
    EnterAndWait();
    ASSERT_EQ(UsableCard(), 2) << "visit " << visit + 1;
    Click("DailyBonusPage/Close");
    Seconds(1);
    EXPECT_FALSE(IsOpen("DailyBonusPage"));
  }
  const int before = Cash();
  // Index 5 is a card that wasn't on offer and index 1 is the one that was, so neither may pay.
  Page().ClaimButtonClick(5);
  Page().ClaimButtonClick(1);
  EXPECT_EQ(Cash(), before) << "nothing pays while the page is closed";
  EXPECT_EQ(Record().DailyBonusDayCount, 1);
}

TEST_F(DailyBonus, TheCardsGrowToTheirOwnSizeEvenWhenStartedAgainMidway) {
  Boot();
  SkipWelcome();
  EnterAndWait();
  ASSERT_TRUE(IsOpen("DailyBonusPage"));
  GameObject& claim = *engine->Find(Card(1) + "/Claim");
  // Taken after the three seconds of EnterAndWait, when the reveal has finished and the card has
  // its full size.
  const Vector3 rest = claim.Tf().LocalScale();
  Page().AnimateButtons();
  Seconds(0.1);
  ASSERT_NE(claim.Tf().LocalScale().x, rest.x) << "on its way, past or short of its size";
  // The second run must aim for the full size and not for the size the card has at this moment, or
  // the card would end up at the wrong scale.
  Page().AnimateButtons();
  Seconds(1);
  EXPECT_FLOAT_EQ(claim.Tf().LocalScale().x, rest.x);
  EXPECT_FLOAT_EQ(claim.Tf().LocalScale().y, rest.y);
}

TEST(BonusClockText, ReadsWhatItWritesAndOlderFormsAndNothingElse) {
  using BonusClock::Moment;
  const Moment evening =
      chrono::sys_days{chrono::year{2026} / 5 / 1} + hours(20) + chrono::milliseconds(250);
  EXPECT_EQ(BonusClock::ToText(evening), "2026-05-01T20:00:00.250Z");
  EXPECT_EQ(BonusClock::Parse("2026-05-01T20:00:00.250Z"), evening);
  // Seven digits of fraction are read as well, and come down to the same 250 milliseconds.
  EXPECT_EQ(BonusClock::Parse("2026-05-01T20:00:00.2500000Z"), evening);
  EXPECT_EQ(BonusClock::Parse("2026-05-01T20:00:00Z"), evening - chrono::milliseconds(250));

  // The older form holds whole seconds, so the fraction is dropped first; otherwise the moment
  // read back could not equal this one.
  const auto local = chrono::floor<seconds>(chrono::system_clock::now());
  EXPECT_EQ(BonusClock::Parse(OldForm(local)), chrono::floor<chrono::milliseconds>(local));
  // Each text breaks a rule of its form: 2026 has no 29 February, hours end at 23, a point needs
  // digits after it, and a twelve-hour clock has neither 0 nor 13.
  const char* unreadable[] = {"",
                              "soon",
                              "2026-13-01T20:00:00.000Z",
                              "2026-02-29T20:00:00.000Z",
                              "2026-05-01T24:00:00.000Z",
                              "2026-05-01T20:00:00.000Z trailing",
                              "2026-05-01T20:00:00.Z",
                              "5/1/2026 13:00:00 PM",
                              "5/1/2026 0:00:00 AM",
                              "5/32/2026 8:00:00 PM",
                              "5/1/26 8:00:00 PM"};
  for (const char* text : unreadable)
    EXPECT_FALSE(BonusClock::Parse(text)) << text;
}

}  // namespace
}  // namespace Stompvale
