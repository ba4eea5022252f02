// Canvases, rectangles and buttons, and the test of a screen point against the controls shown.

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <vector>

#include "platform/log.h"
#include "platform/ui/ui_system.h"

namespace Stompvale {
namespace {

using UiParts::TheUi;

// The two list helpers take a pointer to a UiSystem member, so one body serves buttons, images and
// focus pages. Entries go on the end, which keeps each list in enabling order; ButtonAt relies on
// that for ties.
template <class T>
void Register(T& element, std::vector<Ref<T>> UiSystem::*list) {
  if (UiSystem* ui = TheUi()) (ui->*list).emplace_back(&element);
}

// Removes each entry that refers to this element, and does nothing when no engine is running.
template <class T>
void Unregister(T& element, std::vector<Ref<T>> UiSystem::*list) {
  if (UiSystem* ui = TheUi()) std::erase(ui->*list, Ref<T>(&element));
}

// Only the outermost canvas counts, so a nested canvas's own sortingOrder has no effect here. An
// element under no canvas sorts as 0.
int CanvasOrder(const Component& element) {
  const Canvas* outer = UiParts::OuterCanvas(element);
  return outer ? outer->sortingOrder : 0;
}

// Moving less than this across a strip is still a tap; more scrolls it.
constexpr float kDragUnits = 12;

// The strip a finger landing on the point drags: the innermost one around the button it landed
// on, or with no button under it the highest shown strip there.
ScrollView* StripAt(const UiSystem& ui, const Button* landedOn, Vector2 canvasPoint) {
  // A button inside no enabled strip gives null instead of falling through to the search below, so
  // a finger that landed on it doesn't scroll a strip lying elsewhere under the point.
  if (landedOn) {
    for (const GameObject* o = landedOn->Owner().Parent(); o; o = o->Parent()) {
      if (ScrollView* strip = o->GetComponent<ScrollView>(); strip && strip->Enabled()) {
        return strip;
      }
    }
    return nullptr;
  }
  ScrollView* best = nullptr;
  int bestOrder = INT_MIN;
  for (const Ref<ScrollView>& ref : ui.strips) {
    ScrollView* strip = ref.Get();
    if (!strip || !Ui::IsShown(*strip) || !UiParts::Hits(*strip, canvasPoint)) continue;
    if (const int order = CanvasOrder(*strip); order >= bestOrder) {
      best = strip;
      bestOrder = order;
    }
  }
  return best;
}

// A finger on a strip that has moved far enough sideways scrolls it, and no longer taps.
void Drag(UiSystem::Finger& finger, Vector2 canvasPoint) {
  ScrollView* strip = finger.strip.Get();
  if (!strip) return;
  if (!finger.dragging) {
    // Until the threshold is passed dragFrom stays at the landing point, so slow movement adds up.
    // A finger that goes from x 100 to 110 is still a tap; at 113 the strip scrolls by the whole
    // 13 units. Vertical movement is not counted.
    if (std::fabs(canvasPoint.x - finger.dragFrom.x) <= kDragUnits) return;
    finger.dragging = true;
    // Clearing the button is what stops LiftFinger from clicking it, even if the finger comes back
    // over it.
    finger.landedOn = nullptr;
  }
  const UiRect* rect = strip->GetComponent<UiRect>();
  const float shown = rect ? rect->CanvasBounds().Size().x : 0;
  // The finger moves in canvas units, the row in the strip's, which its parents may scale.
  const float unitsPerCanvas = shown > 0 ? std::fabs(rect->size.x) / shown : 1;
  // A finger moving left gives a positive amount, which raises the offset and shifts the row left
  // with it. For a strip 400 wide that covers 200 canvas units, 10 units of finger travel scroll
  // 20.
  strip->ScrollBy((finger.dragFrom.x - canvasPoint.x) * unitsPerCanvas);
  finger.dragFrom = canvasPoint;
}

}  // namespace

namespace UiParts {

UiSystem* TheUi() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<UiSystem>() : nullptr;
}

// Keeps overwriting the result on the way up to the root, so the last canvas found is the
// outermost; null when there is none.
const Canvas* OuterCanvas(const Component& element) {
  const Canvas* outer = nullptr;
  for (const GameObject* o = &element.Owner(); o; o = o->Parent()) {
    if (const Canvas* canvas = o->GetComponent<Canvas>()) outer = canvas;
  }
  return outer;
}

bool Hits(const Component& element, Vector2 canvasPoint) {
  const UiRect* rect = element.GetComponent<UiRect>();
  if (!rect || !rect->CanvasBounds().Contains(canvasPoint)) return false;
  // Starts at the parent, since the element's own rectangle is already tested. A strip that is
  // disabled or has no rectangle clips nothing.
  for (const GameObject* o = element.Owner().Parent(); o; o = o->Parent()) {
    const ScrollView* strip = o->GetComponent<ScrollView>();
    const UiRect* clip = strip && strip->Enabled() ? o->GetComponent<UiRect>() : nullptr;
    if (clip && !clip->CanvasBounds().Contains(canvasPoint)) return false;
  }
  return true;
}

}  // namespace UiParts

// ---- rectangles ----

UiBounds UiRect::CanvasBounds() const {
  // The outermost canvas is the frame: a canvas nested in it is placed like any other element.
  const GameObject* frame = nullptr;
  for (const GameObject* o = &Owner(); o; o = o->Parent()) {
    if (o->GetComponent<Canvas>()) frame = o;
  }
  Vector2 center = Vector2::zero;
  Vector2 half = size * 0.5f;
  // Carries the rectangle up through each parent, stopping before the frame so that the frame's
  // own position and scale don't count. A size of 100 at x 10 with scale 2 has centre 10 and half
  // width 100; a parent at x 5 with scale 0.5 makes that centre 10 and half width 50. With no
  // canvas the walk goes up to the root.
  for (const GameObject* o = &Owner(); o != frame; o = o->Parent()) {
    const Vector2 position = o->Tf().LocalPosition().XY();
    const Vector2 scale = o->Tf().LocalScale().XY();
    center = position + Vector2::Scale(scale, center);
    half = Vector2::Scale(scale, half);
  }
  // A mirrored element (negative scale) still covers a proper rectangle.
  half = {std::fabs(half.x), std::fabs(half.y)};
  return {center - half, center + half};
}

// ---- images ----

void Image::OnEnable() {
  Register(*this, &UiSystem::images);
}

void Image::OnDisable() {
  Unregister(*this, &UiSystem::images);
}

// ---- sprite lists ----

void SpriteList::Show(int index) {
  // The index is stored as given, even out of range; Current settles what it means each time it is
  // asked. An empty list leaves the image with a default Sprite.
  index_ = index;
  if (Image* image = GetComponent<Image>()) {
    const Sprite* shown = Current();
    image->sprite = shown ? *shown : Sprite{};
  }
}

const Sprite* SpriteList::Current() const {
  if (sprites.empty()) return nullptr;
  const bool inRange = index_ >= 0 && std::size_t(index_) < sprites.size();
  // An index outside the list falls back to the first sprite: with three sprites, both -1 and 3
  // show sprite 0. The pointer goes into the vector, so it lasts only until the list is changed.
  return &sprites[inRange ? std::size_t(index_) : 0];
}

// ---- focus pages ----

void FocusPage::OnEnable() {
  Register(*this, &UiSystem::focusPages);
}

void FocusPage::OnDisable() {
  Unregister(*this, &UiSystem::focusPages);
}

// ---- buttons ----

void Button::AddListener(std::function<void()> action) {
  if (action) listeners_.push_back({nullptr, false, std::move(action)});
}

void Button::AddListener(Component& target, std::function<void()> action) {
  // The flag records that a target was given, so Click can tell a listener whose target has gone
  // from one that never had a target.
  if (action) listeners_.push_back({&target, true, std::move(action)});
}

void Button::RemoveAllListeners() {
  listeners_.clear();
}

bool Button::IsClickable() const {
  return interactable && Ui::IsShown(*this);
}

// Returns whether the click was accepted, not whether the listeners succeeded: one that throws is
// logged and the rest still run.
bool Button::Click() {
  if (!IsClickable()) return false;
  // A listener may add or remove listeners (a page rebinding its buttons): the click runs the
  // ones bound when it happened, from a copy that no listener can touch.
  const std::vector<Listener> bound = listeners_;
  for (const Listener& listener : bound) {
    if (listener.hasTarget && !listener.target) continue;
    try {
      listener.action();
    } catch (const std::exception& e) {
      Log::Error("A click on '{}' failed: {}", Owner().Path(), e.what());
    } catch (...) {
      Log::Error("A click on '{}' failed", Owner().Path());
    }
  }
  return true;
}

void Button::OnEnable() {
  Register(*this, &UiSystem::buttons);
}

void Button::OnDisable() {
  Unregister(*this, &UiSystem::buttons);
}

// ---- Ui ----

void VerticalLayout::OnAfterFrame() {
  // Heights play no part: with a spacing of 50 the active children sit at y 0, -50 and -100.
  // Inactive ones are skipped and leave no gap.
  float y = 0;
  for (const auto& child : Owner().Children()) {
    if (!child->ActiveSelf()) continue;
    const Vector3 at = child->Tf().LocalPosition();
    child->Tf().SetLocalPosition({at.x, y, at.z});
    y -= spacing;
  }
}

bool Ui::IsShown(const Component& element) {
  if (!element.Enabled() || !element.Owner().ActiveInHierarchy()) return false;
  for (const GameObject* o = &element.Owner(); o; o = o->Parent()) {
    // Looks through all components of each object up to the root, so one disabled canvas anywhere
    // above hides the element.
    for (const auto& c : o->Components()) {
      const auto* canvas = dynamic_cast<const Canvas*>(c.get());
      if (canvas && !canvas->Enabled()) return false;
    }
  }
  return true;
}

void Ui::SetScreenSize(Vector2 pixels) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too. The
  // minimum of one pixel keeps the scale that ScreenToCanvas divides by above zero.
  if (!(pixels.x >= 1 && pixels.y >= 1 && std::isfinite(pixels.x) && std::isfinite(pixels.y))) {
    Log::Warn("Ignoring a screen size of {} by {} pixels", pixels.x, pixels.y);
    return;
  }
  if (UiSystem* ui = TheUi()) ui->screenSize = pixels;
}

Vector2 Ui::ScreenSize() {
  const UiSystem* ui = TheUi();
  return ui ? ui->screenSize : Vector2{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
}

Vector2 Ui::ScreenToCanvas(Vector2 screenPoint) {
  const Vector2 screen = ScreenSize();
  // The smaller ratio lets the whole reference area fit on the screen; the other axis may reach
  // past it. The origin moves to the middle and y turns upward: at scale 2, a point 100 pixels
  // right of and 50 below the middle becomes (50, -25).
  const float scale =
      std::min(screen.x / Canvas::kReferenceWidth, screen.y / Canvas::kReferenceHeight);
  return {(screenPoint.x - screen.x / 2) / scale, (screen.y / 2 - screenPoint.y) / scale};
}

bool Ui::IsOverControl(Vector2 screenPoint) {
  const UiSystem* ui = TheUi();
  if (!ui) return false;
  const Vector2 point = ScreenToCanvas(screenPoint);
  for (const Ref<Button>& ref : ui->buttons) {
    const Button* button = ref.Get();
    if (button && button->IsClickable() && UiParts::Hits(*button, point)) return true;
  }
  for (const Ref<Image>& ref : ui->images) {
    const Image* image = ref.Get();
    if (image && image->catchesTouches && IsShown(*image) && UiParts::Hits(*image, point)) {
      return true;
    }
  }
  return false;
}

// Appends in enabling order and leaves what is already in `out` alone.
void Ui::ClickableButtons(std::vector<Button*>& out) {
  const UiSystem* ui = TheUi();
  if (!ui) return;
  for (const Ref<Button>& ref : ui->buttons) {
    if (Button* button = ref.Get(); button && button->IsClickable()) out.push_back(button);
  }
}

Button* Ui::ButtonAt(Vector2 screenPoint) {
  const UiSystem* ui = TheUi();
  if (!ui) return nullptr;
  const Vector2 point = ScreenToCanvas(screenPoint);
  Button* best = nullptr;
  int bestOrder = INT_MIN;
  for (const Ref<Button>& ref : ui->buttons) {
    Button* button = ref.Get();
    if (!button || !button->IsClickable() || !UiParts::Hits(*button, point)) continue;
    const int order = CanvasOrder(*button);
    // On equal order the later entry wins: of buttons with orders 0, 5 and 5, all under the point,
    // the third is returned.
    if (order >= bestOrder) {
      best = button;
      bestOrder = order;
    }
  }
  return best;
}

void Ui::TrackFinger(int finger, Vector2 screenPoint) {
  UiSystem* ui = TheUi();
  if (!ui) return;
  // The first report of a finger number creates its entry and counts as the landing; later reports
  // only drag. The button must be found before the strip, because StripAt chooses by it.
  auto [entry, landed] = ui->fingers.try_emplace(finger);
  UiSystem::Finger& tracked = entry->second;
  const Vector2 canvasPoint = ScreenToCanvas(screenPoint);
  if (landed) {
    // Pointing at the screen is a way of choosing of its own: the keys' focus gives way.
    ui->focused = nullptr;
    tracked.landedOn = ButtonAt(screenPoint);
    tracked.strip = StripAt(*ui, tracked.landedOn.Get(), canvasPoint);
    tracked.dragFrom = canvasPoint;
  } else {
    Drag(tracked, canvasPoint);
  }
  tracked.at = screenPoint;
}

void Ui::LiftFinger(int finger) {
  UiSystem* ui = TheUi();
  if (!ui) return;
  const auto entry = ui->fingers.find(finger);
  if (entry == ui->fingers.end()) return;
  // Copied and erased before the click, because a listener may change the finger map, for example
  // through ForgetFingers, and that would invalidate the entry.
  const UiSystem::Finger lifted = entry->second;
  ui->fingers.erase(entry);
  Button* landed = lifted.landedOn.Get();
  // The button is looked up again at the last tracked point, so sliding off it, or another button
  // now covering it, cancels the tap.
  if (landed && ButtonAt(lifted.at) == landed) landed->Click();
}

void Ui::ForgetFingers() {
  if (UiSystem* ui = TheUi()) ui->fingers.clear();
}

GameObject& Ui::CreateElement(Transform& parent, const std::string& name, Vector2 position,
                              Vector2 size) {
  GameObject& element = CreateObject(name, &parent);
  element.Tf().SetLocalPosition({position.x, position.y, 0});
  element.AddComponent<UiRect>().size = size;
  return element;
}

}  // namespace Stompvale
