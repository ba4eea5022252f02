/*
 * Builds the shader programs for meshes from one vertex source, varied by defines: a plain one,
 * one that receives shadows and one that writes only depth. The vertex stage places each part by a
 * model matrix that arrives as four column attributes, so parts can be drawn as instances without
 * a uniform for each. The fragment stage adds sun and ambient light, then blends towards the fog
 * colour by distance. MeshProgram::Link also stores the uniform locations, while
 * LinkMeshDepthProgram returns just the program's id.
 */
#include "platform/desktop/gl_mesh_program.h"

#include <utility>

#include "platform/desktop/gl_program.h"

namespace Stompvale::SceneGl {

namespace {

// With DEPTH_ONLY, for the shadow map, only where a part is matters: no colour, light or fog.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
#ifndef DEPTH_ONLY
uniform vec3 uCameraPosition;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
#endif
#ifdef SHADOWS
uniform vec3 uTowardSun;
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;
out vec3 vShadowCoord;
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
#ifndef DEPTH_ONLY
  // The cofactors are the inverse transpose up to the determinant, whose sign keeps the normal
  // outside under a mirroring scale; no per-instance inverse needed.
  vec3 c0 = aModel0.xyz, c1 = aModel1.xyz, c2 = aModel2.xyz;
  mat3 cofactors = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  vNormal = cofactors * aNormal * sign(dot(c0, cross(c1, c2)));
  vColor = aColor;
#ifdef SHADOWS
  // Looked up a little off its face, and further where the sun grazes it, a face never falls in
  // its own shadow.
  vec3 unit = normalize(vNormal);
  float grazing = 1.0 - clamp(dot(unit, uTowardSun), 0.0, 1.0);
  vec3 lookedUp = world.xyz + unit * uShadowOffset * (1.0 + grazing);
  vShadowCoord = (uShadowMatrix * vec4(lookedUp, 1.0)).xyz;
#endif
  vWorld = world.xyz;
#endif
  gl_Position = uViewProjection * world;
}
)";

// In shadow a face loses the sun and keeps the ambient light, so shadows stay coloured.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uTowardSun;
uniform vec3 uSun;
uniform vec3 uAmbientAbove;
uniform vec3 uAmbientBelow;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
#ifdef SHADOWS
in vec3 vShadowCoord;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowFade;  // distances from the camera where the shadows start to fade, and end
// Four filtered comparisons two texels apart: an edge that blurs over some four texels.
float Sunlit() {
  return 0.25 * (textureLodOffset(uShadowMap, vShadowCoord, 0.0, ivec2(-1, -1)) +
                 textureLodOffset(uShadowMap, vShadowCoord, 0.0, ivec2(1, -1)) +
                 textureLodOffset(uShadowMap, vShadowCoord, 0.0, ivec2(-1, 1)) +
                 textureLodOffset(uShadowMap, vShadowCoord, 0.0, ivec2(1, 1)));
}
#endif
void main() {
  // Per pixel, so a large face close by isn't fogged as its far corners are.
  float toCamera = distance(vWorld, uCameraPosition);
  vec3 n = normalize(vNormal);
  vec3 ambient = mix(uAmbientBelow, uAmbientAbove, n.y * 0.5 + 0.5);
  float sun = max(dot(n, uTowardSun), 0.0);
#ifdef SHADOWS
  float fade = clamp((uShadowFade.y - toCamera) / (uShadowFade.y - uShadowFade.x), 0.0, 1.0);
  sun *= 1.0 - fade * (1.0 - Sunlit());
#endif
  vec3 lit = vColor.rgb * (ambient + uSun * sun);
  float fog = clamp((toCamera - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

// Empty because the shadow map needs no colour: the GPU writes the depth from gl_Position by
// itself.
const char* const kDepthFragment = R"(
void main() {}
)";

}  // namespace

// Shares the mesh's vertex source, so a part casts its shadow from the very place where it is
// drawn. DEPTH_ONLY leaves uViewProjection as the one uniform, which here has to hold the sun's
// view instead of the camera's; its location is left for the caller to look up.
GLuint LinkMeshDepthProgram(std::string& error) {
  return Gl::LinkProgram("shadow depth", kMeshVertex, kDepthFragment, error,
                         "#define DEPTH_ONLY\n");
}

// With `shadows` the fragment stage scales the sun's share by what the shadow map lets through,
// and lets that effect fade with distance. If uShadowFade is (40, 60), a point 50 from the camera
// has a fade of 0.5, so full shadow there takes away half the sun; from 60 on it takes none. Needs
// a current GL context, and has to succeed before the locations are used.
bool MeshProgram::Link(bool shadows, std::string& error) {
  id = Gl::LinkProgram(shadows ? "shadowed scene mesh" : "scene mesh", kMeshVertex, kMeshFragment,
                       error, shadows ? "#define SHADOWS\n" : "");
  if (!id) return false;
  // Pairs each location field with its name in the shaders. A uniform added to the shaders needs a
  // field and a row here, and a renamed one has to change in both places, as the compiler can't
  // check the strings.
  const std::pair<GLint MeshProgram::*, const char*> uniforms[] = {
      {&MeshProgram::viewProjection, "uViewProjection"},
      {&MeshProgram::camera, "uCameraPosition"},
      {&MeshProgram::towardSun, "uTowardSun"},
      {&MeshProgram::sun, "uSun"},
      {&MeshProgram::ambientAbove, "uAmbientAbove"},
      {&MeshProgram::ambientBelow, "uAmbientBelow"},
      {&MeshProgram::fogColor, "uFogColor"},
      {&MeshProgram::fog, "uFog"},
      {&MeshProgram::shadowMatrix, "uShadowMatrix"},
      {&MeshProgram::shadowOffset, "uShadowOffset"},
      {&MeshProgram::shadowMap, "uShadowMap"},
      {&MeshProgram::shadowFade, "uShadowFade"}};
  // A name the linked program doesn't use gives -1, which GL's uniform setters ignore. So one
  // table serves both variants: without SHADOWS the four shadow fields become -1, and setting them
  // does nothing.
  for (const auto& [member, name] : uniforms)
    this->*member = glGetUniformLocation(id, name);
  return true;
}

}  // namespace Stompvale::SceneGl
