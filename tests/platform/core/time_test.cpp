// The frame clock: scaled and unscaled time, the longest frame and the
// fixed step seen from inside the physics step.

#include "platform/core/time.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.h"

namespace fc {
namespace {

TEST(Time, TheScaleActsOnScaledTimeOnly) {
  // With a scale of 0.5, three frames of 0.1 give a delta of 0.05 and a scaled total of 0.15,
  // while the unscaled total is 0.3. A scale of 0 stops scaled time but frames are still counted.
  const struct {
    float scale;
    float frameSeconds;
    int frames;
    float expectedDelta;
  } cases[] = {
      {1.0f, 0.1f, 3, 0.1f},  {0.5f, 0.1f, 3, 0.05f}, {0.0f, 0.1f, 3, 0.0f},
      {2.0f, 0.05f, 4, 0.1f}, {-1.0f, 0.1f, 2, 0.0f},  // a negative scale is taken as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    Scene scene;
    scene.time().setTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) scene.Step(c.frameSeconds);
    const Time& time = scene.time();
    EXPECT_FLOAT_EQ(time.deltaTime(), c.expectedDelta);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), c.frameSeconds);
    EXPECT_NEAR(time.time(), static_cast<double>(c.expectedDelta) * c.frames, 1e-6);
    EXPECT_NEAR(time.unscaledTime(), static_cast<double>(c.frameSeconds) * c.frames, 1e-6);
    EXPECT_EQ(time.frameCount(), static_cast<std::uint64_t>(c.frames));
    EXPECT_GE(time.timeScale(), 0.0f);
  }
}

TEST(Time, LongFramesAreCutAndNegativeFramesCountAsZero) {
  // A frame of exactly the maximum passes unchanged, and so does 0.25; one second is cut. The
  // unscaled total adds the cut length, not the requested one.
  const struct {
    float requested;
    float expected;
  } cases[] = {{1.0f, Time::kMaximumDeltaTime},
               {Time::kMaximumDeltaTime, Time::kMaximumDeltaTime},
               {0.25f, 0.25f},
               {-0.5f, 0.0f},
               {0.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    Time time;
    time.BeginFrame(c.requested);
    EXPECT_EQ(time.unscaledDeltaTime(), c.expected);
    EXPECT_EQ(time.deltaTime(), c.expected);
    EXPECT_EQ(time.unscaledTime(), static_cast<double>(c.expected));
  }
}

TEST(Time, FixedStepLengthRejectsNonPositiveValues) {
  Time time;
  EXPECT_EQ(time.fixedDeltaTime(), 0.02f) << "the default step";
  time.setFixedDeltaTime(0.05f);
  // Zero and negative lengths are ignored and not clamped, so the earlier 0.05 stays in force.
  time.setFixedDeltaTime(0.0f);
  time.setFixedDeltaTime(-1.0f);
  EXPECT_EQ(time.fixedDeltaTime(), 0.05f);
}

// Notes the clock as seen from FixedUpdate and Update.
class ClockReader : public Component {
 public:
  std::vector<float> fixedDeltas;
  std::vector<float> frameDeltas;
  bool fixedFlagInFixedUpdate = true;
  bool fixedFlagInUpdate = false;

  void FixedUpdate() override {
    fixedDeltas.push_back(scene().time().deltaTime());
    fixedFlagInFixedUpdate = fixedFlagInFixedUpdate && scene().time().inFixedStep();
  }
  void Update() override {
    frameDeltas.push_back(scene().time().deltaTime());
    fixedFlagInUpdate = fixedFlagInUpdate || scene().time().inFixedStep();
  }
};

TEST(Time, InsideAPhysicsStepDeltaTimeIsTheFixedStep) {
  Scene scene;
  scene.time().setFixedDeltaTime(0.02f);
  auto& reader = scene.CreateObject("reader").AddComponent<ClockReader>();
  // A frame of 0.05 holds two and a half steps of 0.02. The remainder has to carry over for the
  // two frames together to give five steps.
  scene.Step(0.05f);
  scene.Step(0.05f);
  EXPECT_EQ(reader.fixedDeltas, (std::vector<float>{0.02f, 0.02f, 0.02f, 0.02f, 0.02f}));
  EXPECT_EQ(reader.frameDeltas, (std::vector<float>{0.05f, 0.05f}));
  EXPECT_TRUE(reader.fixedFlagInFixedUpdate);
  EXPECT_FALSE(reader.fixedFlagInUpdate);
  EXPECT_FALSE(scene.time().inFixedStep());
}

}  // namespace
}  // namespace fc
