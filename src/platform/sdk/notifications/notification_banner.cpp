/*
 * Draws queued notifications one at a time in a single banner at the top of the screen. Show adds
 * to the queue and starts the ShowQueued routine if none is running; the routine fills the two
 * texts, waits, and goes on until the queue is empty. The flag showing_ ties the two together, so
 * that only one routine at a time writes the texts.
 */
#include "platform/sdk/notifications/notification_banner.h"

#include "platform/color.h"
#include "platform/sdk/stand_in_views.h"

namespace Stompvale {
namespace {

constexpr Color kPlate = Color::Hex(0x2b2f33, 0.95f);
constexpr Color kIcon = Color::Hex(0xf29b1d);
constexpr Color kTitleInk = Color::Hex(0xffffff);
constexpr Color kTextInk = Color::Hex(0xd8dde2);

constexpr Vector2 kBannerSize{860, 110};
constexpr Vector2 kIconSize{72, 72};
// Its centre, in the canvas frame (origin at the screen's centre, y up), a margin under the top.
constexpr Vector2 kBannerCentre{0, Canvas::kReferenceHeight / 2 - kBannerSize.y / 2 - 16};

// Words that read from the left, beside the icon.
Text& Line(Transform& parent, const char* name, float y, float size, Color ink) {
  // The left edge is -430 + 72 + 40 = -318, which is 16 past the icon's right edge at -334. The
  // width is 430 - 24 + 318 = 724, leaving a margin of 24 on the right, and the element's centre
  // lands at -318 + 362 = 44.
  const float left = -kBannerSize.x / 2 + kIconSize.x + 40;
  const float width = kBannerSize.x / 2 - 24 - left;
  Text& words =
      StandInWords(parent, name, "", {left + width / 2, y}, {width, size + 12}, size, ink);
  words.alignment = TextAlign::Left;
  return words;
}

}  // namespace

NotificationBanner& KeptNotificationBanner() {
  GameObject& root = KeptStandInCanvas("SystemNotification", kSystemNotificationOrder, false);
  if (NotificationBanner* banner = root.GetComponent<NotificationBanner>()) return *banner;
  NotificationBanner& view = root.AddComponent<NotificationBanner>();
  // Plain images, not plates: the game under the banner keeps its touches.
  GameObject& banner = Ui::CreateElement(root.Tf(), "Banner", kBannerCentre, kBannerSize);
  banner.AddComponent<Image>().color = kPlate;
  GameObject& icon = Ui::CreateElement(banner.Tf(), "Icon",
                                       {-kBannerSize.x / 2 + 24 + kIconSize.x / 2, 0}, kIconSize);
  icon.AddComponent<Image>().color = kIcon;
  view.banner_ = &banner;
  view.title_ = &Line(banner.Tf(), "Title", 22, 28, kTitleInk);
  view.text_ = &Line(banner.Tf(), "Text", -20, 24, kTextInk);
  // Only the child is hidden; the component that runs the routine sits on the root.
  banner.SetActive(false);
  return view;
}

void NotificationBanner::Show(const std::string& title, const std::string& text) {
  queue_.emplace_back(title, text);
  if (!showing_) StartRoutine(ShowQueued());
}

Routine NotificationBanner::ShowQueued() {
  showing_ = true;
  // The queue is looked at again after each wait, so entries added meanwhile are shown by this
  // same routine. Three due at once take 3 * 4 = 12 seconds in all.
  while (!queue_.empty()) {
    title_->text = std::move(queue_.front().first);
    text_->text = std::move(queue_.front().second);
    queue_.pop_front();
    banner_->SetActive(true);
    co_await WaitRealSeconds(kNotificationBannerSeconds);
  }
  banner_->SetActive(false);
  showing_ = false;
}

}  // namespace Stompvale
