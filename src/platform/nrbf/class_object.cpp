/*
 * Searches a class object's members in file order and returns the first match, or nullptr if none.
 */
#include <algorithm>

#include "platform/nrbf.h"

namespace Stompvale::Nrbf {

const Member* ClassObject::Find(std::string_view name) const {
  const auto found =
      std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.name == name; });
  return found == members.end() ? nullptr : &*found;
}

}  // namespace Stompvale::Nrbf
