#pragma once
// The language service: the player's language (a stored setting), its texts by key, plain or with
// numbers filled in, and the observers that put them on screen and follow every change at once.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/scene.h"

namespace Stompvale {

class Observer;

struct LanguageHandler {
  // The stored setting holding the current language's index; 0, English, when unset.
  static constexpr std::string_view kLanguageSetting = "LanguageIndex";

  // The enabled observers, in the order they were enabled.
  static inline std::vector<Observer*> observers;
  // Set while a scene loads in the background: observers enabled meanwhile get their text when
  // the load ends instead of when they are enabled.
  static inline bool isSceneLoading = false;

  static int LanguageCount();
  // The language's own name for itself, for the settings page's choice.
  static std::string LanguageName(int index);
  // The stored choice, read as 0 when it names no language there is.
  static int currentLanguageIndex();
  // Stores the choice and gives every observer its new text; an index naming no language is
  // logged and changes nothing. Returns whether it was taken.
  static bool SetLanguage(int index);

  // Whether the tables hold the key, so that a caller with words of its own can keep them.
  static bool HasText(std::string_view key);
  // The key's text in the current language, with the fallbacks of LanguageTables::Text.
  static std::string GetCurrentLanguageText(std::string_view key);
  // A text with values filled in: the table's text is a pattern such as "Kill {0} Humans", so a
  // translation may put the values in its own order. A pattern that does not fit the values
  // falls back to the first language's, then to the pattern as it stands.
  template <class... Args>
  static std::string GetCurrentLanguageText(std::string_view key, const Args&... values) {
    return FormatText(key, fmt::make_format_args(values...));
  }
  static std::string FormatText(std::string_view key, fmt::format_args values);

  // The loading scene announces its background load; observers enabled until it is done wait
  // for it, and the first one to be enabled or started after it ends the wait for all.
  static void BeginSceneLoad(std::shared_ptr<const SceneLoad> load);
  // Ends the wait: every observer gets the current text.
  static void EndSceneLoad();

 private:
  friend class Observer;
  static void AddObserver(Observer& observer);
  static void RemoveObserver(Observer& observer);
  // Ends the wait once the announced load has replaced the scene.
  static void EndSceneLoadIfDone();
  static void NotifyObservers();

  static inline std::shared_ptr<const SceneLoad> sceneLoad_;
};

}  // namespace Stompvale
