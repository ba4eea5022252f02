#include "platform/sdk/ads/test_ad_views.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/color.h"
#include "platform/runtime.h"
#include "platform/sdk/stand_in_views.h"

namespace Stompvale {
namespace {

constexpr Color kShade = Color::Hex(0x101418);
constexpr Color kBanner = Color::Hex(0xfafafa);
constexpr Color kInk = Color::Hex(0x202020);
constexpr Color kCloseColour = Color::Hex(0x3c3c3c);
constexpr const char* kTestAdLabel = "Test Ad";

// The keys stay with the page under a banner.
GameObject& BannerRoot() {
  return KeptStandInCanvas("TestAdBanners", kTestBannerOrder, false);
}

}  // namespace

TestAdScreen& MakeTestAdScreen() {
  GameObject& root = KeptStandInCanvas("TestAd", kTestAdOrder, true);
  const Vector2 screen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  StandInPlate(root.Tf(), "Shade", Vector2::zero, screen, kShade);
  TestAdScreen& view = root.AddComponent<TestAdScreen>();
  StandInWords(root.Tf(), "Title", kTestAdLabel, {0, 160}, {900, 90}, 72, Color::White());
  // These three texts start empty and are kept by pointer for Open and Countdown to fill in; Open
  // relies on them being set here.
  view.network_ = &StandInWords(root.Tf(), "Network", "", {0, 70}, {900, 60}, 40, Color::White());
  view.format_ = &StandInWords(root.Tf(), "Format", "", {0, 10}, {900, 50}, 30, Color::White());
  view.countdown_ =
      &StandInWords(root.Tf(), "Countdown", "", {0, -90}, {900, 80}, 56, Color::White());
  GameObject& close = StandInPlate(root.Tf(), "Close", {570, 300}, {120, 70}, kCloseColour);
  StandInWords(close.Tf(), "Caption", "Close", Vector2::zero, {120, 70}, 28, Color::White());
  Button& closeButton = *close.GetComponent<Button>();
  closeButton.AddListener(view, [&view] { view.Close(); });
  // The keys and the pad can close it too.
  root.AddComponent<FocusPage>().first = closeButton;
  root.SetActive(false);
  return view;
}

void TestAdScreen::Open(const std::string& networkName, AdFormat format, float seconds,
                        std::function<void(bool watched)> closed) {
  network_->text = networkName;
  format_->text = format == AdFormat::Rewarded ? "Rewarded video" : "Interstitial";
  shownFormat_ = format;
  closed_ = std::move(closed);
  // The flag is left over from the previous ad, so it is cleared before the new countdown starts.
  over_ = false;
  Owner().SetActive(true);
  StartRoutine(Countdown(seconds));
}

// The first step takes up the fraction, so that later ones last a full second. For 2.5 seconds it
// shows 3 for 0.5 seconds, then 2 and 1 for a second each. A length of 0 skips the loop and counts
// as watched at once.
Routine TestAdScreen::Countdown(double seconds) {
  for (double left = seconds; left > 0;) {
    const double whole = std::ceil(left);
    countdown_->text = fmt::format("{}", int(whole));
    const double step = left - (whole - 1);
    co_await WaitRealSeconds(step);
    left -= step;
  }
  over_ = true;
  countdown_->text = shownFormat_ == AdFormat::Rewarded ? "Reward earned" : "";
}

// Hiding the screen stops its countdown with it.
void TestAdScreen::Close() {
  Owner().SetActive(false);
  // The callback is taken out before it is called, so a second close has nothing to report twice,
  // and a callback that opens the screen again does not lose its new one.
  if (auto closed = std::exchange(closed_, nullptr)) closed(over_);
}

GameObject& TestBanner(const std::string& networkName, BannerKind kind) {
  GameObject& root = BannerRoot();
  const char* kindName = kind == BannerKind::Mini ? "Mini" : "Rectangle";
  // The path is the network's name and then the kind, such as "AdMob/Mini"; both kinds share the
  // network's group object.
  if (Transform* found = root.Tf().Find(networkName + "/" + kindName)) return found->Owner();
  Transform* group = root.Tf().Find(networkName);
  if (!group) group = &CreateObject(networkName, &root.Tf()).Tf();
  const Vector2 size = kind == BannerKind::Mini ? kMiniBannerSize : kMediumRectangleSize;
  GameObject& banner = StandInPlate(*group, kindName, Vector2::zero, size, kBanner);
  const float fontSize = kind == BannerKind::Mini ? 18 : 30;
  const float lift = kind == BannerKind::Mini ? 10 : 20;
  StandInWords(banner.Tf(), "Label", kTestAdLabel, {0, lift}, {size.x, size.y / 2}, fontSize, kInk);
  StandInWords(banner.Tf(), "Network", networkName, {0, -lift}, {size.x, size.y / 2},
               fontSize * 0.7f, kInk);
  // The canvas origin is its centre, so this sets the mini banner's lower edge on the bottom of
  // the canvas, with its centre 25 units above. The rectangle stays in the middle until its caller
  // places it.
  if (kind == BannerKind::Mini)
    banner.Tf().SetLocalPosition({0, (size.y - Canvas::kReferenceHeight) / 2, 0});
  banner.SetActive(false);
  return banner;
}

Vector2 MediumRectangleCentre(Vector2 topLeft) {
  const Vector2 size = kMediumRectangleSize;
  // Clamping would let a NaN through, so coordinates that are not finite become 0 first.
  if (!std::isfinite(topLeft.x)) topLeft.x = 0;
  if (!std::isfinite(topLeft.y)) topLeft.y = 0;
  const float left = std::clamp(topLeft.x, 0.0f, Canvas::kReferenceWidth - size.x);
  const float top = std::clamp(topLeft.y, 0.0f, Canvas::kReferenceHeight - size.y);
  // The origin moves from the top left corner to the canvas centre and y turns upward. A corner at
  // (10, 20) puts the centre 160 units from the left edge and 145 below the top.
  return {left + size.x / 2 - Canvas::kReferenceWidth / 2,
          Canvas::kReferenceHeight / 2 - top - size.y / 2};
}

}  // namespace Stompvale
