/*
 * Keeps the key that each action answers to: a built-in table gives the defaults, and key names in
 * the settings replace them. Lookups and changes go through Bound, which finds the current
 * engine's copy and loads it on first use. Bind updates that copy and the settings together, so
 * the two stay in step without another load. With no current engine, KeyOf gives the default and
 * Bind refuses.
 */
#include "platform/key_bindings.h"

#include <array>
#include <string>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace Stompvale {
namespace {

constexpr int kActions = int(KeyAction::Count);

struct ActionInfo {
  std::string_view name;
  Key key;
};
// Indexed by the value of KeyAction, so the rows must stand in the enum's order. The names also
// form the settings keys: renaming one orphans the binding a player has stored under it.
constexpr std::array<ActionInfo, kActions> kInfo{{{"Forward", Key::W},
                                                  {"Back", Key::S},
                                                  {"TurnLeft", Key::A},
                                                  {"TurnRight", Key::D},
                                                  {"Run", Key::LeftShift},
                                                  {"Jump", Key::Space},
                                                  {"Crush", Key::C},
                                                  {"Throw", Key::T},
                                                  {"Eat", Key::E},
                                                  {"Smash", Key::B},
                                                  {"Camera", Key::Keypad0}}};

std::string SettingKey(KeyAction action) {
  return "Key." + std::string(kInfo[std::size_t(action)].name);
}

// The engine's bindings, read from its stored settings the first time they are asked for, so a
// frame's key checks never touch the settings store.
struct BoundKeys : EngineSystem {
  std::array<Key, kActions> keys{};
  bool loaded = false;

  void Load() {
    for (int i = 0; i < kActions; ++i) {
      const auto action = KeyAction(i);
      keys[std::size_t(i)] = kInfo[std::size_t(i)].key;
      const std::string stored = Settings::GetString(SettingKey(action));
      if (stored.empty()) continue;
      const std::optional<Key> key = KeyFromName(stored);
      // Only earlier actions are checked, as later ones aren't settled yet. So a stored swap
      // loads: with Forward on S and Back on W, Back finds W free although it is Forward's
      // default.
      if (!key || KeyBindings::IsReserved(*key) || Holder(*key, i) >= 0) {
        Log::Warn("key for {} ignored: \"{}\"", kInfo[std::size_t(i)].name, stored);
        continue;
      }
      keys[std::size_t(i)] = *key;
    }
    loaded = true;
  }
  // The action before `before` that holds `key`, or -1.
  int Holder(Key key, int before) const {
    for (int i = 0; i < before; ++i)
      if (keys[std::size_t(i)] == key) return i;
    return -1;
  }
};

BoundKeys* Bound() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  BoundKeys& bound = engine->System<BoundKeys>();
  if (!bound.loaded) bound.Load();
  return &bound;
}

}  // namespace

std::string_view KeyBindings::ActionName(KeyAction action) {
  return kInfo.at(std::size_t(action)).name;
}

Key KeyBindings::DefaultKey(KeyAction action) {
  return kInfo.at(std::size_t(action)).key;
}

Key KeyBindings::KeyOf(KeyAction action) {
  const BoundKeys* bound = Bound();
  return bound ? bound->keys.at(std::size_t(action)) : DefaultKey(action);
}

bool KeyBindings::IsReserved(Key key) {
  switch (key) {
    case Key::Escape:
    case Key::Return:
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
    case Key::F3:
    case Key::F11:
      return true;
    default:
      return false;
  }
}

bool KeyBindings::Bind(KeyAction action, Key key) {
  BoundKeys* bound = Bound();
  if (!bound || IsReserved(key)) return false;
  const auto index = std::size_t(action);
  const Key old = bound->keys.at(index);
  const int other = bound->Holder(key, kActions);
  // A key in use is swapped, not shared: with Forward on W and Back on S, binding Forward to S
  // moves Back to W. Both are stored, or the next load would find S taken and drop one choice.
  if (other >= 0 && std::size_t(other) != index) {
    bound->keys[std::size_t(other)] = old;
    Settings::SetString(SettingKey(KeyAction(other)), KeyName(old));
  }
  bound->keys[index] = key;
  Settings::SetString(SettingKey(action), KeyName(key));
  return true;
}

void KeyBindings::Reset() {
  for (int i = 0; i < kActions; ++i)
    Settings::DeleteKey(SettingKey(KeyAction(i)));
  // Load reads the settings again, so the stored keys must be gone by now.
  if (BoundKeys* bound = Bound()) bound->Load();
}

}  // namespace Stompvale
