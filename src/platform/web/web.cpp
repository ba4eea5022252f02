// Web requests as game code sees them: addresses sorted into packed assets, web addresses and
// refusals; the answers delivered on the main thread into the state a routine or callback waits on.

#include "platform/web.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/navigation.h"
#include "platform/settings.h"
#include "platform/web/web_worker.h"

namespace Stompvale {
namespace {

constexpr std::string_view kPackedPrefix = "jar:file://";
constexpr std::string_view kPackedFolder = "!/assets/";

// Lowers only TEXT, so PREFIX has to be given in lower case, as it is at each call here.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

bool IsWebAddress(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

// Each part of NAME is a plain file or folder name, so the path cannot leave the assets folder
// (no "..", no root, no backslash, no drive).
bool IsSafeAssetName(std::string_view name) {
  if (name.empty()) return false;
  size_t start = 0;
  // The bound is <= so that an empty last part is looked at too: "a/" gives "a", then start is 2
  // and the empty part refuses the name. "a/b" leaves the loop with start at 4 and passes.
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (const char c : part) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
        return false;
    }
    start = end + 1;
  }
  return true;
}

// NAME of a packed-asset address, or nothing when the address is not one.
std::optional<std::string_view> PackedAssetName(std::string_view url) {
  if (!StartsWithNoCase(url, kPackedPrefix)) return std::nullopt;
  const size_t folder = url.find(kPackedFolder, kPackedPrefix.size());
  // The packed prefix without an assets folder: the empty name makes ReadPackedAsset refuse it,
  // where nothing at all would send it on to the web address check.
  if (folder == std::string_view::npos) return std::string_view();
  // An address ending in "!/assets/maps/a.bin" gives "maps/a.bin". The result is a view into URL's
  // text and must not outlive it.
  return url.substr(folder + kPackedFolder.size());
}

WebResponse Failed(const std::string& url, std::string_view reason) {
  WebResponse response;
  response.error = fmt::format("{}: {}", url, reason);
  return response;
}

WebResponse ReadPackedAsset(const WebJob& job, std::string_view name) {
  if (!IsSafeAssetName(name)) return Failed(job.url, "not a packed asset name");
  std::vector<uint8_t> bytes;
  std::string error;
  switch (ReadRegularFile(std::filesystem::path(NavMesh::AssetFolder()) / name,
                          job.options.maxBytes, bytes, &error)) {
    case ReadStatus::Read:
      break;
    case ReadStatus::Missing:
      return Failed(job.url, fmt::format("there is no packed asset {}", name));
    case ReadStatus::Unreadable:
      return Failed(job.url, error);
  }
  if (bytes.size() > job.options.maxBytes)
    return Failed(job.url, fmt::format("the answer is larger than {} bytes", job.options.maxBytes));
  // Status 200 takes the asset through the same steps as a web answer, the writing of a download's
  // file included. It is then set to 0, since no server answered.
  WebResponse response = CompletedResponse(job, 200, std::string(bytes.begin(), bytes.end()));
  response.status = 0;
  return response;
}

void Send(WebJob job) {
  if (!Engine::Current()) {
    // No frames will run to deliver anything: answer at once.
    auto state = job.keep ? job.keep : job.waiter.lock();
    // The state cannot be null here: a callback's is in keep, and an awaiter's is still held by
    // SendAwaited while Send runs. The callback runs before Send returns.
    state->response = Failed(job.url, "no engine is running");
    state->done = true;
    if (state->callback) state->callback(state->response);
    return;
  }
  if (const auto name = PackedAssetName(job.url)) {
    // The asset is read on the calling thread. The name points into job.url, so the job must not
    // be moved before this is done.
    WebResponse response = ReadPackedAsset(job, *name);
    DeliverWebResponse(job, std::move(response));
  } else if (!IsWebAddress(job.url)) {
    DeliverWebResponse(job, Failed(job.url, "only http and https addresses are fetched"));
  } else {
    Engine::Current()->System<WebWorker>().Submit(std::move(job));
  }
}

// Clamped to 1 to 60 seconds, so a setting of 0 becomes 1000 ms and 90 becomes 60000 ms. Zero must
// not get through, as curl takes a zero total timeout for no limit.
std::chrono::milliseconds SecondsSetting(std::string_view key, int fallback) {
  return std::chrono::seconds(std::clamp(Settings::GetInt(key, fallback), 1, 60));
}

WebOptions FromSettings(std::size_t maxBytes) {
  WebOptions options;
  options.maxBytes = maxBytes;
  options.connectTimeout = SecondsSetting("WebConnectTimeout", 3);
  options.timeout = SecondsSetting("WebTimeout", 5);
  return options;
}

std::shared_ptr<Detail::WebState> SendAwaited(const std::string& url, std::filesystem::path file,
                                              WebOptions options) {
  auto state = std::make_shared<Detail::WebState>();
  // The job gets the state as its weak waiter and no keep, so the returned pointer decides how
  // long the transfer is wanted.
  WebJob job{url, options, std::move(file), state, nullptr};
  Send(std::move(job));
  return state;
}

}  // namespace

WebResponse CompletedResponse(const WebJob& job, int status, std::string body) {
  WebResponse response;
  response.status = status;
  // Checked before the file is touched, so the body of a 404 or 500 never replaces an earlier
  // download.
  if (status < 200 || status > 299) {
    response.error = fmt::format("{}: the server answered {}", job.url, status);
    return response;
  }
  if (!job.file.empty()) {
    const auto bytes = std::as_bytes(std::span(body));
    const WriteResult written = WriteFileAtomic(
        job.file, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!written.ok) {
      response.error = fmt::format("{}: {}", job.url, written.error);
      return response;
    }
  } else {
    response.text = std::move(body);
  }
  response.ok = true;
  return response;
}

void DeliverWebResponse(WebJob& job, WebResponse response) {
  // A callback's state moves out of the job into the posted call, which then keeps it alive. An
  // awaiter's is locked, and null means that nobody waits any more: the answer is dropped, though
  // a download's file has been written by then.
  std::shared_ptr<Detail::WebState> state = job.keep ? std::move(job.keep) : job.waiter.lock();
  if (!state) return;
  MainThread::Call([state = std::move(state), response = std::move(response)]() mutable {
    if (!response.ok) Log::Warn("Web request failed: {}", response.error);
    state->response = std::move(response);
    // Set after the response, so whoever sees done finds the answer in place, the callback
    // included.
    state->done = true;
    // Moved out of the state first, so the callback and what it captured go away after this one
    // call. An awaiter's state has none and is only marked done.
    if (auto callback = std::move(state->callback)) callback(state->response);
  });
}

WebOptions WebOptions::Document() {
  return FromSettings(kWebDocumentCap);
}

WebOptions WebOptions::Picture() {
  return FromSettings(kWebPictureCap);
}

// The wait reads the state through a plain pointer, which state_ keeps valid. The pointer comes
// from the member, as the parameter has been moved from by then.
WebRequest::WebRequest(std::shared_ptr<Detail::WebState> state)
    : state_(std::move(state)), wait_([s = state_.get()] { return s->done; }) {}

WebRequest Web::GetText(const std::string& url, WebOptions options) {
  return WebRequest(SendAwaited(url, {}, options));
}

WebRequest Web::Download(const std::string& url, const std::filesystem::path& file,
                         WebOptions options) {
  return WebRequest(SendAwaited(url, file, options));
}

void Web::Get(const std::string& url, std::function<void(const WebResponse&)> done,
              WebOptions options) {
  auto state = std::make_shared<Detail::WebState>();
  state->callback = std::move(done);
  // The waiter stays empty and keep owns the state: the caller holds nothing, so a weak reference
  // alone would lose the callback at once.
  Send(WebJob{url, options, {}, {}, std::move(state)});
}

}  // namespace Stompvale
