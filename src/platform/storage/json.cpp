/*
 * Writes JSON compactly, replacing invalid UTF-8 instead of throwing, and parses without
 * exceptions, leaving the output untouched unless the text holds an object.
 */
#include "platform/json.h"

namespace Stompvale::JsonDetail {

std::string Dump(const nlohmann::ordered_json& json) {
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ParseObject(std::string_view text, nlohmann::json& out) {
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return false;
  out = std::move(parsed);
  return true;
}

}  // namespace Stompvale::JsonDetail
