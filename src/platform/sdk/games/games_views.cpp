/*
 * Builds a panel of text lines with a close button once for each root name and refills the same
 * elements afterwards. KeptGamesScreen finds or builds the screen and leaves a new one hidden;
 * Show fills the texts and then activates the root. The close button and Close hide the root
 * without clearing the texts, so Lines still gives the last content of a hidden screen.
 */
#include "platform/sdk/games/games_views.h"

#include <fmt/format.h>

#include "platform/color.h"
#include "platform/sdk/stand_in_views.h"

namespace Stompvale {
namespace {

constexpr Color kShade = Color::Hex(0x101418, 0.85f);
constexpr Color kPanel = Color::Hex(0xf4f4f4);
constexpr Color kInk = Color::Hex(0x202020);
constexpr Color kCloseColour = Color::Hex(0x1a73e8);
constexpr Vector2 kPanelSize{900, 620};
constexpr float kLineHeight = 44;

}  // namespace

GamesScreen& KeptGamesScreen(const std::string& rootName) {
  GameObject& root = KeptStandInCanvas(rootName, kStandInDialogOrder, true);
  if (GamesScreen* screen = root.GetComponent<GamesScreen>()) return *screen;
  const Vector2 screenSize{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  StandInPlate(root.Tf(), "Shade", Vector2::zero, screenSize, kShade);
  GameObject& panel = StandInPlate(root.Tf(), "Panel", Vector2::zero, kPanelSize, kPanel);
  GamesScreen& screen = root.AddComponent<GamesScreen>();
  screen.title_ = &StandInWords(panel.Tf(), "Title", "", {0, 260}, {860, 60}, 38, kInk);
  for (std::size_t i = 0; i < GamesScreen::kLines; ++i) {
    const Vector2 at{0, 200 - kLineHeight * float(i)};
    screen.lines_.push_back(
        &StandInWords(panel.Tf(), fmt::format("Line{}", i), "", at, {860, kLineHeight}, 26, kInk));
  }
  GameObject& close = StandInPlate(root.Tf(), "Close", {0, -270}, {200, 60}, kCloseColour);
  StandInWords(close.Tf(), "Caption", "Close", Vector2::zero, {200, 60}, 28, Color::White());
  Button& closeButton = *close.GetComponent<Button>();
  closeButton.AddListener(screen, [&screen] { screen.Close(); });
  FocusPage& focus = root.AddComponent<FocusPage>();
  focus.first = closeButton;
  focus.back = closeButton;
  root.SetActive(false);
  return screen;
}

void GamesScreen::Show(const std::string& title, const std::vector<std::string>& lines) {
  title_->text = title;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    lines_[i]->text = i < lines.size() ? lines[i] : "";
  // With 13 entries the loop has put the tenth in the last line; it gives way to "... and 4 more",
  // 13 - 10 + 1, the one counting the entry replaced here.
  if (lines.size() > lines_.size())
    lines_.back()->text = fmt::format("... and {} more", lines.size() - lines_.size() + 1);
  Owner().SetActive(true);
}

std::vector<std::string> GamesScreen::Lines() const {
  std::vector<std::string> shown;
  for (const Text* line : lines_)
    if (!line->text.empty()) shown.push_back(line->text);
  return shown;
}

}  // namespace Stompvale
