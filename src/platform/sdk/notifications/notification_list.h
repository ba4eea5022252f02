#pragma once
// The stored list of scheduled local notifications, as the data folder's "notifications.json"
// keeps it. Read once when a run first uses notifications; written whole after every change.

#include <filesystem>
#include <vector>

#include "platform/notifications.h"

namespace Stompvale {

// A missing file is an empty list. A damaged one (unreadable, too big, not a list of entries) is
// moved aside to "<file>.unreadable", logged, and read as empty; `damaged` tells the caller to
// write a sound file in its place. Entries without a whole-number id and due time are dropped
// (logged), as are later entries of an id seen before.
std::vector<ScheduledNotification> ReadNotificationList(const std::filesystem::path& file,
                                                        bool& damaged);

// Atomic: the file holds the old list or the new one whole. A failure is logged; false then.
bool WriteNotificationList(const std::filesystem::path& file,
                           const std::vector<ScheduledNotification>& list);

}  // namespace Stompvale
