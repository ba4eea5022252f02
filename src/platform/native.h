#pragma once
// The phone's native library as the game sees it: the toast line, the record of its dialogs and
// shares, and opening addresses. This desktop stand-in keeps all of it per running engine, which
// the window draws and the automation report lists.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Stompvale {

// One native dialog as the player saw it, and what they answered ("" while it is open).
struct NativeDialogRecord {
  std::string type;
  std::string message;
  std::string yes;
  std::string no;
  std::string answer;
};

// One share sent to an app: its target and the link it carried.
struct NativeShareRecord {
  std::string target;
  std::string link;
};

struct NativeLibrary {
  // Logged always; recorded while an engine runs.
  static void ShowToast(std::string_view message);
  // Every toast the running engine has shown (since the last clear), oldest first; none while no
  // engine runs.
  static const std::vector<std::string>& Toasts();
  static void ClearToasts();

  // The dialogs shown and the shares sent, oldest first; kept like the toasts.
  static void RecordDialog(NativeDialogRecord dialog);
  // The answer to the newest dialog still open; none open: nothing changes.
  static void RecordAnswer(std::string_view answer);
  static const std::vector<NativeDialogRecord>& Dialogs();
  static void RecordShare(NativeShareRecord share);
  static const std::vector<NativeShareRecord>& Shares();

  // Opens an address for the player: recorded and logged always. In a window, http and https
  // addresses go to the desktop's browser (no shell involved); every other scheme, and every
  // address in a run without a window, is only recorded.
  static void OpenUrl(std::string_view address);
  static const std::vector<std::string>& OpenedUrls();
  // The machine's processor architecture as the system names it ("x86_64", "aarch64"), and a
  // model name for the device ("Linux x86_64"). The stored setting kDeviceModel, when present and
  // not empty, stands in for the model, so a run can play a given phone.
  static constexpr const char* kDeviceModel = "DeviceModel";
  static std::string MachineArchitecture();
  static std::string DeviceModel();

  // The window's way to the desktop's browser, for the running engine; headless has none.
  static void SetBrowser(std::function<void(const std::string& address)> browser);
};

}  // namespace Stompvale
