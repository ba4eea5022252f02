// Sources playing clips on the audio clock: length and pitch, the global pause and the time
// scale holding sound, stopping and disabling, looping, and starting on enable; the ring of
// recent one-shots that the mixer reads; and the
// synthesised clips: their lengths, silent ends, pitch and sameness from run to run.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/recorder.h"

namespace Stompvale {
namespace {

constexpr double kStep = 0.1;  // whole microseconds, so that frames add up exactly

class AudioTest : public EngineTest {
 protected:
  // With the time scale at 1, n frames move a playing source n * 0.1 * pitch seconds into its
  // clip. One step stays below the 0.25 s that the engine counts for a frame at most, so no time
  // is lost.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(kStep);
  }
  // The one-second clip is given no samples: the source tests need only its length. The clip and
  // the speaker must stay declared above the source, whose initialiser reads both while the
  // fixture is being built.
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

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter in
// failure messages, where it would otherwise dump the struct's raw bytes.
void PrintTo(const PitchCase& c, std::ostream* os) {
  *os << "pitch " << c.pitch;
}

// The fixture already brings in the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second one.
class AudioPitchTest : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioPitchTest, PlaysForTheClipLengthOverThePitch) {
  const PitchCase& c = GetParam();
  source.pitch = c.pitch;
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.PlayedSeconds(), 0);
  Frames(3);
  EXPECT_NEAR(source.PlayedSeconds(), 0.3f * c.pitch, 1e-5f) << "seconds into the clip";
  // Together with the three frames above this makes framesUntilDone - 1 frames, so the clip is
  // still playing; two more make framesUntilDone + 1, and it is over. At pitch 2 that is 4 and
  // then 6 frames around the expected 5. Checking on either side keeps the test off the exact end,
  // and a new case needs at least 4 frames.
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
  // Thirty frames are three times the clip's length, so a clock that kept running would have ended
  // the sound. A held source still counts as playing and keeps its position.
  Frames(30);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlayedSeconds(), 0.3f, 1e-5f);
  AudioListener::SetPaused(false);

  Time::SetScale(0);
  Frames(30);
  EXPECT_NEAR(source.PlayedSeconds(), 0.3f, 1e-5f);
  Time::SetScale(1);

  // Three frames before the holds and six after make 0.9 s of sound, so the clip is still on; two
  // more take it to 1.1 s. The sixty held frames add nothing.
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
  // The object is inactive, so this call must be dropped and not remembered: a queued start would
  // show up as soon as the object is active again.
  source.Play();
  speaker.SetActive(true);
  EXPECT_FALSE(source.IsPlaying()) << "a source that is off can't be started";
}

TEST_F(AudioTest, PlayRestartsFromTheBeginning) {
  source.Play();
  Frames(8);
  source.Play();
  // Sixteen frames have passed since the first Play, more than the ten the clip lasts. Still
  // playing at 0.8 s is possible only if the second Play went back to zero.
  Frames(8);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlayedSeconds(), 0.8f, 1e-5f);
}

TEST_F(AudioTest, ALoopPlaysUntilStoppedAndWrapsAround) {
  source.loop = true;
  source.Play();
  // 3.5 s of a one-second loop is three full rounds and a half, so the position reads 0.5 and not
  // 3.5.
  Frames(35);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlayedSeconds(), 0.5f, 1e-4f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsOnEveryEnable) {
  // A template's callbacks run once its build function is done, so the clip and playOnAwake are
  // already set when the source is first enabled.
  Template music{"Music", [this](GameObject& root) {
                   auto& s = root.AddComponent<AudioSource>();
                   s.clip = roar;
                   s.playOnAwake = true;
                 }};
  GameObject& object = Instantiate(music);
  AudioSource& s = *object.GetComponent<AudioSource>();
  EXPECT_TRUE(s.IsPlaying());
  // Moves the position off zero, so that the zero read after reactivation proves a fresh start and
  // not a resumed one.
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
  // Switching the source off and on runs the start on enable as well, the second way to begin
  // playing, and it must cope with a null clip too.
  source.playOnAwake = true;
  source.SetEnabled(false);
  source.SetEnabled(true);
  EXPECT_FALSE(source.IsPlaying());

  // With a clip back in place, a false IsPlaying below can't be blamed on its absence. The null
  // one-shot must simply be ignored.
  source.clip = roar;
  source.PlayOneShot(nullptr);
  source.PlayOneShot(roar, 0.5f);
  EXPECT_FALSE(source.IsPlaying()) << "a one-shot leaves the source's own state alone";
}

TEST_F(AudioTest, OneShotsAreKeptInARingWithTheirClipVolumeAndStart) {
  AudioSystem& audio = engine.System<AudioSystem>();
  const auto step = std::make_shared<AudioClip>(AudioClip{"Step", 0.2f});
  source.volume = 0.5f;
  source.pitch = 2;
  source.PlayOneShot(step, 0.5f);
  // Moves the clock to 0.2 s, which tells the two start times apart: 0 for the first shot, 0.2 for
  // the second.
  Frames(2);
  source.PlayOneShot(roar);
  ASSERT_EQ(audio.OneShotCount(), 2u);
  // Shots are asked for by a running number counted from the first one ever started, not by their
  // place in the ring. The answer is null both for a number not reached yet and for one already
  // overwritten.
  const OneShot* first = audio.RecentOneShot(0);
  const OneShot* second = audio.RecentOneShot(1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->clip, step);
  EXPECT_FLOAT_EQ(first->volume, 0.25f) << "the source's volume times the shot's";
  EXPECT_EQ(first->pitch, 2);
  EXPECT_EQ(first->startedAt, 0);
  EXPECT_EQ(second->clip, roar);
  EXPECT_NEAR(second->startedAt, 0.2, 1e-9);
  EXPECT_EQ(audio.RecentOneShot(2), nullptr) << "not started yet";

  // The newest shots push the oldest out of the ring.
  for (std::size_t i = 0; i < AudioSystem::kOneShotRing; ++i)
    source.PlayOneShot(step);
  // The ring now holds exactly the last kOneShotRing shots, numbers 2 to count - 1. Number 1 is
  // the newest one lost, and count - kOneShotRing, which is 2, is the oldest one kept, so these
  // checks sit right on the edge.
  const uint64_t count = audio.OneShotCount();
  EXPECT_EQ(count, 2 + AudioSystem::kOneShotRing);
  EXPECT_EQ(audio.RecentOneShot(1), nullptr);
  EXPECT_EQ(audio.RecentOneShot(count - AudioSystem::kOneShotRing)->clip, step);
  EXPECT_EQ(audio.RecentOneShot(count - 1)->clip, step);
}

TEST_F(AudioTest, NoOneShotWithoutAClipFromASourceThatIsOffOrWhileTheSoundIsPaused) {
  AudioSystem& audio = engine.System<AudioSystem>();
  source.PlayOneShot(nullptr);
  source.SetEnabled(false);
  source.PlayOneShot(roar);
  source.SetEnabled(true);
  AudioListener::SetPaused(true);
  source.PlayOneShot(roar);
  // Frames pass during the pause and the count is read after it lifts, so a shot put off until
  // later would be noticed. The last shot then proves that the source itself can still play.
  Frames(3);
  AudioListener::SetPaused(false);
  EXPECT_EQ(audio.OneShotCount(), 0u) << "a shot held back would burst out after the pause";
  source.PlayOneShot(roar);
  EXPECT_EQ(audio.OneShotCount(), 1u);
}

// Two bars at 120 beats a minute: four seconds.
TuneScore MarchScore() {
  TuneScore score;
  score.beatsPerMinute = 120;
  // Each melody entry lasts one beat and each bass entry a bar of four, so eight notes and two
  // bass notes both fill 8 beats of 0.5 s. A rest takes up its beat like a note does.
  score.melody = {0, 3, 7, TuneScore::kRest, 5, 3, 0, -2};
  score.bass = {0, 5};
  score.volume = 0.6f;
  return score;
}

struct SynthCase {
  const char* name;
  // Held as a function so that the test can build the clip twice and compare the results.
  std::function<std::shared_ptr<const AudioClip>()> make;
  float seconds;
  float volume;  // the loudest a sample may be
};

void PrintTo(const SynthCase& c, std::ostream* os) {
  *os << c.name;
}

// No engine is created for these tests, so the makers have to work without one.
class SynthTest : public ::testing::TestWithParam<SynthCase> {};

TEST_P(SynthTest, AClipHasItsLengthInSamplesStartsAndEndsSilentAndIsTheSameEachTime) {
  const SynthCase& c = GetParam();
  const auto clip = c.make();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->sampleRate, Synth::kSampleRate);
  // The asked length is rounded to whole samples, and the clip's own length is then worked out
  // from the sample count. It can therefore differ from the asked one by up to half a sample.
  EXPECT_EQ(clip->samples.size(), std::size_t(std::lround(c.seconds * Synth::kSampleRate)));
  EXPECT_FLOAT_EQ(clip->length, float(clip->samples.size()) / float(clip->sampleRate));

  float peak = 0;
  for (float s : clip->samples)
    peak = std::max(peak, std::fabs(s));
  EXPECT_LE(peak, c.volume + 1e-6f);
  EXPECT_GT(peak, 0.3f * c.volume) << "not silent";

  // The ends fade: the first and last samples are silent and the first milliseconds quiet, so
  // starting or stopping the clip makes no click.
  EXPECT_EQ(clip->samples.front(), 0);
  EXPECT_EQ(clip->samples.back(), 0);
  // The same index walks in from both ends, eleven samples each way, so a case added to the list
  // must be longer than that.
  for (std::size_t i = 0; i < 11; ++i) {
    EXPECT_LE(std::fabs(clip->samples[i]), 0.1f * c.volume) << "sample " << i;
    EXPECT_LE(std::fabs(clip->samples[clip->samples.size() - 1 - i]), 0.1f * c.volume)
        << "sample " << i << " from the end";
  }

  EXPECT_EQ(c.make()->samples, clip->samples) << "the same arguments give the same sound";
}

INSTANTIATE_TEST_SUITE_P(
    Makers, SynthTest,
    ::testing::Values(
        SynthCase{"Tone", [] { return Synth::Tone("Beep", 880, 0.12f, 0.5f); }, 0.12f, 0.5f},
        SynthCase{"Noise", [] { return Synth::Noise("Crunch", 0.6f, 0.9f); }, 0.6f, 0.9f},
        SynthCase{"Roar", [] { return Synth::Roar("Roar1", 1.6f, 70); }, 1.6f, 1},
        SynthCase{"Sweep", [] { return Synth::Sweep("Jingle", 440, 110, 2); }, 2, 1},
        SynthCase{"Tune", [] { return Synth::Tune("March", MarchScore()); }, 4, 0.6f},
        SynthCase{"Ambience", [] { return Synth::Ambience("Surf", 6, 3, 0.6f, 0.7f); }, 6, 0.7f}),
    [](const ::testing::TestParamInfo<SynthCase>& info) { return std::string(info.param.name); });

// Sign changes in the middle of the clip, away from the fades: twice the cycles played.
int Crossings(const AudioClip& clip, float fromSeconds, float toSeconds) {
  int crossings = 0;
  const auto first = std::size_t(fromSeconds * float(clip.sampleRate));
  const auto last = std::size_t(toSeconds * float(clip.sampleRate));
  for (std::size_t i = first + 1; i < last; ++i) {
    // A zero sample counts as positive, so passing from -1 through 0 to 1 is one crossing and not
    // two.
    if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++crossings;
  }
  return crossings;
}

TEST(Synth, TonesAndSweepsSoundAtTheAskedPitch) {
  // Half a second at 440 Hz is 220 cycles with two crossings each, hence 440. The tolerance covers
  // cycles cut off at the ends of the window.
  EXPECT_NEAR(Crossings(*Synth::Tone("A", 440, 1), 0.25f, 0.75f), 440, 2);
  // A glide from 200 to 600 Hz is at 300 Hz a quarter in and at 500 Hz three quarters in.
  const auto sweep = Synth::Sweep("Up", 200, 600, 2);
  // The window is centred on 0.5 s, a quarter of the way through. As the pitch rises evenly, its
  // average there is the 300 Hz at the centre, which gives 60 crossings in 0.1 s; the later window
  // gives 100.
  EXPECT_NEAR(Crossings(*sweep, 0.45f, 0.55f), 2 * 300 * 0.1f, 3);
  EXPECT_NEAR(Crossings(*sweep, 1.45f, 1.55f), 2 * 500 * 0.1f, 3);
  // Above half the sample rate a tone would fold back into a lower one: it is held at the top.
  const auto shrill = Synth::Tone("Shrill", 1e6f, 0.1f);
  EXPECT_TRUE(std::all_of(shrill->samples.begin(), shrill->samples.end(),
                          [](float s) { return std::isfinite(s) && std::fabs(s) <= 1; }));
}

TEST(Synth, ATuneLastsItsBeatsAndSoundsOnlyItsNotes) {
  TuneScore bassOnly;
  bassOnly.beatsPerMinute = 60;
  // One bass note a bar, at one second a beat. The closing rest still adds its four seconds, and
  // an empty melody doesn't shorten the tune.
  bassOnly.bass = {0, 7, TuneScore::kRest};
  EXPECT_FLOAT_EQ(Synth::Tune("Bass", bassOnly)->length, 12) << "three bars of four beats";

  TuneScore rests;
  rests.melody = {TuneScore::kRest, TuneScore::kRest};
  // Drums are switched apart from the notes and would sound through the rests. Without them the
  // clip keeps its length but must be exactly zero throughout.
  rests.drums = false;
  const auto silence = Synth::Tune("Rests", rests);
  EXPECT_GT(silence->samples.size(), 0u);
  EXPECT_TRUE(std::all_of(silence->samples.begin(), silence->samples.end(),
                          [](float s) { return s == 0; }));

  EXPECT_TRUE(Synth::Tune("Nothing", TuneScore{})->samples.empty());
  // The melody's note is where it was written: the root, A below middle C, in the first beat.
  TuneScore a;
  a.rootHz = 220;
  a.melody = {0};
  a.drums = false;
  // The window holds 0.2 s of 220 Hz, which is 44 cycles or 88 crossings.
  EXPECT_NEAR(Crossings(*Synth::Tune("A", a), 0.1f, 0.3f), 2 * 220 * 0.2f, 4);
}

TEST(Synth, NoisesOfDifferentNamesDiffer) {
  // Both calls differ in the name alone, so the noise has to be derived from it. Together with the
  // sameness check above, this makes a clip's name part of its sound.
  EXPECT_NE(Synth::Noise("Step", 0.2f)->samples, Synth::Noise("Blast", 0.2f)->samples);
  EXPECT_NE(Synth::Roar("Roar1", 1)->samples, Synth::Roar("Roar2", 1)->samples);
}

TEST(Synth, VeryShortEmptyAndOverlongClips) {
  const auto tick = Synth::Tone("Tick", 2000, 0.002f);
  ASSERT_EQ(tick->samples.size(), 44u);
  EXPECT_EQ(tick->samples.front(), 0) << "a clip shorter than its fades still starts silent";
  EXPECT_EQ(tick->samples.back(), 0);

  Log::SetEcho(false);
  // NaN compares false with everything, so a plain test for seconds <= 0 would let it through; it
  // must give an empty clip like zero and negative lengths do.
  for (float seconds : {0.0f, -1.0f, NAN}) {
    const auto clip = Synth::Tone("Nothing", 440, seconds);
    EXPECT_TRUE(clip->samples.empty()) << seconds;
    EXPECT_EQ(clip->length, 0) << seconds;
  }
  // Drops whatever the loop logged, so that the entry found below can only come from the overlong
  // clip.
  Log::ClearRecent();
  const auto endless = Synth::Noise("Endless", 1e9f);
  EXPECT_EQ(endless->length, Synth::kMaxSeconds);
  ASSERT_FALSE(Log::Recent().empty());
  EXPECT_NE(Log::Recent().back().find("Endless"), std::string::npos);
  Log::SetEcho(true);
}

TEST_F(AudioTest, ASynthesisedClipPlaysForItsLength) {
  source.clip = Synth::Tone("Beep", 440, 0.5f);
  source.Play();
  Frames(4);
  EXPECT_TRUE(source.IsPlaying());
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
  source.clip = Synth::Tone("Silence", 440, 0);
  source.Play();
  EXPECT_FALSE(source.IsPlaying()) << "an empty clip is over at once";
}

TEST(AudioPause, EachEngineStartsUnpaused) {
  {
    // The pause is reached through static calls, so it could outlive the engine it was set under.
    // The inner scope destroys the first engine before the second is built.
    Engine first;
    AudioListener::SetPaused(true);
    EXPECT_TRUE(AudioListener::Paused());
  }
  Engine second;
  EXPECT_FALSE(AudioListener::Paused());
}

}  // namespace
}  // namespace Stompvale
