// Settings that make no sense: each is named once in the log, replaced by
// the nearest usable value, and never crashes the emitter.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/log.h"
#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::ParticleScene;
using fc::testing::Quiet;

// Runs a table of unusable settings through real emitters and checks both the log and the
// particles that result. Each row starts from the same baseline, one particle fired at time 0 of a
// 2 second cycle, and then spoils a setting on top of it. After 1.5 seconds the log must hold
// exactly one error with the row's message, and the row's own check looks at the emitter. A
// particle count of 1 in those checks means that the baseline burst fired and nothing else did.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(ParticleSettings, BadValuesAreReportedOnceAndReplaced) {
  const struct {
    const char* name;
    std::function<void(ParticleSystem&)> spoil;
    // Looked for within the log, so a row may stop before the reported value and the replacement,
    // as the NaN duration row does.
    const char* message;
    std::function<void(const ParticleSystem&)> check;
  } cases[] = {
      {"negative duration", [](ParticleSystem& e) { e.main().duration = -1.0f; },
       "main.duration must be a number >= 0.05, got -1; using 0.05",
       // A burst per cycle of 0.05 s: 30 in 1.5 s.
       [](const ParticleSystem& e) { EXPECT_NEAR(e.particleCount(), 30, 2); }},
      {"NaN duration", [](ParticleSystem& e) { e.main().duration = kNaN; }, "main.duration must be a number >= 0.05",
       [](const ParticleSystem& e) { EXPECT_NEAR(e.particleCount(), 30, 2); }},
      {"negative cap", [](ParticleSystem& e) { e.main().maxParticles = -5; },
       "main.maxParticles must be >= 0, got -5; using 0",
       [](const ParticleSystem& e) { EXPECT_EQ(e.particleCount(), 0); }},
      {"infinite rate", [](ParticleSystem& e) { e.emission().rateOverTime = kInfinity; },
       "emission.rateOverTime must be a number >= 0, got inf; using 0",
       [](const ParticleSystem& e) { EXPECT_EQ(e.particleCount(), 1); }},
      {"negative rate", [](ParticleSystem& e) { e.emission().rateOverTime = -3.0f; },
       "emission.rateOverTime must be a number >= 0", [](const ParticleSystem& e) { EXPECT_EQ(e.particleCount(), 1); }},
      {"NaN start size", [](ParticleSystem& e) { e.main().startSize = MinMaxCurve::Range(1.0f, kNaN); },
       "main.startSize must be finite, got 1..nan; using 1..0",
       [](const ParticleSystem& e) {
         // With the NaN end replaced by 0 the range runs from 1 down to 0, so sizes from 0 to 1
         // are right. A NaN size would fail too, because comparisons with NaN are false.
         for (const Particle& p : e.particles()) EXPECT_TRUE(p.size >= 0.0f && p.size <= 1.0f);
       }},
      {"NaN lifetime", [](ParticleSystem& e) { e.main().startLifetime = MinMaxCurve::Constant(kNaN); },
       "main.startLifetime must be finite", [](const ParticleSystem& e) { EXPECT_EQ(e.particleCount(), 0); }},
      {"NaN gravity", [](ParticleSystem& e) { e.main().gravityModifier = kNaN; }, "main.gravityModifier must be finite",
       [](const ParticleSystem& e) { EXPECT_TRUE(std::isfinite(e.particles()[0].position.y)); }},
      {"negative radius",
       [](ParticleSystem& e) {
         e.shape().enabled = true;
         e.shape().radius = -2.0f;
       },
       "shape.radius must be a number >= 0, got -2; using 0",
       [](const ParticleSystem& e) { EXPECT_EQ(e.particles()[0].position, Vec3::Zero()); }},
      {"NaN angle",
       [](ParticleSystem& e) {
         e.shape().enabled = true;
         e.shape().angle = kNaN;
       },
       "shape.angle must be finite", [](const ParticleSystem& e) { EXPECT_EQ(e.particleCount(), 1); }},
      {"negative burst",
       [](ParticleSystem& e) {
         // The baseline burst is index 0, so this one is reported as bursts[1]. The count of 1
         // then shows that the good burst still fires.
         e.emission().bursts.push_back({0.2f, -4});
       },
       "emission.bursts[1] needs a finite time and a count >= 0, got time 0.2 count -4; it never fires",
       [](const ParticleSystem& e) { EXPECT_EQ(e.particleCount(), 1); }},
      {"NaN size multiplier",
       [](ParticleSystem& e) {
         e.sizeOverLifetime().enabled = true;
         e.sizeOverLifetime().endMultiplier = kNaN;
       },
       "sizeOverLifetime multipliers must be finite",
       [](const ParticleSystem& e) { EXPECT_EQ(e.particles()[0].size, 1.0f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Created before the scene, so errors logged during the emitter's setup are counted along with
    // those from the run.
    LogCapture log;
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Quiet(e);
      e.main().duration = 2.0f;
      e.emission().bursts = {{0.0f, 1}};
      // Has to come last, or the baseline values would overwrite the row's bad ones.
      c.spoil(e);
    });
    s.Run(1.5f);
    // The run covers many steps, so an error repeated at each step would push the count past 1.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(std::string("ParticleSystem on \"emitter\": ") + c.message))
        << (log.lines().empty() ? std::string("no line") : log.lines().front().text);
    c.check(ps);
  }
}

}  // namespace
}  // namespace fc
