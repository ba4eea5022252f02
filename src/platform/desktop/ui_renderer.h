#pragma once
// Draws the UI over the 3D world: every shown canvas in sorting order, its images (colour,
// sprite or decoded picture, fill), texts (stb_truetype with a DejaVu font found at run time),
// buttons with a pressed and a greyed look and the keys' focus as a frame round one, strips
// clipped to their rectangles, and the native stand-in's toasts. Used by the window only.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace Stompvale {

class Engine;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // DejaVu Sans Bold, and the Book face where Bold isn't installed.
  static std::vector<std::filesystem::path> DefaultFonts();

  // Loads the first font of `fonts` that reads, compiles the shaders; false with `error` set on
  // failure. The GL context is current from here until the renderer is destroyed.
  bool Init(std::string& error, const std::vector<std::filesystem::path>& fonts = DefaultFonts());
  // Draws into a framebuffer of that size; the 1280 by 720 reference layout is scaled to fit
  // and keeps its aspect, as Ui::ScreenToCanvas maps touches.
  void Draw(Engine& engine, int width, int height);
  // The finger (or mouse) is down at this screen point: the button under it looks pressed.
  void SetPressedPoint(bool down, Vector2 screenPoint);
  // A line of text in the top left corner over everything, such as the frame-time figures;
  // empty shows none.
  void SetOverlay(std::string text);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Stompvale
