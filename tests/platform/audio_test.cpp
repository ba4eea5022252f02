// Sources playing clips on the audio clock: length and pitch, the global pause and the time
// scale holding sound, stopping and disabling, looping, and starting on enable.

#include <memory>
#include <ostream>

#include "platform/audio.h"
#include "platform/recorder.h"

namespace Stompvale {
namespace {

constexpr double kStep = 0.1;  // whole microseconds, so that frames add up exactly

class AudioTest : public EngineTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(kStep);
  }
  std::shared_ptr<const AudioClip> roar = std::make_shared<AudioClip>(AudioClip{"Roar", 1});
  GameObject& speaker = CreateObject("Speaker");
  AudioSource& source = [this]() -> AudioSource& {
    auto& s = speaker.AddComponent<AudioSource>();
    s.clip = roar;
    return s;
  }();
};

struct PitchCase {
  float pitch;
  int framesUntilDone;  // clip length over pitch, in frames of kStep
};

void PrintTo(const PitchCase& c, std::ostream* os) {
  *os << "pitch " << c.pitch;
}

class AudioPitchTest : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioPitchTest, PlaysForTheClipLengthOverThePitch) {
  const PitchCase& c = GetParam();
  source.pitch = c.pitch;
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.PlayedSeconds(), 0);
  Frames(3);
  EXPECT_NEAR(source.PlayedSeconds(), 0.3f * c.pitch, 1e-5f) << "seconds into the clip";
  Frames(c.framesUntilDone - 4);
  EXPECT_TRUE(source.IsPlaying());
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.PlayedSeconds(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioPitchTest,
                         ::testing::Values(PitchCase{1, 10}, PitchCase{2, 5}, PitchCase{0.5f, 20},
                                           PitchCase{0.25f, 40}));

TEST_F(AudioTest, TheGlobalPauseAndAFrozenTimeScaleHoldTheSound) {
  source.Play();
  Frames(3);
  AudioListener::SetPaused(true);
  EXPECT_TRUE(AudioListener::Paused());
  Frames(30);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlayedSeconds(), 0.3f, 1e-5f);
  AudioListener::SetPaused(false);

  Time::SetScale(0);
  Frames(30);
  EXPECT_NEAR(source.PlayedSeconds(), 0.3f, 1e-5f);
  Time::SetScale(1);

  Frames(6);
  EXPECT_TRUE(source.IsPlaying());
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, StopDisableAndDeactivationEndTheSound) {
  source.Play();
  Frames(1);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  source.SetEnabled(true);
  EXPECT_FALSE(source.IsPlaying()) << "disabling stopped it; enabling doesn't resume it";

  source.Play();
  speaker.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  speaker.SetActive(true);
  EXPECT_FALSE(source.IsPlaying()) << "a source that is off can't be started";
}

TEST_F(AudioTest, PlayRestartsFromTheBeginning) {
  source.Play();
  Frames(8);
  source.Play();
  Frames(8);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlayedSeconds(), 0.8f, 1e-5f);
}

TEST_F(AudioTest, ALoopPlaysUntilStoppedAndWrapsAround) {
  source.loop = true;
  source.Play();
  Frames(35);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlayedSeconds(), 0.5f, 1e-4f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsOnEveryEnable) {
  Template music{"Music", [this](GameObject& root) {
                   auto& s = root.AddComponent<AudioSource>();
                   s.clip = roar;
                   s.playOnAwake = true;
                 }};
  GameObject& object = Instantiate(music);
  AudioSource& s = *object.GetComponent<AudioSource>();
  EXPECT_TRUE(s.IsPlaying());
  Frames(5);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.PlayedSeconds(), 0);
}

TEST_F(AudioTest, WithoutAClipNothingPlays) {
  source.clip = nullptr;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  source.playOnAwake = true;
  source.SetEnabled(false);
  source.SetEnabled(true);
  EXPECT_FALSE(source.IsPlaying());

  source.clip = roar;
  source.PlayOneShot(nullptr);
  source.PlayOneShot(roar, 0.5f);
  EXPECT_FALSE(source.IsPlaying()) << "a one-shot leaves the source's own state alone";
}

TEST(AudioPause, EachEngineStartsUnpaused) {
  {
    Engine first;
    AudioListener::SetPaused(true);
    EXPECT_TRUE(AudioListener::Paused());
  }
  Engine second;
  EXPECT_FALSE(AudioListener::Paused());
}

}  // namespace
}  // namespace Stompvale
