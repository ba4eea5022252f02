/*
 * Converts between moments and their texts. Parse tries the ISO form, then the older month-first
 * form; each parser moves a Reader over the text, fills a Written and passes it to AsUtc or
 * AsLocal, which check its ranges through Day. Text that does not fit gives an empty optional.
 * ToText writes UTC in the form ParseIso reads back, and ParseUtc takes no text without a closing
 * Z.
 */
#include "menus/bonus_clock.h"

#include <fmt/format.h>
#include <ctime>

namespace Stompvale::BonusClock {

namespace {
namespace chrono = std::chrono;

// A date and a time of day as written, before the zone is known.
struct Written {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Reads the text left to right; every step fails without consuming anything useful.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // `min` to `max` digits as a number.
  std::optional<int> Number(std::size_t min, std::size_t max) {
    int value = 0;
    std::size_t count = 0;
    // Further digits are left for the next step to refuse: "123:" with a max of 2 reads 12, then
    // fails at the colon.
    while (count < max && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      value = value * 10 + (text_[at_++] - '0');
      ++count;
    }
    if (count < min) return std::nullopt;
    return value;
  }
  bool Take(std::string_view expected) {
    // A mismatch consumes nothing, so callers can try alternatives in turn, such as T or a space.
    if (text_.substr(at_, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// hourDigits is the fewest digits the hour may have: 2 in the ISO form, 1 in the older one. The
// clock fields are set only when all three parts were read.
bool ReadClock(Reader& in, Written& w, std::size_t hourDigits) {
  const auto hour = in.Number(hourDigits, 2);
  if (!hour || !in.Take(":")) return false;
  const auto minute = in.Number(2, 2);
  if (!minute || !in.Take(":")) return false;
  const auto second = in.Number(2, 2);
  if (!second) return false;
  w.hour = *hour;
  w.minute = *minute;
  w.second = *second;
  return true;
}

// Up to seven digits of a second, as round-trip texts carry; milliseconds are kept.
bool ReadFraction(Reader& in, Written& w) {
  if (!in.Take(".")) return true;
  int scale = 1000000;
  int digits = 0;
  for (; digits < 7; ++digits) {
    const auto digit = in.Number(1, 1);
    if (!digit) break;
    // The first three digits weigh 100, 10 and 1, and later ones divide down to 0: ".1239" gives
    // 123, cut and not rounded.
    w.millisecond += *digit * scale / 10000;
    scale /= 10;
  }
  // A point with no digit after it is refused.
  return digits > 0;
}

std::optional<chrono::sys_days> Day(const Written& w) {
  const chrono::year_month_day date{chrono::year{w.year}, chrono::month{unsigned(w.month)},
                                    chrono::day{unsigned(w.day)}};
  // ok() turns down dates such as 30 February. Upper bounds are enough for the clock, as Reader
  // yields no negative numbers.
  if (!date.ok() || w.hour > 23 || w.minute > 59 || w.second > 59) return std::nullopt;
  return chrono::sys_days{date};
}

std::optional<Moment> AsUtc(const Written& w) {
  const auto day = Day(w);
  if (!day) return std::nullopt;
  return *day + chrono::hours{w.hour} + chrono::minutes{w.minute} + chrono::seconds{w.second} +
         chrono::milliseconds{w.millisecond};
}

// The device's zone as it was on that day, daylight saving included.
std::optional<Moment> AsLocal(const Written& w) {
  // Called just for its check: mktime would turn 31 April into 1 May instead of failing.
  if (!Day(w)) return std::nullopt;
  std::tm local{};
  local.tm_year = w.year - 1900;
  local.tm_mon = w.month - 1;
  local.tm_mday = w.day;
  local.tm_hour = w.hour;
  local.tm_min = w.minute;
  local.tm_sec = w.second;
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  // mktime reports failure as -1, so the second just before 1970 in UTC is refused as well.
  if (seconds == std::time_t(-1)) return std::nullopt;
  return chrono::floor<chrono::milliseconds>(chrono::system_clock::from_time_t(seconds)) +
         chrono::milliseconds{w.millisecond};
}

// "2026-05-01T20:00:00.000Z"; a space for the T and no zone read as local time.
std::optional<Moment> ParseIso(std::string_view text) {
  Reader in(text);
  Written w;
  const auto year = in.Number(4, 4);
  if (!year || !in.Take("-")) return std::nullopt;
  const auto month = in.Number(2, 2);
  if (!month || !in.Take("-")) return std::nullopt;
  const auto day = in.Number(2, 2);
  if (!day || !(in.Take("T") || in.Take(" "))) return std::nullopt;
  w.year = *year;
  w.month = *month;
  w.day = *day;
  if (!ReadClock(in, w, 2) || !ReadFraction(in, w)) return std::nullopt;
  // Anything after the Z makes the text invalid.
  if (in.Take("Z")) return in.AtEnd() ? AsUtc(w) : std::nullopt;
  return in.AtEnd() ? AsLocal(w) : std::nullopt;
}

// "5/1/2026 8:00:00 PM", the form older saves hold, always local time.
std::optional<Moment> ParseOld(std::string_view text) {
  Reader in(text);
  Written w;
  const auto month = in.Number(1, 2);
  if (!month || !in.Take("/")) return std::nullopt;
  const auto day = in.Number(1, 2);
  if (!day || !in.Take("/")) return std::nullopt;
  const auto year = in.Number(4, 4);
  if (!year || !in.Take(" ") || !ReadClock(in, w, 1)) return std::nullopt;
  w.year = *year;
  w.month = *month;
  w.day = *day;
  // Without AM or PM the hour is taken on the 24-hour clock.
  if (in.AtEnd()) return AsLocal(w);
  const bool am = in.Take(" AM");
  if (!am && !in.Take(" PM")) return std::nullopt;
  if (!in.AtEnd() || w.hour < 1 || w.hour > 12) return std::nullopt;
  // 12 AM becomes 0, 12 PM stays 12 and 8 PM becomes 20.
  w.hour = w.hour % 12 + (am ? 0 : 12);
  return AsLocal(w);
}
}  // namespace

Moment Now() {
  // Cut to the milliseconds ToText writes, so a saved moment reads back equal.
  return chrono::floor<chrono::milliseconds>(chrono::system_clock::now());
}

std::string ToText(Moment moment) {
  // Rounding down, not towards zero, keeps the time of day positive for moments before 1970.
  const chrono::sys_days day = chrono::floor<chrono::days>(moment);
  const chrono::year_month_day date{day};
  const chrono::hh_mm_ss clock{moment - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", int(date.year()),
                     unsigned(date.month()), unsigned(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

std::optional<Moment> Parse(std::string_view text) {
  if (auto moment = ParseIso(text)) return moment;
  return ParseOld(text);
}

std::optional<Moment> ParseUtc(std::string_view text) {
  // A text without a zone would be read by the device's own, so it is refused here, as is the
  // older form.
  if (!text.ends_with('Z')) return std::nullopt;
  return ParseIso(text);
}

}  // namespace Stompvale::BonusClock
