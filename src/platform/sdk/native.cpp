/*
 * Logs toasts, dialogs, shares and opened addresses and keeps them in lists that belong to the
 * current engine, where they can be read back. Every call goes through Record(), so without an
 * engine a call is at most logged and the lists read as empty. A web address is also passed to the
 * browser callback if one is set.
 */
#include "platform/native.h"

#include <sys/utsname.h>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace Stompvale {
namespace {

// Each engine's own: a new run, or a new test, starts with nothing shown, sent or opened.
struct NativeRecord : EngineSystem {
  std::vector<std::string> toasts;
  std::vector<NativeDialogRecord> dialogs;
  std::vector<NativeShareRecord> shares;
  std::vector<std::string> opened;
  std::function<void(const std::string&)> browser;
};

NativeRecord* Record() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<NativeRecord>() : nullptr;
}

// The member pointer picks the list. The static empty one lets the getters return a reference that
// stays valid even when there is no engine.
template <class T>
const std::vector<T>& ListOf(std::vector<T> NativeRecord::*list) {
  static const std::vector<T> kNone;
  NativeRecord* record = Record();
  return record ? record->*list : kNone;
}

bool IsWebAddress(std::string_view address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

}  // namespace

void NativeLibrary::ShowToast(std::string_view message) {
  Log::Info("Toast: {}", message);
  if (NativeRecord* record = Record()) record->toasts.emplace_back(message);
}

const std::vector<std::string>& NativeLibrary::Toasts() {
  return ListOf(&NativeRecord::toasts);
}

void NativeLibrary::ClearToasts() {
  if (NativeRecord* record = Record()) record->toasts.clear();
}

void NativeLibrary::RecordDialog(NativeDialogRecord dialog) {
  // Logged before the move below empties the dialog's strings.
  Log::Info("Native dialog {}: \"{}\" [{}] [{}]", dialog.type, dialog.message, dialog.yes,
            dialog.no);
  if (NativeRecord* record = Record()) record->dialogs.push_back(std::move(dialog));
}

// Goes from the newest dialog back to the first without an answer: with A and then B waiting, the
// first answer goes to B and the next to A. An empty answer leaves its dialog waiting, and with
// none waiting nothing is recorded.
void NativeLibrary::RecordAnswer(std::string_view answer) {
  NativeRecord* record = Record();
  if (!record) return;
  for (auto it = record->dialogs.rbegin(); it != record->dialogs.rend(); ++it) {
    if (!it->answer.empty()) continue;
    Log::Info("Native dialog {} answered \"{}\"", it->type, answer);
    it->answer = answer;
    return;
  }
}

const std::vector<NativeDialogRecord>& NativeLibrary::Dialogs() {
  return ListOf(&NativeRecord::dialogs);
}

void NativeLibrary::RecordShare(NativeShareRecord share) {
  Log::Info("Share to {}: {}", share.target, share.link);
  if (NativeRecord* record = Record()) record->shares.push_back(std::move(share));
}

const std::vector<NativeShareRecord>& NativeLibrary::Shares() {
  return ListOf(&NativeRecord::shares);
}

void NativeLibrary::OpenUrl(std::string_view address) {
  NativeRecord* record = Record();
  const bool toBrowser = record && record->browser && IsWebAddress(address);
  Log::Info("Open {}{}", address, toBrowser ? " in the browser" : "");
  if (!record) return;
  // Recorded before the callback runs, so the list already holds the address if the callback reads
  // it.
  record->opened.emplace_back(address);
  if (toBrowser) record->browser(std::string(address));
}

const std::vector<std::string>& NativeLibrary::OpenedUrls() {
  return ListOf(&NativeRecord::opened);
}

std::string NativeLibrary::MachineArchitecture() {
  struct utsname system {};
  return ::uname(&system) == 0 ? std::string(system.machine) : std::string();
}

// A stored kDeviceModel setting wins; otherwise the system and machine names are joined, as in
// "Linux x86_64".
std::string NativeLibrary::DeviceModel() {
  if (std::string stored = Settings::GetString(kDeviceModel); !stored.empty()) return stored;
  struct utsname system {};
  if (::uname(&system) != 0) return "Desktop";
  return std::string(system.sysname) + " " + system.machine;
}

void NativeLibrary::SetBrowser(std::function<void(const std::string& address)> browser) {
  if (NativeRecord* record = Record()) record->browser = std::move(browser);
}

}  // namespace Stompvale
