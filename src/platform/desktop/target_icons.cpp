// Each figure is drawn in a square of half size `r` around the tile's centre (y down), in the
// figure's colour, with holes (windows, wheel hubs, a muzzle) in the tile's.

#include "platform/desktop/target_icons.h"

#include <algorithm>

namespace Stompvale {
namespace {

using Figure = void (*)(UiBatch&, const UiFrame&, float r, Color figure, Color tile);

// The tile colour goes unnamed because this figure has no holes; the parameter stays so that the
// function fits Figure and the table below. The parts are set to meet: the head's disc ends at
// -0.33 r, the body runs from -0.32 r to 0.2 r, and the legs start there.
void Person(UiBatch& batch, const UiFrame& frame, float r, Color figure, Color) {
  const float limb = 0.17f * r;
  batch.Box(frame, Disc({0, -0.52f * r}, 0.19f * r), figure);
  batch.Box(frame, {{0, -0.06f * r}, {0.22f * r, 0.26f * r}, 0, 0.1f * r}, figure);
  batch.Box(frame, Capsule({-0.11f * r, 0.2f * r}, {-0.14f * r, 0.72f * r}, limb), figure);
  batch.Box(frame, Capsule({0.11f * r, 0.2f * r}, {0.14f * r, 0.72f * r}, limb), figure);
  batch.Box(frame, Capsule({-0.26f * r, -0.22f * r}, {-0.4f * r, 0.2f * r}, limb), figure);
  batch.Box(frame, Capsule({0.26f * r, -0.22f * r}, {0.4f * r, 0.2f * r}, limb), figure);
}

// Unlike the person: a helmet with its brim, a wide stance and both hands on a rifle held
// across the body.
void Soldier(UiBatch& batch, const UiFrame& frame, float r, Color figure, Color tile) {
  const float limb = 0.17f * r;
  batch.Box(frame, Disc({0, -0.58f * r}, 0.22f * r), figure);
  // Painted in the tile's colour over the disc's -0.57 r to -0.36 r, which leaves a dome. It has
  // to come after the disc and before the brim and the face, which both reach into the strip it
  // blanks out.
  batch.Box(frame, {{0, -0.46f * r}, {0.23f * r, 0.11f * r}}, tile);  // the dome's lower half
  batch.Box(frame, Capsule({-0.32f * r, -0.55f * r}, {0.32f * r, -0.55f * r}, 0.09f * r), figure);
  batch.Box(frame, Disc({0, -0.4f * r}, 0.11f * r), figure);
  batch.Box(frame, {{0, -0.04f * r}, {0.24f * r, 0.25f * r}, 0, 0.1f * r}, figure);
  batch.Box(frame, Capsule({-0.12f * r, 0.18f * r}, {-0.4f * r, 0.72f * r}, limb), figure);
  batch.Box(frame, Capsule({0.12f * r, 0.18f * r}, {0.4f * r, 0.72f * r}, limb), figure);
  batch.Box(frame, Capsule({-0.24f * r, -0.18f * r}, {-0.5f * r, 0.06f * r}, limb), figure);
  batch.Box(frame, Capsule({0.24f * r, -0.18f * r}, {0.46f * r, -0.28f * r}, limb), figure);
  batch.Box(frame, Capsule({-0.62f * r, 0.1f * r}, {0.82f * r, -0.58f * r}, 0.11f * r), figure);
  // The rifle's butt, a thicker piece laid over the rear end of the barrel's line.
  batch.Box(frame, Capsule({-0.8f * r, 0.22f * r}, {-0.55f * r, 0.06f * r}, 0.2f * r), figure);
}

// The hub is a smaller disc in the tile's colour, so it must follow the full one. Callers draw
// their wheels after the body, which overlaps them: a body drawn later would cover part of the
// hub.
void Wheel(UiBatch& batch, const UiFrame& frame, Vector2 at, float radius, Color figure,
           Color tile) {
  batch.Box(frame, Disc(at, radius), figure);
  batch.Box(frame, Disc(at, 0.4f * radius), tile);
}

void Car(UiBatch& batch, const UiFrame& frame, float r, Color figure, Color tile) {
  batch.Box(frame, {{-0.05f * r, -0.2f * r}, {0.42f * r, 0.22f * r}, 0, 0.16f * r}, figure);
  batch.Box(frame, {{0, 0.12f * r}, {0.8f * r, 0.2f * r}, 0, 0.1f * r}, figure);
  // The two windows leave a pillar of 0.09 r between them, from -0.1 r to -0.01 r, and end at
  // -0.08 r, where the lower body begins.
  batch.Box(frame, {{-0.24f * r, -0.2f * r}, {0.14f * r, 0.12f * r}, 0, 0.05f * r}, tile);
  batch.Box(frame, {{0.13f * r, -0.2f * r}, {0.14f * r, 0.12f * r}, 0, 0.05f * r}, tile);
  for (const float x : {-0.45f, 0.45f})
    Wheel(batch, frame, {x * r, 0.36f * r}, 0.2f * r, figure, tile);
}

// Open topped and high on its wheels, with a roll bar, a spare wheel and a mounted gun.
void Jeep(UiBatch& batch, const UiFrame& frame, float r, Color figure, Color tile) {
  batch.Box(frame, {{0, 0.04f * r}, {0.72f * r, 0.2f * r}, 0, 0.04f * r}, figure);
  batch.Box(frame, Capsule({0.38f * r, -0.12f * r}, {0.5f * r, -0.42f * r}, 0.1f * r), figure);
  batch.Box(frame, Capsule({-0.38f * r, -0.12f * r}, {-0.38f * r, -0.42f * r}, 0.09f * r), figure);
  batch.Box(frame, Capsule({-0.38f * r, -0.42f * r}, {0.02f * r, -0.42f * r}, 0.09f * r), figure);
  batch.Box(frame, Capsule({-0.1f * r, -0.42f * r}, {0.5f * r, -0.62f * r}, 0.08f * r), figure);
  // The spare wheel seen edge on: its half width of 0.1 r puts it flush against the body's rear
  // end at -0.72 r.
  batch.Box(frame, {{-0.82f * r, 0}, {0.1f * r, 0.22f * r}, 0, 0.08f * r}, figure);
  for (const float x : {-0.44f, 0.44f})
    Wheel(batch, frame, {x * r, 0.38f * r}, 0.25f * r, figure, tile);
}

void Tank(UiBatch& batch, const UiFrame& frame, float r, Color figure, Color tile) {
  // Track, hull and turret overlap by 0.02 r to 0.03 r, so no line of tile shows between them: the
  // track's top is at 0.2 r and the hull's bottom at 0.22 r.
  batch.Box(frame, {{0, 0.42f * r}, {0.82f * r, 0.22f * r}, 0, 0.22f * r}, figure);
  for (const float x : {-0.56f, -0.19f, 0.19f, 0.56f})
    batch.Box(frame, Disc({x * r, 0.42f * r}, 0.1f * r), tile);
  batch.Box(frame, {{0, 0.1f * r}, {0.66f * r, 0.12f * r}, 0, 0.05f * r}, figure);
  batch.Box(frame, {{-0.12f * r, -0.14f * r}, {0.34f * r, 0.15f * r}, 0, 0.12f * r}, figure);
  batch.Box(frame, Capsule({0.15f * r, -0.18f * r}, {0.9f * r, -0.3f * r}, 0.1f * r), figure);
}

// From above: four rotors on crossed arms.
void Drone(UiBatch& batch, const UiFrame& frame, float r, Color figure, Color tile) {
  const float reach = 0.52f * r, arm = 0.11f * r;
  batch.Box(frame, Capsule({-reach, -reach}, {reach, reach}, arm), figure);
  batch.Box(frame, Capsule({-reach, reach}, {reach, -reach}, arm), figure);
  // The signs pick the corner and `reach` scales them, so each rotor is centred on the end of an
  // arm. The outermost edge is at 0.52 r + 0.3 r = 0.82 r.
  for (const Vector2 corner : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{-1, 1}, Vector2{1, 1}})
    batch.Box(frame, Disc(corner * reach, 0.3f * r, 0.08f * r), figure);
  batch.Box(frame, Disc({0, 0}, 0.24f * r), figure);
  batch.Box(frame, Disc({0, 0}, 0.09f * r), tile);
}

void Helicopter(UiBatch& batch, const UiFrame& frame, float r, Color figure, Color tile) {
  batch.Box(frame, {{-0.22f * r, 0.05f * r}, {0.4f * r, 0.27f * r}, 0, 0.26f * r}, figure);
  batch.Box(frame, {{-0.38f * r, -0.02f * r}, {0.14f * r, 0.11f * r}, 0, 0.08f * r}, tile);
  batch.Box(frame, Capsule({0.1f * r, 0}, {0.78f * r, -0.14f * r}, 0.12f * r), figure);
  batch.Box(frame, Disc({0.78f * r, -0.18f * r}, 0.16f * r, 0.06f * r), figure);
  // The mast runs from just inside the body's top at -0.22 r up to the main rotor, joining the
  // two.
  batch.Box(frame, Capsule({-0.22f * r, -0.42f * r}, {-0.22f * r, -0.2f * r}, 0.08f * r), figure);
  batch.Box(frame, Capsule({-0.86f * r, -0.46f * r}, {0.5f * r, -0.46f * r}, 0.08f * r), figure);
  batch.Box(frame, Capsule({-0.6f * r, 0.56f * r}, {0.16f * r, 0.56f * r}, 0.07f * r), figure);
  for (const float x : {-0.42f, -0.02f})
    batch.Box(frame, Capsule({x * r, 0.3f * r}, {x * r, 0.56f * r}, 0.06f * r), figure);
}

// A gorilla's face: a broad head with its ears, a heavy brow, a pale muzzle with its nostrils.
void Ape(UiBatch& batch, const UiFrame& frame, float r, Color figure, Color tile) {
  // The ears come first so that the head covers their inner parts; they span 0.42 r to 0.78 r to
  // each side, and the head reaches 0.55 r.
  for (const float x : {-0.6f, 0.6f})
    batch.Box(frame, Disc({x * r, -0.02f * r}, 0.18f * r), figure);
  batch.Box(frame, {{0, 0.02f * r}, {0.55f * r, 0.62f * r}, 0, 0.48f * r}, figure);
  batch.Box(frame, Capsule({-0.36f * r, -0.26f * r}, {0.36f * r, -0.26f * r}, 0.12f * r),
            figure.Shaded(0.7f));
  for (const float x : {-0.18f, 0.18f})
    batch.Box(frame, Disc({x * r, -0.1f * r}, 0.08f * r), tile);
  // A hole in the head that is then drawn on: the nostrils and the mouth go over it in the
  // figure's colour, so they must come later.
  batch.Box(frame, {{0, 0.3f * r}, {0.36f * r, 0.24f * r}, 0, 0.22f * r}, tile);
  for (const float x : {-0.1f, 0.1f})
    batch.Box(frame, Disc({x * r, 0.22f * r}, 0.055f * r), figure);
  batch.Box(frame, Capsule({-0.14f * r, 0.4f * r}, {0.14f * r, 0.4f * r}, 0.05f * r), figure);
}

// By the sprite names the levels give their target kinds.
struct Kind {
  // Compared whole and case for case. A new figure needs a row here as well as its function; a
  // sprite without a row gets no icon.
  std::string_view sprite;
  Figure draw;
};
constexpr Kind kKinds[] = {
    {"Humans", Person}, {"Vehicles", Car}, {"Soldiers", Soldier},       {"Tanks", Tank},
    {"Jeeps", Jeep},    {"Drones", Drone}, {"Helicopters", Helicopter}, {"Kong", Ape},
};

}  // namespace

// Looks the sprite up before drawing, so an unknown or empty name returns false with nothing added
// to the batch. Otherwise the tile goes in first and the figure on top of it.
bool DrawTargetIcon(UiBatch& batch, std::string_view sprite, const UiFrame& frame, Vector2 half,
                    float scale, Color color) {
  const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [sprite](const Kind& k) { return k.sprite == sprite; });
  if (kind == std::end(kKinds)) return false;
  // The smaller half keeps the square figure inside an oblong tile: halves of 60 and 40 give r =
  // 40 and a figure of half size 33.6.
  const float r = std::min(half.x, half.y);
  // The cap keeps small tiles from rounding too far: at scale 1, r = 20 gives 6 rather than 8,
  // while r = 40 gives the full 8.
  batch.Box(frame, {{0, 0}, half, 0, std::min(8 * scale, 0.3f * r)}, color);
  // Dark on a light tile and light on a dark one.
  const bool light = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.5f;
  // A tile of (0.9, 0.8, 0.2) weighs about 0.76 and gets a dark shade of its own colour; (0.8,
  // 0.2, 0.2) weighs 0.38 and gets the cream, which takes the tile's alpha so that both fade
  // together.
  const Color figure = light ? color.Shaded(0.3f) : Color{0.96f, 0.95f, 0.91f, color.a};
  kind->draw(batch, frame, 0.84f * r, figure, color);  // the figure keeps off the tile's rim
  return true;
}

}  // namespace Stompvale
