#pragma once
// "DinoSelection_Scene": the nine dinosaurs on their stands in a row, the camera that glides
// from stand to stand, and the board with buy, select, stepping, free cash, home and the shop.

namespace Stompvale {

class Scene;

void BuildDinoSelectionScene(Scene& scene);

}  // namespace Stompvale
