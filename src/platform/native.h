#pragma once
// The phone's native library as the game sees it: the toast line for now. This desktop stand-in
// records every toast, which the window draws and the automation report lists.

#include <string>
#include <string_view>
#include <vector>

namespace Stompvale {

struct NativeLibrary {
  static void ShowToast(std::string_view message);
  // Every toast shown since the start (or the last clear), oldest first.
  static const std::vector<std::string>& Toasts();
  static void ClearToasts();
};

}  // namespace Stompvale
