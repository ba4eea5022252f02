#pragma once
// The networks' test-mode behaviour as the data folder's "ads.json" gives it, one entry per
// network by its name; what is missing, of the wrong type or unreadable keeps the defaults.

#include <array>
#include <filesystem>

#include "platform/ad_networks.h"

namespace Stompvale {

using AdBehaviours = std::array<AdNetworkBehaviour, std::size_t(AdNetwork::Count)>;

inline constexpr const char* kAdsFileName = "ads.json";

// A damaged or unreadable file is logged and gives the defaults for every network; a value out
// of its range is brought into it.
AdBehaviours ReadAdBehaviours(const std::filesystem::path& file);

}  // namespace Stompvale
