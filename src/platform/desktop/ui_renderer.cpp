// The UI pass: walks the shown canvases, turns their elements into one vertex batch and draws
// it with a single call, glyphs and shapes sharing one shader.

#include "platform/desktop/ui_renderer.h"

#include "platform/desktop/gl_program.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>

#include "platform/desktop/ui_batch.h"
#include "platform/desktop/ui_font.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

// Shared by the desktop and the GLES builds; the version line is put in front at compile time.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec3 aShape;
layout(location = 4) in vec2 aClip;
layout(location = 5) in float aShade;
layout(location = 6) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vHalf;
out vec3 vShape;
flat out vec2 vClip;
flat out float vShade;
out vec4 vColor;
void main() {
  vUv = aUv;
  vHalf = aHalf;
  vShape = aShape;
  vClip = aClip;
  vShade = aShade;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
}
)";

// One shader serves all shades, with thresholds halfway between the UiShade values. Boxes use the
// signed distance to a rounded rectangle, negative inside: with half size 10 by 10 and radius 4,
// the point (12, 0) gives q = (6, -6) and d = 6 - 4 = 2, two pixels outside. A ring also fades out
// once the point lies deeper than the border width. The clip range is applied last, to every
// shade, with a one pixel ramp at each end.
constexpr const char* kFragmentShader = R"(
uniform sampler2D uAtlas;
uniform sampler2D uPicture;
uniform vec2 uField;  // the atlas value on the outline, and field pixels per unit of value
in vec2 vUv;
in vec2 vHalf;
in vec3 vShape;
flat in vec2 vClip;
flat in float vShade;
in vec4 vColor;
out vec4 fragColor;
float Inside(float distance, float softness) {
  return clamp(0.5 - distance / softness, 0.0, 1.0);
}
void main() {
  float alpha = 1.0;
  vec4 color = vColor;
  if (vShade > 2.5) {
    color *= texture(uPicture, vUv);
  } else if (vShade > 1.5) {
    float field = (texture(uAtlas, vUv).r - uField.x) * uField.y;
    alpha = Inside(-field * vShape.x, vShape.y);
  } else if (vShade > 0.5) {
    float radius = vShape.x;
    vec2 q = abs(vUv) - vHalf + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    alpha = Inside(d, vShape.z);
    if (vShape.y > 0.0) alpha *= Inside(-(d + vShape.y), vShape.z);
  }
  float x = gl_FragCoord.x;
  alpha *= clamp(x - vClip.x + 0.5, 0.0, 1.0) * clamp(vClip.y - x + 0.5, 0.0, 1.0);
  fragColor = vec4(color.rgb, color.a * alpha);
}
)";

constexpr double kToastSeconds = 2.5;
// The fade is the last part of the toast's time, not added to it, so it starts at 2.25 seconds.
constexpr double kToastFadeSeconds = 0.25;

// How a button's state shows on it and everything under it.
struct Look {
  // A factor that multiplies down the tree.
  float dim = 1;
  bool grey = false;
};

// Grey moves each channel 85% of the way to the luminance, then darkens it and thins the alpha.
// Opaque red (1, 0, 0) has luminance 0.3 and becomes about (0.32, 0.20, 0.20) at alpha 0.75 before
// the dimming.
Color Apply(Color c, Look look) {
  if (look.grey) {
    const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    constexpr float kGrey = 0.85f;
    c = {(c.r + (lum - c.r) * kGrey) * 0.8f, (c.g + (lum - c.g) * kGrey) * 0.8f,
         (c.b + (lum - c.b) * kGrey) * 0.8f, c.a * 0.75f};
  }
  return c.Shaded(look.dim);
}

// Screen pixels (y down) to the canvas frame and back, the way Ui::ScreenToCanvas maps touches.
struct Fit {
  float width = 1, height = 1, scale = 1;

  // The smaller ratio is taken, so the whole reference layout fits and the longer side gets spare
  // room. The scale is computed from width and height, which must therefore stay declared before
  // it.
  Fit(int w, int h)
      : width(float(w)),
        height(float(h)),
        scale(std::min(width / Canvas::kReferenceWidth, height / Canvas::kReferenceHeight)) {}
  Vector2 ToScreen(Vector2 canvas) const {
    return {width / 2 + canvas.x * scale, height / 2 - canvas.y * scale};
  }
  // The exact inverse of ToScreen: with width 200 and scale 2, screen x 150 gives (150 - 100) / 2
  // = 25.
  Vector2 ToCanvas(Vector2 screen) const {
    return {(screen.x - width / 2) / scale, (height / 2 - screen.y) / scale};
  }
};

// FindPressed and DrawTree both drop the whole subtree on this test, so a nested canvas that is
// switched off can be neither seen nor pressed.
bool HasDisabledCanvas(const GameObject& object) {
  for (const auto& component : object.Components()) {
    const auto* canvas = dynamic_cast<const Canvas*>(component.get());
    if (canvas && !canvas->Enabled()) return true;
  }
  return false;
}

// The in-plane turn of an object, radians counter-clockwise.
float TurnOf(const GameObject& object) {
  const Quaternion q = object.Tf().LocalRotation();
  // Holds for turns about z alone: z = w = 0.707 gives 2 * 45 = 90 degrees. The zero case also
  // keeps w = -1, the same as no turn, from coming out as a full circle.
  return q.z == 0 ? 0 : 2 * std::atan2(q.z, q.w);
}

}  // namespace

// What lasts between frames, together with the steps of a frame. The batch, the canvas list and
// the layout are kept so their memory is reused.
struct UiRenderer::State {
  UiFont font;
  UiBatch batch;
  // Scratch space overwritten by each LayoutText call, so measurements must be read before
  // DrawText runs.
  UiTextLayout layout;
  std::vector<const Canvas*> canvases;
  // Zero means not created yet; Draw does nothing while the program is zero.
  GLuint program = 0, vao = 0, vbo = 0, atlas = 0;
  GLint screenUniform = -1;

  bool pointerDown = false;
  // In screen pixels; Draw converts it to canvas units.
  Vector2 pointer;
  // Found afresh each frame, never kept across frames.
  const Button* pressed = nullptr;
  const Button* focused = nullptr;

  // The decoded pictures shown, uploaded once each; a texture whose picture was not drawn in a
  // frame is let go after it.
  struct PictureTexture {
    // The map is keyed by address, and an address can be reused after a picture is freed. The weak
    // pointer tells the old picture from a new one at the same place without keeping it alive.
    std::weak_ptr<const Picture> source;
    GLuint texture = 0;
    bool drawn = false;
  };
  std::map<const Picture*, PictureTexture> pictures;

  std::string overlay;
  std::size_t toastCount = 0;
  int64_t toastSince = 0;  // engine real time when the newest toast first showed

  // Deletes GL objects, so the context they were made in must still be current.
  ~State() {
    if (program) glDeleteProgram(program);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (atlas) glDeleteTextures(1, &atlas);
    for (auto& [key, entry] : pictures)
      glDeleteTextures(1, &entry.texture);
  }

  bool MakeProgram(std::string& error);
  void MakeBuffers();
  void CollectCanvases(Engine& engine);
  void FindPressed(const GameObject& object, Vector2 point);
  void DrawTree(const GameObject& object, const Fit& fit, Look look, float turn,
                const UiScissor* clip);
  void DrawFocus(const UiBounds& bounds, const Fit& fit);
  void DrawImage(const Image& image, const UiBounds& bounds, const Fit& fit, Look look, float turn);
  void UsePicture(const std::shared_ptr<const Picture>& picture);
  void ReleaseUndrawnPictures();
  void DrawText(std::string_view text, float fontPixels, Vector2 topLeft, Vector2 size,
                TextAlign alignment, Color color);
  void DrawToast(Engine& engine, const Fit& fit);
  void DrawOverlay(const Fit& fit);
  void Submit(int width, int height);
};

bool UiRenderer::State::MakeProgram(std::string& error) {
  program = Gl::LinkProgram("UI", kVertexShader, kFragmentShader, error);
  if (!program) return false;
  glUseProgram(program);
  screenUniform = glGetUniformLocation(program, "uScreen");
  // Texture unit 0 holds the atlas and unit 1 the picture; UsePicture and Submit bind to match.
  glUniform1i(glGetUniformLocation(program, "uAtlas"), 0);
  glUniform1i(glGetUniformLocation(program, "uPicture"), 1);
  // Undoes the atlas encoding, so the shader gets a distance in bake pixels. The outline is 128 /
  // 255 and the factor is 255 / 25.6: a texel of 154 comes out as (154 - 128) / 25.6, about one
  // pixel inside.
  glUniform2f(glGetUniformLocation(program, "uField"), float(UiFont::kOnEdge) / 255.0f,
              255.0f / UiFont::kFieldPerPixel);
  glUseProgram(0);
  return true;
}

void UiRenderer::State::MakeBuffers() {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  // The vertex array records the attribute setup below, and the buffer must be bound while the
  // pointers are set, since each pointer remembers it.
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  struct Attribute {
    GLint count;
    GLenum type;
    std::size_t offset;
  };
  // The position in this table is the location in the vertex shader, so the two must change
  // together. The entry of three floats starting at radius also reads border and soft, which
  // relies on their order in UiVertex.
  const Attribute attributes[] = {
      {2, GL_FLOAT, offsetof(UiVertex, x)},        {2, GL_FLOAT, offsetof(UiVertex, u)},
      {2, GL_FLOAT, offsetof(UiVertex, halfX)},    {3, GL_FLOAT, offsetof(UiVertex, radius)},
      {2, GL_FLOAT, offsetof(UiVertex, clipMin)},  {1, GL_FLOAT, offsetof(UiVertex, shade)},
      {4, GL_UNSIGNED_BYTE, offsetof(UiVertex, r)}};
  for (GLuint i = 0; i < std::size(attributes); ++i) {
    const Attribute& a = attributes[i];
    glEnableVertexAttribArray(i);
    // The colour bytes are normalised, so 255 arrives in the shader as 1.0; the floats pass
    // unchanged.
    glVertexAttribPointer(i, a.count, a.type, a.type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                          sizeof(UiVertex), reinterpret_cast<const void*>(a.offset));
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  glGenTextures(1, &atlas);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, UiFont::kAtlasSize, UiFont::kAtlasSize, 0, GL_RED,
               GL_UNSIGNED_BYTE, font.Atlas().data());
  // The whole atlas has just been uploaded, so the flag is cleared to spare the first Submit a
  // second upload.
  font.TakeDirty();
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The outermost canvases of the loaded scenes, by sorting order and, within one, in the order
// they were found; a canvas inside another is drawn as part of it. Each goes in at its place as
// it is found, since a stable sort would take a buffer from the heap every frame.
void UiRenderer::State::CollectCanvases(Engine& engine) {
  canvases.clear();
  // The lambda receives itself as an argument, which allows recursion without a std::function.
  auto visit = [this](auto& self, const GameObject& object) -> void {
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
      // Both returns end the descent: a hidden canvas hides what it holds, and a shown one draws
      // its nested canvases through DrawTree.
      if (!Ui::IsShown(*canvas)) return;
      // upper_bound finds the place after all equal orders: a new canvas of order 0 in a list of
      // orders 0 and 5 goes between them.
      const auto after = std::upper_bound(
          canvases.begin(), canvases.end(), canvas->sortingOrder,
          [](int order, const Canvas* placed) { return order < placed->sortingOrder; });
      canvases.insert(after, canvas);
      return;
    }
    for (const auto& child : object.Children())
      self(self, *child);
  };
  // The persistent scene comes second, so at equal sorting order its canvases are drawn over the
  // active scene's.
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
    for (const auto& root : scene->Roots())
      visit(visit, *root);
  }
}

// The last clickable button drawn under the point is the one on top: the one a tap takes. A
// strip's children count only where the strip shows them.
void UiRenderer::State::FindPressed(const GameObject& object, Vector2 point) {
  if (!object.ActiveInHierarchy() || HasDisabledCanvas(object)) return;
  const Button* button = object.GetComponent<Button>();
  const UiRect* rect = object.GetComponent<UiRect>();
  const bool inside = rect && rect->CanvasBounds().Contains(point);
  // Later matches overwrite earlier ones. The walk follows the drawing order, parent before
  // children and canvas by canvas, so the topmost button is left at the end.
  if (button && inside && button->IsClickable()) pressed = button;
  const ScrollView* strip = object.GetComponent<ScrollView>();
  if (rect && strip && strip->Enabled() && !inside) return;
  for (const auto& child : object.Children())
    FindPressed(*child, point);
}

// Draws an object's image, then its text, then its children, and last the focus frame. Look and
// turn are passed by value, so what a button or a rotation changes reaches its descendants but not
// its siblings.
void UiRenderer::State::DrawTree(const GameObject& object, const Fit& fit, Look look, float turn,
                                 const UiScissor* clip) {
  if (!object.ActiveInHierarchy() || HasDisabledCanvas(object)) return;
  const Button* button = object.GetComponent<Button>();
  if (button && button->Enabled()) {
    // A button that can't be used turns grey and is not dimmed as well, even when it is the
    // pressed one.
    if (!button->interactable) {
      look.grey = true;
    } else if (button == pressed) {
      look.dim *= 0.72f;
    }
  }
  // Angles add up along the parents: a child turned by 5 degrees under a parent turned by 10 is
  // drawn at 15. Only the image uses the sum; text stays upright.
  turn += TurnOf(object);
  const UiRect* rect = object.GetComponent<UiRect>();
  const UiBounds bounds = rect ? rect->CanvasBounds() : UiBounds{};
  if (rect) {
    const Image* image = object.GetComponent<Image>();
    const SpriteList* list = object.GetComponent<SpriteList>();
    // A list with no pictures shows none, not the plain box an unnamed sprite draws.
    if (image && image->Enabled() && !(list && list->Enabled() && !list->Current())) {
      DrawImage(*image, bounds, fit, look, turn);
    }
    if (const Text* text = object.GetComponent<Text>(); text && text->Enabled()) {
      // Canvas y points up, so the top edge is max.y.
      const Vector2 topLeft = fit.ToScreen({bounds.min.x, bounds.max.y});
      DrawText(text->text, text->fontSize * fit.scale, topLeft, bounds.Size() * fit.scale,
               text->alignment, Apply(text->color, look));
    }
  }
  // A strip's children are drawn within its rectangle only.
  const ScrollView* strip = object.GetComponent<ScrollView>();
  // Lives on this call's stack while the children hold a pointer to it; the batch takes its own
  // copy.
  UiScissor inner;
  const UiScissor* childClip = clip;
  if (rect && strip && strip->Enabled()) {
    const Vector2 a = fit.ToScreen(bounds.min), b = fit.ToScreen(bounds.max);
    // The y flip makes bounds.min the lower corner on screen, so the corners are sorted again.
    inner = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // A strip inside another shows only where both do. Rectangles that don't meet give a negative
    // size, which Submit turns into an empty one.
    if (clip) inner = inner.Intersect(*clip);
    childClip = &inner;
    batch.SetScissor(childClip);
  }
  for (const auto& child : object.Children())
    DrawTree(*child, fit, look, turn, childClip);
  // Puts the parent's clip back, or none, before the next sibling is drawn, and only if this
  // object changed it.
  if (childClip != clip) batch.SetScissor(clip);
  if (rect && button && button == focused) DrawFocus(bounds, fit);
}

// A bright frame just outside the button, over its caption and whatever it holds.
void UiRenderer::State::DrawFocus(const UiBounds& bounds, const Fit& fit) {
  const float s = fit.scale, gap = 6 * s, line = std::max(2.0f, 4 * s);
  UiFrame frame;
  frame.center = fit.ToScreen(bounds.Center());
  // Rings grow inwards from the edge, so the half size includes the line as well as the gap. At
  // scale 1 a button 100 wide to each side gets a ring from 106 to 110, and the dark one beneath
  // spans 105 to 111, showing one pixel on both sides.
  const Vector2 half = bounds.Size() * (s / 2) + Vector2{gap + line, gap + line};
  const float radius = std::min(16 * s, 0.5f * std::min(half.x, half.y));
  batch.Box(frame, {{0, 0}, half + Vector2{s, s}, 0, radius, line + 2 * s}, {0, 0, 0, 0.45f});
  batch.Box(frame, {{0, 0}, half, 0, radius, line}, Color::Hex(0xffd23f));
}

void UiRenderer::State::DrawImage(const Image& image, const UiBounds& bounds, const Fit& fit,
                                  Look look, float turn) {
  const float fill = std::min(image.fillAmount, 1.0f);
  // Written as a negated test so that a NaN fill draws nothing either.
  if (!(fill > 0)) return;
  UiFrame frame;
  frame.center = fit.ToScreen(bounds.Center());
  frame.cos = std::cos(turn);
  frame.sin = std::sin(turn);
  const Vector2 half = bounds.Size() * (fit.scale / 2);
  // The fill is cut from the right at a screen x: centre 100, half width 50 and fill 0.25 give 100
  // - 50 + 25 = 75.
  if (fill < 1) frame.clipMax = frame.center.x - half.x + 2 * half.x * fill;
  if (image.picture) {
    // Must happen in the frame that draws the picture: Submit only looks the texture up, and an
    // entry not marked here is released at the end of the frame.
    UsePicture(image.picture);
    batch.PictureQuad(frame, half, *image.picture, Apply(image.color, look));
    return;
  }
  DrawSprite(batch, image.sprite.name, frame, half, fit.scale, Apply(image.color, look));
}

// The picture's texture, uploaded the first frame it shows (or again when its memory went to
// another picture).
void UiRenderer::State::UsePicture(const std::shared_ptr<const Picture>& picture) {
  PictureTexture& entry = pictures[picture.get()];
  // Set before the early return, or a picture already uploaded would be released after this frame.
  entry.drawn = true;
  // An expired or different source means the address now belongs to another picture; the texture
  // name is kept and its contents are replaced.
  if (entry.texture && entry.source.lock() == picture) return;
  if (!entry.texture) glGenTextures(1, &entry.texture);
  entry.source = picture;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Reads width * height * 4 bytes, so the picture's data must hold that many.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, picture->rgba.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  // Leaves unit 0 active, the state the other texture code starts from.
  glActiveTexture(GL_TEXTURE0);
}

// Runs after Submit, which still needs the textures. Entries drawn this frame lose their mark and
// so must be drawn again to outlive the next one.
void UiRenderer::State::ReleaseUndrawnPictures() {
  for (auto it = pictures.begin(); it != pictures.end();) {
    if (it->second.drawn) {
      it->second.drawn = false;
      ++it;
    } else {
      glDeleteTextures(1, &it->second.texture);
      it = pictures.erase(it);
    }
  }
}

void UiRenderer::State::DrawText(std::string_view text, float fontPixels, Vector2 topLeft,
                                 Vector2 size, TextAlign alignment, Color color) {
  // The negated test also rejects a NaN size.
  if (text.empty() || !(fontPixels > 0) || color.a <= 0) return;
  LayoutText(font, text, fontPixels, size.x, size.y, layout);
  const float pixels = UiFont::kBakePixels * layout.scale;
  const float firstBaseline = topLeft.y + (size.y - layout.height) / 2 + layout.ascent;
  // Light text gets a dark shadow; dark text a faint light one, which reads as an emboss.
  const bool dark = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b < 0.35f;
  const Color shadow = dark ? Color{1, 1, 1, 0.25f * color.a} : Color{0, 0, 0, 0.55f * color.a};
  // Shadow distance and blur grow with the size of the text after shrinking: at 40 pixels they are
  // 2.4 and 4.8, while small text keeps at least 1 and 1.5.
  const float offset = std::clamp(pixels * 0.06f, 1.0f, 4.0f);
  const float softness = std::max(1.5f, pixels * 0.12f);
  // All shadows go in before any letter, so the shadow of one glyph never covers its neighbour.
  for (const bool body : {false, true}) {
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
      const UiTextLayout::Line& line = layout.lines[l];
      const float width = line.width * layout.scale;
      float pen = alignment == TextAlign::Left    ? topLeft.x
                  : alignment == TextAlign::Right ? topLeft.x + size.x - width
                                                  : topLeft.x + (size.x - width) / 2;
      const float baseline = firstBaseline + float(l) * layout.lineHeight;
      const float shift = body ? 0 : offset;
      for (std::size_t i = line.begin; i < line.end; ++i) {
        // May bake a glyph on first use, which is why the atlas is uploaded only in Submit. The
        // reference is still read after the next character's lookup below, so Glyph must keep
        // earlier references valid.
        const UiGlyph& glyph = font.Glyph(layout.codepoints[i]);
        // Blanks and glyphs without room in the atlas draw nothing but still move the pen.
        if (glyph.inAtlas) {
          const float uv[4] = {glyph.u0, glyph.v0, glyph.u1, glyph.v1};
          const float s = layout.scale;
          batch.Glyph(pen + glyph.x0 * s + shift, baseline + glyph.y0 * s + shift,
                      pen + glyph.x1 * s + shift, baseline + glyph.y1 * s + shift, uv, s,
                      body ? 1 : softness, body ? color : shadow);
        }
        pen += glyph.advance * layout.scale;
        // Kerning applies between neighbours on the same line, never across a line break.
        if (i + 1 < line.end) {
          pen += font.Kerning(glyph, font.Glyph(layout.codepoints[i + 1])) * layout.scale;
        }
      }
    }
  }
}

// The newest toast, at the bottom centre for a while after it first showed.
void UiRenderer::State::DrawToast(Engine& engine, const Fit& fit) {
  const std::vector<std::string>& toasts = NativeLibrary::Toasts();
  const int64_t now = engine.GetClock().realMicros;
  // A new toast is noticed by the count, so the same text shown twice starts the time again. This
  // comes before the empty check so that a cleared list is noticed too.
  if (toasts.size() != toastCount) {
    toastCount = toasts.size();
    toastSince = now;
  }
  if (toasts.empty()) return;
  const double age = double(now - toastSince) / 1e6;
  if (age >= kToastSeconds) return;
  // Full strength until the last quarter second: at age 2.4 it is 0.1 / 0.25 = 0.4.
  const float alpha = float(std::min((kToastSeconds - age) / kToastFadeSeconds, 1.0));

  const float s = fit.scale;
  const float pad = 18 * s, maxWidth = 900 * s, fontPixels = 26 * s;
  // Measured first, because the box is sized to the wrapped lines. DrawText lays the text out
  // again into the same layout, so half is taken from it beforehand.
  LayoutText(font, toasts.back(), fontPixels, maxWidth - 2 * pad, 200 * s, layout);
  const Vector2 half{layout.maxWidth / 2 + pad, layout.height / 2 + pad * 0.7f};
  UiFrame frame;
  // Canvas y runs up from the centre, so this is 80 units above the bottom edge of the reference
  // layout.
  frame.center = fit.ToScreen({0, -Canvas::kReferenceHeight / 2 + 80});
  const float radius = std::min(half.y, 16 * s);
  batch.Box(frame, {{0, 4 * s}, half, 0, radius, 0, 12 * s}, {0, 0, 0, 0.4f * alpha});
  batch.Box(frame, {{0, 0}, half, 0, radius}, {0.08f, 0.09f, 0.11f, 0.9f * alpha});
  // A pixel of slack so the same lines come out of the second layout.
  const Vector2 textSize{layout.maxWidth + 1, 2 * half.y};
  DrawText(toasts.back(), fontPixels, frame.center - textSize / 2, textSize, TextAlign::Center,
           {1, 1, 1, alpha});
}

void UiRenderer::State::DrawOverlay(const Fit& fit) {
  if (overlay.empty()) return;
  const float s = fit.scale;
  const float pad = 10 * s, fontPixels = 20 * s;
  LayoutText(font, overlay, fontPixels, 1200 * s, 100 * s, layout);
  const Vector2 half{layout.maxWidth / 2 + pad, layout.height / 2 + pad * 0.6f};
  UiFrame frame;
  const Vector2 corner = fit.ToScreen({-Canvas::kReferenceWidth / 2, Canvas::kReferenceHeight / 2});
  // The box is placed by its centre, so its half size is added to the 8 unit margin from the
  // reference layout's top left corner.
  frame.center = corner + Vector2{half.x + 8 * s, half.y + 8 * s};
  batch.Box(frame, {{0, 0}, half, 0, 6 * s}, {0, 0, 0, 0.7f});
  const Vector2 textSize{layout.maxWidth + 1, 2 * half.y};
  DrawText(overlay, fontPixels, frame.center - textSize / 2, textSize, TextAlign::Center,
           {0.9f, 1, 0.6f, 1});
}

// Uploads what the frame collected and draws it run by run. The four switches read here are put
// back at the end; the viewport and the blend function keep the values set here.
void UiRenderer::State::Submit(int width, int height) {
  const std::vector<UiVertex>& vertices = batch.Vertices();
  // Leaves before Runs is called and before any GL state is touched.
  if (vertices.empty()) return;
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
  const GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Colour is blended by alpha as usual; the alpha channel gets factor one for the source, so
  // translucent shapes add their coverage instead of having it multiplied by itself.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width, height);

  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  // By now all text of the frame has been laid out, so glyphs baked on the way reach the texture
  // before the draw calls that use them.
  if (font.TakeDirty()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, UiFont::kAtlasSize, UiFont::kAtlasSize, GL_RED,
                    GL_UNSIGNED_BYTE, font.Atlas().data());
  }
  glUseProgram(program);
  glUniform2f(screenUniform, float(width), float(height));
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  for (const UiBatchRun& run : batch.Runs()) {
    if (run.clipped) {
      // GL counts scissor rows from the bottom.
      const UiScissor& r = run.scissor;
      // Rounded outwards, so pixels the strip covers only in part are still drawn.
      const int x = int(std::floor(r.minX)), top = int(std::floor(r.minY));
      // GL rejects a negative size, which strips that don't overlap would give.
      const int w = std::max(0, int(std::ceil(r.maxX)) - x);
      const int h = std::max(0, int(std::ceil(r.maxY)) - top);
      glEnable(GL_SCISSOR_TEST);
      // With height 600, a rectangle from row 100 that is 50 high starts at 600 - 100 - 50 = 450
      // from the bottom.
      glScissor(x, height - top - h, w, h);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (run.picture) {
      glActiveTexture(GL_TEXTURE1);
      // The picture pointer serves only as a key here; UsePicture made the entry while the batch
      // was being built.
      glBindTexture(GL_TEXTURE_2D, pictures[run.picture].texture);
      glActiveTexture(GL_TEXTURE0);
    }
    glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
  }
  glDisable(GL_SCISSOR_TEST);

  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  if (!blend) glDisable(GL_BLEND);
}

// Makes no GL calls; these wait for Init.
UiRenderer::UiRenderer() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, as the unique_ptr needs in order to delete it.
UiRenderer::~UiRenderer() = default;

std::vector<std::filesystem::path> UiRenderer::DefaultFonts() {
  const std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
  return {dir / "DejaVuSans-Bold.ttf", dir / "DejaVuSans.ttf"};
}

// Needs a current GL context. The font comes first because MakeBuffers uploads its atlas, glyphs
// baked here included. On failure the program is still zero, so a later Draw does nothing.
bool UiRenderer::Init(std::string& error, const std::vector<std::filesystem::path>& fonts) {
  if (!state_->font.Load(fonts, error)) return false;
  Log::Info("UI font: {}", state_->font.Path().string());
  const bool es = !epoxy_is_desktop_gl();
  // epoxy reports the version as ten times the major number plus the minor one, so 3.3 reads as
  // 33.
  if (epoxy_gl_version() < (es ? 30 : 33)) {
    error = "The UI needs OpenGL 3.3 or OpenGL ES 3.0";
    return false;
  }
  // The printable ASCII range is baked up front so the first frames don't stall on it.
  for (char32_t c = U' '; c <= U'~'; ++c)
    state_->font.Glyph(c);
  if (!state_->MakeProgram(error)) return false;
  state_->MakeBuffers();
  return true;
}

// Builds and draws one frame. The pressed and focused buttons must be known before the trees are
// drawn, since DrawTree compares against them; the toast and the overlay follow so that they lie
// on top.
void UiRenderer::Draw(Engine& engine, int width, int height) {
  if (width <= 0 || height <= 0 || !state_->program) return;
  State& s = *state_;
  const Fit fit(width, height);
  s.batch.Clear();
  s.CollectCanvases(engine);
  s.pressed = nullptr;
  if (s.pointerDown) {
    // The canvases are searched in drawing order, so a hit in a later one replaces a hit beneath
    // it.
    const Vector2 point = fit.ToCanvas(s.pointer);
    for (const Canvas* canvas : s.canvases)
      s.FindPressed(canvas->Owner(), point);
  }
  s.focused = Ui::FocusedButton();
  for (const Canvas* canvas : s.canvases)
    s.DrawTree(canvas->Owner(), fit, {}, 0, nullptr);
  s.DrawToast(engine, fit);
  s.DrawOverlay(fit);
  s.Submit(width, height);
  s.ReleaseUndrawnPictures();
  // Buttons may be destroyed before the next frame, so no pointer to one is kept.
  s.pressed = nullptr;
  s.focused = nullptr;
}

// Only stores the state; the button under the point is looked up in the next Draw, against the
// layout of that frame.
void UiRenderer::SetPressedPoint(bool down, Vector2 screenPoint) {
  state_->pointerDown = down;
  state_->pointer = screenPoint;
}

// Stays until replaced; an empty text turns the overlay off.
void UiRenderer::SetOverlay(std::string text) {
  state_->overlay = std::move(text);
}

}  // namespace Stompvale
