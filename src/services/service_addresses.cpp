/*
 * Works out the address of each online service once the base address is settled. The base is
 * cleaned first, because the built addresses are that base plus a path, while a stored address
 * replaces the built one and works even without a base.
 */
#include "services/service_addresses.h"

#include "platform/log.h"
#include "platform/settings.h"

namespace Stompvale {
namespace {

bool IsWebAddress(std::string_view address) {
  return address.starts_with("https://") || address.starts_with("http://");
}

// A stored address of its own, else the one built on the server's; "" when neither is usable.
std::string Address(const char* setting, const std::string& server, std::string_view path) {
  // A setting stored as empty still counts as present: it switches that one service off without an
  // error.
  std::string address = Settings::HasKey(setting)
                            ? Settings::GetString(setting)
                            : (server.empty() ? std::string() : server + std::string(path));
  if (address.empty() || IsWebAddress(address)) return address;
  Log::Error("{} \"{}\" is not an http or https address: that service is off", setting, address);
  return {};
}

}  // namespace

ServiceAddresses ServiceAddresses::Resolve(std::string_view runServer,
                                           std::string_view defaultServer) {
  ServiceAddresses a;
  a.server = !runServer.empty() ? std::string(runServer)
                                : Settings::GetString(kServerSetting, defaultServer);
  // The paths begin with a slash, so a base ending in one would give "//time".
  while (a.server.ends_with('/'))
    a.server.pop_back();
  if (!a.server.empty() && !IsWebAddress(a.server)) {
    Log::Error("the live-ops server \"{}\" is not an http or https address: offline", a.server);
    a.server.clear();
  }
  a.commonData = Address("CommonDataURL", a.server, "/CommonData.txt");
  a.baseData = Address("BaseDataURL", a.server, "/BaseData.txt");
  a.dateTime = Address("DateTimeURL", a.server, "/time");
  a.probe = Address("InternetProbeURL", a.server, "/probe");
  a.trackServer = Address("TrackServer", a.server, "");
  return a;
}

}  // namespace Stompvale
