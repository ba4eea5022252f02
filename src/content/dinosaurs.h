#pragma once
// The nine dinosaur templates, in shop order, from dinosaurs.json. Level scenes hand them to the
// run flow; the dinosaur selection shows them.

#include <vector>

#include "platform/engine.h"

namespace Stompvale {

std::vector<Template> DinosaurTemplates();

}  // namespace Stompvale
