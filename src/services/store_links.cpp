/*
 * Turns a package id into a store link and opens it, refusing a text that is not a plain id.
 */
#include "services/store_links.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/native.h"

namespace Stompvale {

bool IsPackageId(std::string_view package) {
  // std::all_of is true for an empty range, hence the separate check.
  return !package.empty() && std::all_of(package.begin(), package.end(), [](char c) {
    // ASCII only, whatever the locale says a letter is.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_';
  });
}

std::optional<std::string> StoreDetailsLink(std::string_view package) {
  if (!IsPackageId(package)) return std::nullopt;
  return "market://details?id=" + std::string(package);
}

bool OpenStorePage(std::string_view package) {
  const std::optional<std::string> link = StoreDetailsLink(package);
  if (!link) {
    Log::Warn("Store: \"{}\" is not a package id; nothing opened", package);
    return false;
  }
  // True means the link was handed to the platform, not that a page appeared.
  NativeLibrary::OpenUrl(*link);
  return true;
}

}  // namespace Stompvale
