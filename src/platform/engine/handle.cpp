#include "platform/handle.h"

namespace Stompvale {

EngineObject::EngineObject() {
  auto& table = Detail::HandleTable::Get();
  if (!table.freeSlots.empty()) {
    slot_ = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  auto& slot = table.slots[slot_];
  slot.object = this;
  generation_ = slot.generation;
}

EngineObject::~EngineObject() {
  auto& table = Detail::HandleTable::Get();
  auto& slot = table.slots[slot_];
  slot.object = nullptr;
  // Generation 0 is what an empty handle holds, so it is never handed out.
  if (++slot.generation == 0) slot.generation = 1;
  table.freeSlots.push_back(slot_);
}

}  // namespace Stompvale
