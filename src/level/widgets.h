#pragma once
// Small helpers for the scene references of the level components: show or hide what a handle
// points at, set a text, and index the per-kind lists without running past their ends.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

inline void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
template <class C>
void SetShown(const Ref<C>& component, bool shown) {
  if (component) component->Owner().SetActive(shown);
}
inline void SetText(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}
// The element at `index` of a per-kind list, or null past its end.
template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
  return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)].Get() : nullptr;
}

}  // namespace Stompvale
