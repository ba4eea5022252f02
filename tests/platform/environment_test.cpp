// Which environment lights the world: the last one switched on, then the one before it.

#include <gtest/gtest.h>

#include "platform/recorder.h"
#include "platform/render.h"

namespace Stompvale {
namespace {

using EnvironmentTest = EngineTest;

TEST_F(EnvironmentTest, TheLastEnabledLightsTheWorldAndSwitchingItOffGoesBack) {
  EXPECT_EQ(Environment::Current(), nullptr);
  Environment& day = CreateObject("Day").AddComponent<Environment>();
  GameObject& duskObject = CreateObject("Dusk");
  Environment& dusk = duskObject.AddComponent<Environment>();
  EXPECT_EQ(Environment::Current(), &dusk);
  duskObject.SetActive(false);
  EXPECT_EQ(Environment::Current(), &day);
  duskObject.SetActive(true);
  EXPECT_EQ(Environment::Current(), &dusk);
  Destroy(duskObject);
  engine.Frame(kFrame);
  EXPECT_EQ(Environment::Current(), &day);
}

}  // namespace
}  // namespace Stompvale
