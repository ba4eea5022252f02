// The UI's shapes as vertices, and the sprites drawn as pictures made of those shapes.

#include "platform/desktop/ui_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/target_icons.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

// Turns UI shapes into one list of vertices, six for a quad and three for a triangle, cut into
// runs wherever the scissor or the picture changes. A shape is given in its frame's own pixels,
// moved to the screen by the frame, and tagged with a shade number that tells the fragment shader
// how to read the rest of the vertex. DrawSprite picks a figure by name and stacks boxes and
// triangles back to front, since later vertices cover earlier ones. A batch is used in a fixed
// order: Clear, then scissors and shapes as they are to be drawn, then Runs after the last shape.
uint8_t Byte(float channel) {
  return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Fields not set here stay zero, so callers must still fill in the shade and the clip range; a
// clip range of 0 to 0 would hide nearly everything.
UiVertex Corner(Vector2 screen, Vector2 local, Color color) {
  UiVertex v{};
  v.x = screen.x;
  v.y = screen.y;
  v.u = local.x;
  v.v = local.y;
  v.r = Byte(color.r);
  v.g = Byte(color.g);
  v.b = Byte(color.b);
  v.a = Byte(color.a);
  return v;
}

// Counter-clockwise on screen with y down, the same formula as UiFrame::ToScreen: a quarter turn
// (cos 0, sin 1) takes (1, 0) to (0, -1), which is upwards.
Vector2 Turn(Vector2 p, float cos, float sin) {
  return {p.x * cos + p.y * sin, -p.x * sin + p.y * cos};
}

Color WithAlpha(Color color, float alpha) {
  color.a = alpha;
  return color;
}

void Speaker(UiBatch& batch, const UiFrame& frame, float r, bool on, Color color) {
  batch.Box(frame, {{-0.45f * r, 0}, {0.16f * r, 0.22f * r}, 0, 0.05f * r}, color);
  const Vector2 top{-0.3f * r, -0.22f * r}, bottom{-0.3f * r, 0.22f * r};
  const Vector2 farTop{0.08f * r, -0.6f * r}, farBottom{0.08f * r, 0.6f * r};
  batch.Triangle(frame, top, farTop, farBottom, color);
  batch.Triangle(frame, top, farBottom, bottom, color);
  const float line = std::max(1.5f, 0.1f * r);
  if (on) {
    // The right halves of two rings: the sound waves.
    UiFrame waves = frame;
    // The clip is a screen x, so the local cut at 0.2r goes through ToScreen first; the max keeps
    // a tighter limit the frame already has.
    waves.clipMin = std::max(frame.clipMin, frame.ToScreen({0.2f * r, 0}).x);
    batch.Box(waves, Disc({0.12f * r, 0}, 0.42f * r, line), color);
    batch.Box(waves, Disc({0.12f * r, 0}, 0.78f * r, line), color);
  } else {
    const Vector2 c{0.58f * r, 0};
    const float arm = 0.26f * r;
    batch.Box(frame, Capsule(c + Vector2{-arm, -arm}, c + Vector2{arm, arm}, line), color);
    batch.Box(frame, Capsule(c + Vector2{-arm, arm}, c + Vector2{arm, -arm}, line), color);
  }
}

void Crosshair(UiBatch& batch, const UiFrame& frame, float r, Color color) {
  const float line = std::max(1.5f, 0.08f * r);
  batch.Box(frame, Disc({0, 0}, 0.62f * r, line), color);
  const Vector2 axes[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (Vector2 axis : axes) {
    // The round cap adds half a line beyond the end point, so stopping at r - line / 2 makes the
    // stroke end exactly at r.
    batch.Box(frame, Capsule(axis * (0.3f * r), axis * (r - line / 2), line), color);
  }
  batch.Box(frame, Disc({0, 0}, std::max(1.5f, 0.08f * r)), color);
}

// Pointing down at rest, with a dark rim so it reads over a button of any colour; the
// element's rotation turns it.
void Arrow(UiBatch& batch, const UiFrame& frame, Vector2 half, float scale, Color color) {
  // The cap at a fifth of the smaller half size keeps the inner shaft from vanishing: its half
  // width is 0.22 of half.x and loses at most 0.2 of it.
  const float rim = std::min(std::max(1.5f, 3 * scale), 0.2f * std::min(half.x, half.y));
  const Color dark{0.08f, 0.09f, 0.11f, color.a};
  const Vector2 shaft{0.22f * half.x, 0.7f * half.y};
  batch.Box(frame, {{0, -0.3f * half.y}, shaft}, dark);
  batch.Triangle(frame, {-half.x, 0.05f * half.y}, {half.x, 0.05f * half.y}, {0, half.y}, dark);
  batch.Box(frame, {{0, -0.3f * half.y}, {shaft.x - rim, shaft.y - rim}}, color);
  // The slanted sides need a larger inset than the straight ones to leave a rim of similar width,
  // hence the factors above 2.
  batch.Triangle(frame, {-half.x + 2.4f * rim, 0.05f * half.y + rim},
                 {half.x - 2.4f * rim, 0.05f * half.y + rim}, {0, half.y - 2.2f * rim}, color);
}

// A double-headed arrow across the element: drag sideways.
void Swipe(UiBatch& batch, const UiFrame& frame, Vector2 half, float scale, Color color) {
  // The bar is only 0.2 of half.y thick to each side, so a rim of at most 0.15 leaves a coloured
  // core.
  const float rim = std::min(std::max(1.5f, 3 * scale), 0.15f * half.y);
  const Color dark{0.08f, 0.09f, 0.11f, color.a};
  for (const bool inner : {false, true}) {
    const float in = inner ? rim : 0;
    const Color c = inner ? color : dark;
    batch.Box(frame, {{0, 0}, {0.62f * half.x - in, 0.2f * half.y - in}}, c);
    for (const float side : {-1.0f, 1.0f}) {
      const float tip = side * (half.x - 2.2f * in), back = side * (0.55f * half.x - in);
      batch.Triangle(frame, {tip, 0}, {back, -half.y + 2.4f * in}, {back, half.y - 2.4f * in}, c);
    }
  }
}

}  // namespace

void UiBatch::Clear() {
  vertices_.clear();
  // There is always one open run between Clear and Runs, which is what lets the other methods use
  // runs_.back() unchecked.
  runs_.assign(1, UiBatchRun{});
}

const std::vector<UiBatchRun>& UiBatch::Runs() {
  // Only the open run lacks its count; OpenRun closed the earlier ones. With no vertices at all
  // the erase leaves the list empty, so Clear must come before anything else is added.
  runs_.back().count = vertices_.size() - runs_.back().first;
  std::erase_if(runs_, [](const UiBatchRun& run) { return run.count == 0; });
  return runs_;
}

void UiBatch::SetScissor(const UiScissor* scissor) {
  UiBatchRun next;
  next.clipped = scissor != nullptr;
  if (scissor) next.scissor = *scissor;
  // The picture is carried over, so the same picture under the new scissor needs no further run.
  // The rectangle itself was copied, so the caller's may go out of scope.
  next.picture = runs_.back().picture;
  OpenRun(next);
}

void UiBatch::OpenRun(const UiBatchRun& wanted) {
  UiBatchRun& open = runs_.back();
  open.count = vertices_.size() - open.first;
  UiBatchRun next = wanted;
  next.first = vertices_.size();
  // A run that received nothing is overwritten, so setting the scissor twice in a row costs no
  // extra draw call.
  if (open.count == 0) {
    open = next;
  } else {
    runs_.push_back(next);
  }
}

void UiBatch::Box(const UiFrame& frame, const UiBox& box, Color color) {
  // Insets may shrink a box to nothing; such a box is dropped here rather than reaching the shader
  // with a negative half size.
  if (box.half.x <= 0 || box.half.y <= 0 || color.a <= 0) return;
  // The quad reaches past the edge by the softness so the anti-aliased rim isn't cut off.
  const float pad = box.soft + 1;
  const Vector2 half{box.half.x + pad, box.half.y + pad};
  const float c = std::cos(box.angle), s = std::sin(box.angle);
  auto corner = [&](float sx, float sy) {
    const Vector2 local{sx * half.x, sy * half.y};
    // The uv keeps the point before the box and frame turns, so the shader measures distance along
    // the box's own axes whatever the rotation.
    UiVertex v = Corner(frame.ToScreen(box.center + Turn(local, c, s)), local, color);
    v.halfX = box.half.x;
    v.halfY = box.half.y;
    // A radius beyond the half size would break the distance formula: radius 14 on a half size of
    // 10 by 4 becomes 4, giving round ends.
    v.radius = std::min({box.radius, box.half.x, box.half.y});
    v.border = box.border;
    // The shader divides by the softness, so it must not reach zero.
    v.soft = std::max(box.soft, 0.5f);
    v.clipMin = frame.clipMin;
    v.clipMax = frame.clipMax;
    v.shade = float(UiShade::Box);
    return v;
  };
  Push(corner(-1, -1), corner(1, -1), corner(-1, 1), corner(1, 1));
}

void UiBatch::Triangle(const UiFrame& frame, Vector2 a, Vector2 b, Vector2 c, Color color) {
  if (color.a <= 0) return;
  for (Vector2 p : {a, b, c}) {
    UiVertex v = Corner(frame.ToScreen(p), p, color);
    v.clipMin = frame.clipMin;
    v.clipMax = frame.clipMax;
    v.shade = float(UiShade::Flat);
    vertices_.push_back(v);
  }
}

void UiBatch::Glyph(float x0, float y0, float x1, float y1, const float uv[4], float pixelsPerField,
                    float softness, Color color) {
  auto corner = [&](float x, float y, float u, float v) {
    UiVertex vertex = Corner({x, y}, {u, v}, color);
    // Glyphs reuse the box fields: the shader reads the radius as the distance scale and the
    // border as the softness.
    vertex.radius = pixelsPerField;
    vertex.border = softness;
    // The shader applies the clip range to every shade, so an unclipped glyph needs a range wider
    // than the screen.
    vertex.clipMin = -1e9f;
    vertex.clipMax = 1e9f;
    vertex.shade = float(UiShade::Glyph);
    return vertex;
  };
  Push(corner(x0, y0, uv[0], uv[1]), corner(x1, y0, uv[2], uv[1]), corner(x0, y1, uv[0], uv[3]),
       corner(x1, y1, uv[2], uv[3]));
}

// A picture needs its own texture, so a new one starts a run under the same scissor.
void UiBatch::PictureQuad(const UiFrame& frame, Vector2 half, const Picture& picture, Color color) {
  // Pictures are compared by address. Boxes and text drawn in between stay in the same run,
  // because their shades ignore the picture.
  if (runs_.back().picture != &picture) {
    UiBatchRun next = runs_.back();
    next.picture = &picture;
    OpenRun(next);
  }
  auto corner = [&](float x, float y) {
    UiVertex vertex =
        Corner(frame.ToScreen({x * half.x, y * half.y}), {(x + 1) / 2, (y + 1) / 2}, color);
    vertex.clipMin = frame.clipMin;
    vertex.clipMax = frame.clipMax;
    vertex.shade = float(UiShade::Picture);
    return vertex;
  };
  Push(corner(-1, -1), corner(1, -1), corner(-1, 1), corner(1, 1));
}

void UiBatch::Push(const UiVertex& corner00, const UiVertex& corner10, const UiVertex& corner01,
                   const UiVertex& corner11) {
  vertices_.insert(vertices_.end(), {corner00, corner10, corner01, corner10, corner11, corner01});
}

void DrawSprite(UiBatch& batch, std::string_view sprite, const UiFrame& frame, Vector2 half,
                float scale, Color color) {
  const float r = std::min(half.x, half.y);
  if (sprite == "joystick") {
    batch.Box(frame, Disc({0, 0}, r), WithAlpha(color, color.a * 0.3f));
    batch.Box(frame, Disc({0, 0}, r, std::max(2.0f, 0.07f * r)), color);
  } else if (sprite == "knob") {
    batch.Box(frame, Disc({0, 0}, r), color);
    batch.Box(frame, Disc({0, 0}, r, std::max(1.5f, 0.12f * r)), color.Shaded(0.8f));
  } else if (sprite == "coin") {
    // Only the alpha of the given colour is used; the coin stays gold whatever the tint.
    const Color gold = Color::Hex(0xf5c518, color.a);
    batch.Box(frame, Disc({0, 0}, r), gold);
    batch.Box(frame, Disc({0, 0}, r, std::max(1.5f, 0.14f * r)), gold.Shaded(0.75f));
    batch.Box(frame, {{0, 0}, {0.13f * r, 0.42f * r}, 0, 0.13f * r}, gold.Shaded(1.25f));
  } else if (sprite == "tick") {
    const float line = 0.22f * r * 2;
    const Vector2 a{-0.72f * r, 0.04f * r}, b{-0.2f * r, 0.6f * r}, c{0.8f * r, -0.64f * r};
    batch.Box(frame, Capsule(a, b, line), color);
    batch.Box(frame, Capsule(b, c, line), color);
  } else if (sprite == "arrow") {
    Arrow(batch, frame, half, scale, color);
  } else if (sprite == "swipe") {
    Swipe(batch, frame, half, scale, color);
  } else if (sprite == "crosshair") {
    Crosshair(batch, frame, r, color);
  } else if (sprite == "sound_on" || sprite == "sound_off") {
    Speaker(batch, frame, r, sprite == "sound_on", color);
  } else if (sprite == "button") {
    const float radius = std::min(14 * scale, 0.4f * r);
    const float bevel = std::min(8 * scale, std::max(2.0f, 0.14f * half.y));
    batch.Box(frame, {{0, 0}, half, 0, radius}, color.Shaded(0.62f));
    // The face keeps the top edge and stops a bevel short of the bottom: with half.y 30 and bevel
    // 4 it spans -30 to 26, and the darker base shows in the last 4 pixels.
    batch.Box(frame, {{0, -bevel / 2}, {half.x, half.y - bevel / 2}, 0, radius}, color);
  } else if (sprite == "page") {
    const float radius = std::min(20 * scale, 0.4f * r);
    const float edge = std::max(1.5f, 3 * scale);
    batch.Box(frame, {{0, 6 * scale}, half, 0, radius, 0, 14 * scale},
              Color{0, 0, 0, 0.35f * color.a});
    batch.Box(frame, {{0, 0}, half, 0, radius}, color.Shaded(1.6f));
    // Taking the edge off the radius too keeps the rim equally wide around the corners.
    batch.Box(frame, {{0, 0}, {half.x - edge, half.y - edge}, 0, radius - edge}, color);
  } else if (!DrawTargetIcon(batch, sprite, frame, half, scale, color)) {
    // A backdrop over the whole layout keeps square corners: rounding would show at the edges.
    const bool backdrop = half.x * 2 >= Canvas::kReferenceWidth * scale - 1 &&
                          half.y * 2 >= Canvas::kReferenceHeight * scale - 1;
    const float radius = backdrop ? 0 : std::min(10 * scale, 0.3f * r);
    batch.Box(frame, {{0, 0}, half, 0, radius}, color);
  }
}

}  // namespace Stompvale
