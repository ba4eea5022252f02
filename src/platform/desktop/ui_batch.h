#pragma once
// The UI's vertices for one frame: rounded boxes, rings and discs as distance fields in the
// fragment shader, flat triangles, text glyphs and decoded pictures, all in one buffer so a frame
// is one draw call per scissor rectangle (the strips' clips) and picture shown. The procedural
// icons are built from these. Used by the UI renderer only.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/math.h"
#include "platform/picture.h"

namespace Stompvale {

// What the fragment shader does with a vertex (kept in step with the shader's constants).
enum class UiShade : uint8_t { Flat = 0, Box = 1, Glyph = 2, Picture = 3 };

struct UiVertex {
  float x, y;              // screen pixels, origin top left, y down
  float u, v;              // boxes: the point relative to the box's centre; glyphs, pictures: uv
  float halfX, halfY;      // boxes: half size in pixels
  float radius, border;    // boxes: corner radius and ring width (0: filled); glyphs: screen pixels
                           // per atlas pixel, and the edge softness
  float soft;              // boxes: edge softness in pixels (1 is plain anti-aliasing)
  float clipMin, clipMax;  // screen x range that is drawn
  float shade;
  uint8_t r, g, b, a;
};

// A placed and turned frame to draw in: an element's centre on screen, its in-plane rotation
// and the screen x range its fill amount leaves.
struct UiFrame {
  Vector2 center;
  float cos = 1, sin = 0;
  float clipMin = -1e9f, clipMax = 1e9f;

  // From the frame's own axes (pixels, y down) to the screen.
  Vector2 ToScreen(Vector2 local) const {
    return {center.x + local.x * cos + local.y * sin, center.y - local.x * sin + local.y * cos};
  }
};

struct UiBox {
  Vector2 center;  // in the frame, pixels, y down
  Vector2 half;
  float angle = 0;  // radians, counter-clockwise as seen on screen
  float radius = 0;
  float border = 0;  // > 0 draws a ring of this width inside the edge
  float soft = 1;
};

// A stroke from a to b, round at both ends.
inline UiBox Capsule(Vector2 a, Vector2 b, float width) {
  const Vector2 d = b - a;
  const float length = d.Magnitude();
  return {(a + b) * 0.5f, {length / 2 + width / 2, width / 2}, std::atan2(-d.y, d.x), width / 2};
}

// A disc, or with a border a ring of that width.
inline UiBox Disc(Vector2 center, float radius, float border = 0) {
  return {center, {radius, radius}, 0, radius, border};
}

// Screen pixels, origin top left, y down; what lies outside isn't drawn.
struct UiScissor {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  UiScissor Intersect(const UiScissor& other) const {
    return {std::max(minX, other.minX), std::max(minY, other.minY), std::min(maxX, other.maxX),
            std::min(maxY, other.maxY)};
  }
};

// A run of vertices drawn under one scissor, or none, with the picture its picture quads show.
struct UiBatchRun {
  std::size_t first = 0, count = 0;
  bool clipped = false;
  UiScissor scissor;
  const Picture* picture = nullptr;
};

class UiBatch {
 public:
  void Clear();
  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  // The runs in the order drawn, empty ones left out; for the frame's batch once it is complete.
  const std::vector<UiBatchRun>& Runs();
  // What is added from here on is clipped to the rectangle, or with null not at all.
  void SetScissor(const UiScissor* scissor);

  void Box(const UiFrame& frame, const UiBox& box, Color color);
  void Triangle(const UiFrame& frame, Vector2 a, Vector2 b, Vector2 c, Color color);
  // A glyph quad, already on screen; `x0, y0, x1, y1` screen pixels, `uv` the atlas rectangle.
  void Glyph(float x0, float y0, float x1, float y1, const float uv[4], float pixelsPerField,
             float softness, Color color);
  // Decoded pixels stretched over `half` around the frame's centre, tinted by `color`.
  void PictureQuad(const UiFrame& frame, Vector2 half, const Picture& picture, Color color);

 private:
  void OpenRun(const UiBatchRun& next);
  void Push(const UiVertex& corner00, const UiVertex& corner10, const UiVertex& corner01,
            const UiVertex& corner11);
  std::vector<UiVertex> vertices_;
  std::vector<UiBatchRun> runs_{UiBatchRun{}};
};

// Draws a sprite by name as a simple picture filling `half` around the frame's centre; names
// without a picture of their own draw the rounded rectangle. `scale` is screen pixels per
// canvas unit, for line widths and corner radii.
void DrawSprite(UiBatch& batch, std::string_view sprite, const UiFrame& frame, Vector2 half,
                float scale, Color color);

}  // namespace Stompvale
