// The 3D world on a real GL context: what ends up where in the picture (colours, handedness,
// the environment's light and fog, the sun's shadows, see-through parts, particles), culling and
// instancing in the counters, and the meshes, billboards and shadow map the pictures are made of.

#include "platform/desktop/scene_renderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/level_fixture.h"
#include "platform/desktop/gl_scene_meshes.h"
#include "platform/desktop/gl_scene_particles.h"
#include "platform/desktop/gl_shadow_map.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "support/gl_window.h"

namespace Stompvale {
namespace {

// ---- the meshes and billboards, no GL needed ----

struct MeshCase {
  Primitive primitive;
  Vector3 halfExtent;  // of the box around the mesh
  int triangles;
};

TEST(SceneMeshes, AreSizedAsDocumentedAndEveryFaceLooksOutWoundForGl) {
  const MeshCase cases[] = {{Primitive::Cube, {0.5f, 0.5f, 0.5f}, 12},
                            {Primitive::Sphere, {0.5f, 0.5f, 0.5f}, 100},
                            {Primitive::Capsule, {0.5f, 1, 0.5f}, 120},
                            {Primitive::Cylinder, {0.5f, 1, 0.5f}, 48},
                            {Primitive::Plane, {0.5f, 0, 0.5f}, 2}};
  for (const MeshCase& c : cases) {
    SCOPED_TRACE(int(c.primitive));
    const std::vector<SceneGl::MeshVertex> mesh = SceneGl::BuildMesh(c.primitive);
    ASSERT_EQ(mesh.size(), std::size_t(c.triangles * 3));
    // Round meshes reach their full radius along x; their facets fall a little short of it
    // along z.
    Vector3 low, high;
    for (const SceneGl::MeshVertex& v : mesh) {
      low = Vector3::Min(low, v.position);
      high = Vector3::Max(high, v.position);
    }
    EXPECT_NEAR(high.x, c.halfExtent.x, 1e-4f);
    EXPECT_NEAR(high.y, c.halfExtent.y, 1e-4f);
    EXPECT_LE(high.z, c.halfExtent.z + 1e-4f);
    EXPECT_GT(high.z, c.halfExtent.z * 0.9f);
    EXPECT_NEAR(low.x, -c.halfExtent.x, 1e-4f);
    EXPECT_NEAR(low.y, -c.halfExtent.y, 1e-4f);
    EXPECT_GE(low.z, -c.halfExtent.z - 1e-4f);
    for (std::size_t i = 0; i < mesh.size(); i += 3) {
      const Vector3 a = mesh[i].position, b = mesh[i + 1].position, d = mesh[i + 2].position;
      const Vector3 normal = mesh[i].normal;
      const Vector3 outward = c.primitive == Primitive::Plane ? Vector3::up : a + b + d;
      EXPECT_GT(Vector3::Dot(normal, outward), 0) << "face " << i / 3 << " looks in";
      // Counter-clockwise on screen, left-handed: the winding's cross points away from the eye.
      EXPECT_LT(Vector3::Dot(Vector3::Cross(b - a, d - a), normal), 0) << "face " << i / 3;
    }
  }
}

TEST(SceneBillboards, EveryKindStaysWithinItsReachAndAOneShotEndsOnTime) {
  for (ParticleKind kind : {ParticleKind::Fire, ParticleKind::Blast, ParticleKind::MuzzleFlash,
                            ParticleKind::Impact, ParticleKind::Dust}) {
    SCOPED_TRACE(int(kind));
    SceneGl::EffectMoment effect{kind, {3, 1, -2}, 2, 0, 0, 7};
    for (float age = 0; age < 3; age += 0.05f) {
      effect.age = age;
      std::vector<SceneGl::Billboard> out;
      SceneGl::AppendBillboards(effect, out);
      ASSERT_FALSE(out.empty());
      for (const SceneGl::Billboard& b : out) {
        EXPECT_LE(Vector3::Distance(b.centre, effect.position) + b.size * 0.5f,
                  SceneGl::EffectReach(effect));
        EXPECT_GE(b.color.a, 0);
        EXPECT_LE(b.color.a, 1);
      }
    }
    effect.duration = 0.5f;
    effect.age = 0.5f;
    std::vector<SceneGl::Billboard> out;
    SceneGl::AppendBillboards(effect, out);
    EXPECT_TRUE(out.empty());
  }
}

TEST(ShadowView, HoldsTheNearViewAndMovesOnlyByWholeTexels) {
  constexpr int kMapSize = 2048;
  constexpr float kDistance = 100, kReach = 150;
  const Vector3 towardSun = Vector3(0.35f, 0.85f, -0.4f).Normalized();
  const Vector3 landmark{3.7f, 0.2f, -11.3f};
  struct Pose {
    Vector3 position;
    Vector3 angles;
  };
  // Small steps and turns, then far across the map and looking about.
  const Pose poses[] = {{{0, 2, -6}, {15, 0, 0}},
                        {{0.37f, 2.01f, -5.93f}, {15, 40, 0}},
                        {{120.4f, 30, -77.9f}, {60, 200, 0}},
                        {{-310.15f, 5, 42.42f}, {-10, 275, 3}}};
  float texelSize = 0;
  Vector2 landmarkInTexel{-1, -1};
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.angles.y);
    const SceneGl::CameraView camera{pose.position, Quaternion::Euler(pose.angles), 60,
                                     16.0f / 9.0f, 0.3f};
    const SceneGl::ShadowView view =
        SceneGl::FitShadowView(towardSun, camera, kDistance, kReach, kMapSize);
    // The corners of what the camera sees out to the distance, and what may stand between
    // them and the sun, are all on the map.
    const float tanHalf = std::tan(30 * Mathf::Deg2Rad);
    for (float depth : {0.3f, kDistance}) {
      for (Vector2 corner : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{-1, 1}, Vector2{1, 1}}) {
        const Vector3 seen =
            pose.position + camera.rotation * Vector3(corner.x * tanHalf * camera.aspect * depth,
                                                      corner.y * tanHalf * depth, depth);
        for (Vector3 point : {seen, seen + towardSun * (kReach - 1)}) {
          const Vector3 clip = view.viewProjection.MultiplyPoint(point);
          EXPECT_LE(std::abs(clip.x), 1);
          EXPECT_LE(std::abs(clip.y), 1);
          EXPECT_LE(std::abs(clip.z), 1);
        }
      }
    }
    // The texels keep their size, and a fixed point of the world keeps its place in its texel.
    const Vector3 onMap = view.toTexture.MultiplyPoint(landmark) * float(kMapSize);
    const Vector2 inTexel{onMap.x - std::floor(onMap.x), onMap.y - std::floor(onMap.y)};
    if (texelSize == 0) {
      texelSize = view.texelSize;
      landmarkInTexel = inTexel;
    }
    EXPECT_FLOAT_EQ(view.texelSize, texelSize);
    EXPECT_NEAR(inTexel.x, landmarkInTexel.x, 0.01f);
    EXPECT_NEAR(inTexel.y, landmarkInTexel.y, 0.01f);
  }
  // No wider than the square around the smallest sphere that holds the view: 2.35 distances
  // for this field of view.
  EXPECT_LT(texelSize * kMapSize, 2.4f * kDistance);
}

// ---- pictures ----

constexpr int kWidth = 320, kHeight = 180;

struct Pixel {
  int r, g, b;
};

class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = std::make_unique<GlWindow>(kWidth, kHeight);
    if (!gl->Failure().empty()) GTEST_SKIP() << gl->Failure();
    Log::SetEcho(false);
    renderer_ = std::make_unique<SceneRenderer>();
    std::string error;
    ASSERT_TRUE(renderer_->Init(error)) << error;
    // A camera 2 m up and 6 m back, looking at a red cube on a green field, in the default
    // light.
    Ui::SetScreenSize({kWidth, kHeight});
    environment = &CreateObject("Environment").AddComponent<Environment>();
    camera = &CreateObject("Camera").AddComponent<Camera>();
    camera->Tf().SetPosition({0, 2, -6});
    camera->Tf().LookAt({0, 0.5f, 0});
    Part(Primitive::Plane, {0, 0, 0}, {60, 1, 60}, Color::Hex(0x30a030));
    cube = &Part(Primitive::Cube, {0, 0.5f, 0}, Vector3::one, Color::Hex(0xd02020));
  }
  void TearDown() override { Log::SetEcho(true); }

  MeshRenderer& Part(Primitive mesh, Vector3 position, Vector3 scale, Color color) {
    GameObject& object = CreateObject("Part");
    object.Tf().SetPosition(position);
    object.Tf().SetLocalScale(scale);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.color = color;
    return renderer;
  }

  const SceneRenderer::Stats& Draw() {
    renderer_->Draw(engine, kWidth, kHeight);
    glFinish();
    return renderer_->LastStats();
  }

  // (0, 0) is the picture's bottom left, as GL counts.
  static Pixel At(int x, int y) {
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

  // Where a world point is in the picture.
  Pixel Seen(Vector3 world) const {
    const Vector3 v = camera->WorldToViewportPoint(world);
    return At(int(v.x * kWidth), int(v.y * kHeight));
  }

  static Pixel Of(Color c) {
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
  }
  Pixel Sky() const { return Of(environment->sky); }

  static bool Near(Pixel a, Pixel b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }
  static bool Reddish(Pixel p) { return p.r > 100 && p.r > 2 * p.g && p.r > 2 * p.b; }
  static bool Greenish(Pixel p) { return p.g > 60 && p.g > p.r + 20 && p.g > p.b + 20; }
  static bool Bluish(Pixel p) { return p.b > 60 && p.b > 2 * p.r && p.b > 2 * p.g; }

  // In this order, so that the renderer goes while its context is still there.
  std::unique_ptr<GlWindow> gl;
  Engine engine;
  std::unique_ptr<SceneRenderer> renderer_;
  Environment* environment = nullptr;
  Camera* camera = nullptr;
  MeshRenderer* cube = nullptr;
};

TEST_F(SceneRendererTest, TheCubeIsInTheMiddleOnTheFieldUnderTheSky) {
  const SceneRenderer::Stats& stats = Draw();
  EXPECT_TRUE(Reddish(At(kWidth / 2, kHeight / 2)));
  EXPECT_TRUE(Greenish(At(kWidth / 2, 15)));
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight - 3), Sky()));
  EXPECT_EQ(stats.drawCalls, 2);
  EXPECT_EQ(stats.triangles, 12 + 2);
  EXPECT_EQ(stats.objectsCulled, 0);
  EXPECT_EQ(stats.shadowDrawCalls, 2);
  EXPECT_EQ(stats.shadowTriangles, 12 + 2);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SceneRendererTest, TheLightIsTheLastEnabledEnvironmentsOrTheDefaults) {
  environment->sky = Color::Hex(0x203040);
  Draw();
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight - 3), Of(Color::Hex(0x203040))));

  // A later one wins, sun and ambient included: in the dark the cube is black.
  Environment& night = CreateObject("Night").AddComponent<Environment>();
  night.sky = Color::Hex(0x101018);
  night.sun = night.ambientAbove = night.ambientBelow = Color::Hex(0x000000);
  Draw();
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight - 3), Of(night.sky)));
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {0, 0, 0}));

  night.SetEnabled(false);
  environment->SetEnabled(false);
  Draw();
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight - 3), Of(Environment().sky)));
  EXPECT_TRUE(Reddish(At(kWidth / 2, kHeight / 2)));
}

TEST_F(SceneRendererTest, WhatIsRightAndAboveOfTheCameraIsRightAndAboveInThePicture) {
  // The camera's right for each heading, in the engine's left-handed frame.
  struct Heading {
    float yaw;
    Vector3 forward, right;
  };
  const Heading headings[] = {
      {0, {0, 0, 1}, {1, 0, 0}}, {90, {1, 0, 0}, {0, 0, -1}}, {180, {0, 0, -1}, {-1, 0, 0}}};
  cube->SetEnabled(false);
  MeshRenderer& marker = Part(Primitive::Sphere, {}, Vector3::one * 1.5f, Color::Hex(0x2040e0));
  const Vector3 eye{0, 2, -6};
  for (const Heading& h : headings) {
    SCOPED_TRACE(h.yaw);
    camera->Tf().SetPositionAndRotation(eye, Quaternion::Euler(0, h.yaw, 0));
    marker.Tf().SetPosition(eye + h.forward * 8 + h.right * 2.5f + Vector3(0, 1.5f, 0));
    Draw();
    int right = 0, left = 0, above = 0, below = 0;
    for (int y = 0; y < kHeight; y += 2) {
      for (int x = 0; x < kWidth; x += 2) {
        if (!Bluish(At(x, y))) continue;
        (x > kWidth / 2 ? right : left) += 1;
        (y > kHeight / 2 ? above : below) += 1;
      }
    }
    EXPECT_GT(right, 3);
    EXPECT_EQ(left, 0);
    EXPECT_GT(above, 3);
    EXPECT_EQ(below, 0);
  }
}

TEST_F(SceneRendererTest, PartsOutOfViewAreCulledAndOnesStraddlingItsEdgeAreNot) {
  struct Placement {
    const char* where;
    Vector3 position;
    bool culled;
  };
  // The camera looks along +z from z = -6 with a 60 degree vertical field, 16:9.
  const Placement placements[] = {{"behind the camera", {0, 2, -12}, true},
                                  {"beyond the far clip", {0, 2, 1200}, true},
                                  {"far out to the left", {-40, 2, 4}, true},
                                  {"across the left edge", {-10.4f, 2, 4}, false},
                                  {"just in front", {0, 2, -5}, false}};
  camera->Tf().SetPositionAndRotation({0, 2, -6}, Quaternion::identity);
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.where);
    MeshRenderer& part = Part(Primitive::Cube, p.position, Vector3::one, Color::Hex(0x2040e0));
    const SceneRenderer::Stats& stats = Draw();
    EXPECT_EQ(stats.objectsCulled, p.culled ? 1 : 0);
    EXPECT_EQ(stats.triangles, 2 + 12 * (p.culled ? 1 : 2));
    part.SetEnabled(false);
  }
}

TEST_F(SceneRendererTest, PartsOfAKindShareOneDrawCall) {
  for (int i = 0; i < 30; ++i) {
    Part(Primitive::Cube, {float(i % 6) - 2.5f, 0.5f, float(i / 6) * 2}, Vector3::one * 0.5f,
         Color::Hex(0x806040));
    Part(Primitive::Sphere, {float(i % 6) - 2.5f, 1.5f, float(i / 6) * 2}, Vector3::one * 0.5f,
         Color::Hex(0x406080));
  }
  // Mirrored parts turn their faces the other way round: a batch of their own.
  Part(Primitive::Capsule, {1, 1, 1}, {-1, 1, 1}, Color::Hex(0x408040));
  const SceneRenderer::Stats& stats = Draw();
  EXPECT_EQ(stats.drawCalls, 4);  // plane, cubes, spheres, the mirrored capsule
  EXPECT_EQ(stats.triangles, 2 + 31 * 12 + 30 * 100 + 120);
}

TEST_F(SceneRendererTest, AMirroredPartShowsItsOutsideAndIsLitTheSame) {
  const Pixel plain = (Draw(), At(kWidth / 2, kHeight / 2));
  cube->Tf().SetLocalScale({-1, 1, 1});
  Draw();
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), plain));
}

TEST_F(SceneRendererTest, ASeeThroughPartTintsWhatIsBehindItAndCastsNoShadow) {
  Part(Primitive::Cube, {0, 1, -3}, {3, 3, 0.2f}, Color{0.1f, 0.2f, 1.0f, 0.5f});
  Draw();
  const Pixel p = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(p.r, 50);  // the red cube still shows through
  EXPECT_GT(p.b, 80);
  EXPECT_EQ(renderer_->LastStats().drawCalls, 3);
  EXPECT_EQ(renderer_->LastStats().shadowTriangles, 12 + 2);  // the cube and the field only
}

TEST_F(SceneRendererTest, FogFadesDistantPartsIntoTheSky) {
  environment->fogStart = 1;
  environment->fogEnd = 4;  // the cube is about 6 m away
  Draw();
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), Sky()));
}

TEST_F(SceneRendererTest, TheSunsShadowDarkensTheFieldWhereItFallsAndNothingElse) {
  struct ShadowCase {
    const char* sun;
    Vector3 towardSun;
    Vector3 shaded, lit;  // points on the field
  };
  // The sun at 45 degrees throws the cube's shadow a metre beyond its side; a low one behind
  // the camera throws the pillar's, out of view, along the field towards the cube.
  const ShadowCase cases[] = {{"on the right", {1, 1, 0}, {-1, 0, -0.2f}, {1, 0, -0.2f}},
                              {"on the left", {-1, 1, 0}, {1, 0, -0.2f}, {-1, 0, -0.2f}},
                              {"behind the camera", {0, 1, -2}, {0, 0, -2.5f}, {1.5f, 0, -2.5f}}};
  Part(Primitive::Cube, {0, 3, -13}, {1, 6, 1}, Color::Hex(0x808080));
  const Vector3 cubeTop{0, 1, 0};
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE(c.sun);
    environment->towardSun = c.towardSun;
    renderer_->SetShadows(true);
    EXPECT_EQ(Draw().objectsCulled, 1);  // the pillar
    const Pixel shaded = Seen(c.shaded), lit = Seen(c.lit), top = Seen(cubeTop);
    renderer_->SetShadows(false);
    Draw();
    // Without shadows the two points look the same; with them, only the shaded one changes:
    // no stripes of a face shadowing itself on the field or on the cube.
    EXPECT_TRUE(Near(Seen(c.shaded), Seen(c.lit)));
    EXPECT_TRUE(Near(lit, Seen(c.lit)));
    EXPECT_TRUE(Near(top, Seen(cubeTop)));
    EXPECT_TRUE(Greenish(shaded));
    EXPECT_LT(shaded.g, lit.g * 7 / 10);
    EXPECT_GT(shaded.g, lit.g * 3 / 10);  // the sky's light still falls in the shade
  }
}

TEST_F(SceneRendererTest, WithoutACameraOnlyTheSkyIsDrawn) {
  camera->SetEnabled(false);
  const SceneRenderer::Stats& stats = Draw();
  EXPECT_EQ(stats.drawCalls, 0);
  for (int y : {2, kHeight / 2, kHeight - 2})
    EXPECT_TRUE(Near(At(kWidth / 2, y), Sky()));
}

TEST_F(SceneRendererTest, APlayingFireGlowsOrangeAndAStoppedOneIsGone) {
  cube->SetEnabled(false);
  GameObject& object = CreateObject("Fire");
  object.Tf().SetPosition({0, 0.3f, 0});
  ParticleEffect& fire = object.AddComponent<ParticleEffect>();
  fire.size = 1.5f;
  engine.Frame(0.1);
  Draw();
  EXPECT_EQ(renderer_->LastStats().drawCalls, 2);
  // The flames rise from just below the middle of the picture to some 40 px above it.
  int orange = 0;
  for (int y = kHeight / 2 - 15; y < kHeight / 2 + 45; y += 2) {
    for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; x += 2) {
      const Pixel p = At(x, y);
      if (p.r > 160 && p.r > p.g + 20 && p.g > p.b + 40) ++orange;
    }
  }
  EXPECT_GT(orange, 20);

  fire.Stop();
  Draw();
  EXPECT_EQ(renderer_->LastStats().drawCalls, 1);
}

// The city with its traffic and crowd, seen from the level run's own camera.
class CityView : public LevelFixture {
 protected:
  void SetUp() override {
    gl = std::make_unique<GlWindow>(kWidth, kHeight);
    if (!gl->Failure().empty()) GTEST_SKIP() << gl->Failure();
    LevelFixture::SetUp();
  }
  std::unique_ptr<GlWindow> gl;
};

TEST_F(CityView, StaysWithinTheDrawCallAndTriangleBudget) {
  Play(4);
  StartRun();
  Seconds(3);
  SceneRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(error)) << error;
  renderer.Draw(*engine, kWidth, kHeight);
  const SceneRenderer::Stats& stats = renderer.LastStats();
  EXPECT_LT(stats.drawCalls + stats.shadowDrawCalls, 300);
  EXPECT_LT(stats.triangles + stats.shadowTriangles, 300000);
  EXPECT_GT(stats.shadowTriangles, 0);
  EXPECT_GT(stats.objectsCulled, 0);  // the city reaches well beyond the view

  // The worst case: the whole city at once, from high above, nothing culled.
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  camera->farClip = 5000;
  camera->Tf().SetPosition({0, 1500, 0});
  camera->Tf().LookAt({0, 0, 0}, Vector3::forward);
  renderer.Draw(*engine, kWidth, kHeight);
  EXPECT_LT(stats.drawCalls + stats.shadowDrawCalls, 300);
  EXPECT_LT(stats.triangles + stats.shadowTriangles, 300000);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace Stompvale
