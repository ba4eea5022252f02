#include "menus/string_filter.h"

#include <algorithm>
#include <vector>

#include "platform/log.h"
#include "platform/utf8.h"

namespace Stompvale {

std::string StringFilter::FirstOccurrences(std::string_view text) {
  std::vector<std::string_view> seen;
  std::string kept;
  for (std::size_t i = 0; i < text.size();) {
    // A byte that starts no well-formed sequence counts as a character of its own.
    const std::size_t length = std::max<std::size_t>(Utf8SequenceLength(text, i), 1);
    const std::string_view character = text.substr(i, length);
    if (std::find(seen.begin(), seen.end(), character) == seen.end()) {
      seen.push_back(character);
      kept += character;
    }
    i += length;
  }
  return kept;
}

void StringFilter::OnStart() {
  value1 = FirstOccurrences(key);
  Log::Info("{}", value1);
}

}  // namespace Stompvale
