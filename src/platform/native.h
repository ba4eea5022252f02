#pragma once
// The phone's native library as the game sees it: the toast line for now. This desktop stand-in
// records every toast of the running engine, which the window draws and the automation report
// lists.

#include <string>
#include <string_view>
#include <vector>

namespace Stompvale {

struct NativeLibrary {
  // Logged always; recorded while an engine runs.
  static void ShowToast(std::string_view message);
  // Every toast the running engine has shown (since the last clear), oldest first; none while no
  // engine runs.
  static const std::vector<std::string>& Toasts();
  static void ClearToasts();
};

}  // namespace Stompvale
