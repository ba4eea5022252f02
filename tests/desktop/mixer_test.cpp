// The sound mixer: clips resampled by pitch, scaled by volume, summed and soft-clipped, held by
// the pause and wrapped when looping; voices carried on between the game's snapshots; and the
// device opening (or failing to) under SDL's silent driver.

#include "platform/desktop/mixer.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/recorder.h"

namespace Stompvale {
namespace {

constexpr int kOutRate = 44100;

// Stereo output for `seconds` of `voices`.
std::vector<float> Mix(std::vector<MixVoice>& voices, float seconds, bool paused = false) {
  std::vector<float> out(std::size_t(seconds * kOutRate) * 2, 0.5f);  // stale: must be overwritten
  MixVoices(voices, out, 2, kOutRate, paused);
  return out;
}

// The left channel, after checking the right one matches it.
std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> left;
  for (std::size_t i = 0; i < stereo.size(); i += 2) {
    EXPECT_EQ(stereo[i], stereo[i + 1]) << "frame " << i / 2;
    left.push_back(stereo[i]);
  }
  return left;
}

int Crossings(const std::vector<float>& wave, float fromSeconds, float toSeconds) {
  int crossings = 0;
  for (auto i = std::size_t(fromSeconds * kOutRate) + 1; i < std::size_t(toSeconds * kOutRate); ++i)
    crossings += (wave[i - 1] < 0) != (wave[i] < 0);
  return crossings;
}

float SoundingSeconds(const std::vector<float>& wave) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < wave.size(); ++i)
    if (std::fabs(wave[i]) > 1e-3f) last = i;
  return float(last + 1) / kOutRate;
}

struct PitchCase {
  float pitch;
  float hz;       // heard
  float seconds;  // sounding
};

class MixPitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixPitchTest, AToneIsResampledToItsPitch) {
  const PitchCase& c = GetParam();
  const auto tone = Synth::Tone("A", 441, 0.5f, 0.4f);
  std::vector<MixVoice> voices{{tone.get(), 1, c.pitch}};
  const std::vector<float> wave = Left(Mix(voices, 1.5f));
  EXPECT_NEAR(SoundingSeconds(wave), c.seconds, 0.01f);
  const float from = 0.2f * c.seconds, to = 0.8f * c.seconds;
  EXPECT_NEAR(Crossings(wave, from, to), 2 * c.hz * (to - from), 2);
  EXPECT_TRUE(voices[0].ended);
}

INSTANTIATE_TEST_SUITE_P(Pitches, MixPitchTest,
                         ::testing::Values(PitchCase{1, 441, 0.5f}, PitchCase{2, 882, 0.25f},
                                           PitchCase{0.5f, 220.5f, 1}));

TEST(Mix, AtPitchOneTheClipsSamplesComeThroughBetweenThemLinearly) {
  // The clip is at half the device's rate: every other output frame falls halfway between two.
  const AudioClip ramp{"Ramp", 1, {0, 0.1f, 0.3f, 0.2f}, kOutRate / 2};
  std::vector<MixVoice> voices{{&ramp}};
  const std::vector<float> wave = Left(Mix(voices, 10.0f / kOutRate));
  const std::vector<float> expected{0, 0.05f, 0.1f, 0.2f, 0.3f, 0.25f, 0.2f, 0.1f, 0, 0};
  ASSERT_EQ(wave.size(), expected.size());
  for (std::size_t i = 0; i < wave.size(); ++i)
    EXPECT_NEAR(wave[i], expected[i], 1e-6f) << "frame " << i;
}

TEST(Mix, VolumeScalesTheSound) {
  const auto tone = Synth::Tone("A", 441, 0.2f, 0.4f);
  std::vector<MixVoice> voices{{tone.get(), 1}, {tone.get(), 0.5f}, {tone.get(), 0}};
  std::vector<std::vector<float>> waves;
  for (const MixVoice& voice : voices) {
    std::vector<MixVoice> one{voice};
    waves.push_back(Left(Mix(one, 0.3f)));
  }
  for (std::size_t i = 0; i < waves[0].size(); ++i) {
    ASSERT_FLOAT_EQ(waves[1][i], 0.5f * waves[0][i]) << "frame " << i;
    ASSERT_EQ(waves[2][i], 0) << "frame " << i;
  }
  EXPECT_GT(*std::max_element(waves[0].begin(), waves[0].end()), 0.35f);
}

TEST(Mix, PausedIsSilentAndHoldsTheVoicesWhereTheyAre) {
  const auto tone = Synth::Tone("A", 441, 0.5f, 0.4f);
  std::vector<MixVoice> paused{{tone.get()}}, straight{{tone.get()}};
  Mix(paused, 0.1f);
  const double held = paused[0].position;
  EXPECT_GT(held, 0);
  for (float s : Mix(paused, 0.2f, true))
    ASSERT_EQ(s, 0);
  EXPECT_EQ(paused[0].position, held);
  EXPECT_FALSE(paused[0].ended);

  // Unpaused it goes on from where it stopped, as if the pause had never been.
  Mix(straight, 0.1f);
  EXPECT_EQ(Mix(paused, 0.2f), Mix(straight, 0.2f));
}

TEST(Mix, VoicesAddUpAndLoudSumsAreSoftClipped) {
  const auto low = Synth::Tone("Low", 300, 0.3f, 0.2f);
  const auto high = Synth::Tone("High", 500, 0.3f, 0.2f);
  std::vector<MixVoice> a{{low.get()}}, b{{high.get()}}, both{{low.get()}, {high.get()}};
  const auto waveA = Left(Mix(a, 0.3f)), waveB = Left(Mix(b, 0.3f));
  const auto sum = Left(Mix(both, 0.3f));
  for (std::size_t i = 0; i < sum.size(); ++i)
    ASSERT_NEAR(sum[i], waveA[i] + waveB[i], 1e-6f) << "quiet sums are left alone: frame " << i;

  // Four full-scale voices together would reach 4: they are bent below 1 instead of cut flat.
  const auto loud = Synth::Tone("Loud", 300, 0.3f, 1);
  std::vector<MixVoice> crowd(4, MixVoice{loud.get()});
  const auto clipped = Left(Mix(crowd, 0.3f));
  float peak = 0;
  for (float s : clipped)
    peak = std::max(peak, std::fabs(s));
  EXPECT_LT(peak, 1);
  EXPECT_GT(peak, 0.95f);

  for (float x : {0.0f, 0.3f, 0.5f})
    EXPECT_EQ(SoftClip(x), x);
  float previous = SoftClip(0.5f);
  for (float x = 0.51f; x < 3; x += 0.01f) {
    const float y = SoftClip(x);
    ASSERT_GT(y, previous) << "rising at " << x;
    ASSERT_LT(y, 1) << x;
    ASSERT_EQ(SoftClip(-x), -y);
    previous = y;
  }
  EXPECT_NEAR(SoftClip(0.5001f), 0.5001f, 1e-6f) << "no kink at the knee";
}

struct LoopCase {
  bool loop;
  float pitch;
  std::vector<float> expected;
};

class MixLoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(MixLoopTest, ALoopWrapsToItsStartAndAClipEnds) {
  const LoopCase& c = GetParam();
  const AudioClip ramp{"Ramp", 0.5f, {0, 0.1f, 0.2f, 0.3f, 0.4f}, 10};
  std::vector<MixVoice> voices{{&ramp, 1, c.pitch, c.loop}};
  std::vector<float> out(c.expected.size());
  MixVoices(voices, out, 1, 10, false);
  for (std::size_t i = 0; i < out.size(); ++i)
    EXPECT_NEAR(out[i], c.expected[i], 1e-6f) << "frame " << i;
  EXPECT_EQ(voices[0].ended, !c.loop);
  if (c.loop) {
    EXPECT_LT(voices[0].position, 5 + c.pitch);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loops, MixLoopTest,
    ::testing::Values(
        LoopCase{true, 1, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0, 0.1f, 0.2f, 0.3f, 0.4f, 0, 0.1f}},
        // Between the last sample and the first the loop is interpolated across its seam.
        LoopCase{true, 1.5f, {0, 0.15f, 0.3f, 0.2f, 0.1f, 0.25f, 0.4f, 0.05f, 0.2f, 0.35f}},
        LoopCase{false, 1.5f, {0, 0.15f, 0.3f, 0.2f, 0, 0, 0, 0}}));

// One snapshot entry of a source at `source`'s address.
MixEntry Entry(const int& source, double startedAt, const std::shared_ptr<const AudioClip>& clip,
               double seconds = 0) {
  return {&source, 0, startedAt, clip, 1, 1, false, seconds};
}

TEST(VoiceSet, AVoicePlaysOnAcrossSnapshotsAndARestartOrANewSourceStartsWhereTheGameSays) {
  const auto tone = Synth::Tone("A", 441, 2, 0.4f);
  const int first = 0, second = 0;
  VoiceSet set;
  std::vector<float> out(2 * 1024);
  set.Take(std::vector{Entry(first, 0, tone)});
  set.Mix(out, 2, kOutRate, false);
  const double played = set.Voices()[0].position;
  EXPECT_NEAR(played, 512, 1e-9) << "1024 frames at 44100 Hz are 512 samples of the clip";

  // The game has moved on a little less than the device: the device's place wins, so the voice
  // neither jumps back nor stutters. The volume and pitch follow the game.
  std::vector entries{Entry(first, 0, tone, 0.01), Entry(second, 0.5, tone, 0.25)};
  entries[0].volume = 0.5f;
  set.Take(entries);
  ASSERT_EQ(set.Voices().size(), 2u);
  EXPECT_EQ(set.Voices()[0].position, played);
  EXPECT_EQ(set.Voices()[0].volume, 0.5f);
  EXPECT_EQ(set.Voices()[1].position, 0.25 * Synth::kSampleRate);

  // Played again from the start, and the first source gone.
  set.Take(std::vector{Entry(second, 1.5, tone)});
  ASSERT_EQ(set.Voices().size(), 1u);
  EXPECT_EQ(set.Voices()[0].position, 0);

  // A one-shot is told apart by its number, even at the same time and on no source.
  MixEntry shot{nullptr, 1, 1.5, tone, 1, 1, false, 0};
  set.Take(std::vector{shot});
  set.Mix(out, 2, kOutRate, false);
  shot.oneShot = 2;
  set.Take(std::vector{MixEntry{nullptr, 1, 1.5, tone, 1, 1, false, 0}, shot});
  EXPECT_EQ(set.Voices()[0].position, played);
  EXPECT_EQ(set.Voices()[1].position, 0);
}

TEST(VoiceSet, KeepsAtMostItsVoices) {
  const auto tone = Synth::Tone("A", 441, 1);
  std::vector<int> sources(VoiceSet::kMaxVoices + 10);
  std::vector<MixEntry> entries;
  for (const int& source : sources)
    entries.push_back(Entry(source, 0, tone));
  VoiceSet set;
  set.Take(entries);
  EXPECT_EQ(set.Voices().size(), VoiceSet::kMaxVoices);
}

// SDL reads its driver from the environment when the audio starts.
class DummyAudioDriver {
 public:
  DummyAudioDriver() {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~DummyAudioDriver() {
    if (old_) {
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::optional<std::string> old_;
};

class MixerDeviceTest : public EngineTest {};

TEST_F(MixerDeviceTest, OpensOrSaysWhyAndPlaysTheGameWithoutFault) {
  DummyAudioDriver driver;
  auto& source = CreateObject("Speaker").AddComponent<AudioSource>();
  source.clip = Synth::Roar("Roar", 0.5f);
  source.loop = true;
  source.Play();

  Mixer mixer;
  mixer.Update(engine);  // before opening: nothing to play to
  std::string error;
  if (!mixer.Open(error)) {
    EXPECT_FALSE(error.empty());
    GTEST_SKIP() << "no audio device: " << error;
  }
  std::string again;
  EXPECT_TRUE(mixer.Open(again)) << "opening twice keeps the device";
  for (int frame = 0; frame < 12; ++frame) {
    if (frame % 3 == 0) source.PlayOneShot(Synth::Tone("Step", 200, 0.05f));
    if (frame == 6) AudioListener::SetPaused(true);
    if (frame == 9) AudioListener::SetPaused(false);
    engine.Frame(1.0 / 60);
    mixer.Update(engine);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  source.Stop();
  mixer.Update(engine);
}

}  // namespace
}  // namespace Stompvale
