#pragma once
// The ad networks as the game's adapters speak to them: load, ask whether ready, show, and the
// answers each network sends back. On this machine every network is a stand-in that behaves like
// its SDK in test mode (a fill rate, a latency, its own error codes, a "Test Ad" drawn in the
// game); its answers come on a thread of its own and are handed to the game on the main thread.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace Stompvale {

// The six networks behind the mediation, by what they are rather than by any game enumeration.
enum class AdNetwork : int { Quenby, AdMob, Vungle, IronSource, Facebook, AppLovin, Count };

enum class AdFormat : int { Interstitial, Rewarded };

// One answer of a network, as its SDK would give it.
struct AdEvent {
  enum class Kind : int {
    Loaded,      // an ad of `format` at `placement` is ready
    LoadFailed,  // none could be loaded: `errorCode` is the SDK's own code, `error` its text
    Opened,      // the full-screen ad is up
    Rewarded,    // a rewarded ad was watched to its end (comes before Closed)
    Closed,      // the full-screen ad is gone, watched or not
    ShowFailed,  // a show was asked for with nothing ready, or the ad could not be shown
  };
  AdNetwork network = AdNetwork::AdMob;
  AdFormat format = AdFormat::Interstitial;
  Kind kind = Kind::Loaded;
  std::string placement;
  int errorCode = 0;
  std::string error;
};

// Each network's test-mode behaviour, read from the stored settings' file "ads.json" in the data
// folder when a network starts (absent: every network fills everything after a short latency).
struct AdNetworkBehaviour {
  bool enabled = true;          // false: the network answers every load with its no-fill error
  float fillRate = 1;           // 0 to 1: the share of loads that fill
  float latencySeconds = 0.3f;  // how long a load takes to answer
  float adSeconds = 5;          // how long a full-screen ad runs before its close button counts it
  unsigned seed = 1;            // the network's own generator, so tests script fills exactly
};

struct AdNetworks {
  // Starts the network (once; later calls only replace the listener). Every answer reaches
  // `listener` on the main thread, in a later frame than the call that caused it.
  static void Initialize(AdNetwork network, std::function<void(const AdEvent&)> listener);
  static bool IsInitialized(AdNetwork network);

  // Asks for an ad; the answer is a Loaded or LoadFailed event. A load while one is under way for
  // the same format and placement, or while one is ready, is answered as the SDK would (see each
  // network's notes in the implementation).
  static void Load(AdNetwork network, AdFormat format, std::string_view placement = "");
  static bool IsReady(AdNetwork network, AdFormat format, std::string_view placement = "");
  // Shows the ready ad full screen: Opened, then (rewarded and watched to the end) Rewarded, then
  // Closed; with nothing ready, ShowFailed. False when nothing was ready.
  static bool Show(AdNetwork network, AdFormat format, std::string_view placement = "");
  // Whether any network's full-screen ad is up now.
  static bool IsShowing();

  // Banners: the medium rectangle at its place (x past the screen's width keeps it at the right
  // edge), and the mini banner at the bottom of the screen.
  static void ShowBanner(AdNetwork network, Vector2 position);
  static void HideBanner(AdNetwork network);
  static void ShowMiniBanner(AdNetwork network);
  static void HideMiniBanner(AdNetwork network);
  static bool BannerShown(AdNetwork network);
  static bool MiniBannerShown(AdNetwork network);

  // The app going to the background and back, for the SDKs that want to know.
  static void SetAppPaused(bool paused);

  static AdNetworkBehaviour Behaviour(AdNetwork network);
  static const char* Name(AdNetwork network);

  // Each network's state by its name, for the run's report: whether it started, its behaviour,
  // the ads ready, the loads asked for and how they ended, the shows, and its banners.
  static nlohmann::ordered_json Report();
};

}  // namespace Stompvale
