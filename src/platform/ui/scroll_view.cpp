// The scrolling strip: the row's layout and measure, and scrolling it within its ends.

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_system.h"

namespace Stompvale {
namespace {

// A child's width in the strip's units: its rectangle under its own scale.
float WidthOf(const GameObject& child) {
  const UiRect* rect = child.GetComponent<UiRect>();
  return rect ? std::fabs(rect->size.x * child.Tf().LocalScale().x) : 0;
}

float HalfWidthOf(const ScrollView& strip) {
  const UiRect* rect = strip.GetComponent<UiRect>();
  return rect ? std::fabs(rect->size.x) / 2 : 0;
}

// The element's left and right edges in the strip's units, from the strip's centre.
bool EdgesIn(const ScrollView& strip, const GameObject& element, float& left, float& right) {
  const UiRect* rect = element.GetComponent<UiRect>();
  const UiRect* frame = strip.GetComponent<UiRect>();
  if (!rect || !frame) return false;
  const UiBounds bounds = rect->CanvasBounds(), clip = frame->CanvasBounds();
  const float shown = clip.Size().x;
  const float unitsPerCanvas = shown > 0 ? std::fabs(frame->size.x) / shown : 1;
  left = (bounds.min.x - clip.Center().x) * unitsPerCanvas;
  right = (bounds.max.x - clip.Center().x) * unitsPerCanvas;
  return true;
}

// Calls `visit(transform, left, width)` for each active child with its left edge as the row
// stands unscrolled: laid out by the strip, or where its owner put it.
template <class Visit>
void EachChild(const ScrollView& strip, float applied, Visit visit) {
  const float start = -HalfWidthOf(strip) + strip.padding;
  int index = 0;
  for (const auto& child : strip.Owner().Children()) {
    if (!child->ActiveSelf()) continue;
    Transform& tf = child->Tf();
    const float width = WidthOf(*child);
    const float left = strip.arrange ? start + float(index) * strip.spacing
                                     : tf.LocalPosition().x + applied - width / 2;
    visit(tf, left, width);
    ++index;
  }
}

}  // namespace

float ScrollView::MaxOffset() const {
  return std::max(0.0f, contentWidth_ - 2 * HalfWidthOf(*this));
}

void ScrollView::ScrollTo(float offset) {
  // Measured first, so a strip scrolled as soon as it is built knows how far it reaches.
  Layout();
  offset_ = std::isfinite(offset) ? std::clamp(offset, 0.0f, MaxOffset()) : 0;
  Layout();
}

void ScrollView::Show(const GameObject& element) {
  Layout();
  float left = 0, right = 0;
  if (!EdgesIn(*this, element, left, right)) return;
  const float half = HalfWidthOf(*this);
  if (right - left >= 2 * half || left < -half) {
    ScrollBy(left + half);
  } else if (right > half) {
    ScrollBy(right - half);
  }
}

int ScrollView::FirstShownChild() const {
  const float half = HalfWidthOf(*this);
  int index = 0;
  for (const auto& child : Owner().Children()) {
    if (!child->ActiveSelf()) continue;
    const float x = child->Tf().LocalPosition().x;
    if (x >= -half && x <= half) return index;
    ++index;
  }
  return -1;
}

void ScrollView::Layout() {
  const float edge = -HalfWidthOf(*this);
  float reach = 0;  // the row's far end from the strip's left edge
  int count = 0;
  EachChild(*this, applied_, [&](Transform&, float left, float width) {
    reach = std::max(reach, left + width - edge);
    ++count;
  });
  contentWidth_ = count > 0 ? reach + padding : 0;
  // Children that went away may have shortened the row.
  offset_ = std::clamp(offset_, 0.0f, MaxOffset());
  EachChild(*this, applied_, [this](Transform& tf, float left, float width) {
    const Vector3 at = tf.LocalPosition();
    tf.SetLocalPosition({left + width / 2 - offset_, at.y, at.z});
  });
  applied_ = offset_;
}

void ScrollView::OnEnable() {
  if (UiSystem* ui = UiParts::TheUi()) ui->strips.emplace_back(this);
}

void ScrollView::OnDisable() {
  if (UiSystem* ui = UiParts::TheUi()) std::erase(ui->strips, Ref<ScrollView>(this));
}

}  // namespace Stompvale
