// The window: its input turned into fingers, keys, taps and the game's controls (in this
// process, from hand-made events), and the real executable's screenshot, script and report
// under a display.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <set>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "platform/controls.h"
#include "platform/desktop/window_input.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/recorder.h"
#include "platform/ui.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

// ---- input, in this process ----

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion = {type, 0, 0, which, SDL_BUTTON_LMASK, x, y, 0, 0};
  } else {
    e.button.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Touch positions come as fractions of the window.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.tfinger.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x / 1280;
  e.tfinger.y = y / 720;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.key.type = type;
  e.key.repeat = repeat;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event PadAxis(SDL_GameControllerAxis axis, int16_t value) {
  SDL_Event e{};
  e.caxis.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = Uint8(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event PadButton(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.cbutton.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = Uint8(button);
  return e;
}

std::optional<Touch> FingerTouch(int finger) {
  for (int i = 0; i < Input::TouchCount(); ++i) {
    if (Input::GetTouch(i).fingerId == finger) return Input::GetTouch(i);
  }
  return std::nullopt;
}

// Counts the jumps the physics steps see: each time Jump goes from up to down.
class JumpCounter : public Component {
 public:
  int jumps = 0;
  void OnPhysicsStep() override {
    const bool jump = VirtualInput::GetButton("Jump");
    jumps += jump && !was_;
    was_ = jump;
  }

 private:
  bool was_ = false;
};

// The HUD's canvas with its pause button at the top right and a wide button in the middle, and
// a popup canvas sorted above it whose OK button lies over the wide one.
class WindowInputTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject& hud = CreateObject("Canvas");
    hud.AddComponent<Canvas>();
    AddButton(hud, "PauseButton", {590, 310}, {80, 80});
    AddButton(hud, "Wide", {0, 0}, {600, 200});
    GameObject& popup = CreateObject("Popup");
    popup.AddComponent<Canvas>().sortingOrder = 5;
    AddButton(popup, "Ok", {0, 0}, {200, 100});
    input.SetSizes({1280, 720}, {1280, 720});
    Controls::Install(engine, {.keyClicks = {{Key::Escape, "Canvas/PauseButton"}},
                               .padButtonClicks = {"Canvas/Wide", "Canvas/PauseButton"}});
  }

  void AddButton(GameObject& canvas, const std::string& name, Vector2 at, Vector2 size) {
    GameObject& object = CreateObject(name, &canvas.Tf());
    object.Tf().SetLocalPosition({at.x, at.y, 0});
    object.AddComponent<UiRect>().size = size;
    object.AddComponent<Button>().AddListener([name] { journal.Add(name); });
  }

  void Send(const SDL_Event& event) { input.Handle(event); }
  void Frame() { engine.Frame(kFrame); }

  WindowInput input{nullptr};
};

TEST_F(WindowInputTest, AFingerClicksTheButtonItLandedAndLiftedOnFromTheTopCanvas) {
  struct Case {
    const char* name;
    Vector2 down, up;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"a lone button", {1230, 50}, {1232, 52}, {"PauseButton"}},
      {"the popup's button over the HUD's", {640, 360}, {640, 360}, {"Ok"}},
      {"the HUD's button beside the popup's", {400, 360}, {420, 360}, {"Wide"}},
      {"slid off the button", {1230, 50}, {900, 50}, {}},
      {"landed beside, lifted on it", {900, 50}, {1230, 50}, {}},
      {"slid from one button to another", {400, 360}, {640, 360}, {}},
      {"nothing there", {100, 600}, {100, 600}, {}},
  };
  for (const Case& c : cases) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, int(c.down.x), int(c.down.y)));
    Send(Mouse(SDL_MOUSEMOTION, int(c.up.x), int(c.up.y)));
    Send(Mouse(SDL_MOUSEBUTTONUP, int(c.up.x), int(c.up.y)));
    EXPECT_EQ(journal.Take(), c.clicks) << "mouse: " << c.name;
    Frame();
    Send(Finger(SDL_FINGERDOWN, 77, c.down.x, c.down.y));
    Send(Finger(SDL_FINGERMOTION, 77, c.up.x, c.up.y));
    Send(Finger(SDL_FINGERUP, 77, c.up.x, c.up.y));
    EXPECT_EQ(journal.Take(), c.clicks) << "touch: " << c.name;
    Frame();
  }
}

TEST_F(WindowInputTest, TheMouseIsFingerZeroAndTouchesAreFingersFromOne) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
  Send(Finger(SDL_FINGERDOWN, 1234567, 200, 600));
  Send(Finger(SDL_FINGERDOWN, 42, 300, 600));
  // SDL's copy of a touch as a mouse must not move finger 0.
  Send(Mouse(SDL_MOUSEMOTION, 500, 500, SDL_TOUCH_MOUSEID));
  ASSERT_EQ(Input::TouchCount(), 3);
  EXPECT_EQ(FingerTouch(0)->position, (Vector2{100, 600}));
  EXPECT_EQ(FingerTouch(1)->position, (Vector2{200, 600}));
  EXPECT_EQ(FingerTouch(2)->position, (Vector2{300, 600}));
  Frame();

  Send(Mouse(SDL_MOUSEMOTION, 110, 590));
  Send(Finger(SDL_FINGERUP, 1234567, 200, 600));
  EXPECT_EQ(FingerTouch(0)->deltaPosition, (Vector2{10, -10}));
  EXPECT_EQ(FingerTouch(1)->phase, TouchPhase::Ended);
  Frame();
  // The freed number goes to the next finger to land.
  Send(Finger(SDL_FINGERDOWN, 9, 400, 600));
  EXPECT_EQ(FingerTouch(1)->position, (Vector2{400, 600}));

  // On a high-density screen the window's points are two pixels each.
  input.SetSizes({640, 360}, {1280, 720});
  Send(Mouse(SDL_MOUSEMOTION, 300, 100));
  EXPECT_EQ(FingerTouch(0)->position, (Vector2{600, 200}));
}

// What keys and pad buttons stand for is the controls' mapping, the same as for a script: the
// window only has to hand them over.
TEST_F(WindowInputTest, KeysAndTheGamepadReachTheGameThroughTheOneMapping) {
  Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true));  // the key's auto-repeat
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  Frame();
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"PauseButton"}));

  // Space jumps, held or pressed and let go between two frames.
  const JumpCounter& counter = CreateObject("Jumps").AddComponent<JumpCounter>();
  Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  Frame();
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
  Frame();
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
  Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
  Frame();
  Frame();
  EXPECT_EQ(counter.jumps, 2);

  // D drags the turning finger right, A left, as far in a frame as the controls say.
  for (const auto& [code, sense] : {std::pair{SDL_SCANCODE_D, 1.f}, {SDL_SCANCODE_A, -1.f}}) {
    Send(KeyEvent(SDL_KEYDOWN, code));
    Frame();
    ASSERT_TRUE(FingerTouch(Controls::kTurnFinger));
    EXPECT_FALSE(Ui::IsOverControl(FingerTouch(Controls::kTurnFinger)->position));
    const float landed = FingerTouch(Controls::kTurnFinger)->position.x;
    Frame();
    EXPECT_NEAR(FingerTouch(Controls::kTurnFinger)->position.x - landed,
                sense * Controls::kTurnPixelsPerSecond * kFrame, 0.01);
    Send(KeyEvent(SDL_KEYUP, code));
    Frame();
    EXPECT_FALSE(FingerTouch(Controls::kTurnFinger)) << "let go, the finger lifts";
  }

  // The gamepad: the left stick is the on-screen stick, the right one turns, A and B tap.
  Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 1);
  Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 3000));  // back at rest, a little off centre
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0);
  VirtualInput::SetAxis("Horizontal", 0.5f);  // the on-screen stick, while the pad rests
  Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 2000));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.5f);
  Send(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
  Frame();
  ASSERT_TRUE(FingerTouch(Controls::kTurnFinger));
  const float landed = FingerTouch(Controls::kTurnFinger)->position.x;
  Frame();
  EXPECT_NEAR(FingerTouch(Controls::kTurnFinger)->position.x - landed, 8, 0.01) << "turns right";
  Send(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  Send(PadButton(SDL_CONTROLLER_BUTTON_A, false));
  Send(PadButton(SDL_CONTROLLER_BUTTON_B, true));
  Send(PadButton(SDL_CONTROLLER_BUTTON_X, true));  // bound to nothing here
  Frame();
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Wide", "PauseButton"}));
  Send(PadButton(SDL_CONTROLLER_BUTTON_Y, true));
  Frame();
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
}

// A gamepad as SDL reports a real one: plugged in, opened, moved and pressed, then pulled out.
TEST_F(WindowInputTest, APluggedInGamepadDrivesTheStickAndTapsTheBoundButtons) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  const auto pump = [this] {
    SDL_JoystickUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event))
      Send(event);
  };
  pump();
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr) << "the window opens a gamepad as it arrives";

  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  pump();
  Frame();
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 1);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Wide"}));
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_Y, 1);
  pump();
  Frame();
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));

  SDL_JoystickDetachVirtual(device);
  pump();
  Frame();
  EXPECT_FALSE(VirtualInput::GetButton("Jump")) << "what a pulled-out pad held is let go";
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0);
  EXPECT_EQ(SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device)), nullptr);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(WindowInputTest, LosingFocusLetsGoOfEverythingHeld) {
  Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
  Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
  Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 1230, 50));
  Send(Finger(SDL_FINGERDOWN, 5, 100, 600));
  Frame();

  input.LetGo();
  Frame();
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
  EXPECT_EQ(Input::TouchCount(), 0) << "every finger has lifted, the turning keys' one too";
  // The mouse's release comes to the window after it is back; it taps nothing.
  Send(Mouse(SDL_MOUSEBUTTONUP, 1230, 50));
  EXPECT_TRUE(journal.Take().empty());
}

// ---- the executable under a display ----

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
      GTEST_SKIP() << "no display to open a window on";
    }
  }

  // A window that can't open is no fault of the game's: the test needs a display.
  Outcome RunWindow(const std::string& arguments) {
    Outcome run = RunGame(arguments + " --data-dir " + dir.Path().string());
    if (run.exitCode == 1 && run.output.find("can't open a window") != std::string::npos) {
      skipped = true;
    }
    return run;
  }

  TempDir dir;
  bool skipped = false;
};

TEST_F(WindowRunTest, AScreenshotShowsTheLevelDrawn) {
  const auto picture = dir / "city.png";
  const Outcome run =
      RunWindow("--level 4 --dino 1 --screenshot " + picture.string() + " --frames 30");
  if (skipped) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.exitCode, 0) << run.output;

  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 3);
  ASSERT_TRUE(pixels) << "not a PNG picture: " << stbi_failure_reason();
  std::set<uint32_t> colours;
  for (int i = 0; i < width * height; ++i) {
    const stbi_uc* p = pixels + std::size_t(i) * 3;
    colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
  }
  stbi_image_free(pixels);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  // The sky, the ground, buildings and the HUD's texts, not a cleared screen.
  EXPECT_GE(colours.size(), 16u);
  // Closing is the app going away: the save is written.
  EXPECT_TRUE(std::filesystem::exists(dir / "GameData.dat"));
}

TEST_F(WindowRunTest, AScriptPlaysAtItsRealTimesAndTheReportIsWritten) {
  // The mission page shows once the level has loaded, after about a second; a click before that
  // taps nothing, so the script taps until one lands.
  std::ofstream(dir / "steps.json") << R"([{"at": 1.5, "click": "MissionPage/Start"},
      {"at": 2.0, "click": "MissionPage/Start"}, {"at": 2.5, "click": "MissionPage/Start"},
      {"at": 60, "press": "Space"}])";
  const auto report = dir / "report.json";
  const Outcome run = RunWindow("--level 4 --dino 1 --frames 200 --script " +
                                (dir / "steps.json").string() + " --report " + report.string());
  if (skipped) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string text;
  ASSERT_TRUE(ReadTextFile(report, text, nullptr));
  const nlohmann::json r = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(r.is_object()) << text;
  EXPECT_EQ(r["frames"], 200);
  EXPECT_EQ(r["level"]["isGameStarted"], true) << text;
  EXPECT_EQ(r["appPaused"], false) << "as the last frame had it: playing";
  const auto& log = r["log"];
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const nlohmann::json& line) {
                            return line.get<std::string>().find("step 4 (\"press\" at 60 s)") !=
                                   std::string::npos;
                          }))
      << "the step after the end is named: " << log.dump();
}

// A new player's way through the window, as in the README: the tutorial's city level, walked
// with the keyboard and won with the HUD's buttons; then a level paused with Escape and won; the
// cash it paid is there when the game starts again.
TEST_F(WindowRunTest, ANewPlayerPlaysThroughTheTutorialAndKeepsTheCashOfAWin) {
  const auto play = [this](const std::string& name, const std::string& arguments,
                           const std::string& steps) {
    std::ofstream(dir / (name + ".json")) << steps;
    const auto report = dir / (name + "-report.json");
    const Outcome run =
        RunWindow(arguments + " --screenshot " + (dir / "x.png").string() + " --script " +
                  (dir / (name + ".json")).string() + " --report " + report.string());
    std::string text;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ReadTextFile(report, text, nullptr);
    return nlohmann::json::parse(text, nullptr, false);
  };

  // The tutorial's first level: two parked cars wait a short walk ahead of the dinosaur.
  nlohmann::json r = play("walk", "--level 1 --frames 600", R"([
      {"at": 2.5, "click": "MissionPage/Start"},
      {"at": 3.0, "hold": "W", "seconds": 2.0},
      {"at": 5.5, "click": "Canvas/ThrowButton"}])");
  if (skipped) GTEST_SKIP() << "no window";
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["scene"], "City_Theme");
  EXPECT_EQ(r["hud"]["missions"]["Vehicles"], "1/2") << r.dump();
  EXPECT_GT(r["dinosaur"]["position"][2].get<float>(), 5) << "walked up to the cars";

  // The tutorial's second level, won, and its last page left for the menu.
  r = play("tutorial", "--level 2 --frames 600", R"([
      {"at": 2.5, "click": "MissionPage/Start"},
      {"at": 3.0, "kill": "Humans", "count": 3},
      {"at": 7.0, "click": "TutorialCompletePage/Continue"}])");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["scene"], "MenuScene") << r.dump();

  // Later, a level of the city: turned with A, paused with Escape, resumed, won.
  r = play("win", "--level 4 --frames 600", R"([
      {"at": 2.5, "click": "MissionPage/Start"},
      {"at": 2.8, "hold": "A", "seconds": 0.5},
      {"at": 3.5, "press": "Escape"},
      {"at": 4.5, "click": "PausePage/Resume"},
      {"at": 5.0, "kill": "Humans", "count": 5},
      {"at": 5.0, "kill": "Vehicles", "count": 2}])");
  ASSERT_TRUE(r.is_object());
  const nlohmann::json pages = r["pages"];
  ASSERT_EQ(pages.size(), 1u) << r.dump();
  EXPECT_EQ(pages[0]["page"], "LevelCompletePage");
  const float heading = r["dinosaur"]["heading"].get<float>();  // 0 to 360, clockwise
  EXPECT_TRUE(heading > 300 && heading < 355) << "turned left with A: " << heading;
  const int cash = r["profile"]["GetCoins"].get<int>();
  EXPECT_GT(cash, 0);

  r = play("again", "--frames 30", "[]");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["profile"]["GetCoins"], cash);
}

TEST_F(WindowRunTest, ABadRunSaysWhyAndExitsWithItsCode) {
  struct Case {
    const char* name;
    std::string arguments;
    int exitCode;
    std::string says;
  };
  const Case cases[] = {
      {"no frames to picture", "--screenshot x.png --frames 0", 2, "at least one frame"},
      {"a picture headless", "--headless --screenshot x.png", 2, "need the window"},
      {"a picture in a missing folder",
       "--frames 1 --screenshot " + (dir / "no" / "x.png").string(), 1, "can't save"},
      {"a broken script", "--script " + (dir / "none.json").string(), 2, "none.json"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWindow(c.arguments);
    if (skipped) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
  }
}

}  // namespace
}  // namespace Stompvale
