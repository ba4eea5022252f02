/*
 * Works out where data and logs go, from an override or the XDG variables, creates those folders
 * on request, and holds one current data path per engine. Resolving creates nothing on disk. The
 * current path is independent of both steps: it is whatever SetPersistentDataPath last stored for
 * the engine in use.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "platform/storage/per_engine.h"

namespace Stompvale {
namespace fs = std::filesystem;

namespace {

fs::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // With HOME missing or empty the user database decides; the result is copied at once because
  // getpwuid returns shared static storage.
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return ".";
}

// The XDG rules: an unset, empty or relative variable means the default under the home folder.
fs::path XdgDir(const char* variable, const fs::path& fallbackUnderHome) {
  if (const char* value = std::getenv(variable); value && fs::path(value).is_absolute())
    return value;
  return HomeDir() / fallbackUnderHome;
}

struct DataPathTag;
using DataPath = PerEngine<DataPathTag, fs::path>;

std::string CreateFolder(const char* what, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Something other than a folder at the path need not count as an error above, so the type is
  // checked too.
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (!ec) return {};
  return fmt::format("cannot create the {} folder {}: {}", what, folder.string(), ec.message());
}

}  // namespace

DataPaths DataPaths::Resolve(const std::optional<fs::path>& dataDirOverride) {
  if (dataDirOverride) {
    std::error_code ec;
    fs::path dir = fs::absolute(*dataDirOverride, ec);
    if (ec) dir = *dataDirOverride;
    // An override serves as both folders, with no stompvale subfolder added.
    return {dir, dir};
  }
  return {XdgDir("XDG_DATA_HOME", ".local/share") / "stompvale",
          XdgDir("XDG_STATE_HOME", ".local/state") / "stompvale"};
}

bool DataPaths::CreateFolders(std::string* error) const {
  std::string message = CreateFolder("data", dataDir);
  if (message.empty()) message = CreateFolder("log", logDir);
  if (message.empty()) return true;
  if (error) *error = std::move(message);
  return false;
}

const fs::path& PersistentDataPath() {
  return DataPath::Get();
}

void SetPersistentDataPath(const fs::path& dataDir) {
  DataPath::Set(dataDir);
}

}  // namespace Stompvale
