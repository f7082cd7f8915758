// How many sounds play at once: each sound's own limit and the limit of
// all sounds together hold however many start in one frame; a newer event
// takes the place of the oldest voice; loops are never taken; voices end
// when their sound does; and a burst of sounds mixed offline stays below
// full scale with every started voice heard.

#include <gtest/gtest.h>

#include <memory>

#include "audio_test_sounds.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/offline_mixer.h"
#include "platform/audio/voice_table.h"

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(VoiceTableTest, ManyStartsInOneFrameGetNoMoreThanTheSoundsLimit) {
  struct Case {
    int soundLimit;
    int tableLimit;
    int starts;
    int voices;
  };
  for (const Case& c : {Case{4, 24, 40, 4}, Case{1, 24, 3, 1}, Case{24, 24, 40, 24}, Case{8, 5, 40, 5}}) {
    VoiceTable table(c.tableLimit);
    int started = 0;
    for (int i = 0; i < c.starts; ++i) started += table.Start(0, c.soundLimit, 1.0, false).voice != kNoVoice ? 1 : 0;
    EXPECT_EQ(started, c.voices) << c.soundLimit << "/" << c.tableLimit;
    EXPECT_EQ(table.playing(0), static_cast<std::size_t>(c.voices));
  }
}

TEST(VoiceTableTest, ANewerVoiceTakesThePlaceOfTheOldestOfItsSound) {
  VoiceTable table(24);
  const VoiceId first = table.Start(0, 2, 1.0, false).voice;
  table.Advance(kFrame);
  const VoiceId second = table.Start(0, 2, 1.0, false).voice;
  const VoiceId other = table.Start(1, 2, 1.0, false).voice;  // another sound's voice is no candidate
  table.Advance(kFrame);
  const VoiceStart third = table.Start(0, 2, 1.0, false);
  EXPECT_NE(third.voice, kNoVoice);
  EXPECT_EQ(third.stolen, first);
  EXPECT_FALSE(table.Playing(first));
  EXPECT_TRUE(table.Playing(second));
  EXPECT_TRUE(table.Playing(other));
  EXPECT_EQ(table.playing(0), 2u);
}

TEST(VoiceTableTest, TheSharedLimitTakesTheOldestOneShotOfAnySoundButNeverALoop) {
  VoiceTable table(3);
  const VoiceId loop = table.Start(0, 1, 0.0, true).voice;
  const VoiceId a = table.Start(1, 4, 5.0, false).voice;
  const VoiceId b = table.Start(2, 4, 5.0, false).voice;
  table.Advance(kFrame);
  const VoiceStart c = table.Start(3, 4, 5.0, false);
  EXPECT_EQ(c.stolen, a);
  EXPECT_TRUE(table.Playing(loop));
  EXPECT_TRUE(table.Playing(b));
  EXPECT_EQ(table.playing(), 3u);

  // Only loops left to take: the new voice is dropped.
  VoiceTable loops(2);
  loops.Start(0, 4, 0.0, true);
  loops.Start(1, 4, 0.0, true);
  loops.Advance(kFrame);
  EXPECT_EQ(loops.Start(2, 4, 1.0, false).voice, kNoVoice);
}

TEST(VoiceTableTest, AVoiceEndsWithItsSoundAndALoopOnlyWhenStopped) {
  VoiceTable table(24);
  const VoiceId shot = table.Start(0, 4, 0.1, false).voice;
  const VoiceId loop = table.Start(1, 1, 0.1, true).voice;
  EXPECT_TRUE(table.Advance(0.05).empty());
  const std::vector<VoiceId> ended = table.Advance(0.06);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], shot);
  // The list is kept between calls: the next one names only what it ended.
  EXPECT_TRUE(table.Advance(10.0).empty());
  EXPECT_TRUE(table.Playing(loop));
  table.Stop(loop);
  EXPECT_FALSE(table.Playing(loop));
  EXPECT_EQ(table.playing(), 0u);
}

TEST(VoiceLimitMixTest, FortyFiresGoingOutInOneFrameDoNotClipAndEveryStartedVoiceIsHeard) {
  auto mixerOwned = std::make_unique<OfflineMixer>();
  OfflineMixer& mixer = *mixerOwned;
  AudioSystem audio(testing::Bank({testing::SteadyTone("out", 0.5f, 3)}), std::move(mixerOwned));
  audio.SetListener({{0, 0, 0}});
  for (int frame = 0; frame < 3; ++frame) {
    for (int i = 0; i < 40; ++i) audio.Play("out", {0, 0, 1});
    audio.Advance(kFrame);
    EXPECT_EQ(audio.voicesPlaying(), 3u);
  }
  audio.Advance(1.0);
  EXPECT_EQ(audio.plays().at("out"), 3 * 3);  // three a frame: each frame's three take the last frame's places
  EXPECT_EQ(audio.dropped().at("out"), 3 * 37);
  const MixFigures figures = mixer.figures();
  EXPECT_LT(figures.peak, 1.0f);
  EXPECT_GT(figures.peak, 0.5f);
  EXPECT_EQ(figures.voicesHeard.at("out"), audio.plays().at("out"));
}

}  // namespace
}  // namespace fc
