/*
 * Keeps integer and string settings in memory, loaded from a JSON file at construction and written
 * back whole after a change. The static Settings functions forward to the store made current for
 * the engine in use; without one, reads give the default and writes are dropped. Reads and changes
 * of a store hold its mutex, through the disk write as well, but choosing the current store is
 * outside that lock.
 */
#include "platform/settings.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/storage/per_engine.h"

namespace Stompvale {
namespace fs = std::filesystem;

namespace {

struct CurrentTag;
using CurrentStore = PerEngine<CurrentTag, StoredSettings*>;

}  // namespace

StoredSettings::StoredSettings(fs::path file) : file_(std::move(file)) {
  Load();
}

// Whoever forgets to unset a store that goes away must not leave the game writing into it.
StoredSettings::~StoredSettings() {
  // Clears the pointer from the waiting slot and from the running engine, but leaves a different
  // store that has since become current in place.
  CurrentStore::Forget(this);
}

// Runs from the constructor, before another thread can know the object, so it takes no lock.
void StoredSettings::Load() {
  // Leftovers of a write cut short by a crash; the file itself still holds the last whole write.
  RemoveStaleTemps(file_);
  std::error_code ec;
  // No file is the normal first start. The status is that of a link itself, so a dangling link
  // doesn't pass for a missing file.
  if (!fs::exists(fs::symlink_status(file_, ec))) return;

  std::string text;
  std::string error;
  if (!ReadTextFile(file_, text, &error)) return KeepAside(error);
  // With exceptions turned off, a syntax error gives a discarded value, which is not an object
  // either, so one check covers both.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return KeepAside("is not a JSON object");

  for (const auto& [key, value] : json.items()) {
    int number = 0;
    if (value.is_string()) {
      values_.emplace(key, value.get<std::string>());
    } else if (ValueFromJson(value, number)) {
      values_.emplace(key, number);
    } else {
      // Only this entry is lost, but it also leaves the file at the next save, which writes just
      // what values_ holds.
      Log::Warn("stored settings {}: dropped \"{}\", which is neither an integer nor a string",
                file_.string(), key);
    }
  }
}

// The damaged file may still be worth a look, so it is moved rather than overwritten later.
void StoredSettings::KeepAside(std::string_view reason) {
  fs::path aside = file_;
  // Appends to the file name instead of adding a path component: prefs.json becomes
  // prefs.json.unreadable in the same folder.
  aside += ".unreadable";
  std::error_code ec;
  fs::rename(file_, aside, ec);
  if (ec) {
    Log::Error("stored settings {}: {}; cannot move it to {}: {}", file_.string(), reason,
               aside.string(), ec.message());
  } else {
    Log::Error("stored settings {}: {}; moved it to {} and started empty", file_.string(), reason,
               aside.string());
  }
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  // Nothing is converted: a key holding the string "5" gives the default here, as an integer does
  // in GetString.
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string(defaultValue);
}

// True for either type, so it doesn't promise that GetInt or GetString will find a value of its
// own type.
bool StoredSettings::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

void StoredSettings::SetInt(std::string_view key, int value) {
  Set(key, value);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

// Game code may set an unchanged value often; only a real change costs a disk write.
void StoredSettings::Set(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (found->second != value || fileStale_) {
    // Reached with an equal value too when the last write failed, so setting the same value again
    // retries the save. An integer 5 and the string "5" count as different.
    found->second = std::move(value);
  } else {
    return;
  }
  SaveLocked();
}

void StoredSettings::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  // An absent key still goes on to a save while the file is behind the memory.
  if (found == values_.end() && !fileStale_) return;
  if (found != values_.end()) values_.erase(found);
  SaveLocked();
}

void StoredSettings::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (values_.empty() && !fileStale_) return;
  values_.clear();
  SaveLocked();
}

// The caller must hold mutex_, since this walks values_ and sets fileStale_.
void StoredSettings::SaveLocked() {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& entry : values_) {
    std::visit([&](const auto& v) { json[entry.first] = v; }, entry.second);
  }
  // Bytes that are not valid UTF-8 are written as the replacement character, where the default
  // handler would throw; the value in memory keeps them.
  const std::string text =
      json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const WriteResult result = WriteTextFileAtomic(file_, text);
  // After a failure the memory stays ahead of the file, and this flag makes the next set or delete
  // write even if it changes nothing.
  fileStale_ = !result.ok;
  if (!result.ok) Log::Error("stored settings not saved: {}", result.error);
}

StoredSettings* Settings::Current() {
  return CurrentStore::Get();
}

// The pointer is not owned, and null unsets it. Set while no engine runs, the store goes to the
// first engine that asks for it.
void Settings::SetCurrent(StoredSettings* store) {
  CurrentStore::Set(store);
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  StoredSettings* store = Current();
  return store ? store->GetInt(key, defaultValue) : defaultValue;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  StoredSettings* store = Current();
  return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

bool Settings::HasKey(std::string_view key) {
  StoredSettings* store = Current();
  return store && store->HasKey(key);
}

void Settings::SetInt(std::string_view key, int value) {
  if (StoredSettings* store = Current()) store->SetInt(key, value);
}

void Settings::SetString(std::string_view key, std::string_view value) {
  if (StoredSettings* store = Current()) store->SetString(key, value);
}

void Settings::DeleteKey(std::string_view key) {
  if (StoredSettings* store = Current()) store->DeleteKey(key);
}

void Settings::DeleteAll() {
  if (StoredSettings* store = Current()) store->DeleteAll();
}

}  // namespace Stompvale
