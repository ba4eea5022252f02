/*
 * Shows dialogs, toasts, shares and the exit page, and schedules reminders, behind one component.
 * Requests go out through a single NativeScreens object, and button presses come back through two
 * callbacks, one for dialogs and one for the web page. The field dialogType_ joins the two halves
 * of a dialog: showing one sets it, and the answer reads and clears it to pick the action. Sharing
 * and the back key also branch on whether the game is online. Quitting from the exit dialog or the
 * exit page goes through SaveAndQuit.
 */
#include "services/tessaly_lib_handler.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "menus/rating.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "profile/game_data_handler.h"
#include "profile/server_data_handler.h"
#include "services/game_constants_tessaly.h"
#include "services/native_dialogs.h"
#include "services/plugin_manager.h"
#include "services/promo_code.h"
#include "services/store_links.h"

namespace Stompvale {
namespace {

// This game is played in landscape only.
constexpr bool kPortraitGame = false;

struct ShareApp {
  const char* package;
  const char* notInstalled;
  // A pointer to member, so the table names which link to use while its text is read from the
  // configuration at the moment of sharing.
  std::string BaseData::ShareRecord::*link;
};

// An empty result means the share is not tied to one app; NativeSharing then skips the installed
// check and uses the store link.
std::optional<ShareApp> AppFor(enum NativeShare share) {
  using Links = BaseData::ShareRecord;
  switch (share) {
    case NativeShare::FACEBOOK:
      return ShareApp{"com.facebook.katana", "Facebook App Not Installed", &Links::FacebookShare};
    case NativeShare::TWITTER:
      return ShareApp{"com.twitter.android", "Twitter App Not Installed", &Links::TwitterShare};
    case NativeShare::WHATSAPP:
      return ShareApp{"com.whatsapp", "WhatsApp  Not Installed", &Links::WhatsAppShare};
    case NativeShare::INSTAGRAM:
      return ShareApp{"com.instagram.android", "Instagram App Not Installed",
                      &Links::FacebookShare};
    case NativeShare::COMMON:
      break;
  }
  return std::nullopt;
}

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

// Borrowed, and null until the loader exists and holds its document, so callers must test it on
// each use.
const BaseData* Configuration() {
  const ServerDataHandler* loader = ServerDataHandler::Instance;
  return loader && loader->BaseData ? &*loader->BaseData : nullptr;
}

}  // namespace

// Both are defined here because the header only forward-declares NativeScreens, and unique_ptr
// needs the complete type to destroy it.
TessalyLibHandler_Tessaly::TessalyLibHandler_Tessaly() = default;
TessalyLibHandler_Tessaly::~TessalyLibHandler_Tessaly() = default;

void TessalyLibHandler_Tessaly::OnCreate() {
  Instance = this;
  Screens();
  CreateNotificationChannel(kNotificationChannelName, kNotificationChannelDescription,
                            kNotificationChannelId);
  CancelAllNotifications();
  // Nothing the stored ids name is scheduled any more; left as they were, the next time the app
  // goes away would add its ids to them, run after run.
  if (!Settings::GetString(TessalyStoredNames::NOTIFICATION_IDS).empty())
    Settings::SetString(TessalyStoredNames::NOTIFICATION_IDS, "");
}

void TessalyLibHandler_Tessaly::OnDestroy() {
  // A newer instance may already have taken the slot; it must not be cleared by the older one
  // going away.
  if (Instance == this) Instance = nullptr;
}

// Builds the screens on first use. The callbacks capture this, so the screens must not outlive the
// handler, which owns them. The const queries test screens_ directly and so never build anything.
NativeScreens& TessalyLibHandler_Tessaly::Screens() {
  if (!screens_) {
    NativeScreenAnswers answers{[this](const std::string& answer) { OnDialogAnswer(answer); },
                                [this](const std::string& answer) { OnWebPageAnswer(answer); }};
    screens_ = std::make_unique<NativeScreens>(Tf(), *this, std::move(answers));
  }
  return *screens_;
}

void TessalyLibHandler_Tessaly::ShowToast(const std::string& msg) {
  NativeLibrary::ShowToast(msg);
}

void TessalyLibHandler_Tessaly::ShowLoading() {
  Screens().ShowLoading(true);
}

void TessalyLibHandler_Tessaly::DismissLoading() {
  Screens().ShowLoading(false);
}

bool TessalyLibHandler_Tessaly::IsLoadingShown() const {
  return screens_ && screens_->LoadingShown();
}

void TessalyLibHandler_Tessaly::ShowAlertDialog(const std::string& msg, const std::string& yes,
                                                const std::string& no, NativeDialogType type) {
  // Set before the dialog shows, so that an answer finds its type. A second dialog shown before
  // the first is answered replaces the type, and the first one's action is lost.
  dialogType_ = type;
  NativeLibrary::RecordDialog({NativeDialogTypeName(type), msg, yes, no, ""});
  Screens().ShowDialog(msg, yes, no, false);
}

void TessalyLibHandler_Tessaly::ShowAlertPromoCode(const std::string& msg, const std::string& yes,
                                                   const std::string& no) {
  dialogType_ = NativeDialogType::PROMOPAGE;
  NativeLibrary::RecordDialog({NativeDialogTypeName(dialogType_), msg, yes, no, ""});
  Screens().ShowDialog(msg, yes, no, true);
}

bool TessalyLibHandler_Tessaly::IsDialogShown() const {
  return screens_ && screens_->DialogShown();
}

void TessalyLibHandler_Tessaly::OnDialogAnswer(const std::string& answer) {
  if (dialogType_ != NativeDialogType::PROMOPAGE) {
    AlertCallback(answer);
    return;
  }
  // Read before the dialog is hidden, so the code does not depend on what hiding does to the text
  // field.
  const std::string code = Screens().TypedCode();
  dialogType_ = NativeDialogType::NONE;
  NativeLibrary::RecordAnswer(answer);
  Screens().HideDialog();
  if (answer == "yes") PromoCallback(code);
}

void TessalyLibHandler_Tessaly::AlertCallback(const std::string& answer) {
  // The type is copied and the field cleared before any action runs: an action that opens another
  // dialog sets a new type, which a later reset would wipe. With EXITPAGE waiting, a first "yes"
  // quits; a repeated one finds NONE and starts no action.
  const NativeDialogType type = dialogType_;
  dialogType_ = NativeDialogType::NONE;
  NativeLibrary::RecordAnswer(answer);
  Screens().HideDialog();
  // Any answer other than exactly "yes" counts as a no.
  const bool yes = answer == "yes";
  PluginManager* facade = PluginManager::Instance;
  switch (type) {
    case NativeDialogType::EXITPAGE:
      if (yes) SaveAndQuit();
      break;
    case NativeDialogType::SHAREPOPUP:
      if (yes) NativeSharing(NativeShare::COMMON);
      break;
    case NativeDialogType::RATEPOPUP:
      if (!yes) break;
      if (facade) facade->RateUS();
      Rating::MarkRated();
      break;
    case NativeDialogType::UPDATEPOPUP:
      // Start-up goes on after either answer: the store may not open at all here (or the player
      // may never come back from it), and start-up must never wait on it.
      if (!facade) break;
      if (yes) facade->RateUS();
      facade->OnUpdateVersionCancel();
      break;
    case NativeDialogType::PROMOPAGE:
    case NativeDialogType::NONE:
      break;
  }
}

void TessalyLibHandler_Tessaly::PromoCallback(const std::string& code) {
  ApplyPromoCode(code);
}

void TessalyLibHandler_Tessaly::NativeSharing(enum NativeShare share) {
  if (!PluginManager::Online()) {
    ShowToast("Internet Not Available");
    return;
  }
  std::string link;
  if (const std::optional<ShareApp> app = AppFor(share)) {
    if (!IsGameAlreadyInstalled(app->package)) {
      ShowToast(app->notInstalled);
      return;
    }
    // Without a configuration the link stays empty, and the share ends below with a log warning
    // and no toast.
    const BaseData* config = Configuration();
    link = config ? config->Share.*(app->link) : std::string();
  } else {
    link = StoreDetailsLink(kAppPackageId).value_or("");
  }
  if (link.empty()) {
    Log::Warn("Share to {}: no link to share", NativeShareName(share));
    return;
  }
  NativeLibrary::RecordShare({NativeShareName(share), link});
  ShowToast("Shared");
}

// Compares whole entries, so a package id that is only part of a longer one does not match. For
// "com.a, com.b" the first comma is at 5 and gives "com.a"; the next search starts at 6, finds no
// comma, is cut to the length 12 and gives " com.b", trimmed before comparing. Then from becomes
// 13 and the loop ends.
bool TessalyLibHandler_Tessaly::IsGameAlreadyInstalled(const std::string& package) const {
  const std::string list = Settings::GetString(kInstalledApps);
  std::size_t from = 0;
  while (from <= list.size()) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    // An empty list or a doubled comma yields an empty entry, which would otherwise match an empty
    // package id.
    if (!package.empty() && Trimmed(std::string_view(list).substr(from, comma - from)) == package)
      return true;
    from = comma + 1;
  }
  return false;
}

std::string TessalyLibHandler_Tessaly::GetArchitecture() const {
  std::string architecture = Settings::GetString(kDeviceArchitecture);
  if (architecture.empty()) architecture = NativeLibrary::MachineArchitecture();
  // The min keeps a shorter name as it is, since resize would pad it with null characters.
  // "aarch64" becomes "aar", then "AAR".
  architecture.resize(std::min<std::size_t>(architecture.size(), 3));
  for (char& c : architecture)
    c = char(std::toupper(static_cast<unsigned char>(c)));
  return architecture;
}

std::string TessalyLibHandler_Tessaly::GetDeviceModel() const {
  return NativeLibrary::DeviceModel();
}

void TessalyLibHandler_Tessaly::CreateNotificationChannel(const std::string& name,
                                                          const std::string& description,
                                                          const std::string& id) {
  // The channel takes its id first, while this method takes it last; all three are strings, so a
  // swap would still compile.
  Notifications::CreateChannel({id, name, description});
}

void TessalyLibHandler_Tessaly::SetLocalNotification(const LocalNotification& notification,
                                                     int64_t delayMillis) {
  Notifications::Schedule(notification, delayMillis);
}

void TessalyLibHandler_Tessaly::CancelNotification(int id) {
  Notifications::Cancel(id);
}

void TessalyLibHandler_Tessaly::CancelAllNotifications() {
  Notifications::CancelAll();
}

void TessalyLibHandler_Tessaly::LoadWebView() {
  const ServerDataHandler* loader = ServerDataHandler::Instance;
  // With no document or no address the method only logs, so an online back key then neither shows
  // a page nor quits.
  if (!loader || !loader->CommonData) {
    Log::Info("Exit page: no maker-wide document, nothing shown");
    return;
  }
  const CommonData& common = *loader->CommonData;
  const std::string& address =
      kPortraitGame ? common.ExitPage.Portrait_Link : common.ExitPage.Landscape_Link;
  if (address.empty()) {
    Log::Info("Exit page: no address, nothing shown");
    return;
  }
  Screens().ShowWebPage(address, common.MiniMoreGames.miniGamesPkg);
}

void TessalyLibHandler_Tessaly::HideWebView() {
  Screens().HideWebPage();
}

bool TessalyLibHandler_Tessaly::IsWebViewShown() const {
  return screens_ && screens_->WebPageShown();
}

void TessalyLibHandler_Tessaly::OnWebPageAnswer(const std::string& answer) {
  if (answer == "close") {
    SaveAndQuit();
  } else if (answer == "no") {
    HideWebView();
  } else if (answer == "rateit") {
    OpenStorePage(kAppPackageId);
  } else {
    // Whatever is not one of the three words above is taken as a package id. Neither store branch
    // hides the exit page here.
    OpenStorePage(answer);
  }
}

void TessalyLibHandler_Tessaly::OnBackKey() {
  if (IsDialogShown()) {
    // Goes through OnDialogAnswer rather than AlertCallback, so that a promo code dialog is closed
    // by its own path too.
    OnDialogAnswer("no");
    return;
  }
  if (!PluginManager::Online()) {
    ShowAlertDialog("Do you want to exit?", "Yes", "No", NativeDialogType::EXITPAGE);
    return;
  }
  const std::string scene = Scenes::ActiveName();
  // Holds back only the exit page; the offline dialog has already returned above.
  if (scene == "SampleScene" || scene == "BaseScene") return;
  if (IsWebViewShown()) {
    HideWebView();
  } else {
    LoadWebView();
  }
}

void TessalyLibHandler_Tessaly::SaveAndQuit() {
  // Saving comes before Quit is requested; without a GameDataHandler the app still quits, with
  // nothing written here.
  if (GameDataHandler::Instance) GameDataHandler::Instance->SaveGameData();
  Application::Quit();
}

}  // namespace Stompvale
