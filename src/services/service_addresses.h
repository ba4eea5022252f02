#pragma once
// Where the online services are: the live-ops server's base address and the addresses built on
// it, each a stored setting of its own that overrides the built one. Read once by the start scene.

#include <string>
#include <string_view>

namespace Stompvale {

struct ServiceAddresses {
  // The base address: "LiveOpsServer"; stored empty, there is no server and the game starts
  // offline at once. The window's default is kDefaultServer.
  static constexpr const char* kServerSetting = "LiveOpsServer";
  static constexpr const char* kDefaultServer = "https://liveops.stompvale.example";

  std::string server;
  std::string commonData;   // "CommonDataURL", else server + "/CommonData.txt"
  std::string baseData;     // "BaseDataURL", else server + "/BaseData.txt"
  std::string dateTime;     // "DateTimeURL", else server + "/time"
  std::string probe;        // "InternetProbeURL", else server + "/probe"
  std::string trackServer;  // "TrackServer", else server

  // From the stored settings, with `runServer` (the command line's --liveops) taking the base
  // address's place for this run when it is not empty, and `defaultServer` the base address when
  // neither names one. An address that is not http or https is refused (logged) and left empty:
  // that service is then off.
  static ServiceAddresses Resolve(std::string_view runServer, std::string_view defaultServer);
};

}  // namespace Stompvale
