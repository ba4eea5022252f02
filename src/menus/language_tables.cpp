/*
 * Turns JSON texts into key-to-text maps, one per language, and answers lookups in them. Shipped
 * fetches the built-in files through ContentData and parses them once, on its first call. Lookups
 * by key go through Find, which checks the index and returns null for a miss; Text builds its
 * fallback on that null, with index 0 as the fallback language.
 */
#include "menus/language_tables.h"

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "platform/log.h"

namespace Stompvale {

namespace {
constexpr std::string_view kShippedFiles[] = {"lang_en.json", "lang_es.json", "lang_de.json"};
}  // namespace

LanguageTables LanguageTables::Parse(std::span<const std::string_view> files) {
  LanguageTables tables;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The false turns exceptions off: malformed JSON comes back as a discarded value, which fails
    // the is_object tests below.
    const nlohmann::json data = nlohmann::json::parse(files[i], nullptr, false);
    const auto texts = data.is_object() ? data.find("texts") : data.end();
    if (!data.is_object() || texts == data.end() || !texts->is_object()) {
      Log::Warn("Language table {} is missing or unreadable; left out", i);
      continue;
    }
    Language language;
    language.name = data.value("name", "");
    for (const auto& [key, text] : texts->items()) {
      // An empty translation counts as missing, so the label falls back instead of going blank.
      if (text.is_string() && !text.get_ref<const std::string&>().empty())
        language.texts.emplace(key, text.get<std::string>());
    }
    // A skipped file takes no slot, so later languages move up: if the second of three is
    // unreadable, the third gets index 1.
    tables.languages_.push_back(std::move(language));
  }
  return tables;
}

const LanguageTables& LanguageTables::Shipped() {
  static const LanguageTables tables = [] {
    std::vector<std::string_view> files;
    for (std::string_view name : kShippedFiles)
      files.push_back(ContentData(name));
    return Parse(files);
  }();
  return tables;
}

std::string LanguageTables::Name(int language) const {
  return language >= 0 && language < Count() ? languages_[std::size_t(language)].name : "";
}

std::string LanguageTables::Text(int language, std::string_view key) const {
  if (const std::string* text = Find(language, key)) return *text;
  if (const std::string* text = Find(0, key)) return *text;
  return std::string(key);
}

bool LanguageTables::Has(std::string_view key) const {
  return Find(0, key) != nullptr;
}

const std::string* LanguageTables::Find(int language, std::string_view key) const {
  if (language < 0 || language >= Count()) return nullptr;
  const auto& texts = languages_[std::size_t(language)].texts;
  const auto it = texts.find(key);
  return it != texts.end() ? &it->second : nullptr;
}

}  // namespace Stompvale
