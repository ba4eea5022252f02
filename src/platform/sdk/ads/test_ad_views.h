#pragma once
// What the stand-in networks draw in the game: the full-screen "Test Ad" with its countdown and
// close button, and each network's banners. Kept across scene loads, over every page.

#include <functional>
#include <string>

#include "platform/ad_networks.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

// Over every page, the native screens and the banners.
inline constexpr int kTestAdOrder = 2000;
// Over the level and its pages, under the native screens and any full-screen ad.
inline constexpr int kTestBannerOrder = 980;

inline constexpr Vector2 kMediumRectangleSize{300, 250};
inline constexpr Vector2 kMiniBannerSize{320, 50};

// On the "TestAd" root. The countdown runs on real time, so a game paused underneath does not
// hold it; the close button works at any time.
class TestAdScreen : public Component {
 public:
  // `closed` hears whether the countdown had run out when the player closed the ad.
  void Open(const std::string& networkName, AdFormat format, float seconds,
            std::function<void(bool watched)> closed);
  bool IsUp() const { return Owner().ActiveSelf(); }
  bool CountdownOver() const { return over_; }

 private:
  friend TestAdScreen& MakeTestAdScreen();
  Routine Countdown(double seconds);
  void Close();

  Text* network_ = nullptr;
  Text* format_ = nullptr;
  Text* countdown_ = nullptr;
  AdFormat shownFormat_ = AdFormat::Interstitial;
  bool over_ = false;
  std::function<void(bool)> closed_;
};

// A new, hidden screen at the root of the scene kept across loads.
TestAdScreen& MakeTestAdScreen();

enum class BannerKind { MediumRectangle, Mini };

// The network's banner of that kind under the "TestAdBanners" root, made hidden on first use.
GameObject& TestBanner(const std::string& networkName, BannerKind kind);

// Where the medium rectangle's centre goes on the canvas for a position given as the SDKs give
// it: its top left corner in canvas units from the screen's top left, y down. The rectangle is
// kept wholly on the screen, so an x past the width puts it at the right edge.
Vector2 MediumRectangleCentre(Vector2 topLeft);

}  // namespace Stompvale
