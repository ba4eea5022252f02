// The remote documents as a server may send them: every key of a full document, absent and
// unknown keys, wrong types, texts that are no document at all, the size and depth caps, values
// out of range; the defaults written and read back; the copies packed with the game.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/navigation.h"
#include "services/server_documents.h"

namespace Stompvale {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Feeds texts to the two document decoders and checks either the record that comes back or the
// reason for refusal. Two kinds of bad input are kept apart: broken JSON, a wrong type or a passed
// cap refuses the whole document, while a well-typed value outside the game's range is clamped,
// dropped or replaced and the rest still counts. The encoders are checked by decoding what they
// write, and the packed assets go through the same decoders. The tests share no state; each one
// passes its own text and error string.
constexpr const char* kFullBaseData = R"({
  "InterstitialAdsShowingType": 0, "RewardedAdsShowingType": 2,
  "BackupRotationalInterstitialAdsCount": 2, "BackupRotationalRewardedAdsCount": 3,
  "MenuAds": [0], "VideoAds": [4], "RewardVideoAds": [5, 6], "InterstitialAds": [1, 3],
  "Promo": {"isEnabled": true, "PromoCoins": 250, "PromoCode": "Dino"},
  "Share": {"FacebookShare": "https://f", "WhatsAppShare": "https://w",
            "TwitterShare": "https://t"},
  "RatePopUp": {"isEnabled": true, "levelNumbers": [4, 9], "message": "Rate", "Coins": 7},
  "SharePopUp": {"levelNumbers": [6], "message": "Share", "Coins": 8},
  "AdsDelay": {"AdToAdDelay": 45.5, "LevelCompletedDelay": 2, "LevelFailedDelay": 3.5},
  "isBannerAdAvailable": true, "isMiniBannerAdAvailable": true,
  "version": {"armv7": "1.2", "x86": "1.3"},
  "Vehicle2UnlockTime": 12
})";

// Sibling numbers and texts differ on purpose, such as Coins 7 under RatePopUp and 8 under
// SharePopUp, so a decoder that mixes up two keys fails here.
TEST(ServerDocuments, FullBaseDataFillsEveryField) {
  std::string error;
  const auto d = DecodeBaseData(kFullBaseData, &error);
  // Stops the test when decoding failed, since the lines below dereference the optional; the
  // decoder's reason is printed with the failure.
  ASSERT_TRUE(d) << error;
  // 0 and 2 both differ from the default ROTATIONAL, so a key that was not read would be noticed.
  EXPECT_EQ(d->InterstitialAdsShowingType, ADSHOWINGTYPE::NORMAL);
  EXPECT_EQ(d->RewardedAdsShowingType, ADSHOWINGTYPE::BACKUP_ROTATIONAL);
  EXPECT_EQ(d->BackupRotationalInterstitialAdsCount, 2);
  EXPECT_EQ(d->BackupRotationalRewardedAdsCount, 3);
  // The numbers in the lists are part of the server format: 0 is TESSALY, 1 QUENBY, 3 VUNGLE, 4
  // IRONSOURCE, 5 FACEBOOK and 6 APPLOVIN. Mapping a number to another network would change the
  // meaning of documents already on a server.
  EXPECT_THAT(d->MenuAds, ElementsAre(ADS::TESSALY));
  EXPECT_THAT(d->VideoAds, ElementsAre(ADS::IRONSOURCE));
  EXPECT_THAT(d->RewardVideoAds, ElementsAre(ADS::FACEBOOK, ADS::APPLOVIN));
  EXPECT_THAT(d->InterstitialAds, ElementsAre(ADS::QUENBY, ADS::VUNGLE));
  EXPECT_TRUE(d->Promo.isEnabled);
  EXPECT_EQ(d->Promo.PromoCoins, 250);
  EXPECT_EQ(d->Promo.PromoCode, "Dino");
  EXPECT_EQ(d->Share.FacebookShare, "https://f");
  EXPECT_EQ(d->Share.WhatsAppShare, "https://w");
  EXPECT_EQ(d->Share.TwitterShare, "https://t");
  EXPECT_TRUE(d->RatePopUp.isEnabled);
  EXPECT_THAT(d->RatePopUp.levelNumbers, ElementsAre(4, 9));
  EXPECT_EQ(d->RatePopUp.message, "Rate");
  EXPECT_EQ(d->RatePopUp.Coins, 7);
  EXPECT_THAT(d->SharePopUp.levelNumbers, ElementsAre(6));
  EXPECT_EQ(d->SharePopUp.message, "Share");
  EXPECT_EQ(d->SharePopUp.Coins, 8);
  EXPECT_FLOAT_EQ(d->AdsDelay.AdToAdDelay, 45.5f);
  // The document has a whole 2 here: an integer is accepted for a fractional field, though a
  // fraction is refused for a whole one.
  EXPECT_FLOAT_EQ(d->AdsDelay.LevelCompletedDelay, 2);
  EXPECT_FLOAT_EQ(d->AdsDelay.LevelFailedDelay, 3.5f);
  EXPECT_TRUE(d->isBannerAdAvailable);
  EXPECT_TRUE(d->isMiniBannerAdAvailable);
  EXPECT_EQ(d->version.armv7, "1.2");
  EXPECT_EQ(d->version.x86, "1.3");
  EXPECT_EQ(d->Vehicle2UnlockTime, 12);
}

TEST(ServerDocuments, FullCommonDataFillsEveryField) {
  std::string error;
  const auto d = DecodeCommonData(R"({
    "MenuAd": {"excludeMenuAds": ["a.b", "c.d"],
               "TessalyAd": {"Landscape_Link": "https://l", "Portrait_Link": "https://p",
                             "PackageName": "e.f"}},
    "ExitPage": {"Landscape_Link": "https://el", "Portrait_Link": "https://ep"},
    "MoreGames": "Tessaly",
    "MiniMoreGames": {"folderLocation": "https://icons/", "miniGamesPkg": ["g.h"]}
  })",
                                  &error);
  ASSERT_TRUE(d) << error;
  EXPECT_THAT(d->MenuAd.excludeMenuAds, ElementsAre("a.b", "c.d"));
  // Landscape_Link and Portrait_Link occur under both TessalyAd and ExitPage; four different
  // values show that each is read by its full path and not by its bare name.
  EXPECT_EQ(d->MenuAd.TessalyAd.Landscape_Link, "https://l");
  EXPECT_EQ(d->MenuAd.TessalyAd.Portrait_Link, "https://p");
  EXPECT_EQ(d->MenuAd.TessalyAd.PackageName, "e.f");
  EXPECT_EQ(d->ExitPage.Landscape_Link, "https://el");
  EXPECT_EQ(d->ExitPage.Portrait_Link, "https://ep");
  EXPECT_EQ(d->MoreGames, "Tessaly");
  EXPECT_EQ(d->MiniMoreGames.folderLocation, "https://icons/");
  EXPECT_THAT(d->MiniMoreGames.miniGamesPkg, ElementsAre("g.h"));
}

// Documents that decode, each with what must hold of the record.
struct Accepted {
  const char* name;
  // An owned string, because some cases are put together at run time.
  std::string text;
  // Called only after the text decoded with no error, so it can look at the fields straight away.
  std::function<void(const BaseData&)> check;
};

// Builds exactly `depth` objects inside one another: Nested(3) gives {"x":{"x":{}}}. The depth
// must be at least 1, since at 0 the count for the closing braces becomes a huge unsigned number
// and append throws.
std::string Nested(int depth) {
  std::string text;
  for (int i = 1; i < depth; ++i)
    text += R"({"x":)";
  text += "{}";
  text.append(depth - 1, '}');
  return text;
}

TEST(ServerDocuments, BaseDataThatDecodes) {
  // The less obvious rows pin the checks made on the raw text. Nesting of exactly the cap passes,
  // and its partner in the refused table is one level deeper. The bracket row holds 1000 '[' then
  // an escaped quote and "{{", which decode to 1003 characters: a depth count must skip texts and
  // must not take the escaped quote for the end of one.
  const Accepted cases[] = {
      {"absent keys keep the defaults", "{}",
       [](const BaseData& d) {
         EXPECT_EQ(d.InterstitialAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
         EXPECT_EQ(d.RewardedAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
         EXPECT_THAT(d.MenuAds, IsEmpty());
         EXPECT_FALSE(d.Promo.isEnabled);
         EXPECT_EQ(d.Promo.PromoCode, "");
         EXPECT_EQ(d.version.x86, "");
       }},
      {"a partial record keeps the rest",
       R"({"Promo": {"PromoCoins": 5}, "RatePopUp": {"levelNumbers": [3, 7, 10]}})",
       [](const BaseData& d) {
         // A record given in part changes only the keys it names: the coins become 5 while
         // isEnabled keeps its default.
         EXPECT_EQ(d.Promo.PromoCoins, 5);
         EXPECT_FALSE(d.Promo.isEnabled);
         EXPECT_FALSE(d.RatePopUp.isEnabled);
         EXPECT_THAT(d.RatePopUp.levelNumbers, ElementsAre(3, 7, 10));
       }},
      {"unknown keys are ignored",
       R"({"Extra": [1, {"deep": true}], "Promo": {"Other": "x", "PromoCode": "abc"}})",
       [](const BaseData& d) { EXPECT_EQ(d.Promo.PromoCode, "abc"); }},
      {"an empty MenuAds means no menu ad", R"({"MenuAds": []})",
       [](const BaseData& d) { EXPECT_THAT(d.MenuAds, IsEmpty()); }},
      {"numbers that name no network are dropped", R"({"MenuAds": [9, 2, -1, 7, 0, 8]})",
       [](const BaseData& d) { EXPECT_THAT(d.MenuAds, ElementsAre(ADS::ADMOB, ADS::TESSALY)); }},
      {"an unknown walk mode stays rotational", R"({"InterstitialAdsShowingType": 5})",
       [](const BaseData& d) {
         // 5 has the right type and only an unknown value, so it falls back to the default and
         // does not refuse the document.
         EXPECT_EQ(d.InterstitialAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
       }},
      {"level numbers past the game's are dropped",
       R"({"RatePopUp": {"levelNumbers": [0, 3, 23, 22, -4]},
           "SharePopUp": {"levelNumbers": [1, 100]}})",
       [](const BaseData& d) {
         // Levels run from 1 to 22. From 0, 3, 23, 22 and -4 only 3 and 22 stay, in their order; 1
         // in the other list covers the lower edge.
         EXPECT_THAT(d.RatePopUp.levelNumbers, ElementsAre(3, 22));
         EXPECT_THAT(d.SharePopUp.levelNumbers, ElementsAre(1));
       }},
      {"huge values are clamped",
       R"({"Vehicle2UnlockTime": 2000000000, "Promo": {"PromoCoins": 2000000000},
           "AdsDelay": {"AdToAdDelay": 1e30, "LevelCompletedDelay": 1e300,
                        "LevelFailedDelay": 86400}})",
       [](const BaseData& d) {
         // 2,000,000,000 still fits in 32 bits, so it is clamped; 10,000,000,000 does not fit and
         // is refused in the other table.
         EXPECT_EQ(d.Vehicle2UnlockTime, kMaxVehicle2UnlockHours);
         EXPECT_EQ(d.Promo.PromoCoins, kMaxPromoCoins);
         EXPECT_EQ(d.AdsDelay.AdToAdDelay, kMaxAdToAdDelay);
         // 1e300 is far beyond the largest float, about 3.4e38, so the limit has to be applied
         // before the value is narrowed to the field's type.
         EXPECT_EQ(d.AdsDelay.LevelCompletedDelay, kMaxLevelEndAdDelay);
         EXPECT_EQ(d.AdsDelay.LevelFailedDelay, kMaxLevelEndAdDelay);
       }},
      {"negative values become zero",
       R"({"Vehicle2UnlockTime": -3, "Promo": {"PromoCoins": -100},
           "AdsDelay": {"AdToAdDelay": -1, "LevelCompletedDelay": -0.5,
                        "LevelFailedDelay": -1e30}})",
       [](const BaseData& d) {
         // A negative number is no error: hours, coins and delays have a floor of zero, and the
         // -0.5 below shows that it holds for fractions too.
         EXPECT_EQ(d.Vehicle2UnlockTime, 0);
         EXPECT_EQ(d.Promo.PromoCoins, 0);
         EXPECT_EQ(d.AdsDelay.AdToAdDelay, 0);
         EXPECT_EQ(d.AdsDelay.LevelCompletedDelay, 0);
         EXPECT_EQ(d.AdsDelay.LevelFailedDelay, 0);
       }},
      {"nesting at the cap", Nested(kServerDocumentMaxDepth), [](const BaseData&) {}},
      {"brackets inside texts are no nesting",
       R"({"RatePopUp": {"message": ")" + std::string(1000, '[') + R"(\"{{"}})",
       [](const BaseData& d) { EXPECT_EQ(d.RatePopUp.message.size(), 1003u); }},
      {"a large document under the cap",
       R"({"Share": {"TwitterShare": ")" + std::string(200 * 1024, 'a') + R"("}})",
       [](const BaseData& d) { EXPECT_EQ(d.Share.TwitterShare.size(), 200u * 1024); }},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto data = DecodeBaseData(c.text, &error);
    // Ends the whole test at the first text that does not decode, because check needs a record to
    // look at.
    ASSERT_TRUE(data) << error;
    // Success must leave the error text empty, even where values were dropped or clamped.
    EXPECT_EQ(error, "");
    c.check(*data);
  }
}

// Texts refused as a whole, with a part of the reason each must give.
struct Refused {
  const char* name;
  std::string text;
  // A wrong type must be reported with its dotted path in quotes, such as "Promo.PromoCoins";
  // other refusals only need a telling word, which leaves the rest of the wording free to change.
  const char* reason;
};

TEST(ServerDocuments, BaseDataRefusedAsAWhole) {
  // One wrong type costs the whole document: [2, "0"] does not keep the 2. The size row fills the
  // cap with letters alone, so the JSON around them takes it over. The row with records 100,000
  // deep is not valid JSON either, yet the reason must be the depth: that check has to come before
  // the parser's verdict, which also keeps such texts from being parsed level by level.
  const Refused cases[] = {
      {"a list as a text", R"({"MenuAds": "2, 0"})", "\"MenuAds\""},
      {"a text in a list of ads", R"({"MenuAds": [2, "0"]})", "\"MenuAds\""},
      {"a nested number as a text", R"({"Promo": {"PromoCoins": "100"}})", "\"Promo.PromoCoins\""},
      {"a record as a list", R"({"RatePopUp": [3, 7]})", "\"RatePopUp\""},
      {"a switch as a number", R"({"isBannerAdAvailable": 1})", "\"isBannerAdAvailable\""},
      {"a delay as a text", R"({"AdsDelay": {"AdToAdDelay": "30"}})", "\"AdsDelay.AdToAdDelay\""},
      {"a fraction for whole hours", R"({"Vehicle2UnlockTime": 1.5})", "\"Vehicle2UnlockTime\""},
      {"a number past 32 bits", R"({"Vehicle2UnlockTime": 10000000000})", "Vehicle2UnlockTime"},
      {"a version as a number", R"({"version": {"x86": 1.2}})", "\"version.x86\""},
      {"a message as null", R"({"SharePopUp": {"message": null}})", "\"SharePopUp.message\""},
      {"cut-off text", R"({"MenuAds": [2, 0], "Promo": {"isEn)", "not JSON"},
      {"a captive portal's page",
       "<!DOCTYPE html><html><head><title>Sign in</title></head><body>Wi-Fi</body></html>",
       "not JSON"},
      {"empty text", "", "empty"},
      {"a list", "[1, 2]", "not a JSON object"},
      {"a bare value", "\"BaseData\"", "not a JSON object"},
      {"trailing rubbish", R"({"MenuAds": [2]} <html>)", "not JSON"},
      {"bytes that are not UTF-8", "{\"RatePopUp\": {\"message\": \"\xff\xfe\"}}", "not JSON"},
      {"over the size cap",
       R"({"Share": {"TwitterShare": ")" + std::string(kServerDocumentMaxBytes, 'a') + R"("}})",
       "bytes"},
      {"one level over the depth cap", Nested(kServerDocumentMaxDepth + 1), "deeper"},
      {"lists 100,000 deep", std::string(100000, '[') + std::string(100000, ']'), "deeper"},
      {"records 100,000 deep", R"({"a": )" + std::string(100000, '{') + "}", "deeper"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // An expectation is enough here, as no record is used afterwards, so the remaining cases still
    // run.
    EXPECT_FALSE(DecodeBaseData(c.text, &error));
    EXPECT_THAT(error, HasSubstr(c.reason));
  }
}

TEST(ServerDocuments, CommonDataRefusesWrongTypesByKey) {
  // The same rules as for the other document, with paths up to three keys long; a list is named by
  // its key alone, without the index of the bad element.
  const Refused cases[] = {
      {"a nested package id as a number", R"({"MenuAd": {"TessalyAd": {"PackageName": 5}}})",
       "\"MenuAd.TessalyAd.PackageName\""},
      {"a number among package ids", R"({"MenuAd": {"excludeMenuAds": ["a.b", 1]}})",
       "\"MenuAd.excludeMenuAds\""},
      {"a link as a list", R"({"ExitPage": {"Portrait_Link": []}})", "\"ExitPage.Portrait_Link\""},
      {"a captive portal's page", "<html><body>Log in to continue</body></html>", "not JSON"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DecodeCommonData(c.text, &error));
    EXPECT_THAT(error, HasSubstr(c.reason));
  }
  // The error pointer may be left out. An object with only unknown keys still decodes, and its
  // fields keep their empty defaults.
  const auto blank = DecodeCommonData(R"({"Unknown": 1})");
  ASSERT_TRUE(blank);
  EXPECT_THAT(blank->MenuAd.excludeMenuAds, IsEmpty());
  EXPECT_EQ(blank->MoreGames, "");
}

TEST(ServerDocuments, DefaultsSurviveWritingAndReading) {
  const ServerDocuments defaults = DefaultServerDocuments();
  const std::string base = EncodeBaseData(defaults.BaseData);
  const std::string common = EncodeCommonData(defaults.CommonData);
  const auto baseBack = DecodeBaseData(base);
  const auto commonBack = DecodeCommonData(common);
  ASSERT_TRUE(baseBack) << base;
  ASSERT_TRUE(commonBack) << common;
  // Compares texts, so the records need no equality operator. A key that the encoder forgot would
  // be missing from both sides and pass unnoticed, which is why the key names are looked for
  // separately below.
  EXPECT_EQ(EncodeBaseData(*baseBack), base);
  EXPECT_EQ(EncodeCommonData(*commonBack), common);
  // The text a maintainer copies to the server names every key, the nested ones too.
  for (const char* key : {"\"InterstitialAdsShowingType\": 1", "\"MenuAds\": [", "\"PromoCode\"",
                          "\"LevelFailedDelay\"", "\"armv7\": \"\"", "\"Vehicle2UnlockTime\": 0"})
    EXPECT_THAT(base, HasSubstr(key));
  for (const char* key : {"\"Landscape_Link\"", "\"PackageName\"", "\"miniGamesPkg\""})
    EXPECT_THAT(common, HasSubstr(key));
}

TEST(ServerDocuments, DefaultsAreThisGamesAndSafe) {
  const ServerDocuments d = DefaultServerDocuments();
  // The order is checked along with the content, so a swap of two networks in the defaults fails.
  EXPECT_THAT(d.BaseData.MenuAds, ElementsAre(ADS::ADMOB, ADS::TESSALY));
  EXPECT_THAT(d.BaseData.InterstitialAds, ElementsAre(ADS::VUNGLE, ADS::QUENBY, ADS::ADMOB));
  EXPECT_FALSE(d.BaseData.Promo.PromoCode.empty());
  EXPECT_EQ(d.BaseData.version.armv7, "");
  for (const std::string& message : {d.BaseData.RatePopUp.message, d.BaseData.SharePopUp.message}) {
    EXPECT_THAT(message, HasSubstr("Stompvale"));
    // The defaults must hold the raw marker, which PromptText later turns into a line break; a
    // real newline in its place would fail here.
    EXPECT_THAT(message, HasSubstr("&#10;"));
  }
  for (const std::string& address :
       {d.CommonData.MenuAd.TessalyAd.Landscape_Link, d.CommonData.ExitPage.Portrait_Link,
        d.CommonData.MiniMoreGames.folderLocation, d.BaseData.Share.FacebookShare,
        d.BaseData.Share.WhatsAppShare, d.BaseData.Share.TwitterShare})
    EXPECT_TRUE(address.starts_with("https://")) << address;
}

// A file that cannot be opened gives an empty string, which the decoder refuses as empty, so a
// missing asset shows up as a decoding failure. Binary mode keeps the bytes as packed, with no
// line-ending conversion.
std::string ReadAsset(const std::string& name) {
  std::ifstream file(NavMesh::AssetFolder() + "/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ServerDocuments, PackedCopiesDecode) {
  std::string error;
  const auto base = DecodeBaseData(ReadAsset("BaseData.txt"), &error);
  // Asserted before any field is read, and the reason is printed, which tells a missing file from
  // a malformed one.
  ASSERT_TRUE(base) << error;
  const auto common = DecodeCommonData(ReadAsset("CommonData.txt"), &error);
  ASSERT_TRUE(common) << error;
  // No versions: a player on the packed copy is never asked to update.
  EXPECT_EQ(base->version.armv7, "");
  EXPECT_EQ(base->version.x86, "");
  EXPECT_TRUE(base->RatePopUp.isEnabled);
  // The decoder drops levels outside 1 to 22 without an error, so comparing the full list also
  // catches a mistyped level in the asset.
  EXPECT_THAT(base->RatePopUp.levelNumbers, ElementsAre(3, 7, 10));
  EXPECT_TRUE(base->Promo.isEnabled);
  EXPECT_FALSE(base->Promo.PromoCode.empty());
  // An empty list would decode just as well but would mean no menu ad.
  EXPECT_FALSE(base->MenuAds.empty());
  EXPECT_FALSE(common->MenuAd.TessalyAd.PackageName.empty());
}

TEST(ServerDocuments, PromptTextBreaksLines) {
  // A marker becomes one newline and the spaces on both sides of it go: "Game &#10;  Please" turns
  // into "Game", a newline and "Please". The marker needs its semicolon, so "&#10 a" stays as
  // typed with its spaces, and a marker at the very start or end still gives its newline.
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Love Stompvale - Dinosaur Game &#10;  Please Rate us!",
       "Love Stompvale - Dinosaur Game\nPlease Rate us!"},
      {"One&#10;Two&#10;Three", "One\nTwo\nThree"},
      {"No break", "No break"},
      {"Ends with a break &#10;  ", "Ends with a break\n"},
      {"&#10;Starts with one", "\nStarts with one"},
      {"Not quite &#10 a break", "Not quite &#10 a break"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PromptText(c.message), c.shown) << c.message;
}

}  // namespace
}  // namespace Stompvale
