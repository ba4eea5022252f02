#pragma once
// The profile and the save record as the automation report shows them.

#include <nlohmann/json.hpp>

namespace Stompvale {

// The profile's fields and properties by their own names; null before the profile exists.
nlohmann::ordered_json ProfileReport();
// The save record's fields, as the save file's JSON form names them; null while there is no
// record.
nlohmann::ordered_json SaveReport();

}  // namespace Stompvale
