// The sound of dust going in: one patter at most every interval while the
// count grows, as loud as the grains it stands for, and silence when the
// count stands still; in the scene, a stream of sucked grains is a steady
// patter at the mouth.

#include "vacuum/dust_patter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dust_fixture.h"
#include "platform/audio/audio_system.h"
#include "vacuum/vacuum_sound_names.h"

namespace fc {
namespace {

TEST(DustPatter, PattersAtMostOncePerIntervalWhileGrainsGoIn) {
  DustPatterSettings settings;
  settings.interval = 0.1f;
  settings.grainsForFullGain = 10;
  settings.quietestGain = 0.2f;
  DustPatter patter(settings);
  struct Step {
    std::uint32_t count;
    double now;
    float gain;  // 0: none
  };
  const Step steps[] = {
      {0, 0.00, 0.0f},                      // nothing gone in
      {5, 0.02, 0.6f},                      // five grains: halfway to full
      {6, 0.05, 0.0f},                      // too soon: the grain waits
      {8, 0.10, 0.0f},                      // still too soon
      {9, 0.13, 0.52f},                     // four grains since the last
      {9, 0.40, 0.0f},                      // no new grain: silence
      {40, 0.50, 1.0f},                     // a lump: full, not more
      {40, 0.70, 0.0f},  {30, 0.80, 0.0f},  // a count that went back is no new grain
      {41, 0.90, 0.28f},
  };
  for (const Step& step : steps) {
    EXPECT_NEAR(patter.Heard(step.count, step.now), step.gain, 1e-6f) << "at " << step.now;
  }
  EXPECT_EQ(patter.unheard(), 0u);
}

// Counts the voices started, by name.
class PlaysSpy final : public AudioBackend {
 public:
  void Load(const SoundBank&) override {}
  void Start(VoiceId, const VoiceParams&) override {}
  void Update(VoiceId, const VoiceParams&) override {}
  void Stop(VoiceId) override {}
  void SetListener(const ListenerPose&) override {}
  void SetMasterGain(float) override {}
  void Advance(double) override {}
};

TEST(DustPatter, SuckingAStreamOfGrainsIsASteadyPatterAtTheMouth) {
  testing::DustScene s(testing::SmallField(20000));
  SoundRecipe recipe;
  recipe.name = VacuumSoundNames::DustSucked;
  recipe.seconds = 0.05f;
  recipe.maxVoices = 4;
  SoundLayer tone;
  tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  recipe.layers = {tone};
  AudioSystem& audio = s.nozzle.scene->AddSystem<AudioSystem>(
      std::make_shared<const SoundBank>(std::vector<SoundRecipe>{recipe}, 8000), std::make_unique<PlaysSpy>());
  const auto plays = [&] {
    const auto found = audio.plays().find(VacuumSoundNames::DustSucked);
    return found == audio.plays().end() ? 0 : found->second;
  };

  // Two seconds in dust mode, walking across fresh dust at 2 units a second.
  for (int frame = 0; frame < 120; ++frame) {
    s.nozzle.character->transform().setPosition({-2.0f + static_cast<float>(frame) / 30.0f, 0.0f, 0.0f});
    s.Frames(1);
  }
  ASSERT_GT(s.dust->consumedCount(), 100u);
  // One patter per 0.08 s at most: 25 in two seconds; grains go in all along.
  EXPECT_GE(plays(), 20);
  EXPECT_LE(plays(), 25);
  EXPECT_LT(static_cast<std::uint32_t>(plays()), s.dust->consumedCount()) << "fewer patters than grains";

  s.nozzle.Hold(true);  // ghost-eating mode: no dust goes in
  s.Frames(30);
  const int afterSwing = plays();
  s.Frames(120);
  EXPECT_EQ(plays(), afterSwing);
}

}  // namespace
}  // namespace fc
