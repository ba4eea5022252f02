#pragma once
// A component that writes every callback it receives into a journal, and a fixture with a fresh
// engine: what the engine's lifecycle tests compare against hand-written expectations.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Stompvale {

constexpr double kFrame = 1.0 / 60;

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(line); }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};
inline Journal journal;

// Records its lifecycle as "name:Callback".
class Recorder : public Component {
 public:
  std::string label = "?";
  std::function<void(Recorder&)> onFrame;
  std::function<void(Recorder&)> onEnable;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Recorder, Ping), STOMPVALE_CALL(Recorder, Boom))
  void Ping() { journal.Add(label + ":Ping"); }
  void Boom() { throw std::runtime_error("boom"); }

  void OnCreate() override { journal.Add(label + ":Create"); }
  void OnEnable() override {
    journal.Add(label + ":Enable");
    if (onEnable) onEnable(*this);
  }
  void OnStart() override { journal.Add(label + ":Start"); }
  void OnPhysicsStep() override { journal.Add(label + ":Physics"); }
  void OnFrame() override {
    journal.Add(label + ":Frame");
    if (onFrame) onFrame(*this);
  }
  void OnAfterFrame() override { journal.Add(label + ":AfterFrame"); }
  void OnAppPause(bool paused) override { journal.Add(label + (paused ? ":Pause" : ":Resume")); }
  void OnDisable() override { journal.Add(label + ":Disable"); }
  void OnDestroy() override { journal.Add(label + ":Destroy"); }
};

// Overrides nothing periodic: must never be visited by the frame loop.
class Quiet : public Component {};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.Take();
    Log::SetEcho(false);
  }
  void TearDown() override { Log::SetEcho(true); }

  // A recorder on a new object, labelled before its first callback.
  Recorder& Make(const std::string& label, Transform* parent = nullptr) {
    Template tmpl{label,
                  [&label](GameObject& root) { root.AddComponent<Recorder>().label = label; }};
    return *Instantiate(tmpl, parent).GetComponent<Recorder>();
  }
  Engine engine;
};

}  // namespace Stompvale
