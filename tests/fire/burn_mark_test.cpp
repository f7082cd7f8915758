// Burn marks: a burning fire lays a pooled mark around itself every few
// seconds; each mark plays one cycle and goes back to its pool once its
// particles are gone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "fire_scene.h"

namespace fc {
namespace {

using ::testing::Contains;
using testing::FireScene;

// Must equal the step inside FireScene::Frames, because the frame counts and tolerances below are
// worked out from it.
constexpr float kFrame = 1.0f / 60.0f;

struct LaidMark {
  BlackSkidMark* mark;
  double at;  // seconds after the fire started
  // Copied when the mark is noted, so it still holds if the pool hands the same mark out again
  // elsewhere.
  Vec3 position;
};

// Steps the scene and notes every mark the fire lays, the one laid at its
// start included.
std::vector<LaidMark> WatchMarks(FireScene& fires, FlameObject& fire, float seconds) {
  const double start = fires.scene.time().time();
  std::vector<LaidMark> laid{{fire.blackSkidMarkFx, 0.0, fire.blackSkidMarkFx->transform().position()}};
  // Rounded, not truncated, so that float error cannot drop a frame: 1.6 s gives 96 frames.
  const int frames = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) {
    fires.Frames(1);
    // A laying shows only as a change of the fire's pointer, checked once a frame. The list starts
    // with the mark already held, so a result of size 1 means nothing new was laid.
    if (fire.blackSkidMarkFx != laid.back().mark) {
      laid.push_back(
          {fire.blackSkidMarkFx, fires.scene.time().time() - start, fire.blackSkidMarkFx->transform().position()});
    }
  }
  return laid;
}

// GoogleTest builds a new fixture for each test, so a period or duration changed in one does not
// reach the next.
class BurnMarks : public ::testing::Test {
 protected:
  FireScene fires;
};

TEST_F(BurnMarks, AMarkIsLaidAtTheStartAndThenEveryPeriod) {
  FlameObject& fire = fires.SpawnFire({3.0f, 0.0f, 5.0f});
  ASSERT_NE(fire.blackSkidMarkFx, nullptr) << "the first mark comes with the fire";
  const std::vector<LaidMark> laid = WatchMarks(fires, fire, 1.6f);
  const auto period = static_cast<double>(fires.player->blackSkidMarkFrequency);
  // With a period of 0.5 s, marks fall due at 0, 0.5, 1.0 and 1.5 s within the 1.6 s watched.
  ASSERT_EQ(laid.size(), 4u);
  for (size_t i = 0; i < laid.size(); ++i) {
    // The tolerance stays at one frame however large i gets, so lateness that added up from mark
    // to mark would fail here.
    EXPECT_NEAR(laid[i].at, period * static_cast<double>(i), static_cast<double>(kFrame) + 1e-4) << "mark " << i;
  }
}

TEST_F(BurnMarks, EachMarkLiesAtOneOfTheOffsetsOnTheFloorAndPlaysOneCycle) {
  FlameObject& fire = fires.SpawnFire({3.0f, 0.0f, 5.0f});
  const Vec3 at = fire.transform().position();
  BlackSkidMark& first = *fire.blackSkidMarkFx;
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_TRUE(first.particleBlack->isPlaying());
  const MainModule& settings = first.particleBlack->main();
  EXPECT_FALSE(settings.loop);
  EXPECT_EQ(settings.maxParticles, 100);
  EXPECT_EQ(settings.duration, 0.2f);
  EXPECT_EQ(settings.startLifetime, MinMaxCurve::Range(0.2f, 0.2f));
  EXPECT_FALSE(settings.useAutoRandomSeed);

  const std::vector<LaidMark> laid = WatchMarks(fires, fire, 20.0f);
  // 20 s holds 40 periods besides the mark at the start, which leaves room for the last one to
  // fall just outside the window.
  ASSERT_GE(laid.size(), 40u);
  std::set<std::pair<float, float>> used;
  for (const LaidMark& mark : laid) {
    EXPECT_FLOAT_EQ(mark.position.y, 0.14f);
    // The offsets are flat, so their y is compared with the world's z.
    const Vec2 offset{mark.position.x - at.x, mark.position.z - at.z};
    const auto& offsets = fires.director->skidMarkPositions;
    const auto match = std::find_if(offsets.begin(), offsets.end(), [&](Vec2 o) {
      return std::abs(o.x - offset.x) < 1e-4f && std::abs(o.y - offset.y) < 1e-4f;
    });
    ASSERT_NE(match, offsets.end()) << "offset (" << offset.x << ", " << offset.y << ") is not one of the director's";
    // Stores the director's own values, not the measured ones, so rounding cannot make one offset
    // count as two.
    used.insert({match->x, match->y});
  }
  EXPECT_EQ(used.size(), fires.director->skidMarkPositions.size()) << "every offset gets its turn";
}

TEST_F(BurnMarks, AMarkGoesBackToItsPoolAtTheFirstFrameItsParticlesAreGone) {
  // Marks outlive the period here, so the fire waits for the particles.
  fires.player->blackSkidMarkFrequency = 0.25f;
  // Set before the fire is spawned, because its first mark is laid during the spawn.
  fires.player->blackSkidMarkDuration = 0.6f;
  FlameObject& fire = fires.SpawnFire({3.0f, 0.0f, 5.0f});
  BlackSkidMark& mark = *fire.blackSkidMarkFx;
  BlackSkidMarkObjectPool& pool = *fires.director->blackSkidMarkObjectPool;

  int deadAfter = -1;
  int returnedAfter = -1;
  int mostParticles = 0;
  // Gives up after 150 frames, or 2.5 s; returnedAfter is then still -1 and the checks below fail.
  for (int frame = 1; frame <= 150 && returnedAfter < 0; ++frame) {
    fires.Frames(1);
    mostParticles = std::max(mostParticles, mark.particleBlack->particleCount());
    // Value() gives a bool without recording a failure, so the loop can branch on it. Until the
    // mark is free it has to be in the used list.
    if (::testing::Value(pool.m_freeList, Contains(&mark))) {
      returnedAfter = frame;
    } else {
      EXPECT_THAT(pool.m_usedList, Contains(&mark));
      if (deadAfter < 0 && !mark.particleBlack->IsAlive(true)) deadAfter = frame;
    }
  }
  ASSERT_GT(mostParticles, 0) << "the mark drew something";
  ASSERT_GT(deadAfter, 0);
  // 0.6 s is 36 frames, so a mark dead after 35 would fail.
  EXPECT_GE(static_cast<float>(deadAfter) * kFrame, 0.6f) << "a mark plays its whole cycle";
  EXPECT_EQ(returnedAfter, deadAfter + 1);
  const Vec3 where = mark.transform().position();
  fires.Frames(1);
  EXPECT_TRUE(mark.gameObject().activeSelf()) << "a returned mark is left where it lies";
  EXPECT_EQ(mark.transform().parent(), &pool.transform());
  EXPECT_EQ(mark.transform().position(), where);
}

TEST(BurnMarksStop, AFireWhoseColliderIsOffLaysNoMoreMarksAndItsLastOneStillGoesBack) {
  const struct {
    const char* how;
    bool putOut;
  } cases[] = {{"put out", true}, {"trigger switched off", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    FireScene fires;
    FlameObject& fire = fires.SpawnFire({3.0f, 0.0f, 5.0f});
    // Six frames are 0.1 s, well short of the 0.5 s period, so the fire still holds its first mark
    // when it is stopped.
    fires.Frames(6);
    if (c.putOut) {
      fires.PutOut(fire);
      ASSERT_TRUE(fire.wentOut());
    } else {
      fire.collider->setEnabled(false);
    }
    BlackSkidMark* last = fire.blackSkidMarkFx;
    // Two seconds cover four periods, in which a fire still laying would have changed its mark.
    const std::vector<LaidMark> laid = WatchMarks(fires, fire, 2.0f);
    EXPECT_EQ(laid.size(), 1u) << "no mark after the trigger went off";
    EXPECT_EQ(fire.blackSkidMarkFx, last);
    EXPECT_THAT(fires.director->blackSkidMarkObjectPool->m_freeList, Contains(last));
  }
}

}  // namespace
}  // namespace fc
