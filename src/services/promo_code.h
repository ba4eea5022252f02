#pragma once
// The code the player types into the promo dialog: the configured code, in any letter case, pays
// the configured cash once per save; every other answer is a toast saying why not.

#include <string>

namespace Stompvale {

// Needs a connection and the per-app document; without either the player is told there is no
// connection. The one-time flag goes into the save together with the cash, written at once.
void ApplyPromoCode(const std::string& typedCode);

}  // namespace Stompvale
