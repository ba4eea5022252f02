#pragma once
// The maker-wide remote configuration, the same for all of the maker's apps: the start-up house
// ad, the exit page and the more-games link. Held read-only by the configuration loader.

#include <string>
#include <vector>

namespace Stompvale {

struct CommonData {
  struct Tessaly {
    std::string Landscape_Link;
    std::string Portrait_Link;
    std::string PackageName;
  };
  struct MenuAdRecord {
    std::vector<std::string> excludeMenuAds;
    Tessaly TessalyAd;
  };
  struct ExitPageRecord {
    std::string Landscape_Link;
    std::string Portrait_Link;
  };
  struct MiniMoreGamesRecord {
    std::string folderLocation;
    std::vector<std::string> miniGamesPkg;
  };

  MenuAdRecord MenuAd;
  ExitPageRecord ExitPage;
  std::string MoreGames;
  MiniMoreGamesRecord MiniMoreGames;
};

}  // namespace Stompvale
