#pragma once
// The menu's settings pages: sound, volumes, language, full screen, and the keys page that binds
// the player's keys. Built by the menu scene into its page handler.

namespace Stompvale {

class MenuPageHandler;

void BuildSettingsPages(MenuPageHandler& menu);

}  // namespace Stompvale
