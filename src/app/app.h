#pragma once
// The command line of the stompvale executable: parses it and starts the game in the window or
// headless. main() is only a call to RunApp.

namespace Stompvale {

struct GameHooks;
struct StartOptions;

// Everything the game contributes to a run: scenes, services, script steps, report sections.
GameHooks StompvaleHooks(StartOptions launch);

int RunApp(int argc, char** argv);

}  // namespace Stompvale
