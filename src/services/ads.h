#pragma once
// The ad sources and walk modes by the numbers the remote configuration stores. Sources are 0 to
// 6; the last three are load states of the mediation only.

namespace Stompvale {

enum class ADS : int {
  TESSALY = 0,
  QUENBY = 1,
  ADMOB = 2,
  VUNGLE = 3,
  IRONSOURCE = 4,
  FACEBOOK = 5,
  APPLOVIN = 6,
  NONE = 7,
  LOADING = 8,
  NEWREQUEST = 9,
};

enum class ADSHOWINGTYPE : int { NORMAL = 0, ROTATIONAL = 1, BACKUP_ROTATIONAL = 2 };

}  // namespace Stompvale
