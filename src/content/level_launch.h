#pragma once
// Opening a level the way the menus do, for the command line's --level and for the menu scene:
// the choice goes into the profile and the loading scene loads the level's theme.

namespace Stompvale {

// The furthest level the save has opened, 1 to 22; 1 before the save is read.
int FurthestLevel();
// Does nothing without a profile.
void OpenLevel(int level, int dino);

}  // namespace Stompvale
