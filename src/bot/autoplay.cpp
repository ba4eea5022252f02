#include "bot/autoplay.h"

namespace Stompvale {
namespace {

class Idle final : public Autoplay {
 public:
  std::vector<nlohmann::json> Steps(Engine&) override { return {}; }
};

}  // namespace

std::unique_ptr<Autoplay> MakeAutoplay(uint64_t) {
  return std::make_unique<Idle>();
}

}  // namespace Stompvale
