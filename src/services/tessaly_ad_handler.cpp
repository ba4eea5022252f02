/*
 * Keeps the advertised app's picture on disk and refreshes it when the app or the day changes.
 * Initialize either keeps the stored file or runs DownLoadAd, which downloads beside the old
 * picture, checks the result and only then swaps it in. The app and day of the last successful
 * download live in the settings and decide the next run. Each route ends in Finish, which lets
 * start-up continue whatever became of the picture.
 */
#include "services/tessaly_ad_handler.h"

#include <charconv>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/picture.h"
#include "platform/settings.h"
#include "platform/web.h"
#include "profile/server_data_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {
namespace {

// Null until the loader exists and holds the document. The result points into that document, so it
// should not be kept across a co_await.
const CommonData::Tessaly* Advertised() {
  const ServerDataHandler* loader = ServerDataHandler::Instance;
  return loader && loader->CommonData ? &loader->CommonData->MenuAd.TessalyAd : nullptr;
}

// Reads an unsigned decimal field and the separator after it; false on anything else.
bool Field(std::string_view& text, int& value, char separator) {
  // from_chars accepts a minus sign for an int, hence the check for negative values; a number too
  // large for an int comes back as an error.
  const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || next == text.data() || value < 0) return false;
  text.remove_prefix(std::size_t(next - text.data()));
  if (separator == '\0') return true;
  if (text.empty() || text.front() != separator) return false;
  text.remove_prefix(1);
  return true;
}

// Refuses dates the calendar lacks, such as 30 February.
std::optional<std::chrono::sys_days> Day(int y, int m, int d) {
  const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(unsigned(m)),
                                         std::chrono::day(unsigned(d))};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date);
}

}  // namespace

std::filesystem::path TessalyAdHandler_Tessaly::PictureFile() {
  return PersistentDataPath() / kPictureName;
}

std::optional<std::chrono::sys_days> TessalyAdHandler_Tessaly::ReadStoredDay(
    std::string_view text) {
  int a = 0, b = 0, c = 0;
  std::string_view rest = text;
  if (Field(rest, a, '-') && Field(rest, b, '-') && Field(rest, c, '\0') && rest.empty())
    return Day(a, b, c);
  // The older text: month/day/year, then the time of day, which is always midnight.
  rest = text;
  // Here the month comes first: "5/7/2024 12:00:00 AM" gives 5, 7 and 2024, leaves " 12:00:00 AM"
  // unread and becomes 7 May 2024.
  if (Field(rest, a, '/') && Field(rest, b, '/') && Field(rest, c, '\0') &&
      (rest.empty() || rest.front() == ' '))
    return Day(c, a, b);
  return std::nullopt;
}

// For four-digit years this gives the dashed form ReadStoredDay tries first.
std::string TessalyAdHandler_Tessaly::DayText(std::chrono::sys_days day) {
  const std::chrono::year_month_day date(day);
  return fmt::format("{:04}-{:02}-{:02}", int(date.year()), unsigned(date.month()),
                     unsigned(date.day()));
}

std::chrono::sys_days TessalyAdHandler_Tessaly::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 124 and 4 mean May 2024. The local date is
  // held as a plain day number, comparable with a stored day without any time zone.
  return *Day(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// None counts as usable: an offline run leaves the state alone, so a picture from an earlier run
// may still be shown.
bool TessalyAdHandler_Tessaly::PictureUsable() const {
  return state_ != PictureState::Refused && state_ != PictureState::Failed;
}

// Today's picture of the same app, still on disk. A day that does not read, or one other than
// today (a clock set back included), asks for a new download.
bool TessalyAdHandler_Tessaly::StoredPictureIsCurrent(const std::string& package) const {
  if (!Settings::HasKey(kPreviousPkg) || Settings::GetString(kPreviousPkg) != package ||
      !Settings::HasKey(kLastDownloadTime))
    return false;
  const std::string stored = Settings::GetString(kLastDownloadTime);
  const std::optional<std::chrono::sys_days> day = ReadStoredDay(stored);
  if (!day) {
    Log::Warn("House ad: the stored day \"{}\" does not read; downloading again", stored);
    return false;
  }
  std::error_code error;
  // The error_code overload makes a file system error count as "not there" instead of throwing.
  return *day == Today() && std::filesystem::exists(PictureFile(), error);
}

Routine TessalyAdHandler_Tessaly::Initialize() {
  const CommonData::Tessaly* ad = Advertised();
  if (ad && StoredPictureIsCurrent(ad->PackageName)) {
    state_ = PictureState::Kept;
    Finish();
  } else {
    // DownLoadAd calls Finish itself, so calling it here as well would report the step twice.
    co_await DownLoadAd();
  }
  co_await NextFrame();
}

// Into a file of its own first: the old picture stays until the new one has passed the checks.
Routine TessalyAdHandler_Tessaly::DownLoadAd() {
  const CommonData::Tessaly* ad = Advertised();
  if (!PluginManager::Online() || !ad) {
    Finish();
    co_return;
  }
  // Copied before the download suspends this routine, since the document behind `ad` might change
  // in the meantime.
  const std::string package = ad->PackageName;
  const std::string link =
      PluginManager::Instance->isPotraitGame ? ad->Portrait_Link : ad->Landscape_Link;
  const std::filesystem::path target = PictureFile();
  // Sits beside the target, so the rename stays within one folder and replaces the old picture in
  // a single step.
  std::filesystem::path incoming = target;
  incoming += ".download";
  const WebResponse answer = co_await Web::Download(link, incoming);
  std::error_code error;
  if (!answer.ok) {
    std::filesystem::remove(incoming, error);
    Refuse(PictureState::Failed, "download failed: " + answer.error);
  } else if (const PictureResult checked = ReadJpegFile(incoming); !checked) {
    std::filesystem::remove(incoming, error);
    Refuse(PictureState::Refused, checked.refusal);
  } else if (std::filesystem::rename(incoming, target, error); error) {
    std::filesystem::remove(incoming, error);
    Refuse(PictureState::Failed, "not stored: " + error.message());
  } else {
    // Recorded only after the rename. A failed attempt leaves the old day and app in place, so
    // they do not vouch for a picture that never arrived.
    Settings::SetString(kLastDownloadTime, DayText(Today()));
    Settings::SetString(kPreviousPkg, package);
    state_ = PictureState::Downloaded;
    refusal_.clear();
  }
  Finish();
}

// Only records the outcome; the caller still has to reach Finish, or start-up would keep waiting.
void TessalyAdHandler_Tessaly::Refuse(PictureState state, std::string why) {
  Log::Warn("House ad: picture refused, {}", why);
  state_ = state;
  refusal_ = std::move(why);
}

void TessalyAdHandler_Tessaly::Finish() {
  // Set before the call, so the manager already sees the step as finished.
  isIntialized = true;
  if (PluginManager::Instance) PluginManager::Instance->OnTessalyAdLoaded();
}

}  // namespace Stompvale
