// The draws a frame of the real game takes, counted on the recording
// device: a handful in normal play, and the same handful with 300 fires
// burning on the floor, since fires, people and particles share batches.

#include <gtest/gtest.h>

#include "app/looks/firefighting_models.h"
#include "app/screen_session.h"
#include "app/view/firefighting_renderer.h"
#include "game/ai_manager.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/null_render_device.h"
#include "player/player.h"

namespace fc {
namespace {

class DrawCountTest : public testing::ScreenSession {
 protected:
  void SetUp() override {
    Start(5);
    session->SetScreenSize(1280, 720);
    renderer = MakeFirefightingRenderer(device, models, DefaultFontPath());
  }
  // Draws the frame seen from the play camera's pose over the fire-fighter
  // (22 up, 16 back, looking down at 55 degrees), wherever the session's
  // camera is in its flight from the title view.
  FrameStats Draw() {
    const Vec3 at = player().transform().position();
    for (Camera* camera : session->scene().FindAll<Camera>()) {
      camera->transform().setPosition(at + Vec3{0.0f, 22.0f, -16.0f});
      camera->transform().setEulerAngles({55.0f, 0.0f, 0.0f});
    }
    renderer->Render(session->scene(), 1280, 720);
    return device.stats();
  }

  NullRenderDevice device;
  ModelLibrary models = FirefightingModels();
  std::unique_ptr<SceneRenderer> renderer;
};

TEST_F(DrawCountTest, ThreeHundredFiresTakeNoMoreDrawsThanNormalPlay) {
  constexpr float kRingRadius = 10.0f;
  session->StartPlay();
  Seconds(3.0f);
  const FrameStats normal = Draw();
  EXPECT_LE(normal.drawCalls, 60);

  // Groups of ten fires in a ring around the fire-fighter, a few more than
  // 300 fires, as the fire-fighter puts some out meanwhile; the ring is
  // in the camera's view around the fire-fighter, as the frame leaves out
  // particles beyond the view.
  const Vec3 centre = player().transform().position();
  for (int g = 0; g < 34; ++g) {
    const float angle = 2.0f * 3.14159265f * static_cast<float>(g) / 34.0f;
    SpawnGroup(centre + Vec3{kRingRadius * std::sin(angle), 0.0f, kRingRadius * std::cos(angle)}, 10);
  }
  Frames(20);
  ASSERT_GE(director().generatedFlameObjects.size(), 300u);
  const FrameStats crowded = Draw();
  RecordProperty("drawCallsNormal", normal.drawCalls);
  RecordProperty("drawCallsWith300Fires", crowded.drawCalls);
  EXPECT_GT(crowded.particles, normal.particles * 5) << "the fires are drawn";
  EXPECT_GT(crowded.particles, 1000) << "the fires are drawn";
  EXPECT_LE(crowded.drawCalls, 60);
  EXPECT_LE(crowded.drawCalls, normal.drawCalls + 2)
      << "normal " << normal.drawCalls << ", with 300 fires " << crowded.drawCalls;
}

}  // namespace
}  // namespace fc
