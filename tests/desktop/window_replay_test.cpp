// The window's input replayed: what its devices gave, as the steps it turned them into, kept in a
// recording and read back into a new engine, leaves the game where the devices left it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/desktop/window_input.h"
#include "platform/headless/recording.h"
#include "platform/headless/script.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

// Writes down, in each frame, what the game reads of its input and the buttons tapped.
class Probe : public Component {
 public:
  // A tap's listener fills taps between two probe lines. OnFrame joins them into its own line and
  // empties the list, so a tap shows in one frame's line.
  std::vector<std::string> seen, taps;
  void OnFrame() override {
    // fmt prints a float with {} in the shortest form that reads back to the same value, so
    // comparing these lines compares the numbers exactly, with no tolerance.
    std::string line = fmt::format(
        "text '{}' W {} Space {} down {} axes {} {} jump {} stick {} {} pad A {} Y {} taps {}",
        Input::TypedText(), Input::GetKey(Key::W), Input::GetKey(Key::Space),
        Input::GetKeyDown(Key::Space), VirtualInput::GetAxis("Horizontal"),
        VirtualInput::GetAxis("Vertical"), VirtualInput::GetButton("Jump"), Input::PadStick().x,
        Input::PadStick().y, Input::GetPadButton(GamepadButton::A),
        Input::GetPadButton(GamepadButton::Y), fmt::join(taps, ","));
    for (int i = 0; i < Input::TouchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      line += fmt::format(" finger {} {} at {} {}", t.fingerId, int(t.phase), t.position.x,
                          t.position.y);
    }
    taps.clear();
    seen.push_back(line);
  }
};

SDL_Event Event(Uint32 type) {
  // The type is shared by every member of the SDL_Event union, so it is set here and each helper
  // then fills in the member that fits it.
  SDL_Event e{};
  e.type = type;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode code) {
  SDL_Event e = Event(type);
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e = Event(type);
  // Motion and button events keep x and y in different union members, so the type decides which
  // one to fill.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event e = Event(type);
  e.tfinger.touchId = 1;
  // One fixed id ties the down, motion and up events to the same finger.
  e.tfinger.fingerId = 7;
  // SDL gives touches as fractions of the window: at 1280 by 720, 0.7 and 0.5 mean 896 and 360.
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Axis(SDL_GameControllerAxis axis, int16_t value) {
  SDL_Event e = Event(SDL_CONTROLLERAXISMOTION);
  e.caxis.axis = Uint8(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event Pad(SDL_GameControllerButton button, bool down) {
  SDL_Event e = Event(down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP);
  e.cbutton.button = Uint8(button);
  return e;
}

SDL_Event Text(const char* text) {
  SDL_Event e = Event(SDL_TEXTINPUT);
  // Text too long for the event's array is cut to fit, with its ending null kept.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  return e;
}

// Each frame's events: keys, text, the mouse tapping a button, a touch sliding, both sticks and
// the face buttons; then the focus is lost with a key, the mouse and the stick held.
const std::vector<std::vector<SDL_Event>> kFrames = {
    {Key(SDL_KEYDOWN, SDL_SCANCODE_W), Text("Rex")},
    {Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Key(SDL_KEYUP, SDL_SCANCODE_SPACE)},
    {Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), Finger(SDL_FINGERDOWN, 0.7f, 0.5f)},
    {Mouse(SDL_MOUSEMOTION, 103, 101), Finger(SDL_FINGERMOTION, 0.71f, 0.52f)},
    {Mouse(SDL_MOUSEBUTTONUP, 104, 101), Finger(SDL_FINGERUP, 0.73f, 0.53f)},
    {Axis(SDL_CONTROLLER_AXIS_LEFTX, 21000), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768),
     Axis(SDL_CONTROLLER_AXIS_RIGHTX, -15000)},
    {Pad(SDL_CONTROLLER_BUTTON_A, true), Pad(SDL_CONTROLLER_BUTTON_Y, true)},
    {Pad(SDL_CONTROLLER_BUTTON_A, false), Mouse(SDL_MOUSEBUTTONDOWN, 600, 600)},
    {},
    {},
};
// Counted from 1, as Play counts. Frames 9 and 10 have no events, so W, the mouse and the stick
// are released by LetGo alone, and frame 10 shows the result.
constexpr int kFocusLostFrame = 9;

void Devices(WindowInput& input, int frame) {
  for (const SDL_Event& event : kFrames[std::size_t(frame - 1)])
    input.Handle(event);
  if (frame == kFocusLostFrame) input.LetGo();
}

// A game of one canvas with one button, its input probed each frame; `feed` gives each frame its
// input before it runs. Returns what the probe saw.
std::vector<std::string> Play(const std::function<void(int frame)>& feed) {
  // Each call builds its own engine and the same scene, so two plays can differ only through their
  // feed.
  Engine engine;
  Probe& probe = CreateObject("Probe").AddComponent<Probe>();
  GameObject& canvas = CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& button = CreateObject("Tap", &canvas.Tf());
  // Offsets run from the canvas centre with y up: 640 - 540 = 100 and 360 - 260 = 100 in the
  // window, where the mouse presses. The button reaches 50 pixels each way, so the release at 104,
  // 101 still lands on it.
  button.Tf().SetLocalPosition({-540, 260, 0});
  button.AddComponent<UiRect>().size = {100, 100};
  button.AddComponent<Button>().AddListener([&probe] { probe.taps.push_back("Tap"); });
  // The first entry belongs to pad A, and its path must match the object names given above.
  Controls::Install(engine, {.keyClicks = {}, .padButtonClicks = {"Canvas/Tap"}});
  for (int frame = 1; frame <= int(kFrames.size()); ++frame) {
    feed(frame);
    engine.Frame(1.0 / 60);
  }
  // The lines are copied out before the engine that owns the probe goes away.
  return probe.seen;
}

TEST(WindowReplay, TheWindowsInputsReadBackFromARecordingLeaveTheGameWhereTheyDid) {
  Log::SetEcho(false);
  const ScriptActions actions = BasicScriptActions();
  Recording recording;
  recording.frames = int64_t(kFrames.size());
  // The window's callback receives just the step, so the frame number reaches it through this
  // variable.
  int now = 0;
  std::optional<WindowInput> window;
  const std::vector<std::string> live = Play([&](int frame) {
    now = frame;
    // Made in the first feed, because the engine its steps act on exists only once Play has begun.
    if (!window) {
      window.emplace(nullptr, [&](const nlohmann::json& step) {
        std::string action;
        // A refused step leaves the callback here, neither recorded nor applied. An accepted one
        // has its action's name filled in for the lookup below.
        ASSERT_EQ(CheckStepAction(step, actions, action), "") << step.dump();
        recording.inputs.push_back({now, "window", step, action});
        // Live input reaches the game through the same action table the replay uses.
        actions.find(action)->second.apply(*Engine::Current(), step);
      });
      window->SetSizes({1280, 720}, {1280, 720});
    }
    Devices(*window, frame);
  });
  window.reset();
  // Guards the indexing below, where live[n] is frame n + 1.
  ASSERT_EQ(live.size(), kFrames.size());
  EXPECT_NE(live[0].find("text 'Rex'"), std::string::npos) << live[0];
  EXPECT_NE(live[2].find("finger 0 0 at 100 100"), std::string::npos) << live[2];
  EXPECT_NE(live[4].find("taps Tap"), std::string::npos) << "the mouse tapped: " << live[4];
  EXPECT_NE(live[6].find("taps Tap"), std::string::npos) << "so did pad A: " << live[6];
  EXPECT_NE(live[9].find("W false"), std::string::npos) << "let go: " << live[9];

  std::string error;
  // Going through text also checks that the steps' numbers survive being written and parsed.
  const auto back = ParseRecording(RecordingText(recording), actions, error);
  ASSERT_TRUE(back) << error;
  std::size_t next = 0;
  const std::vector<std::string> replayed = Play([&](int frame) {
    // The position carries over between frames, and one frame may take several steps. This relies
    // on the inputs being in frame order, as they were recorded.
    for (; next < back->inputs.size() && back->inputs[next].frame == frame; ++next) {
      const RecordedInput& input = back->inputs[next];
      actions.find(input.action)->second.apply(*Engine::Current(), input.step);
    }
  });
  EXPECT_EQ(replayed, live);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace Stompvale
