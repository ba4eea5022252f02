// Save files come from players' disks: the reader must refuse garbage without crashing, and
// whatever it accepts must survive being saved and loaded again unchanged.

#include <cstdlib>

#include "platform/nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace Nrbf = Stompvale::Nrbf;
  const Nrbf::ReadResult first = Nrbf::Read({data, size});
  if (!first.object) return 0;
  const Nrbf::ReadResult second = Nrbf::Read(Nrbf::Write(*first.object));
  if (second.object != first.object) std::abort();
  return 0;
}
