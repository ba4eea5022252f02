#pragma once
// The bridge to the phone's native library: toast, loading indicator, dialogs and their answers,
// shares, installed apps, the exit page, the back key, what the device is, and the local
// notifications. Here the library's screens are drawn in the game, so every flow runs headless
// and in the window alike.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/notifications.h"
#include "services/native_dialog_type.h"
#include "services/native_share.h"

namespace Stompvale {

class NativeScreens;

class TessalyLibHandler_Tessaly : public Component {
 public:
  static inline TessalyLibHandler_Tessaly* Instance = nullptr;

  TessalyLibHandler_Tessaly();
  ~TessalyLibHandler_Tessaly() override;

  // Stored settings that stand in for the phone: the installed apps' package ids, comma-separated
  // (none by default), and the architecture the device reports (the machine's when absent).
  static constexpr const char* kInstalledApps = "InstalledApps";
  static constexpr const char* kDeviceArchitecture = "DeviceArchitecture";

  void ShowToast(const std::string& msg);
  void ShowLoading();
  void DismissLoading();
  bool IsLoadingShown() const;

  // A dialog over every page; its answer comes back through AlertCallback, acted on by `type`.
  void ShowAlertDialog(const std::string& msg, const std::string& yes, const std::string& no,
                       NativeDialogType type);
  // The dialog with a text field; "yes" hands the typed code to PromoCallback.
  void ShowAlertPromoCode(const std::string& msg, const std::string& yes, const std::string& no);
  // "yes" or "no" to the dialog shown last. Either answer forgets its type, so nothing later
  // (the app coming back to the foreground) acts on it again.
  void AlertCallback(const std::string& answer);
  void PromoCallback(const std::string& code);
  // The type of the dialog waiting for an answer; NONE when there is none.
  NativeDialogType DialogType() const { return dialogType_; }
  bool IsDialogShown() const;

  void NativeSharing(enum NativeShare share);
  bool IsGameAlreadyInstalled(const std::string& package) const;
  // The first three letters of the architecture, upper-cased: "X86", "AAR", "ARM".
  std::string GetArchitecture() const;
  std::string GetDeviceModel() const;

  // The exit web page of the maker-wide document, over every page.
  void LoadWebView();
  void HideWebView();
  bool IsWebViewShown() const;
  // An answer of the exit page: "close", "no", "rateit", or the package id of an app to show.
  void OnWebPageAnswer(const std::string& answer);

  // The phone's back key in the menus: offline the exit dialog, online the exit page (shown or
  // hidden), except in the scenes of start-up. An open dialog takes the key as its "no".
  void OnBackKey();

  // The channel the reminders go out on, made when the bridge starts.
  static constexpr const char* kNotificationChannelName = "channel name";
  static constexpr const char* kNotificationChannelDescription = "channel_description";
  static constexpr const char* kNotificationChannelId = "channel_id";

  void CreateNotificationChannel(const std::string& name, const std::string& description,
                                 const std::string& id);
  // Due `delayMillis` from now; the same id again replaces the one scheduled before.
  void SetLocalNotification(const LocalNotification& notification, int64_t delayMillis);
  void CancelNotification(int id);
  void CancelAllNotifications();

  // Makes the reminders' channel and cancels every reminder a run left scheduled, once those that
  // fell due while the game was away have shown.
  void OnCreate() override;
  void OnDestroy() override;

 private:
  NativeScreens& Screens();
  // A button of the dialog: a code dialog's answers are its own, the others' go to AlertCallback.
  void OnDialogAnswer(const std::string& answer);
  // Every way out of the app writes the save first.
  static void SaveAndQuit();

  NativeDialogType dialogType_ = NativeDialogType::NONE;
  std::unique_ptr<NativeScreens> screens_;
};

}  // namespace Stompvale
