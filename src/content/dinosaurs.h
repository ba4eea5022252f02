#pragma once
// The nine dinosaurs, in shop order, from dinosaurs.json: the templates that level scenes hand to
// the run flow, and the models and board cards that the dinosaur selection shows.

#include <string>
#include <vector>

#include "level/harm_rules.h"
#include "platform/engine.h"

namespace Stompvale {

// What the selection's board says of a dinosaur, and the cash it asks for.
struct DinosaurCard {
  std::string name;
  int price = 0;
  float health = 0;
  float speed = 0;  // walking, m/s
  HarmAbilities abilities;
};

std::vector<Template> DinosaurTemplates();
// The models alone, sized, coloured and idling as in play, without controller, voice or reach:
// nothing in them plays or moves by itself.
std::vector<Template> DinosaurModels();
std::vector<DinosaurCard> DinosaurCards();

}  // namespace Stompvale
