/*
 * Shows a toast by appending its text to one process-wide list and logging it; the list can be
 * read back or cleared.
 */
#include "platform/native.h"

#include "platform/log.h"

namespace Stompvale {
namespace {
std::vector<std::string>& ToastList() {
  static std::vector<std::string> toasts;
  return toasts;
}
}  // namespace

void NativeLibrary::ShowToast(std::string_view message) {
  ToastList().emplace_back(message);
  Log::Info("Toast: {}", message);
}

const std::vector<std::string>& NativeLibrary::Toasts() {
  return ToastList();
}

void NativeLibrary::ClearToasts() {
  ToastList().clear();
}

}  // namespace Stompvale
