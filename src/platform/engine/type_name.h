#pragma once
// Readable class names of components for log lines; engine internals only.

#include <string>
#include <typeinfo>

namespace Stompvale {

std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName(const T& object) {
  return TypeName(typeid(object));
}

}  // namespace Stompvale
