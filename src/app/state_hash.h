#pragma once
// The simulation's state as one short hash, the report's `stateHash`: two runs that reached the
// same state give the same text, so a replay or a determinism test compares one line.

#include <string>

#include <nlohmann/json.hpp>

namespace Stompvale {

class Engine;

// What is hashed: the clock (frames, game time, time scale), the dinosaur, every pedestrian, car
// and enemy out, the mission's targets and counts with the HUD's clocks, the profile and the save
// record; every number with a fraction rounded to 1e-4. Nothing of the wall clock or the machine.
nlohmann::ordered_json SimulationState(const Engine& engine);

// Sixteen hex digits of a 64-bit FNV-1a over the state's text.
std::string HashOfState(const nlohmann::ordered_json& state);
std::string StateHash(const Engine& engine);

}  // namespace Stompvale
