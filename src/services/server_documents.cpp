/*
 * Turns the two remote configuration records into JSON text and back. One visit function per
 * record names its keys, and the reader or writer passed to it decides the direction, so both
 * sides stay in step. Decoding checks size and nesting, parses, fills a default-built record
 * through the reader and drops it whole on a wrong type; BaseData's values are then brought into
 * range. Encoding runs the same visit with a writer. The rest supplies the starting documents and
 * turns the line-break marks in messages into real line breaks.
 */
#include "services/server_documents.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/json.h"
#include "platform/log.h"

namespace Stompvale {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Each record's keys are listed once, here, for the reader and the writer alike. R is the record,
// const when writing.
template <class Visitor, class R>
void VisitCommonData(Visitor& v, R& d) {
  // The visitor moves into the nested object before running the lambda, so the keys inside are
  // relative to it. When reading, an absent object skips its lambda and that whole part keeps its
  // defaults.
  v.Object("MenuAd", [&] {
    v.Value("excludeMenuAds", d.MenuAd.excludeMenuAds);
    v.Object("TessalyAd", [&] {
      v.Value("Landscape_Link", d.MenuAd.TessalyAd.Landscape_Link);
      v.Value("Portrait_Link", d.MenuAd.TessalyAd.Portrait_Link);
      v.Value("PackageName", d.MenuAd.TessalyAd.PackageName);
    });
  });
  v.Object("ExitPage", [&] {
    v.Value("Landscape_Link", d.ExitPage.Landscape_Link);
    v.Value("Portrait_Link", d.ExitPage.Portrait_Link);
  });
  v.Value("MoreGames", d.MoreGames);
  v.Object("MiniMoreGames", [&] {
    v.Value("folderLocation", d.MiniMoreGames.folderLocation);
    v.Value("miniGamesPkg", d.MiniMoreGames.miniGamesPkg);
  });
}

// A field missing from this list is neither read nor written, and a misspelt key finds nothing
// when reading, without an error. The order here is also the key order of the written text,
// because the writer's JSON type keeps insertion order.
template <class Visitor, class R>
void VisitBaseData(Visitor& v, R& d) {
  v.Value("InterstitialAdsShowingType", d.InterstitialAdsShowingType);
  v.Value("RewardedAdsShowingType", d.RewardedAdsShowingType);
  v.Value("BackupRotationalInterstitialAdsCount", d.BackupRotationalInterstitialAdsCount);
  v.Value("BackupRotationalRewardedAdsCount", d.BackupRotationalRewardedAdsCount);
  v.Value("MenuAds", d.MenuAds);
  v.Value("VideoAds", d.VideoAds);
  v.Value("RewardVideoAds", d.RewardVideoAds);
  v.Value("InterstitialAds", d.InterstitialAds);
  v.Object("Promo", [&] {
    v.Value("isEnabled", d.Promo.isEnabled);
    v.Value("PromoCoins", d.Promo.PromoCoins);
    v.Value("PromoCode", d.Promo.PromoCode);
  });
  v.Object("Share", [&] {
    v.Value("FacebookShare", d.Share.FacebookShare);
    v.Value("WhatsAppShare", d.Share.WhatsAppShare);
    v.Value("TwitterShare", d.Share.TwitterShare);
  });
  v.Object("RatePopUp", [&] {
    v.Value("isEnabled", d.RatePopUp.isEnabled);
    v.Value("levelNumbers", d.RatePopUp.levelNumbers);
    v.Value("message", d.RatePopUp.message);
    v.Value("Coins", d.RatePopUp.Coins);
  });
  v.Object("SharePopUp", [&] {
    v.Value("levelNumbers", d.SharePopUp.levelNumbers);
    v.Value("message", d.SharePopUp.message);
    v.Value("Coins", d.SharePopUp.Coins);
  });
  v.Object("AdsDelay", [&] {
    v.Value("AdToAdDelay", d.AdsDelay.AdToAdDelay);
    v.Value("LevelCompletedDelay", d.AdsDelay.LevelCompletedDelay);
    v.Value("LevelFailedDelay", d.AdsDelay.LevelFailedDelay);
  });
  v.Value("isBannerAdAvailable", d.isBannerAdAvailable);
  v.Value("isMiniBannerAdAvailable", d.isMiniBannerAdAvailable);
  v.Object("version", [&] {
    v.Value("armv7", d.version.armv7);
    v.Value("x86", d.version.x86);
  });
  v.Value("Vehicle2UnlockTime", d.Vehicle2UnlockTime);
}

// Words the expected type for error messages. bool is tested before the integral types because it
// is one of them. Object asks with void, which matches no test and falls through to the last line,
// as would a type not listed.
template <class V>
constexpr const char* TypeName() {
  if constexpr (std::is_same_v<V, bool>) return "true or false";
  if constexpr (std::is_integral_v<V>) return "a whole number";
  if constexpr (std::is_floating_point_v<V>) return "a number";
  if constexpr (std::is_same_v<V, std::string>) return "a text";
  if constexpr (std::is_same_v<V, std::vector<int>>) return "a list of whole numbers";
  if constexpr (std::is_same_v<V, std::vector<std::string>>) return "a list of texts";
  return "an object";
}

// Reads the keys a visit names from a parsed document; stops at the first key of the wrong type
// and keeps its dotted path for the error.
class DocumentReader {
 public:
  explicit DocumentReader(const Json& document) : current_(&document) {}

  // An absent key leaves `out` as it was, which is how plain fields keep their defaults. The
  // overloads below are chosen for float, ADSHOWINGTYPE and the ADS list, and come back here with
  // double, int and a list of int.
  template <class V>
  void Value(const char* key, V& out) {
    const Json* found = Find(key);
    if (found && !ValueFromJson(*found, out)) Fail(key, TypeName<V>());
  }
  // Read wide: a number past a float's range would not convert.
  void Value(const char* key, float& out) {
    // Seeded with the current value, so an absent key converts back to the same float. A
    // document's 1e39 fits a double and is held to the largest float, about 3.4e38.
    double number = out;
    Value(key, number);
    const double widest = std::numeric_limits<float>::max();
    out = static_cast<float>(std::clamp(number, -widest, widest));
  }
  void Value(const char* key, ADSHOWINGTYPE& out) {
    // The int starts as the current mode, so an absent key casts that same mode back.
    int number = static_cast<int>(out);
    Value(key, number);
    // A walk mode this game doesn't know keeps the rotational default.
    if (number >= 0 && number <= static_cast<int>(ADSHOWINGTYPE::BACKUP_ROTATIONAL))
      out = static_cast<ADSHOWINGTYPE>(number);
    else
      Log::Warn("{}{}: {} is no walk mode; rotational kept", path_, key, number);
  }
  void Value(const char* key, std::vector<ADS>& out) {
    std::vector<int> numbers;
    Value(key, numbers);
    // A number that names no network would be an ad source nobody serves: it is left out.
    out.clear();
    // The kept numbers stay in document order, duplicates included. APPLOVIN is the upper bound,
    // so an enumerator added after it is dropped until this check moves.
    for (int number : numbers) {
      if (number >= 0 && number <= static_cast<int>(ADS::APPLOVIN))
        out.push_back(static_cast<ADS>(number));
      else
        Log::Warn("{}{}: {} names no ad network; left out", path_, key, number);
    }
  }
  void Object(const char* key, const std::function<void()>& readMembers) {
    const Json* found = Find(key);
    if (!found) return;
    if (!found->is_object()) return Fail(key, TypeName<void>());
    // Saved per call, so objects can nest: inside MenuAd and then TessalyAd the path is
    // "MenuAd.TessalyAd.", and each return peels off one level. Without the restore, keys listed
    // after the object would be looked up inside it.
    const Json* outer = current_;
    const std::string outerPath = path_;
    current_ = found;
    path_ += std::string(key) + ".";
    readMembers();
    current_ = outer;
    path_ = outerPath;
  }

  const std::string& Error() const { return error_; }

 private:
  const Json* Find(const char* key) const {
    // After a failure each later key counts as absent, so the visit can run to its end without
    // replacing the first error.
    if (!error_.empty()) return nullptr;
    const auto found = current_->find(key);
    return found == current_->end() ? nullptr : &*found;
  }
  // A text under AdToAdDelay, for example, gives: "AdsDelay.AdToAdDelay" is not a number.
  void Fail(const char* key, const char* expected) {
    error_ = fmt::format("\"{}{}\" is not {}", path_, key, expected);
  }

  // The object keys are looked up in. It points into the caller's document, which must outlive the
  // reader.
  const Json* current_;
  // Empty at the top level; otherwise it ends in a dot, so a key can be appended directly.
  std::string path_;
  std::string error_;
};

// Offers the same Value and Object calls as DocumentReader, which is all the visit functions need
// to work with either.
class DocumentWriter {
 public:
  template <class V>
  void Value(const char* key, const V& value) {
    (*current_)[key] = value;
  }
  // Enumerators are written as their numbers, the form the reader's overloads expect.
  void Value(const char* key, ADSHOWINGTYPE value) { (*current_)[key] = static_cast<int>(value); }
  void Value(const char* key, const std::vector<ADS>& list) {
    auto& array = (*current_)[key] = OrderedJson::array();
    for (ADS ad : list)
      array.push_back(static_cast<int>(ad));
  }
  void Object(const char* key, const std::function<void()>& writeMembers) {
    OrderedJson* outer = current_;
    // ordered_json stores members in a vector, so adding a key to the outer object while inside
    // could move this one and leave the pointer dangling. Until `outer` is restored, writes go to
    // the inner object only.
    current_ = &((*current_)[key] = OrderedJson::object());
    writeMembers();
    current_ = outer;
  }

  std::string Text() const {
    // Non-ASCII text stays UTF-8. Invalid UTF-8 becomes the replacement character, where the
    // default handler would throw.
    return document_.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
  }

 private:
  OrderedJson document_ = OrderedJson::object();
  // Points into this same writer, so a copy would go on writing to the source's document.
  OrderedJson* current_ = &document_;
};

// Counts brackets outside strings, so a hostile depth is refused before the parser builds it.
bool NestsWithin(std::string_view text, int maxDepth) {
  // With maxDepth 2, "[[1]]" passes and "[[[" stops at its third bracket. Bracket kinds are not
  // matched against each other; malformed text is left to the parser.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and a bracket behind it stays uncounted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// The cheap checks come first: the size limit bounds the nesting scan, and the nesting limit
// bounds what the parser builds. A text of exactly 262144 bytes still passes.
bool ParseDocument(std::string_view text, Json& document, std::string& error) {
  if (text.empty()) {
    error = "the text is empty";
    return false;
  }
  if (text.size() > kServerDocumentMaxBytes) {
    error = fmt::format("{} bytes, more than {}", text.size(), kServerDocumentMaxBytes);
    return false;
  }
  if (!NestsWithin(text, kServerDocumentMaxDepth)) {
    error = fmt::format("nested deeper than {}", kServerDocumentMaxDepth);
    return false;
  }
  // Catches the library's base exception because parsing can fail in more than one way: bad
  // syntax, text after the document, or a number too large for a double.
  try {
    document = Json::parse(text);
  } catch (const Json::exception& e) {
    error = fmt::format("not JSON: {}", e.what());
    return false;
  }
  if (!document.is_object()) {
    error = "not a JSON object";
    return false;
  }
  return true;
}

// Returns a record only when the whole visit succeeded. It starts from the record's defaults, and
// a wrong type found midway discards the partly filled record.
template <class Record, class Visit>
std::optional<Record> Decode(std::string_view text, std::string* error, Visit visit) {
  std::string problem;
  Json document;
  std::optional<Record> record;
  if (ParseDocument(text, document, problem)) {
    DocumentReader reader(document);
    record.emplace();
    visit(reader, *record);
    problem = reader.Error();
    if (!problem.empty()) record.reset();
  }
  // Written on success too, as an empty text, so an old message does not linger in the caller's
  // string.
  if (error) *error = problem;
  return record;
}

// Keeps levels 1 to 22 in their order: {0, 7, 23} becomes {7}, and the key is noted once however
// many were dropped.
void KeepLevels(std::vector<int>& levels, const char* key, std::vector<std::string>& changed) {
  const auto outside = [](int level) { return level < 1 || level > kLastLevel; };
  if (std::erase_if(levels, outside) > 0) changed.push_back(key);
}

// Holds a value between zero and `high`: an AdToAdDelay of 900 becomes 600, and -5 becomes 0. NaN
// is tested first because std::clamp would hand it back. T is deduced from both arguments, so a
// limit must have exactly its field's type.
template <class T>
void Clamp(T& value, T high, const char* key, std::vector<std::string>& changed) {
  const T bounded = std::isnan(static_cast<double>(value)) ? T{} : std::clamp(value, T{}, high);
  if (bounded == value) return;
  value = bounded;
  changed.push_back(key);
}

// Out-of-range values are corrected and logged in one warning, not treated as decoding errors.
void Bound(BaseData& d) {
  std::vector<std::string> changed;
  Clamp(d.Vehicle2UnlockTime, kMaxVehicle2UnlockHours, "Vehicle2UnlockTime", changed);
  Clamp(d.AdsDelay.AdToAdDelay, kMaxAdToAdDelay, "AdsDelay.AdToAdDelay", changed);
  Clamp(d.AdsDelay.LevelCompletedDelay, kMaxLevelEndAdDelay, "AdsDelay.LevelCompletedDelay",
        changed);
  Clamp(d.AdsDelay.LevelFailedDelay, kMaxLevelEndAdDelay, "AdsDelay.LevelFailedDelay", changed);
  Clamp(d.Promo.PromoCoins, kMaxPromoCoins, "Promo.PromoCoins", changed);
  KeepLevels(d.RatePopUp.levelNumbers, "RatePopUp.levelNumbers", changed);
  KeepLevels(d.SharePopUp.levelNumbers, "SharePopUp.levelNumbers", changed);
  if (!changed.empty())
    Log::Warn("BaseData: out of range, brought into range: {}", fmt::join(changed, ", "));
}

}  // namespace

std::optional<BaseData> DecodeBaseData(std::string_view text, std::string* error) {
  auto data = Decode<BaseData>(text, error, [](auto& v, BaseData& d) { VisitBaseData(v, d); });
  if (data) Bound(*data);
  return data;
}

// No ranges are applied here, so the values come back as they were read.
std::optional<CommonData> DecodeCommonData(std::string_view text, std::string* error) {
  return Decode<CommonData>(text, error, [](auto& v, CommonData& d) { VisitCommonData(v, d); });
}

// Writes the values as they stand; ranges are applied on decoding only.
std::string EncodeBaseData(const BaseData& data) {
  DocumentWriter writer;
  VisitBaseData(writer, data);
  return writer.Text();
}

std::string EncodeCommonData(const CommonData& data) {
  DocumentWriter writer;
  VisitCommonData(writer, data);
  return writer.Text();
}

ServerDocuments DefaultServerDocuments() {
  // Addresses and package ids of our own making; the live-ops server serves the same names.
  const std::string site = "https://liveops.stompvale.example";
  const std::vector<std::string> otherApps{"com.tessaly.rooftoprunner", "com.tessaly.harborrescue",
                                           "com.tessaly.pixelkart"};
  ServerDocuments docs;
  CommonData& common = docs.CommonData;
  common.MenuAd.excludeMenuAds = otherApps;
  common.MenuAd.TessalyAd.Landscape_Link = site + "/houseads/tessaly_ad.jpg";
  common.MenuAd.TessalyAd.Portrait_Link = common.MenuAd.TessalyAd.Landscape_Link;
  common.MenuAd.TessalyAd.PackageName = otherApps[0];
  common.ExitPage.Landscape_Link = site + "/exit.html";
  common.ExitPage.Portrait_Link = common.ExitPage.Landscape_Link;
  common.MoreGames = otherApps[1];
  common.MiniMoreGames.folderLocation = site + "/icons/";
  common.MiniMoreGames.miniGamesPkg = otherApps;

  // Fields not set here, such as the two showing types, keep the record's defaults. The promo
  // coins, delays and level numbers below lie inside the ranges Bound applies, so decoding them
  // again leaves them unchanged.
  BaseData& base = docs.BaseData;
  base.MenuAds = {ADS::ADMOB, ADS::TESSALY};
  base.VideoAds = {ADS::VUNGLE, ADS::QUENBY, ADS::ADMOB};
  base.RewardVideoAds = base.VideoAds;
  base.InterstitialAds = base.VideoAds;
  base.Promo = {.isEnabled = true, .PromoCoins = 100, .PromoCode = "STOMP100"};
  base.Share = {.FacebookShare = site + "/share/facebook",
                .WhatsAppShare = site + "/share/whatsapp",
                .TwitterShare = site + "/share/twitter"};
  base.RatePopUp = {.isEnabled = false,
                    .levelNumbers = {3, 7, 10},
                    .message = "Love Stompvale - Dinosaur Game &#10;  Please Rate us!",
                    .Coins = 100};
  base.SharePopUp = {.levelNumbers = {5, 8, 9},
                     .message = "Love Stompvale - Dinosaur Game &#10;  Please Share!",
                     .Coins = 100};
  base.AdsDelay = {.AdToAdDelay = 30, .LevelCompletedDelay = 1, .LevelFailedDelay = 1};
  return docs;
}

// "Game &#10;  Please" becomes "Game", a newline and "Please". Two marks in a row give two
// newlines, because only spaces are trimmed around them.
std::string PromptText(std::string_view message) {
  // The documents pad the break with spaces that would only indent and trail the lines.
  static constexpr std::string_view kLineBreak = "&#10;";
  std::string text;
  for (std::size_t at = 0;;) {
    const std::size_t found = message.find(kLineBreak, at);
    // With no further mark, `found` is npos and the huge length is cut to the rest of the message.
    text.append(message.substr(at, found - at));
    if (found == std::string_view::npos) return text;
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    text.push_back('\n');
    at = message.find_first_not_of(' ', found + kLineBreak.size());
    // Nothing but spaces followed the mark, so the text ends with the newline.
    if (at == std::string_view::npos) return text;
  }
}

}  // namespace Stompvale
