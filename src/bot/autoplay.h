#pragma once
// The bot that plays a level as a player would: it looks at what a player sees (what is near,
// what the mission panel asks, its own health) and answers with the same inputs a player makes,
// spelled as script steps, so that a run it plays can be recorded and replayed like any other.

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace Stompvale {

class Engine;

class Autoplay {
 public:
  virtual ~Autoplay() = default;
  // Called once before each frame: the steps to apply before it, as a script would give them
  // ({"axis": ...}, {"touch": ...}, {"drag": ...}, {"click": "Canvas/CrashButton"}, ...). The same
  // seed and the same game give the same steps.
  virtual std::vector<nlohmann::json> Steps(Engine& engine) = 0;
};

std::unique_ptr<Autoplay> MakeAutoplay(uint64_t seed);

}  // namespace Stompvale
