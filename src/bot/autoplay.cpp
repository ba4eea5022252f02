#include "bot/autoplay.h"

#include "bot/hands.h"
#include "bot/menu_answers.h"
#include "bot/page_answers.h"
#include "bot/pilot.h"
#include "bot/sight.h"
#include "platform/random.h"
#include "platform/runtime.h"

namespace Stompvale {
namespace {

// Looks, then finds its way through the menus, answers the page that is up, or plays while the
// level runs: by game time in play, by frames on the pages, some of which pause the game.
class Autoplayer final : public Autoplay {
 public:
  explicit Autoplayer(uint64_t seed) : random_(seed) {}

  std::vector<nlohmann::json> Steps(Engine& engine) override {
    hands_.EndTaps();
    const Bot::Sight sight = Bot::Look(engine);
    const Engine::Clock& clock = engine.GetClock();
    if (sight.scene != scene_) {
      scene_ = sight.scene;
      pilot_.Reset();
      pages_.Reset();
      menus_.Reset();
      hands_.LetGo();
    }
    if (sight.menu) {
      menus_.Answer(sight, clock.frames, hands_);
    } else if (!sight.page.empty() || !sight.inLevel || !sight.dino || sight.dino->dead ||
               sight.won) {
      hands_.LetGo();
      if (!sight.page.empty()) pages_.Answer(sight, clock.frames, hands_);
    } else {
      pilot_.Play(sight, double(clock.gameMicros) * 1e-6, hands_);
    }
    return hands_.Take();
  }

 private:
  RandomStream random_;
  Bot::Hands hands_;
  Bot::PageAnswers pages_{random_};
  Bot::MenuAnswers menus_{random_};
  Bot::Pilot pilot_{random_};
  std::string scene_;
};

}  // namespace

std::unique_ptr<Autoplay> MakeAutoplay(uint64_t seed) {
  return std::make_unique<Autoplayer>(seed);
}

}  // namespace Stompvale
