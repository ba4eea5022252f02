#pragma once
// What each ad network's SDK names things: its name in the settings file and the report, and the
// codes and texts of its errors in test mode. The one place the six networks differ in words.

#include "platform/ad_networks.h"

namespace Stompvale {

struct AdNetworkWords {
  const char* name;
  int noFillCode;  // a load that did not fill, or a network switched off
  const char* noFillText;
  int notReadyCode;  // a show with nothing loaded, or while another full-screen ad is up
  const char* notReadyText;
};

const AdNetworkWords& WordsOf(AdNetwork network);

}  // namespace Stompvale
