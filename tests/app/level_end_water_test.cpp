// A level that ends while water is on its way: the throws in flight end
// with the level, so no drop hangs in the air through the fade.

#include <gtest/gtest.h>

#include "app/screen_session.h"
#include "platform/core/game_object.h"
#include "player/power_shoot.h"

namespace fc {
namespace {

class WaterAtALevelEnd : public testing::ScreenSession {
 protected:
  void SetUp() override {
    Start();
    Frames(1);
  }
  // Stream heads of the fire-fighter that are out in the scene.
  int HeadsOut() {
    int out = 0;
    for (const PowerShootObjects& tier : player().powerShoots) {
      for (const PowerShootObjectContainer& container : tier.AllPowerShooter) {
        for (const GameObject* head : container.MainPowerShootObject.waterShootingPistols) {
          out += head != nullptr && head->activeInHierarchy() ? 1 : 0;
        }
        for (const GameObject* head : container.followingPowerShootObject.waterShootingPistols) {
          out += head != nullptr && head->activeInHierarchy() ? 1 : 0;
        }
      }
    }
    return out;
  }
};

TEST_F(WaterAtALevelEnd, TheThrowInFlightEndsWithTheLevelAndNoHeadIsLeftOut) {
  session->StartPlay();
  player().flameDeductionAmount = 100.0f;
  player().currentLevelProgress = player().totalLevelProgress - 1;
  const int before = director().firesPutOut;
  SpawnGroup(player().transform().position() + Vec3{0.0f, 0.0f, 4.0f}, 1);
  bool sawWaterOut = false;
  const int frames = FramesUntil(
      [&] {
        sawWaterOut = sawWaterOut || HeadsOut() > 0;
        return director().firesPutOut > before;
      },
      20.0f);
  ASSERT_GE(frames, 0);
  ASSERT_TRUE(sawWaterOut) << "water was thrown at the fire";
  Frames(1);
  EXPECT_EQ(HeadsOut(), 0) << "the level end takes the water in flight away";
  // Through the shrinking, the screen and the fade nothing comes back out.
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    ASSERT_EQ(HeadsOut(), 0) << "frame " << i;
  }
}

}  // namespace
}  // namespace fc
