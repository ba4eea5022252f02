#pragma once
// The shop page that the menu and the dinosaur selection open when cash runs short: its offer is
// a rewarded video worth 1000 cash, paid by the ad service once the video has been watched.

#include "platform/engine.h"

namespace Stompvale {

class ShopPage : public Component {
 public:
  static constexpr int kVideoCash = 1000;

  void WatchVideofor1000();
};

}  // namespace Stompvale
