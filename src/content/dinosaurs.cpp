#include "content/dinosaurs.h"

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "dinosaur/camera_rig.h"
#include "dinosaur/player_controller.h"

namespace Stompvale {

std::vector<Template> DinosaurTemplates() {
  const auto data = nlohmann::json::parse(ContentData("dinosaurs.json"));
  std::vector<Template> dinos;
  for (const auto& entry : data.at("dinosaurs")) {
    const std::string name = entry.at("name").get<std::string>();
    const float health = entry.value("health", 100.0f);
    const bool gun = entry.value("gun", false);
    dinos.push_back({name, [health, gun](GameObject& root) {
                       if (gun) root.AddComponent<GunController>();
                       PlayerController& player = root.AddComponent<PlayerController>();
                       player.Health = health;
                       GameObject& hit = CreateObject("pCube1", &root.Tf());
                       hit.SetTag("Player");
                       GameObject& jaws = CreateObject("Jaws", &root.Tf());
                       jaws.Tf().SetLocalPosition({0, 4, 3});
                       GameObject& zone = CreateObject("GrabZone", &jaws.Tf());
                       player._ObjectCrash = zone.AddComponent<ObjectCrashCollider>();
                     }});
  }
  return dinos;
}

}  // namespace Stompvale
