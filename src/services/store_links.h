#pragma once
// The app store's pages: this app's package id and the details page of any app, opened through
// the platform's address opener. Package ids come from remote documents and web pages, so only a
// plain id ever becomes a link.

#include <optional>
#include <string>
#include <string_view>

namespace Stompvale {

inline constexpr const char* kAppPackageId = "com.tessaly.stompvale";

// Letters, digits, dots and underscores only, and not empty.
bool IsPackageId(std::string_view package);
// "market://details?id=" + package for a package id; nothing for anything else.
std::optional<std::string> StoreDetailsLink(std::string_view package);
// Opens the details page; a text that isn't a package id is logged and nothing opens.
bool OpenStorePage(std::string_view package);

}  // namespace Stompvale
