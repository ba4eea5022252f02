// The shop's video offer and both star-rating popups on a real start-up: what each choice of
// stars leads to, that every way of rating is recorded in the setting and in the save at once,
// and that the game's own popup goes back to the level selection through the loading scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/bonus_fixture.h"
#include "menus/rate_popup.h"
#include "menus/rate_us_popup.h"
#include "menus/rating.h"
#include "platform/settings.h"
#include "profile/scene_names.h"

namespace Stompvale {
namespace {

// Clicks through the shop's video offer and both rating popups, and reads the outcome from the
// log, the active scene, the setting and the save. Each test begins with Fresh, which wipes what
// earlier cases stored and ends by clearing the log, so a line found later belongs to the case.
// RatedAfterCrash replaces the running game and therefore comes last in a case. This text stops
// before the app's id, so the checks do not depend on it.
constexpr std::string_view kStoreOpened = "Open market://details?id=";

class ShopAndRating : public BonusFixture {
 protected:
  // A new player on the pages' scene; settings and save from earlier cases forgotten.
  void Fresh() {
    // The engine goes first, so that nothing still running can write the files again after they
    // are removed. The backup goes too, or an old save could come back from it. The bonus is
    // marked as given between Boot, which makes the record available, and Enter, which opens the
    // scene.
    engine.reset();
    Settings::DeleteAll();
    std::filesystem::remove(SavePath());
    std::filesystem::remove(BackupPath());
    Boot();
    Record().WelcomeBonusPopup = 1;  // no bonus page in the way
    Enter();
    Log::ClearRecent();
  }
  // Gives up after 600 frames rather than hanging. Reaching the menu is not enough: the request
  // for the level strip must be set as well, and it is read at once because the menu uses it up
  // when it opens the strip.
  bool ReachesLevelSelection() {
    for (int frame = 0; frame < 600 && Scenes::ActiveName() != SceneNames::Menu; ++frame)
      Frames(1);
    return Scenes::ActiveName() == SceneNames::Menu &&
           GlobalVaribales::Instance->OpenLevelSelection;
  }
  // The rating as a crash right now would leave it.
  bool RatedAfterCrash() {
    // Only what was already written survives this. The setting and the save are checked one by
    // one, because IsRated is true with either of them.
    CrashAndRestart();
    return Settings::GetInt("RateGiven") == 1 && Record().isRated && Rating::IsRated();
  }
  static int LitStars(const std::vector<GameObject*>& lit) {
    int count = 0;
    for (const GameObject* star : lit)
      count += star->ActiveSelf() ? 1 : 0;
    return count;
  }
};

TEST_F(ShopAndRating, TheShopVideoAsksTheAdServiceAndPaysNothingUnseen) {
  Fresh();
  OpenPage("ShopPage");
  const int before = Cash();
  Click("ShopPage/WatchVideo");
  EXPECT_TRUE(Logged("rewarded video for ShopPack"));
  EXPECT_EQ(Cash(), before);
  Click("ShopPage/Close");
  Seconds(1);
  EXPECT_FALSE(IsOpen("ShopPage"));
}

TEST_F(ShopAndRating, OwnPopupStarsDecideTheStoreAndAnyRatingIsRemembered) {
  struct Case {
    std::vector<int> picks;  // stars tapped in order, 1 to 5
    bool store;
    const char* event;
  };
  // The last star tapped decides, and the store starts at four: {5, 2} ends at 2 and stays away
  // from it, while {2, 4} ends at 4 and opens it.
  const Case cases[] = {
      {{4}, true, "LC:RateGame"},         {{5}, true, "LC:RateGame"},
      {{3}, false, "LC:RateNoThanks"},    {{1}, false, "LC:RateNoThanks"},
      {{5, 2}, false, "LC:RateNoThanks"}, {{2, 4}, true, "LC:RateGame"},
  };
  for (const Case& c : cases) {
    const std::string what = "last pick " + std::to_string(c.picks.back());
    Fresh();
    OpenPage("RatePopUp1");
    EXPECT_FALSE(engine->Find("RatePopUp1/Rate")) << "no rate button before a star";
    for (int star : c.picks)
      Click("RatePopUp1/Stars/Star" + std::to_string(star));
    for (int star = 1; star <= 5; ++star) {
      // This popup shows a lit star by its image's alpha, not by switching an object on. After {5,
      // 2}, stars 1 and 2 are at 1 and stars 3 to 5 are back at 0.
      const Image* lit = engine->Find("RatePopUp1/Stars/Star" + std::to_string(star) + "/Lit")
                             ->GetComponent<Image>();
      EXPECT_EQ(lit->color.a, star <= c.picks.back() ? 1.0f : 0.0f) << what << ", star " << star;
    }
    Click("RatePopUp1/Rate");
    EXPECT_EQ(Logged(kStoreOpened), c.store) << what;
    EXPECT_TRUE(Logged(std::string("design event ") + c.event)) << what;
    EXPECT_TRUE(ReachesLevelSelection()) << what;
    EXPECT_FALSE(Settings::HasKey("SelectedRamp")) << what;
    EXPECT_FALSE(Settings::HasKey("TotalRampsUnlocked")) << what;
    // Holds for the low ratings too, although they log the same event as closing the popup does.
    EXPECT_TRUE(RatedAfterCrash()) << what;
  }
}

TEST_F(ShopAndRating, ClosingOwnPopupIsNoRating) {
  Fresh();
  OpenPage("RatePopUp1");
  // Five stars are lit before closing, which shows that picking stars records nothing until Rate
  // is pressed.
  Click("RatePopUp1/Stars/Star5");
  Click("RatePopUp1/Close");
  EXPECT_TRUE(Logged("design event LC:RateNoThanks"));
  EXPECT_FALSE(Logged(kStoreOpened));
  EXPECT_TRUE(ReachesLevelSelection());
  // The key must be missing altogether; a stored 0 would fail here.
  EXPECT_FALSE(Settings::HasKey("RateGiven"));
  EXPECT_FALSE(Record().isRated);
  EXPECT_FALSE(Rating::IsRated());
}

TEST_F(ShopAndRating, ProvidedPopupOffersTheStoreFromFourStarsAndTakesCorrections) {
  struct Case {
    std::vector<int> picks;  // star buttons "0" to "4" tapped in order
    int lit;
    bool rateOffered;
  };
  // The buttons count from 0, so button 3 lights four stars and offers the store, while {4, 1}
  // falls back to two lit stars and the thank-you button.
  const Case cases[] = {
      {{3}, 4, true},  {{4}, 5, true},     {{2}, 3, false},
      {{0}, 1, false}, {{4, 1}, 2, false}, {{0, 3}, 4, true},
  };
  for (const Case& c : cases) {
    const std::string what = "last pick " + std::to_string(c.picks.back());
    Fresh();
    OpenPage("RateUsPopup");
    // Fetched after Fresh, which builds a new engine for each case.
    RatePopUp_Tessaly& popup = *RatePopUp_Tessaly::Instance;
    std::vector<GameObject*> lit;
    for (const Ref<GameObject>& star : popup.Stars)
      lit.push_back(star->Children().front().get());
    EXPECT_EQ(LitStars(lit), 0);
    for (int star : c.picks)
      Click("RateUsPopup/Stars/" + std::to_string(star));
    EXPECT_EQ(popup.selectedStars, c.lit) << what;
    EXPECT_EQ(LitStars(lit), c.lit) << what;
    // Exactly one of the two buttons can be clicked, and which one follows the last pick.
    EXPECT_EQ(Clickable("RateUsPopup/Rate"), c.rateOffered) << what;
    EXPECT_EQ(Clickable("RateUsPopup/ThankYou"), !c.rateOffered) << what;

    Click(c.rateOffered ? "RateUsPopup/Rate" : "RateUsPopup/ThankYou");
    EXPECT_EQ(Logged(kStoreOpened), c.rateOffered) << what;
    EXPECT_TRUE(Logged("design event Star_Rating")) << what;
    Seconds(1);
    EXPECT_FALSE(IsOpen("RateUsPopup")) << what;
    EXPECT_TRUE(RatedAfterCrash()) << what;
  }
}

TEST_F(ShopAndRating, AnOlderSaveThatRatedCountsAsRated) {
  Fresh();
  Record().isRated = true;
  EXPECT_TRUE(Rating::IsRated()) << "the save alone";
  // Cleared so that the setting has to answer by itself.
  Record().isRated = false;
  Settings::SetInt("RateGiven", 1);
  EXPECT_TRUE(Rating::IsRated()) << "the setting alone";
}

}  // namespace
}  // namespace Stompvale
