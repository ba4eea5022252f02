#pragma once
// The games service's own screens drawn in the game: the leaderboards and the achievements, a
// title, one line per entry and a close button, kept across scene loads over the game's pages.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class GamesScreen : public Component {
 public:
  // Lines past the screen's room are summed up in its last line.
  static constexpr std::size_t kLines = 10;

  void Show(const std::string& title, const std::vector<std::string>& lines);
  void Close() { Owner().SetActive(false); }
  bool IsUp() const { return Owner().ActiveSelf(); }
  std::vector<std::string> Lines() const;

 private:
  friend GamesScreen& KeptGamesScreen(const std::string& rootName);
  Text* title_ = nullptr;
  std::vector<Text*> lines_;
};

// The screen under the kept root `rootName`, made hidden on first use.
GamesScreen& KeptGamesScreen(const std::string& rootName);

}  // namespace Stompvale
