// The nozzle: its mode value driven by the key, the eased swing between the
// normal and the ghost-eating pose, the streaks it starts in ghost-eating
// mode, the pull of loose bodies towards the mouth, a pause, a nozzle set up
// without its handle or mouth, and a nozzle destroyed with streaks in flight.

#include <gtest/gtest.h>

#include <cmath>

#include "nozzle_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/vec_matchers.h"
#include "vacuum/ease.h"

namespace fc {
namespace {

using testing::NozzleScene;

// Each case holds or releases the key for a number of frames, from a value of 0 or of 1, and gives
// the value and the two mode answers expected after the last of them.
struct ModeCase {
  const char* name;
  bool startFromOne;  // held long enough to reach 1 first
  bool held;
  int frames;
  float expected;
  bool ghostEating;
  bool dust;
};

class NozzleMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(NozzleMode, FollowsTheKeyAtFiveASecond) {
  const ModeCase c = GetParam();
  NozzleScene s;
  if (c.startFromOne) {
    s.Hold(true);
    // A frame changes the value by 5/60 = 1/12. Twelve frames bring it to 1 up to rounding, and
    // the 13th makes sure of the clamp, so the exact comparison can hold.
    s.Frames(13);
    ASSERT_EQ(s.head->ghostModeTransitionT, 1.0f) << "clamped at 1";
  }
  s.Hold(c.held);
  s.Frames(c.frames);
  EXPECT_NEAR(s.head->ghostModeTransitionT, c.expected, 1e-5f) << c.name;
  EXPECT_EQ(s.head->InGhostEatingMode(), c.ghostEating) << c.name;
  EXPECT_EQ(s.head->InDustMode(), c.dust) << c.name;
}

// The cases stand on both sides of each threshold. Going up, 9 frames give 0.75 and not yet
// ghost-eating, 10 give 0.833 and do. Going down from 1, 10 frames leave 0.167 and not yet dust,
// 11 leave 0.083 and do. In between, neither mode is on, so one is not the negation of the other.
INSTANTIATE_TEST_SUITE_P(Timings, NozzleMode,
                         ::testing::Values(ModeCase{"at rest", false, false, 30, 0.0f, false, true},
                                           ModeCase{"held 0.1 s", false, true, 6, 0.5f, false, false},
                                           ModeCase{"held 0.15 s", false, true, 9, 0.75f, false, false},
                                           ModeCase{"held 1/6 s", false, true, 10, 10.0f / 12.0f, true, false},
                                           ModeCase{"held 1 s", false, true, 60, 1.0f, true, false},
                                           ModeCase{"released 1/6 s", true, false, 10, 2.0f / 12.0f, false, false},
                                           ModeCase{"released 0.18 s and more", true, false, 11, 1.0f / 12.0f, false,
                                                    true},
                                           ModeCase{"released 1 s", true, false, 60, 0.0f, false, true}));

TEST(NozzlePose, SwingsBetweenTheTwoPosesOnTheCircularCurve) {
  const Quat normalRotation = Quat::Identity();
  const Quat handleRotation = Quat::Euler(NozzleScene::kHandleEuler);
  // These counts give t = 0, 0.25, 0.5, 0.75 and 1 (13/12, clamped). Each runs in a fresh scene,
  // so no swing starts from where the last one ended.
  for (int frames : {0, 3, 6, 9, 13}) {
    NozzleScene s;
    s.Frames(1);  // at rest, the normal pose is taken
    s.Hold(true);
    s.Frames(frames);
    const float t = Clamp01(static_cast<float>(frames) * 5.0f / 60.0f);
    const float eased = vacuum::Ease::Circular::InOut(t);
    EXPECT_THAT(s.nozzle().localPosition(),
                testing::Vec3Near(Vec3::Lerp(NozzleScene::kNormalPos, NozzleScene::kHandlePos, eased), 1e-4f))
        << frames << " frames";
    EXPECT_LT(Quat::Angle(s.nozzle().localRotation(), Quat::Slerp(normalRotation, handleRotation, eased)), 0.05f)
        << frames << " frames";
  }
  // Eased, a quarter of the swing has gone less than a tenth of the way.
  EXPECT_LT(vacuum::Ease::Circular::InOut(0.25f), 0.1f);
}

TEST(NozzlePose, TheNormalPoseIsWhereTheNozzleStoodAtStart) {
  NozzleScene s;
  // The nozzle is moved before the test runs its first frame, so this place and not kNormalPos has
  // to become the normal pose.
  s.nozzle().setLocalPosition({0.5f, 0.2f, 1.0f});
  s.Hold(true);
  // Twenty frames are well past the 12 a full swing takes, so the pose can be compared with its
  // end point, here and again after the release.
  s.Frames(20);
  EXPECT_THAT(s.nozzle().localPosition(), testing::Vec3Near(NozzleScene::kHandlePos, 1e-5f));
  s.Hold(false);
  s.Frames(20);
  EXPECT_THAT(s.head->normalModeLocalPos, testing::Vec3Near({0.5f, 0.2f, 1.0f}, 1e-6f));
  EXPECT_THAT(s.nozzle().localPosition(), testing::Vec3Near({0.5f, 0.2f, 1.0f}, 1e-5f));
}

TEST(NozzleStreaks, WithNoGapAStreakIsAskedForEachFrameUntilAllAreInFlight) {
  NozzleScene s;
  s.Hold(true);
  s.Frames(9);
  EXPECT_EQ(s.head->streaksActive(), 0) << "not yet in ghost-eating mode";
  for (int frame = 1; frame <= 25; ++frame) {
    s.Frames(1);
    // The first streak belongs to the very frame that enters the mode, the 10th held, so the count
    // equals the loop's frame number. It then stays at kStreaks, which also means that none
    // arrives during the loop.
    EXPECT_EQ(s.head->streaksActive(), std::min(frame, VacuumHead::kStreaks)) << "frame " << frame;
  }
}

TEST(NozzleStreaks, AreStartedInTheConeFromTheDrawsInTheirOrder) {
  NozzleScene s;
  s.Hold(true);
  s.Frames(10);
  for (int frame = 0; frame < 30; ++frame) {
    const bool free = s.head->pool->IsAvailable();
    // The streak has to be noted before the frame runs: the pool hands out the front of its queue,
    // and afterwards another one stands there.
    SuckLine* next = free ? s.head->pool->available.front() : nullptr;
    Random replay;
    // A second generator starts from the scene's state just before the frame, so drawing from it
    // here repeats the numbers the frame itself used.
    replay.SetState(s.scene->random().GetState());
    s.Frames(1);
    const float r1 = replay.Value();
    static_cast<void>(r1);  // the gap, 0 here
    if (!free) {
      EXPECT_EQ(s.scene->random().GetState(), replay.GetState()) << "a skipped request draws only the gap";
      continue;
    }
    const float r2 = replay.Value();
    const float r3 = replay.Value();
    // Equal states show that the frame drew exactly three numbers, gap, angle and distance. An
    // extra draw anywhere in the scene would break this and shift all later values.
    EXPECT_EQ(s.scene->random().GetState(), replay.GetState());
    const Transform& mouth = s.mouth->transform();
    const Vec3 forward = mouth.forward();
    // The angle is measured from the x axis towards z, to match the cos and sin below. With the
    // mouth facing +z the middle is 90 degrees; r2 = 0.75 adds 15, giving 105. With r3 = 0.5 the
    // distance is 2.5.
    const float angle = (r2 - 0.5f) * 60.0f * kDegToRad + std::atan2(forward.z, forward.x);
    const float distance = 1.0f + 3.0f * r3;
    // The stored starting point is compared, not the transform's position, because Init has
    // already moved the streak by its first step.
    EXPECT_THAT(next->initialPos,
                testing::Vec3Near(mouth.position() + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * distance, 1e-4f))
        << "frame " << frame;
    const Vec3 offset = next->initialPos - mouth.position();
    EXPECT_EQ(offset.y, 0.0f) << "on the floor level of the mouth";
    // Here the arguments are x and z, so the bearing is measured from +z: the 105 degrees of the
    // example become -15. The limit of 30 therefore holds only while the mouth's heading is +z.
    const float bearing = std::atan2(offset.x, offset.z) * kRadToDeg;
    EXPECT_LE(std::abs(bearing), 30.0f + 1e-3f) << "inside the cone";
  }
}

TEST(NozzleStreaks, AreAskedForInTheFirstFrameAfterAGapDrawnAnewEachTime) {
  VacuumHeadSettings settings = NozzleScene::DefaultSettings();
  settings.maxTimeBetweenLines = 0.5f;
  NozzleScene s(settings, 8.0f);
  s.Hold(true);
  // The loop has to begin in ghost-eating mode. Before that, a due time may pass without a streak
  // being asked for, and the first check below would fail.
  s.Frames(10);
  int asked = 0;
  for (int frame = 0; frame < 600; ++frame) {
    const double due = static_cast<double>(s.head->nextLineSpawnTime);
    s.Frames(1);
    const double now = s.scene->time().time();
    const double next = static_cast<double>(s.head->nextLineSpawnTime);
    // An unchanged time means nothing was asked for in this frame. It cannot be mistaken for a new
    // draw, since a new time is at or after now, which is already past the old one.
    if (next == due) {
      EXPECT_LE(now, due) << "frame " << frame << ": due but not asked";
      continue;
    }
    ++asked;
    EXPECT_GT(now, due) << "frame " << frame;
    EXPECT_LE(now - due, 1.0 / 60.0 + 1e-4) << "frame " << frame << ": asked in the first frame past due";
    EXPECT_GE(next, now - 1e-4) << "frame " << frame;
    EXPECT_LE(next, now + 0.5 + 1e-4) << "frame " << frame;
  }
  // 10 s at a gap uniform in 0..0.5 s, each waiting for the next frame: about 38.
  EXPECT_GT(asked, 25);
  EXPECT_LT(asked, 60);
}

TEST(NozzleStreaks, ComeOnlyInGhostEatingMode) {
  NozzleScene s;
  s.Hold(true);
  s.Frames(9);  // 0.75: not yet
  s.Hold(false);
  s.Frames(30);
  EXPECT_EQ(s.head->streaksActive(), 0);
  s.Hold(true);
  s.Frames(13);
  EXPECT_EQ(s.head->streaksActive(), 4) << "held 13 frames: ghost-eating from the 10th";
  s.Hold(false);
  while (s.head->InGhostEatingMode()) s.Frames(1);
  // The 7 are the 4 from the hold and 3 more from the frames after the release, at 11/12, 10/12
  // and 9/12. A different rate or frame length would change both counts.
  const int started = s.head->streaksActive();
  EXPECT_EQ(started, 7) << "and on the way down until 0.75";
  s.Frames(30);
  EXPECT_EQ(s.head->streaksActive(), started) << "none below ghost-eating mode; those in flight fly on";
}

struct PullCase {
  const char* name;
  Vec3 offsetFromCentre;  // of the body, from the centre of the pull sphere
  int ownColliders;       // on the body's own object
  bool childCollider;     // one more on a child object without a body
  bool withBody;
  int impulses;
};

class NozzlePull : public ::testing::TestWithParam<PullCase> {};

TEST_P(NozzlePull, GivesOneImpulseTowardsTheMouthPerColliderOfALooseBody) {
  const PullCase c = GetParam();
  NozzleScene s;
  s.Hold(true);
  // After 13 frames the swing is complete and the mouth stands still, so the mouth and centre
  // worked out below stay valid for the frames that follow.
  s.Frames(13);
  ASSERT_TRUE(s.head->InGhostEatingMode());
  const Vec3 mouth = s.mouthPosition();
  const Vec3 centre = mouth + s.mouth->transform().forward() * (s.head->ghostEatDst * 0.5f);

  GameObject& ball = s.scene->CreateObject("Ball");
  ball.transform().setPosition(centre + c.offsetFromCentre);
  for (int i = 0; i < c.ownColliders; ++i) {
    SphereCollider& sphere = ball.AddComponent<SphereCollider>();
    sphere.radius = 0.3f;
    sphere.center = {0.0f, 0.0f, static_cast<float>(i) * 0.2f};
  }
  // This collider lies inside the pull sphere as well but sits on another object than the body, so
  // it must not add a second impulse.
  if (c.childCollider) s.scene->CreateObject("Knob", &ball.transform()).AddComponent<SphereCollider>().radius = 0.2f;
  Rigidbody* body = nullptr;
  if (c.withBody) {
    body = &ball.AddComponent<Rigidbody>();
    body->mass = 2.0f;
  }

  s.head->suckObjectForce = 3.0f;
  s.Frames(1);
  // The force is on for a single frame. Cleared here, it cannot add impulses during the frames
  // that let the physics step catch up, so the velocity shows one frame's pull.
  s.head->suckObjectForce = 0.0f;
  s.Frames(3);  // the physics step applies it
  if (body == nullptr) return;
  const Vec3 towardsMouth = (mouth - (centre + c.offsetFromCentre)).Normalized();
  // An impulse of 3 on a mass of 2 gives 1.5 units per second, so two colliders give 3. The
  // direction runs from the object's position, even for the second collider, whose centre is 0.2
  // off. Gravity or drag would upset the comparison.
  EXPECT_THAT(body->velocity(), testing::Vec3Near(towardsMouth * (1.5f * static_cast<float>(c.impulses)), 1e-3f))
      << c.name;
}

// The two edge cases hold the sphere's surface between them: with its radius of 0.3, the ball at
// 5.2 reaches in to 4.9 from the centre, the one at 5.6 only to 5.3.
INSTANTIATE_TEST_SUITE_P(Bodies, NozzlePull,
                         ::testing::Values(PullCase{"ball at the centre", {1.0f, 0.0f, 0.0f}, 1, false, true, 1},
                                           PullCase{"ball at the sphere's rim", {0.0f, 0.0f, 5.2f}, 1, false, true, 1},
                                           PullCase{"ball outside", {0.0f, 0.0f, 5.6f}, 1, false, true, 0},
                                           PullCase{"two colliders", {0.0f, 1.0f, 0.0f}, 2, false, true, 2},
                                           PullCase{
                                               "a child collider does not count", {0.0f, 1.0f, 0.0f}, 1, true, true, 1},
                                           PullCase{"no body", {0.0f, 0.0f, 0.0f}, 1, false, false, 0}));

TEST(NozzlePull, NothingIsPulledInDustMode) {
  NozzleScene s;
  GameObject& ball = s.scene->CreateObject("Ball");
  ball.transform().setPosition(s.mouthPosition() + Vec3(0.0f, 0.0f, 2.0f));
  ball.AddComponent<SphereCollider>();
  Rigidbody& body = ball.AddComponent<Rigidbody>();
  // The force stays on for the whole test, so only the mode can keep the ball still, including the
  // stretch between the two modes.
  s.head->suckObjectForce = 3.0f;
  s.Hold(true);
  s.Frames(9);  // swinging up, 0.75 at most
  s.Hold(false);
  s.Frames(30);
  EXPECT_EQ(body.velocity(), Vec3::Zero());
}

TEST(NozzlePause, ATimeScaleOfZeroHoldsTheModeTheStreaksAndThePull) {
  NozzleScene s;
  s.Hold(true);
  s.Frames(12);
  const float mode = s.head->ghostModeTransitionT;
  const int inFlight = s.head->streaksActive();
  ASSERT_GT(inFlight, 0);
  const SuckLine* streak = nullptr;
  // Any streak in flight will do, so the last one found is kept. The check above that some are in
  // flight comes before the pointer is used.
  for (SuckLine* line : s.scene->FindAll<SuckLine>()) streak = line;
  const Vec3 streakAt = streak->transform().position();
  const float streakT = streak->t;

  GameObject& ball = s.scene->CreateObject("Ball");
  ball.transform().setPosition(s.mouthPosition() + Vec3(0.0f, 0.0f, 2.0f));
  ball.AddComponent<SphereCollider>();
  Rigidbody& body = ball.AddComponent<Rigidbody>();
  s.head->suckObjectForce = 3.0f;

  s.scene->time().setTimeScale(0.0f);
  s.Frames(30);
  EXPECT_EQ(s.head->ghostModeTransitionT, mode);
  EXPECT_EQ(s.head->streaksActive(), inFlight);
  EXPECT_EQ(streak->t, streakT);
  EXPECT_EQ(streak->transform().position(), streakAt);

  // The force goes to zero before time runs again. Any velocity seen afterwards could then come
  // only from impulses gathered while paused.
  s.head->suckObjectForce = 0.0f;
  s.scene->time().setTimeScale(1.0f);
  s.Frames(3);
  EXPECT_EQ(body.velocity(), Vec3::Zero()) << "the paused frames stored no impulses";
  EXPECT_GT(s.head->ghostModeTransitionT, mode);
}

struct MissingCase {
  const char* name;
  bool withHandle;
  bool withMouth;
  const char* logged;
};

class NozzleSetUp : public ::testing::TestWithParam<MissingCase> {};

TEST_P(NozzleSetUp, WithoutItsHandleOrMouthItLogsAndDoesNothing) {
  const MissingCase c = GetParam();
  LogCapture log;
  NozzleScene s(NozzleScene::DefaultSettings(), 0.01f, c.withHandle, c.withMouth);
  s.Hold(true);
  s.Frames(30);
  // A count of exactly one over 30 frames shows that the fault is reported once and not again in
  // each frame.
  EXPECT_EQ(log.Count(c.logged), 1u) << c.name;
  EXPECT_EQ(s.head->ghostModeTransitionT, 0.0f) << c.name;
  EXPECT_EQ(s.nozzle().localPosition(), NozzleScene::kNormalPos) << c.name;
  EXPECT_EQ(s.head->streaksActive(), 0) << c.name;
  EXPECT_EQ(s.scene->FindObject("Pool (SuckLine)"), nullptr) << c.name;
}

// With both missing, the handle is the one that must be reported; whether the mouth is logged too
// is not checked.
INSTANTIATE_TEST_SUITE_P(Missing, NozzleSetUp,
                         ::testing::Values(MissingCase{"no handle", false, true, "has no ghostModeHandle"},
                                           MissingCase{"no mouth", true, false, "has no mouth"},
                                           MissingCase{"neither", false, false, "has no ghostModeHandle"}));

TEST(NozzleSetUp, AnEmptyStreakTemplateIsLoggedAndTheNozzleStillSwings) {
  LogCapture log;
  NozzleScene s;
  // The template is swapped before the first frame, while the pool is still to be built from it.
  s.head->suckLineTemplate = Template();
  s.Hold(true);
  s.Frames(20);
  EXPECT_TRUE(log.Contains("Pool (SuckLine): the template \"\" is empty; no items are built"));
  EXPECT_TRUE(s.head->InGhostEatingMode());
  EXPECT_EQ(s.head->streaksActive(), 0);
}

TEST(NozzleLifetime, DestroyingTheNozzleTakesItsStreaksInFlight) {
  NozzleScene s;
  s.Hold(true);
  s.Frames(20);
  ASSERT_GT(s.head->streaksActive(), 0);
  // Streaks home on the nozzle's mouth, so one that outlived the nozzle would go on reading a
  // destroyed object. The pool and everything in it must therefore go with it.
  s.scene->Destroy(s.head->gameObject());
  s.Frames(2);
  EXPECT_EQ(s.scene->FindObject("Pool (SuckLine)"), nullptr);
  EXPECT_TRUE(s.scene->FindAll<SuckLine>(true).empty());
  s.Frames(30);  // nothing left that would read the nozzle (checked by the sanitizer build)
}

TEST(NozzleLifetime, TearingDownTheSceneWithStreaksInFlightIsClean) {
  NozzleScene s;
  s.Hold(true);
  s.Frames(20);
  ASSERT_GT(s.head->streaksActive(), 0);
  // The scene goes while the fixture is still alive. Its raw pointers, s.head among them, dangle
  // from here on, so nothing may be read through them after this line.
  s.scene.reset();  // checked by the sanitizer build
}

}  // namespace
}  // namespace fc
