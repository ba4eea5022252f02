/*
 * Looks up texts by key in the stored language and pushes them to the registered observers. The
 * language is read from the settings at each lookup, so SetLanguage stores the index before it
 * notifies, and the observers already get the new texts. BeginSceneLoad raises a flag that stands
 * until EndSceneLoad drops the load and notifies everyone.
 */
#include "menus/language_handler.h"

#include <algorithm>

#include "menus/language_tables.h"
#include "menus/observers.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace Stompvale {

namespace {

const LanguageTables& Tables() {
  return LanguageTables::Shipped();
}

bool Exists(int index) {
  return index >= 0 && index < Tables().Count();
}

}  // namespace

int LanguageHandler::LanguageCount() {
  return Tables().Count();
}

std::string LanguageHandler::LanguageName(int index) {
  return Tables().Name(index);
}

int LanguageHandler::currentLanguageIndex() {
  const int stored = Settings::GetInt(kLanguageSetting, 0);
  // With five languages a stored 7 reads as 0; the setting itself is not rewritten.
  return Exists(stored) ? stored : 0;
}

bool LanguageHandler::SetLanguage(int index) {
  if (!Exists(index)) {
    Log::Warn("There is no language {}; the language stays as it is", index);
    return false;
  }
  Settings::SetInt(kLanguageSetting, index);
  NotifyObservers();
  return true;
}

bool LanguageHandler::HasText(std::string_view key) {
  return Tables().Has(key);
}

std::string LanguageHandler::GetCurrentLanguageText(std::string_view key) {
  return Tables().Text(currentLanguageIndex(), key);
}

std::string LanguageHandler::FormatText(std::string_view key, fmt::format_args values) {
  const std::string pattern = GetCurrentLanguageText(key);
  try {
    // A pattern with {1} but only one value throws here, while surplus values are ignored without
    // an error.
    return fmt::vformat(pattern, values);
  } catch (const fmt::format_error&) {
    Log::Warn("The text of \"{}\" does not fit its values", key);
  }
  try {
    return fmt::vformat(Tables().Text(0, key), values);
  } catch (const fmt::format_error&) {
    return pattern;
  }
}

void LanguageHandler::BeginSceneLoad(std::shared_ptr<const SceneLoad> load) {
  if (!load) return;
  sceneLoad_ = std::move(load);
  isSceneLoading = true;
}

void LanguageHandler::EndSceneLoad() {
  sceneLoad_.reset();
  // Lowered before notifying, so an observer enabled by a label's change no longer sees a load in
  // progress.
  isSceneLoading = false;
  NotifyObservers();
}

void LanguageHandler::EndSceneLoadIfDone() {
  if (isSceneLoading && sceneLoad_ && sceneLoad_->isDone) EndSceneLoad();
}

void LanguageHandler::AddObserver(Observer& observer) {
  // A second entry would give the observer its text twice per change.
  if (std::find(observers.begin(), observers.end(), &observer) == observers.end())
    observers.push_back(&observer);
}

void LanguageHandler::RemoveObserver(Observer& observer) {
  std::erase(observers, &observer);
}

void LanguageHandler::NotifyObservers() {
  // A label's change may enable or disable other observers: walk a copy, and skip any that left
  // the list on the way.
  const std::vector<Observer*> snapshot = observers;
  for (Observer* observer : snapshot) {
    // Only addresses are compared here, so an observer that has left is not touched, even if it
    // was destroyed meanwhile.
    if (std::find(observers.begin(), observers.end(), observer) == observers.end()) continue;
    observer->OnLanguageChanged(GetCurrentLanguageText(observer->key));
  }
}

}  // namespace Stompvale
