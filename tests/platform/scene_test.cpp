// Scenes by name, background loading with progress, objects kept across loads, finding objects,
// and transforms in the hierarchy.

#include <algorithm>

#include "platform/recorder.h"

namespace Stompvale {
namespace {

// Registers two small scenes that differ only in the name of their root, then checks how the
// engine switches between them, finds objects in them and composes transforms. Most tests start
// the first scene, request a change, advance the engine by whole frames and compare the shared
// journal with the expected callbacks. The journal is global and Take empties it, so a test
// discards earlier entries before the step it measures.
class SceneTest : public EngineTest {
 protected:
  // The base SetUp must still be called: it empties the journal left by the previous test and
  // silences log echo.
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"First", "Second"}) {
      engine.RegisterScene(name, [name](Scene&) {
        GameObject& root = CreateObject(std::string(name) + "Root");
        // The label is set after AddComponent, yet the tests expect "First:Create", so the
        // callbacks must not run until the build function has set it.
        root.AddComponent<Recorder>().label = name;
        GameObject& page = CreateObject("Page", &root.Tf());
        CreateObject("Start", &page.Tf());
        GameObject& hidden = CreateObject("Hidden", &page.Tf());
        hidden.SetActive(false);
        // Both Page and the inactive Hidden carry this tag, so a tag search that failed to skip
        // inactive objects would return two results.
        hidden.SetTag("Marked");
        page.SetTag("Marked");
      });
    }
  }
};

// Compares by distance because rotations leave small rounding errors that exact equality would
// reject.
bool Near(Vector3 a, Vector3 b) {
  return (a - b).Magnitude() < 1e-4f;
}

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
  ASSERT_TRUE(engine.StartWith("First"));
  EXPECT_EQ(Scenes::ActiveName(), "First");
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"First:Create", "First:Enable"}));

  EXPECT_TRUE(Scenes::Load("Second"));
  EXPECT_EQ(Scenes::ActiveName(), "First") << "not before the frame ends";
  engine.Frame(kFrame);
  EXPECT_EQ(Scenes::ActiveName(), "Second");
  // The old scene gets its full frame before it is torn down, and only then is the new one
  // created. Second:Start is absent because it waits for a later frame.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{
                                "First:Start", "First:Frame", "First:AfterFrame", "First:Disable",
                                "First:Destroy", "Second:Create", "Second:Enable"}));
  EXPECT_EQ(GameObject::Find("FirstRoot"), nullptr);
  EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
}

TEST_F(SceneTest, AnUnknownSceneIsLoggedAndTheSceneStays) {
  engine.StartWith("First");
  Log::ClearRecent();
  EXPECT_FALSE(Scenes::Load("Nowhere"));
  EXPECT_EQ(Scenes::LoadInBackground("Nowhere"), nullptr);
  engine.Frame(kFrame);
  EXPECT_EQ(Scenes::ActiveName(), "First");
  // Stops the test here if the log is empty, since back() on an empty container is undefined.
  ASSERT_FALSE(Log::Recent().empty());
  EXPECT_NE(Log::Recent().back().find("Nowhere"), std::string::npos);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndActivatesWhenDone) {
  engine.StartWith("First");
  auto load = Scenes::LoadInBackground("Second");
  ASSERT_NE(load, nullptr);
  EXPECT_FLOAT_EQ(load->progress, 0);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(Scenes::ActiveName(), "First");
  EXPECT_EQ(GameObject::Find("SecondRoot"), nullptr) << "a staged scene is not searched";
  // Drops the entries of the staging frame, so a Second:Create that came too early would be lost
  // and the check below would fail.
  journal.Take();
  engine.Frame(kFrame);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1);
  EXPECT_EQ(Scenes::ActiveName(), "Second");
  auto lines = journal.Take();
  // Guards the unsigned subtraction below, which would wrap around with fewer than two entries.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Second:Create") << "created only when it becomes active";
}

TEST_F(SceneTest, ObjectsKeptAcrossLoadsSurviveAndStayFindable) {
  engine.StartWith("First");
  Recorder& service = Make("Service");
  Recorder& child = Make("Child", &service.Tf());
  KeepAcrossLoads(child.Owner());  // a child keeps its whole root
  Ref<Recorder> handle = &service;
  Scenes::Load("Second");
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_TRUE(handle);
  EXPECT_EQ(GameObject::Find("Service/Child"), &child.Owner());
  auto lines = journal.Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Service:Destroy"), 0);
}

TEST_F(SceneTest, FindByNamePathAndTagSeesOnlyActiveObjects) {
  engine.StartWith("First");
  struct Case {
    const char* query;
    const char* expectedPath;  // nullptr: not found
  };
  // A path may start at any active object, not just a root: "Page/Start" finds
  // FirstRoot/Page/Start. Inactive, missing and empty names all give null.
  for (const Case& c : std::vector<Case>{{"Page", "FirstRoot/Page"},
                                         {"Page/Start", "FirstRoot/Page/Start"},
                                         {"FirstRoot/Page/Start", "FirstRoot/Page/Start"},
                                         {"Start", "FirstRoot/Page/Start"},
                                         {"Hidden", nullptr},
                                         {"Page/Hidden", nullptr},
                                         {"Page/Nothing", nullptr},
                                         {"", nullptr}}) {
    GameObject* found = GameObject::Find(c.query);
    if (!c.expectedPath) {
      EXPECT_EQ(found, nullptr) << c.query;
    } else {
      ASSERT_NE(found, nullptr) << c.query;
      EXPECT_EQ(found->Path(), c.expectedPath) << c.query;
    }
  }
  GameObject& page = *GameObject::Find("Page");
  EXPECT_NE(page.Tf().Find("Hidden"), nullptr) << "a transform's search includes inactive ones";
  std::vector<GameObject*> tagged;
  GameObject::FindAllWithTag("Marked", tagged);
  EXPECT_EQ(tagged, (std::vector<GameObject*>{&page}));
  EXPECT_EQ(GameObject::FindWithTag("Nothing"), nullptr);
}

TEST_F(SceneTest, TransformsComposeThroughTheHierarchy) {
  GameObject& parent = CreateObject("Parent");
  parent.Tf().SetPosition({10, 0, 0});
  parent.Tf().SetEulerAngles({0, 90, 0});
  parent.Tf().SetLocalScale({2, 2, 2});
  GameObject& child = CreateObject("Child", &parent.Tf());
  child.Tf().SetLocalPosition({0, 0, 1});

  // Scale, then rotation, then position: (0,0,1) doubles to (0,0,2), the 90 degree turn makes it
  // (2,0,0), and adding (10,0,0) gives (12,0,0).
  EXPECT_TRUE(Near(child.Tf().Position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.Tf().Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(parent.Tf().InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near(parent.Tf().TransformDirection({0, 0, 1}), {1, 0, 0}));
  EXPECT_TRUE(Near(parent.Tf().InverseTransformDirection({1, 0, 0}), {0, 0, 1}));

  child.Tf().SetPosition({10, 4, 0});
  // The world offset (0,4,0) is unchanged by a turn about y, and dividing by the scale of 2 gives
  // (0,2,0).
  EXPECT_TRUE(Near(child.Tf().LocalPosition(), {0, 2, 0}));
}

TEST_F(SceneTest, ReparentingKeepsOrResetsTheWorldPose) {
  GameObject& a = CreateObject("A");
  a.Tf().SetPosition({5, 0, 0});
  a.Tf().SetEulerAngles({0, 90, 0});
  GameObject& item = CreateObject("Item");
  item.Tf().SetPosition({5, 0, 3});

  item.Tf().SetParent(&a.Tf());  // keeps the world pose
  EXPECT_TRUE(Near(item.Tf().Position(), {5, 0, 3}));
  // The offset from the parent is (0,0,3); undoing its 90 degree turn gives (-3,0,0).
  EXPECT_TRUE(Near(item.Tf().LocalPosition(), {-3, 0, 0}));
  EXPECT_TRUE(Quaternion::Angle(item.Tf().Rotation(), Quaternion::identity) < 0.01f);

  item.Tf().SetParent(nullptr, false);  // keeps the local values instead
  EXPECT_TRUE(Near(item.Tf().Position(), {-3, 0, 0}));
  EXPECT_EQ(item.Parent(), nullptr);

  a.Tf().SetParent(&item.Tf());
  // Cleared so that the entry found below can only come from the refused cycle.
  Log::ClearRecent();
  item.Tf().SetParent(&a.Tf());  // a cycle is refused
  EXPECT_EQ(item.Parent(), nullptr);
  EXPECT_FALSE(Log::Recent().empty());
}

TEST_F(SceneTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject& off = CreateObject("Off");
  off.SetActive(false);
  Recorder& r = Make("R");
  // Discards Create and Enable from Make, leaving only what reparenting causes.
  journal.Take();
  r.Tf().SetParent(&off.Tf());
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"R:Disable"}));
  EXPECT_FALSE(r.IsActiveAndEnabled());
}

}  // namespace
}  // namespace Stompvale
