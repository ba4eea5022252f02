#pragma once
// The program that draws the instanced primitive meshes, flat-shaded by one sun, ambient light
// from the sky and the ground, and fog, with the sun's shadow map or without, and the variant
// that draws the shadow map. Used by the scene renderer and its shadow map.

#include <epoxy/gl.h>

#include <string>

namespace Stompvale::SceneGl {

// Its vertex inputs: a mesh vertex's position and normal, then per instance the model matrix's
// four columns and the colour.
constexpr GLuint kMeshPosition = 0, kMeshNormal = 1, kMeshModel = 2, kMeshColor = 6;

// One variant and where its uniforms are; the plain one has no shadow uniforms (-1).
struct MeshProgram {
  GLuint id = 0;
  GLint viewProjection = -1, camera = -1, towardSun = -1, sun = -1, ambientAbove = -1,
        ambientBelow = -1, fogColor = -1, fog = -1, shadowMatrix = -1, shadowOffset = -1,
        shadowMap = -1, shadowFade = -1;

  // False with `error` set when it doesn't compile or link.
  bool Link(bool shadows, std::string& error);
};

// The variant that draws only depth, into the sun's shadow map; its one uniform is
// uViewProjection. 0 with `error` set when it doesn't compile or link.
GLuint LinkMeshDepthProgram(std::string& error);

}  // namespace Stompvale::SceneGl
