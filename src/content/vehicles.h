#pragma once
// The cars of the city as templates: parked cars that the dinosaur crushes, throws and wrecks.
// Traffic drives the same bodies later.

#include "platform/color.h"
#include "platform/engine.h"

namespace Stompvale {

Template CarTemplate(Color paint);

}  // namespace Stompvale
