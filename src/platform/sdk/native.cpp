#include "platform/native.h"

#include "platform/log.h"
#include "platform/runtime.h"

namespace Stompvale {
namespace {

// Each engine's own: a new run, or a new test, starts with no toasts.
struct ToastLine : EngineSystem {
  std::vector<std::string> toasts;
};

}  // namespace

void NativeLibrary::ShowToast(std::string_view message) {
  Log::Info("Toast: {}", message);
  if (Engine* engine = Engine::Current()) engine->System<ToastLine>().toasts.emplace_back(message);
}

const std::vector<std::string>& NativeLibrary::Toasts() {
  static const std::vector<std::string> kNone;
  Engine* engine = Engine::Current();
  return engine ? engine->System<ToastLine>().toasts : kNone;
}

void NativeLibrary::ClearToasts() {
  if (Engine* engine = Engine::Current()) engine->System<ToastLine>().toasts.clear();
}

}  // namespace Stompvale
