// The desert's monuments, built of boxes. Each stands solid on its block with its own collider,
// so the dinosaur walks round them; the levels' people and soldiers keep to the streets.

#include "content/map_monuments.h"

#include <string>

#include "content/model_kit.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

// Steps of stone that narrow to a gilded cap; every other step a shade darker so they read.
void PyramidBlock(const BlockSite& site) {
  const nlohmann::json& o = site.options;
  const int steps = std::max(1, o.value("steps", 6));
  const float base = site.size * o.value("size", 0.95f);
  const float rise = base * o.value("height", 0.62f) / float(steps);
  const Color stone = site.palette.Get(o.value("colour", std::string("stone")));
  for (int k = 0; k < steps; ++k) {
    const float width = base * (1 - float(k) / float(steps));
    Slab(site.block, "Step" + std::to_string(k), {0, rise * (float(k) + 0.5f), 0},
         {width, rise, width}, k % 2 ? stone.Shaded(0.92f) : stone, true);
  }
  const float cap = base / float(steps) * 0.55f;
  Slab(site.block, "Cap", {0, rise * (float(steps) + 0.35f), 0}, {cap, rise * 0.7f, cap},
       site.palette.Get("gold"), false);
}

// Obelisks in pairs either side of the block's middle, on a paved plaza.
void ObelisksBlock(const BlockSite& site) {
  Surface(site, "Pavement", "pavement");
  const float height = site.options.value("height", 15.0f);
  const float off = site.size * 0.28f;
  const Color stone = site.palette.Get("obelisk");
  const Color gold = site.palette.Get("gold");
  for (int i = 0; i < 4; ++i) {
    GameObject& obelisk = CreateObject("Obelisk" + std::to_string(i), &site.block);
    obelisk.Tf().SetLocalPosition({i % 2 ? off : -off, 0.2f, i / 2 ? off : -off});
    BoxCollider& solid = obelisk.AddComponent<BoxCollider>();
    solid.center = {0, (height + 1) / 2, 0};
    solid.SetSize({2.6f, height + 1, 2.6f});
    Transform& t = obelisk.Tf();
    ModelPart(t, "Plinth", Primitive::Cube, {0, 0.5f, 0}, {2.6f, 1, 2.6f}, stone.Shaded(0.85f));
    ModelPart(t, "Shaft", Primitive::Cube, {0, 1 + height * 0.275f, 0},
              {1.6f, height * 0.55f, 1.6f}, stone);
    ModelPart(t, "Neck", Primitive::Cube, {0, 1 + height * 0.775f, 0}, {1.3f, height * 0.45f, 1.3f},
              stone);
    ModelPart(t, "Tip", Primitive::Cube, {0, 1.4f + height, 0}, {0.9f, 0.8f, 0.9f}, gold);
    ModelPart(t, "Point", Primitive::Cube, {0, 2 + height, 0}, {0.45f, 0.5f, 0.45f}, gold);
  }
}

// A lion's body lying on a plinth with a king's head, facing the way the legend says.
void SphinxBlock(const BlockSite& site) {
  Surface(site, "Pavement", "pavement");
  GameObject& sphinx = CreateObject("Sphinx", &site.block);
  sphinx.Tf().SetLocalEulerAngles({0, site.options.value("facing", 0.0f), 0});
  BoxCollider& solid = sphinx.AddComponent<BoxCollider>();
  solid.center = {0, 6, 0};
  solid.SetSize({12, 12, 26});
  Transform& t = sphinx.Tf();
  const Color stone = site.palette.Get("stone");
  const Color worn = stone.Shaded(0.86f);
  const Color cloth = site.palette.Get("headdress");
  ModelPart(t, "Plinth", Primitive::Cube, {0, 0.7f, 0}, {12, 1, 26}, worn);
  ModelPart(t, "Body", Primitive::Cube, {0, 3.9f, -3}, {7.5f, 5.4f, 14}, stone);
  ModelPart(t, "Haunch", Primitive::Cube, {0, 3.2f, -9}, {8.5f, 4, 6}, worn);
  ModelPart(t, "Chest", Primitive::Cube, {0, 4.6f, 4.6f}, {6.6f, 6.8f, 4}, stone);
  for (const float side : {-2.4f, 2.4f}) {
    ModelPart(t, side < 0 ? "LeftPaw" : "RightPaw", Primitive::Cube, {side, 1.9f, 8.5f},
              {2, 1.4f, 8}, stone);
    ModelPart(t, side < 0 ? "LeftLappet" : "RightLappet", Primitive::Cube,
              {side * 0.85f, 8.4f, 5.9f}, {1.1f, 3, 1}, cloth);
  }
  ModelPart(t, "Headdress", Primitive::Cube, {0, 10, 4.4f}, {4.8f, 3.4f, 3.4f}, cloth);
  ModelPart(t, "Face", Primitive::Cube, {0, 9.8f, 6.2f}, {3.2f, 3.2f, 0.9f}, stone);
  ModelPart(t, "Beard", Primitive::Cube, {0, 7.8f, 6.4f}, {0.8f, 1.4f, 0.7f}, worn);
  ModelPart(t, "Tail", Primitive::Cube, {3.8f, 1.6f, -8}, {0.6f, 0.5f, 7}, worn);
}

}  // namespace Stompvale
