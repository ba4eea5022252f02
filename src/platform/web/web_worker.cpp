// The web worker: transfers added, driven and finished on one thread, answers posted to the main
// thread, abandoned transfers dropped between two polls.

#include "platform/web/web_worker.h"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

namespace Stompvale {

// Bounds how late a transfer whose waiter has gone is noticed; new jobs and stopping wake the
// poll at once.
constexpr int kPollMillis = 100;
constexpr long kMaxRedirects = 3;

// One transfer and the buffers curl writes into. Curl holds plain pointers to this object and its
// errorText, so it lives behind a unique_ptr and must not move while the handle is in use.
struct WebTransfer {
  WebJob job;
  CURL* easy = nullptr;
  std::string body;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};

  explicit WebTransfer(WebJob j) : job(std::move(j)), easy(curl_easy_init()) {}
  // The handle has to be out of the multi handle by now; each place that drops a started transfer
  // removes it first.
  ~WebTransfer() {
    if (easy) curl_easy_cleanup(easy);
  }
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;
};

namespace {

// Stops the transfer as soon as the body passes its cap, whether or not the size was announced.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<WebTransfer*>(user);
  const size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.job.options.maxBytes) {
    transfer.overCap = true;
    // Taking fewer bytes than offered makes curl fail the transfer. With a cap of 100 and 90 bytes
    // held, 10 more are kept and 20 more end it; overCap tells Answer why.
    return 0;
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// A redirect keeps the scheme it started with: an https request never drops to http, and
// nothing reaches file:// or any other protocol curl knows.
const char* SchemeOf(const std::string& url) {
  return url.size() > 5 && (url[4] == 's' || url[4] == 'S') ? "https" : "http";
}

void Configure(WebTransfer& transfer) {
  CURL* easy = transfer.easy;
  const WebOptions& options = transfer.job.options;
  curl_easy_setopt(easy, CURLOPT_URL, transfer.job.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, SchemeOf(transfer.job.url));
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(options.timeout.count()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytes);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(options.lowSpeedTime.count()));
  // Refuses a body whose announced length is over the cap; WriteBody catches one that announces
  // none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
  // Keeps curl from using signals for its timeouts, which would not suit a process with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Stompvale/" STOMPVALE_VERSION);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
}

WebResponse Answer(WebTransfer& transfer, CURLcode result) {
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  // CURLE_OK only means that the exchange finished. A 404 arrives here too, and CompletedResponse
  // turns it into an error.
  if (result == CURLE_OK)
    return CompletedResponse(transfer.job, int(status), std::move(transfer.body));
  WebResponse response;
  response.status = int(status);
  std::string reason;
  // The cap comes first because curl itself would only report a failed write. Its own detailed
  // text is next, and the general text for the code serves when that is empty.
  if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED)
    reason = fmt::format("the answer is larger than {} bytes", transfer.job.options.maxBytes);
  else if (transfer.errorText[0] != '\0')
    reason = transfer.errorText;
  else
    reason = curl_easy_strerror(result);
  response.error = fmt::format("{}: {}", transfer.job.url, reason);
  return response;
}

// Curl's global set-up runs once per process, however many workers are made, and before the first
// handle.
void InitializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebWorker::WebWorker() {
  InitializeCurlOnce();
  multi_ = curl_multi_init();
  // Started last, as Run uses multi_ from its first round.
  thread_ = std::thread([this] { Run(); });
}

// The order matters: the flag and the wake-up end Run, and only after the join may this thread
// touch transfers_. Handles leave the multi handle before they are cleaned up, and the multi
// handle goes last. Jobs still queued or in flight get no answer.
WebWorker::~WebWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(multi_);
  thread_.join();
  for (const auto& transfer : transfers_)
    curl_multi_remove_handle(multi_, transfer->easy);
  transfers_.clear();
  curl_multi_cleanup(multi_);
}

void WebWorker::Submit(WebJob job) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(job));
  }
  // Wakes the poll from another thread, which curl allows for this call. A wake-up that comes
  // before the poll makes the next poll return at once, so no job waits out the interval.
  curl_multi_wakeup(multi_);
}

void WebWorker::Run() {
  for (;;) {
    std::vector<WebJob> jobs;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // Takes the whole queue in one step, so that no transfer is set up while the lock is held
      // and Submit has to wait.
      jobs.swap(queued_);
    }
    for (WebJob& job : jobs)
      Start(std::move(job));
    int running = 0;
    curl_multi_perform(multi_, &running);
    FinishDone();
    DropAbandoned();
    curl_multi_poll(multi_, nullptr, 0, kPollMillis, nullptr);
  }
}

void WebWorker::Start(WebJob job) {
  auto transfer = std::make_unique<WebTransfer>(std::move(job));
  if (!transfer->easy) {
    WebResponse response;
    response.error = fmt::format("{}: no transfer could be made", transfer->job.url);
    DeliverWebResponse(transfer->job, std::move(response));
    return;
  }
  Configure(*transfer);
  curl_multi_add_handle(multi_, transfer->easy);
  transfers_.push_back(std::move(transfer));
}

void WebWorker::FinishDone() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    // Copied before the handle is removed, because the message does not outlive that call.
    const CURLcode result = message->data.result;
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [easy](const auto& transfer) { return transfer->easy == easy; });
    if (it == transfers_.end()) continue;
    curl_multi_remove_handle(multi_, easy);
    WebTransfer& transfer = **it;
    DeliverWebResponse(transfer.job, Answer(transfer, result));
    // Erased only after delivery, since the job and the answer's text are read from the transfer.
    transfers_.erase(it);
  }
}

void WebWorker::DropAbandoned() {
  std::erase_if(transfers_, [this](const std::unique_ptr<WebTransfer>& transfer) {
    // A callback's job has an empty waiter, which counts as expired, so keep is asked first or
    // each of those would be dropped here.
    if (transfer->job.keep || !transfer->job.waiter.expired()) return false;
    curl_multi_remove_handle(multi_, transfer->easy);
    return true;
  });
}

}  // namespace Stompvale
