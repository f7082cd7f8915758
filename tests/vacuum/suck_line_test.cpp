// Suction streaks: homing on the moving mouth at their speed, arriving in
// distance / speed seconds, going back to the pool when they arrive or when
// the nozzle turns away, fading on the way, and starting at full colour each
// time they are used again.

#include <gtest/gtest.h>

#include "nozzle_fixture.h"
#include "platform/core/quat.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::NozzleScene;

// Starts a streak at offset from the mouth (on its floor level) closing in
// at speed.
SuckLine& Launch(NozzleScene& s, SuckLine& line, Vec3 offset, float speed) {
  line.gameObject().SetActive(true);
  line.transform().setPosition(s.mouthPosition() + offset);
  line.speed = speed;
  line.Init(*s.head);
  return line;
}

SuckLine& LaunchFromPool(NozzleScene& s, Vec3 offset, float speed) {
  SuckLine* line = nullptr;
  EXPECT_TRUE(s.head->pool->TryInstantiate(line));
  return Launch(s, *line, offset, speed);
}

struct FlightCase {
  const char* name;
  float turnDegrees;  // the character turns by this much after 20 frames
  float walkSpeed;    // units per second along x, carrying the mouth
  bool arrives;
};

class StreakFlight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(StreakFlight, ReachesTheMouthInOneSecondUnlessTheNozzleTurnsAway) {
  const FlightCase c = GetParam();
  NozzleScene s;
  s.Frames(1);
  const float reach = s.head->ghostEatDst;
  SuckLine& line = LaunchFromPool(s, {reach * 0.6f, 0.0f, reach * 0.8f}, reach);
  ASSERT_EQ(s.head->streaksActive(), 1);
  int frames = 0;
  float lastGap = 0.0f;
  while (line.gameObject().activeSelf() && frames < 200) {
    lastGap = Vec3::Distance(line.transform().position(), s.mouthPosition());
    if (frames == 20) s.character->transform().setEulerAngles({0.0f, c.turnDegrees, 0.0f});
    s.character->transform().Translate({c.walkSpeed * testing::kNozzleFrame, 0.0f, 0.0f});
    s.Frames(1);
    ++frames;
  }
  if (c.arrives) {
    // The first step is taken by Init, so 59 or 60 frames make up the second.
    EXPECT_GE(frames, 59) << c.name;
    EXPECT_LE(frames, 60) << c.name;
    EXPECT_LT(lastGap, 0.1f) << c.name << ": the last frame before arriving is at the moving mouth";
  } else {
    EXPECT_EQ(frames, 21) << c.name << ": handed back in the frame of the turn";
  }
  EXPECT_EQ(s.head->streaksActive(), 0) << c.name;
  EXPECT_EQ(s.head->pool->available.back(), &line) << c.name << ": back at the end of the queue";
}

INSTANTIATE_TEST_SUITE_P(
    Turns, StreakFlight,
    ::testing::Values(FlightCase{"still", 0.0f, 0.0f, true}, FlightCase{"walking", 0.0f, 2.0f, true},
                      FlightCase{"turn 30 right", 30.0f, 0.0f, true}, FlightCase{"turn 35 left", -35.0f, 0.0f, true},
                      FlightCase{"turn 40 right", 40.0f, 0.0f, false}, FlightCase{"turn 90 left", -90.0f, 1.0f, false},
                      FlightCase{"turn round", 180.0f, 0.0f, false}));

TEST(StreakMotion, FacesTheMouthAndMovesAtItsSpeed) {
  NozzleScene s;
  s.Frames(1);
  SuckLine& line = LaunchFromPool(s, {0.0f, 0.0f, 3.0f}, 1.5f);
  EXPECT_FLOAT_EQ(line.initialDst, 3.0f);
  EXPECT_THAT(line.transform().forward(), testing::Vec3Near({0.0f, 0.0f, -1.0f}, 1e-4f));
  EXPECT_EQ(line.initialVacuumDir2D, Vec2(0.0f, 1.0f));
  s.Frames(29);  // with Init's step, half a second
  EXPECT_NEAR(line.t, 0.25f, 1e-4f);
  EXPECT_THAT(line.transform().position(), testing::Vec3Near(s.mouthPosition() + Vec3(0.0f, 0.0f, 2.25f), 1e-3f));
}

TEST(StreakMotion, AStreakStartedAtTheMouthGoesStraightBack) {
  NozzleScene s;
  s.Frames(1);
  SuckLine& line = LaunchFromPool(s, Vec3::Zero(), 1.0f);
  EXPECT_FALSE(line.gameObject().activeSelf());
  EXPECT_EQ(line.t, 0.0f) << "reset on the way back";
  EXPECT_EQ(s.head->streaksActive(), 0);
}

TEST(StreakColour, FadesOnTheWayAndEveryUseStartsAtFullColour) {
  NozzleScene s;
  s.Frames(1);
  GameObject& object = s.scene->Instantiate(s.head->suckLineTemplate);
  SuckLine& line = *object.GetComponent<SuckLine>();
  const Rgba full = s.look.color;
  for (int use = 1; use <= 3; ++use) {
    Launch(s, line, {-2.0f, 0.0f, 2.0f}, 2.0f);
    EXPECT_EQ(line.initialCol, full) << "use " << use;
    EXPECT_EQ(line.targetCol, Rgba(full.r, full.g, full.b, 0.0f)) << "use " << use;
    float lowestAlpha = full.a;
    float alphaAtHalf = -1.0f;
    for (int frame = 1; line.gameObject().activeSelf(); ++frame) {
      const Rgba now = line.lineRenderer->color;
      EXPECT_EQ(Rgba(now.r, now.g, now.b, full.a), full) << "only the alpha fades";
      EXPECT_NEAR(now.a, full.a * (1.0f - Clamp01(line.t)), 1e-5f) << "use " << use;
      lowestAlpha = std::min(lowestAlpha, now.a);
      if (frame == 42) alphaAtHalf = now.a;
      s.Frames(1);
    }
    EXPECT_NEAR(alphaAtHalf, full.a * 0.5f, 0.02f) << "use " << use;
    EXPECT_LT(lowestAlpha, 0.05f) << "use " << use;
    EXPECT_EQ(line.lineRenderer->color, full) << "restored when handed back, use " << use;
    EXPECT_EQ(line.t, 0.0f);
  }
}

TEST(StreakLook, TheTemplateDrawsAShortLocalLineEndingAtTheStreak) {
  NozzleScene s;
  GameObject& object = s.scene->Instantiate(s.head->suckLineTemplate);
  EXPECT_EQ(object.name(), "SuckLine");
  const SuckLine* line = object.GetComponent<SuckLine>();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->lineRenderer, object.GetComponent<LineRenderer>());
  EXPECT_FALSE(line->lineRenderer->useWorldSpace);
  EXPECT_EQ(line->lineRenderer->positions, (std::vector<Vec3>{{0.0f, 0.0f, -0.6f}, Vec3::Zero()}));
  EXPECT_EQ(line->lineRenderer->width, 0.05f);
  EXPECT_EQ(line->lineRenderer->color, s.look.color);
  EXPECT_EQ(line->speed, 0.01f);
}

}  // namespace
}  // namespace fc
