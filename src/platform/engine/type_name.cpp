/*
 * Turns a type_info into a readable name, falling back to the raw name when demangling fails.
 */
#include "platform/engine/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Stompvale {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the pointer must release it with free.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string text = status == 0 && name ? name.get() : type.name();
  // "Stompvale::AI::Pedestrian" reads better in a log line as "AI::Pedestrian".
  constexpr std::string_view kPrefix = "Stompvale::";
  if (text.starts_with(kPrefix)) text.erase(0, kPrefix.size());
  return text;
}

}  // namespace Stompvale
