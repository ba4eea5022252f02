#pragma once
// The stored settings: integer and string values by key that survive restarts, kept in one JSON
// file. Used by game code through Settings, which the app points at the store at start-up.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace Stompvale {

// The store's file in the data folder.
inline constexpr const char* kSettingsFileName = "settings.json";

class StoredSettings {
 public:
  // Loads the file; a missing one means no keys yet, a damaged one is kept aside as
  // "<file>.unreadable" and the store starts empty.
  explicit StoredSettings(std::filesystem::path file);
  ~StoredSettings();
  StoredSettings(const StoredSettings&) = delete;
  StoredSettings& operator=(const StoredSettings&) = delete;

  // A key holds one type: asking for the other type gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;

  // Each change is written to disk before it returns, so a crash never loses it. A failed write
  // is logged and the new value still holds for this run.
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int, std::string>;

  void Load();
  void KeepAside(std::string_view reason);
  void Set(std::string_view key, Value value);
  void SaveLocked();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  bool fileStale_ = false;  // the last write failed, so the file lags behind values_
};

// The store game code uses: the running engine's (one set before the engine starts goes to the
// engine that starts next). Every call is harmless while there is none: reads give the default
// and changes are dropped.
struct Settings {
  static StoredSettings* Current();
  static void SetCurrent(StoredSettings* store);

  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
};

}  // namespace Stompvale
