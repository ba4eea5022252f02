#pragma once
// Weak handles to scene objects and components: they read as empty once the target is destroyed.
// Used by game code for every reference that may outlive its target (held victims, pooled enemies).

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Stompvale {

// Every object that a handle can point at. The slot and generation pair is its identity; the slot
// is reused after destruction with a new generation, so stale handles never see the newcomer.
class EngineObject {
 public:
  EngineObject();
  virtual ~EngineObject();
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  uint32_t HandleSlot() const { return slot_; }
  uint32_t HandleGeneration() const { return generation_; }

 private:
  uint32_t slot_;
  uint32_t generation_;
};

namespace Detail {
// The process-wide slot table behind handles; main thread only.
struct HandleTable {
  struct Slot {
    EngineObject* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;

  // Inline, so that resolving a handle costs a load or two and no call.
  static HandleTable& Get() {
    static HandleTable table;
    return table;
  }
  EngineObject* Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
  }
};
}  // namespace Detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: a handle is made from a pointer all the time
    if (target) {
      slot_ = target->HandleSlot();
      generation_ = target->HandleGeneration();
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  T* Get() const { return static_cast<T*>(Detail::HandleTable::Get().Resolve(slot_, generation_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const {
    return slot_ == other.slot_ && generation_ == other.generation_;
  }
  void Reset() { generation_ = 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // generations start at 1, so a default handle is always empty
};

}  // namespace Stompvale
