#include "services/internet_handler.h"

#include <chrono>

#include "platform/log.h"
#include "platform/web.h"

namespace Stompvale {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.remove_suffix(1);
  return text;
}

}  // namespace

void InternetHandler::CheckInternetConnection(std::function<void(bool)> answer) {
  if (probeURL.empty()) {
    Log::Info("Connectivity: no live-ops server set; offline");
    answer(false);
    return;
  }
  WebOptions options = WebOptions::Document();
  options.maxBytes = 1024;
  const auto bound = std::chrono::milliseconds(int(timeOut * 1000));
  options.timeout = std::min(options.timeout, bound);
  options.connectTimeout = std::min(options.connectTimeout, bound);
  Web::Get(
      probeURL,
      [answer = std::move(answer)](const WebResponse& response) {
        const bool ours = response.ok && Trimmed(response.text) == kProbeText;
        if (!response.ok)
          Log::Info("Connectivity: offline ({})", response.error);
        else if (!ours)
          Log::Warn("Connectivity: the probe answered something else (a captive portal?); offline");
        answer(ours);
      },
      options);
}

}  // namespace Stompvale
