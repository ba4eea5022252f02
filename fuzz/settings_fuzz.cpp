// The stored settings file lives in the player's data folder, where anything may have been
// written over it: loading must never crash, a damaged file must be kept aside whole rather than
// lost, and every value that was read must survive the store's next write and read.

#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Stompvale::StoredSettings;

constexpr std::string_view kWrittenKey = "fuzz written key";

bool SameValue(const StoredSettings& a, const StoredSettings& b, const std::string& key) {
  return a.HasKey(key) == b.HasKey(key) && a.GetInt(key, -1) == b.GetInt(key, -1) &&
         a.GetInt(key, 1) == b.GetInt(key, 1) && a.GetString(key, "?") == b.GetString(key, "?");
}

// A file that is no JSON object is gone from its place and waits whole beside it.
bool KeptAside(const fs::path& file, std::string_view original) {
  std::string aside;
  fs::path asidePath = file;
  asidePath += ".unreadable";
  return !fs::exists(file) && Stompvale::ReadTextFile(asidePath, aside, nullptr) &&
         aside == original;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Stompvale::Log::SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fs::path file = Stompvale::Fuzz::FreshScratchDir() / Stompvale::kSettingsFileName;
  if (!Stompvale::WriteTextFileAtomic(file, text).ok) std::abort();

  const nlohmann::json original = nlohmann::json::parse(text, nullptr, false);
  StoredSettings first(file);
  if (!original.is_object()) {
    if (!KeptAside(file, text)) std::abort();
    return 0;
  }
  first.SetString(kWrittenKey, "written");
  const StoredSettings second(file);
  if (second.GetString(kWrittenKey) != "written") std::abort();
  for (const auto& [key, value] : original.items()) {
    if (!SameValue(first, second, key)) std::abort();
  }
  return 0;
}
