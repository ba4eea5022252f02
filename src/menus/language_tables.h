#pragma once
// The game's texts in every language it ships: a table of text by key for each, read from the
// lang_*.json content files. The language service looks every text up here.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Stompvale {

class LanguageTables {
 public:
  // One table per JSON text, in order. A text that is empty or no table is left out, so the
  // indices count only the languages there are.
  static LanguageTables Parse(std::span<const std::string_view> files);
  // The tables built into the game: English first, then the translations.
  static const LanguageTables& Shipped();

  int Count() const { return static_cast<int>(languages_.size()); }
  // The language's own name for itself ("Deutsch"), or "" for an index out of range.
  std::string Name(int language) const;
  // The key's text in the language. A key the language lacks, or an index out of range, takes
  // the first language's text; a key no table has reads as the key itself, so a gap shows on
  // screen as what is missing instead of an empty label.
  std::string Text(int language, std::string_view key) const;
  // Whether the first language has the key.
  bool Has(std::string_view key) const;

 private:
  struct Language {
    std::string name;
    std::map<std::string, std::string, std::less<>> texts;
  };
  const std::string* Find(int language, std::string_view key) const;

  std::vector<Language> languages_;
};

}  // namespace Stompvale
