// The title view and the game camera in the real scene: a touch flies the
// camera up and behind the fire-fighter in a second, play starts when it
// lands, and the camera then follows at a fixed height and distance.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/screen_session.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "support/vec_matchers.h"
#include "ui/home_screen.h"
#include "ui/smooth_follow.h"
#include "ui/ui_manager.h"

namespace fc {
namespace {

using testing::ScreenSession;
using testing::Vec3Near;

// Euler angles read back in 0..360; a look up is a negative pitch.
float SignedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// Steps the real scene frame by frame and checks the camera before, during and after its flight
// from the title view to the game view. SetUp only starts the session, so a test chooses when the
// first frame runs and when the touch set with Hold arrives. The touch begins the flight, and
// camera().following() turning true is the sign that it has ended. Tests wait for that with
// FramesUntil, whose result must be at least 0, before they look at the landed pose or at the
// screens that change with it.
class HomeScreenAndCamera : public ScreenSession {
 protected:
  void SetUp() override { Start(); }
  HomeScreen& home() { return *session->objects().ui->homeScreen; }
  SmoothFollow& camera() { return *home().smoothFollow; }
  Transform& cameraTransform() { return camera().transform(); }
};

TEST_F(HomeScreenAndCamera, TheSceneOpensOnTheTitleViewAndWaits) {
  Seconds(2.0f);
  EXPECT_THAT(cameraTransform().position(), Vec3Near(camera().homeScreenPos, 1e-3f)) << "home position";
  EXPECT_TRUE(home().homeScreenOn);
  EXPECT_TRUE(home().gameObject().activeSelf());
  EXPECT_FALSE(session->objects().ui->gamePlayScreen->activeSelf()) << "no HUD on the title view";
  EXPECT_FALSE(camera().following());
}

TEST_F(HomeScreenAndCamera, TheFlightEndsAtTheGamePoseAndTheCameraThenFollows) {
  // With the fire-fighter at the origin the landed position is the bare follow offset: 27 up and
  // 13 behind gives (0, 27, -13).
  player().transform().setPosition({0.0f, 0.0f, 0.0f});
  Frames(1);
  Hold(true);
  // The limit of 1.5 s leaves half a second beyond the one-second flight. It is an ASSERT because
  // the pose checks below mean nothing if the camera has not landed.
  ASSERT_GE(FramesUntil([&] { return camera().following(); }, 1.5f), 0);
  Hold(false);
  EXPECT_THAT(cameraTransform().position(), Vec3Near({0.0f, 27.0f, -13.0f}, 1e-3f)) << "flight end";
  const Vec3 angles = cameraTransform().eulerAngles();
  EXPECT_NEAR(SignedAngle(angles.x), 55.0f, 1e-2f);
  EXPECT_NEAR(SignedAngle(angles.y), 0.0f, 1e-2f);
  EXPECT_NEAR(SignedAngle(angles.z), 0.0f, 1e-2f);
  EXPECT_FLOAT_EQ(camera().currentHeight, 27.0f);
  EXPECT_FLOAT_EQ(camera().followDistance, 13.0f);

  player().transform().setPosition({4.0f, 0.0f, 10.0f});
  Frames(1);
  EXPECT_THAT(camera().playerPosition, Vec3Near(player().transform().position(), 1e-3f)) << "the target read";
  EXPECT_THAT(cameraTransform().position(),
              Vec3Near({player().transform().position().x, 27.0f, player().transform().position().z - 13.0f}, 1e-3f))
      << "following";
  // The check above compares with wherever the fire-fighter stands after the frame. These two use
  // fixed numbers, x = 4 and z = 10 - 13 = -3, with a wider margin, so they also notice if the
  // fire-fighter did not stay where the test put it.
  EXPECT_NEAR(cameraTransform().position().x, 4.0f, 0.05f);
  EXPECT_NEAR(cameraTransform().position().z, -3.0f, 0.05f);
  EXPECT_NEAR(SignedAngle(cameraTransform().eulerAngles().x), 55.0f, 1e-2f) << "the follow does not turn";
}

TEST_F(HomeScreenAndCamera, DuringTheFlightThePitchStaysAtMost55) {
  Frames(1);
  Hold(true);
  int frames = 0;
  // Starts at straight up, the lowest pitch there is, so the first sample replaces it.
  float steepest = -90.0f;
  while (!camera().following() && frames < 90) {
    Frames(1);
    ++frames;
    steepest = std::max(steepest, SignedAngle(cameraTransform().eulerAngles().x));
  }
  ASSERT_TRUE(camera().following());
  EXPECT_LE(steepest, 55.0f + 1e-3f);
  EXPECT_GT(steepest, 30.0f) << "the camera does look down during the flight";
  // One second, give or take the frame that starts it and the one that ends it.
  EXPECT_GE(frames, 59);
  EXPECT_LE(frames, 62);
}

TEST_F(HomeScreenAndCamera, ATouchHeldAtSceneStartStartsTheFlightOnTheFirstFrame) {
  Hold(true);
  Frames(1);
  EXPECT_FALSE(home().homeScreenOn) << "the first frame takes the held touch";
  Frames(1);
  const Vec3 moved = cameraTransform().position() - camera().homeScreenPos;
  EXPECT_GT(moved.Length(), 0.01f) << "the camera is flying";
  EXPECT_GE(FramesUntil([&] { return camera().following(); }, 1.1f), 0) << "and lands a second after the first frame";
}

TEST_F(HomeScreenAndCamera, WhenPlayStartsTheHomeScreenHidesAndTheHudShows) {
  Frames(1);
  Hold(true);
  Frames(2);
  // The finger is lifted after two frames, so this also shows that the flight goes on to its end
  // without a held touch.
  Hold(false);
  EXPECT_TRUE(home().gameObject().activeSelf()) << "still flying";
  EXPECT_FALSE(session->objects().ui->gamePlayScreen->activeSelf());
  ASSERT_GE(FramesUntil([&] { return camera().following(); }, 1.5f), 0);
  EXPECT_FALSE(home().gameObject().activeSelf());
  EXPECT_TRUE(session->objects().ui->gamePlayScreen->activeSelf());
  EXPECT_NE(player().StateName(), "waiting") << "play has started";
  EXPECT_GE(FramesUntil([&] { return !director().generatedFlameObjects.empty(); }, 3.0f), 0) << "the opening wave";
}

}  // namespace
}  // namespace fc
