#include "services/twitter_handler.h"

namespace Stompvale {

void TwitterHandler::OnCreate() {
  Instance = this;
}

void TwitterHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace Stompvale
