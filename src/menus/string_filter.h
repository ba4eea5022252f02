#pragma once
// A diagnostic: at start it logs its key with every repeated character dropped after the first,
// "character" giving "charte". It changes nothing in the game.

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace Stompvale {

class StringFilter : public Component {
 public:
  std::string key = "character";
  std::string value1;  // the result

  // The text with each character kept only where it first occurs; a character is a whole UTF-8
  // sequence, so letters such as "ü" are never cut in half.
  static std::string FirstOccurrences(std::string_view text);

  void OnStart() override;
};

}  // namespace Stompvale
