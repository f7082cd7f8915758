// Settings written between frames take effect at the next simulated frame,
// whichever way they were written and whatever the emitter was doing: the
// emitter checks its settings again only when they changed, and these are
// the paths where a missed change would show.

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::ParticleScene;
using fc::testing::Quiet;

// A quiet emitter that emits rate particles a second once told to.
ParticleSystem& AddSilentEmitter(ParticleScene& s) {
  return s.AddEmitter([](ParticleSystem& e) { Quiet(e); });
}

TEST(ParticleSettingsChange, ARateWrittenBetweenFramesIsUsedNextFrame) {
  const struct {
    const char* name;
    // Writes a rate of 30 a second, with the emitter in some state; then
    // the emitter plays for a second.
    std::function<void(ParticleScene&, ParticleSystem&)> write;
  } cases[] = {
      {"while playing", [](ParticleScene&, ParticleSystem& e) { e.emission().rateOverTime = 30.0f; }},
      {"while paused",
       [](ParticleScene& s, ParticleSystem& e) {
         e.Pause();
         s.Run(0.5f);
         e.emission().rateOverTime = 30.0f;
         s.Run(0.5f);  // still paused: nothing is emitted
         EXPECT_EQ(e.particleCount(), 0);
         e.Play();
       }},
      {"after a stop, before the restart",
       [](ParticleScene& s, ParticleSystem& e) {
         e.Stop();
         s.Run(0.5f);
         e.emission().rateOverTime = 30.0f;
         e.Play();
       }},
      {"while the object is inactive",
       [](ParticleScene& s, ParticleSystem& e) {
         e.gameObject().SetActive(false);
         s.Run(0.5f);
         e.emission().rateOverTime = 30.0f;
         e.gameObject().SetActive(true);
       }},
      {"through a reference kept from an earlier frame",
       [](ParticleScene& s, ParticleSystem& e) {
         EmissionModule& emission = e.emission();
         s.Run(0.5f);
         emission.rateOverTime = 30.0f;
       }},
      {"to another value and back",
       [](ParticleScene& s, ParticleSystem& e) {
         e.emission().rateOverTime = 30.0f;
         s.Run(0.5f);
         e.Clear();
         e.emission().rateOverTime = 0.0f;
         s.Run(0.5f);
         EXPECT_EQ(e.particleCount(), 0);
         e.emission().rateOverTime = 30.0f;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    ParticleSystem& e = AddSilentEmitter(s);
    s.Run(0.5f);
    ASSERT_EQ(e.particleCount(), 0);
    c.write(s, e);
    s.Run(1.0f);
    EXPECT_NEAR(e.particleCount(), 30, 1);
  }
}

TEST(ParticleSettingsChange, BurstsEditedInPlaceFireAsEditedFromTheNextCycle) {
  ParticleScene s;
  ParticleSystem& e = s.AddEmitter([](ParticleSystem& em) {
    Quiet(em);
    em.main().duration = 1.0f;
    em.emission().bursts = {{0.5f, 3}};
  });
  std::vector<Burst>& bursts = e.emission().bursts;
  s.Run(1.0f);
  EXPECT_EQ(e.particleCount(), 3);
  bursts[0].count = 5;
  s.Run(1.0f);
  EXPECT_EQ(e.particleCount(), 8);
  bursts[0].time = 2.0f;  // past the end of the cycle: never fires
  s.Run(1.0f);
  EXPECT_EQ(e.particleCount(), 8);
}

// A pooled emitter is set up afresh for each use (as a burn mark is); every
// use keeps to its own cap, the third as well as the first.
TEST(ParticleSettingsChange, APooledEmitterKeepsEachUsesSettings) {
  ParticleScene s;
  ParticleSystem& e = AddSilentEmitter(s);
  e.gameObject().SetActive(false);
  for (const int cap : {5, 2, 8}) {
    SCOPED_TRACE(cap);
    e.main().maxParticles = cap;
    e.emission().rateOverTime = 100.0f;
    e.gameObject().SetActive(true);
    s.Run(0.5f);
    EXPECT_EQ(e.particleCount(), cap);
    e.gameObject().SetActive(false);
    EXPECT_EQ(e.particleCount(), 0);
  }
}

// A bad value is named once, however often it comes back, and it is
// replaced every time it does.
TEST(ParticleSettingsChange, ABadValueWrittenAgainIsReplacedAgainAndNamedOnce) {
  LogCapture log;
  ParticleScene s;
  ParticleSystem& e = AddSilentEmitter(s);
  e.emission().rateOverTime = 100.0f;
  e.main().maxParticles = -5;
  s.Run(0.5f);
  EXPECT_EQ(e.particleCount(), 0);
  e.main().maxParticles = 4;
  s.Run(0.5f);
  EXPECT_EQ(e.particleCount(), 4);
  e.Clear();
  e.main().maxParticles = -1;
  s.Run(0.5f);
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace fc
