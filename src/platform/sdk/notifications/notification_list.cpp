/*
 * Turns the stored JSON list of scheduled notifications into structures and back. Reading
 * separates three cases: a missing file is simply empty, a bad entry is dropped by itself, and a
 * file that is bad as a whole is moved aside and reported through `damaged`. Writing replaces the
 * whole file and uses the same keys that FromJson reads, so ToJson and FromJson must change
 * together.
 */
#include "platform/sdk/notifications/notification_list.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/files.h"
#include "platform/log.h"

namespace Stompvale {
namespace {

// Far more than a phone lets one app schedule; a bigger file is not ours.
constexpr std::size_t kMaxFileBytes = 256 * 1024;

// A missing key or a value of another type reads as empty text, so only the id and the due time
// can make an entry fail.
std::string TextOf(const nlohmann::json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A number written with a fraction, even 5.0, is stored by the parser as floating point and does
// not count.
bool IsInt(const nlohmann::json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_number_integer();
}

bool FromJson(const nlohmann::json& entry, ScheduledNotification& out) {
  if (!entry.is_object() || !IsInt(entry, "id") || !IsInt(entry, "due")) return false;
  // Read as 64 bits and checked before narrowing: 2147483648, one past INT32_MAX, refuses the
  // entry instead of wrapping to a negative id.
  const int64_t id = entry["id"].get<int64_t>();
  if (id < INT32_MIN || id > INT32_MAX) return false;
  out.notification = {int(id),
                      TextOf(entry, "title"),
                      TextOf(entry, "package"),
                      TextOf(entry, "text"),
                      TextOf(entry, "smallIcon"),
                      TextOf(entry, "largeIcon"),
                      TextOf(entry, "channel")};
  out.dueMillis = entry["due"].get<int64_t>();
  return true;
}

nlohmann::ordered_json ToJson(const ScheduledNotification& scheduled) {
  const LocalNotification& n = scheduled.notification;
  return {{"id", n.id},
          {"due", scheduled.dueMillis},
          {"title", n.title},
          {"package", n.packageId},
          {"text", n.text},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"channel", n.channelId}};
}

// The damaged file may still be worth a look, so it is moved rather than overwritten.
void KeepAside(const std::filesystem::path& file, const std::string& reason) {
  std::filesystem::path aside = file;
  // Appends to the file name without a separator, giving "notifications.json.unreadable". The
  // rename replaces a file kept there earlier, and with `ec` a failure is logged rather than
  // thrown.
  aside += ".unreadable";
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    Log::Error("Notifications {}: {}; cannot move it to {}: {}", file.string(), reason,
               aside.string(), ec.message());
  } else {
    Log::Error("Notifications {}: {}; moved it to {} and started with none scheduled",
               file.string(), reason, aside.string());
  }
}

bool ParseList(const std::vector<uint8_t>& bytes, std::vector<ScheduledNotification>& out) {
  // The last argument turns parse exceptions off: broken text gives a discarded value, which is
  // not an object and so fails the test below.
  const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  const auto list = json.is_object() ? json.find("scheduled") : json.end();
  if (!json.is_object() || list == json.end() || !list->is_array()) return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    ScheduledNotification scheduled;
    const bool sound = FromJson(entry, scheduled);
    // The first entry of an id wins: of ids 3, 5, 3 the third entry is dropped. The check needs
    // `scheduled` intact, so it comes before the move into the list.
    const bool repeated =
        sound && std::any_of(out.begin(), out.end(), [&](const ScheduledNotification& s) {
          return s.notification.id == scheduled.notification.id;
        });
    if (sound && !repeated) {
      out.push_back(std::move(scheduled));
    } else {
      Log::Warn("Notifications: dropped stored entry {}, {}", i,
                sound ? "an id seen before" : "without a whole-number id and due time");
    }
  }
  return true;
}

}  // namespace

// A non-empty `error` is what marks the file as damaged, whether it was set by the read itself, by
// the size check or by a failed parse. A missing file returns before that, so nothing is moved and
// `damaged` stays false.
std::vector<ScheduledNotification> ReadNotificationList(const std::filesystem::path& file,
                                                        bool& damaged) {
  damaged = false;
  std::vector<ScheduledNotification> list;
  std::vector<uint8_t> bytes;
  std::string error;
  const ReadStatus status = ReadRegularFile(file, kMaxFileBytes, bytes, &error);
  if (status == ReadStatus::Missing) return list;
  // The size is tested before parsing; a file of exactly 262144 bytes is still accepted.
  if (status == ReadStatus::Read && bytes.size() > kMaxFileBytes)
    error = "over " + std::to_string(kMaxFileBytes) + " bytes";
  else if (status == ReadStatus::Read && !ParseList(bytes, list))
    error = "not a list of notifications";
  if (!error.empty()) {
    list.clear();
    damaged = true;
    KeepAside(file, error);
  }
  return list;
}

bool WriteNotificationList(const std::filesystem::path& file,
                           const std::vector<ScheduledNotification>& list) {
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const ScheduledNotification& scheduled : list)
    entries.push_back(ToJson(scheduled));
  const nlohmann::ordered_json document = {{"scheduled", std::move(entries)}};
  // The `replace` handler writes a replacement character for invalid UTF-8 in a title or text; by
  // default dump would throw and nothing would be stored.
  const WriteResult result = WriteTextFileAtomic(
      file, document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  if (!result.ok) Log::Error("Notifications: the list is not stored: {}", result.error);
  return result.ok;
}

}  // namespace Stompvale
