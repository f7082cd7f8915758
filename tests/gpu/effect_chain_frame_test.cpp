// A whole frame of a scene whose camera carries the effect chain, on the
// GPU: the scene goes through the effects, the UI is drawn afterwards on
// the final picture (so the grey of ScreenCol never greys the HUD), and a
// camera without the chain draws the same scene in its own colours.

#include <gtest/gtest.h>

#include <memory>

#include "gpu/effect_programs.h"
#include "gpu/post_processing_manager.h"
#include "platform/render/camera.h"
#include "platform/render/gl_test_bed.h"
#include "platform/render/model.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/ui_test_scene.h"

namespace fc::testing {
namespace {

constexpr int kSize = 64;
constexpr Rgba kBackground{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Rgba kHudRed{1.0f, 0.0f, 0.0f, 1.0f};

class EffectChainFrameTest : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    if (IsSkipped()) return;
    ui_.ui.SetScreenSize({kSize, kSize});
    ui_.canvas.referenceResolution = {kSize, kSize};
    Image& hud = ui_.AddRect("Hud", {0, 0, 8, 8}).AddComponent<Image>();
    hud.color = kHudRed;
    GameObject& cameraObject = ui_.scene.CreateObject("Camera");
    cameraObject.AddComponent<Camera>().backgroundColor = kBackground;
    manager_ = &cameraObject.AddComponent<PostProcessingManager>();
    renderer_ = std::make_unique<SceneRenderer>(device(), models_, "/nonexistent/font.ttf");
  }
  void TearDown() override {
    renderer_.reset();
    GlDeviceTest::TearDown();
  }
  PixelImage Render() {
    renderer_->Render(ui_.scene, kSize, kSize, 0);
    return device().ReadPixels(0);
  }

  UiTestScene ui_;
  ModelLibrary models_;
  std::unique_ptr<SceneRenderer> renderer_;
  PostProcessingManager* manager_ = nullptr;
};

TEST_F(EffectChainFrameTest, TheSceneIsGreyedAndTheHudDrawnAfterTheChainKeepsItsColour) {
  auto screenCol = ShippedScreenCol();
  screenCol->red = 0.5f;
  screenCol->greyScale = 1.0f;
  manager_->effects = {screenCol.get()};
  const PixelImage picture = Render();
  const float grey = 0.299f * 0.5f + 0.114f * 0.5f;  // blue halfway to red, then its luma
  EXPECT_TRUE(ColorNear(picture.At(40, 40), Rgba{grey, grey, grey, 1}));
  EXPECT_TRUE(ColorNear(picture.At(3, 3), kHudRed)) << "the HUD is not post-processed";
  EXPECT_EQ(device().stats().fullScreenPasses, 2);
  EXPECT_EQ(renderer_->graphics().pool().inUse(), 0);
}

TEST_F(EffectChainFrameTest, AnEmptyChainAndNoChainGiveTheSamePicture) {
  const PixelImage chained = Render();
  manager_->setEnabled(false);
  const PixelImage plain = Render();
  EXPECT_EQ(device().stats().fullScreenPasses, 0);
  ASSERT_EQ(chained.rgba.size(), plain.rgba.size());
  EXPECT_EQ(chained.rgba, plain.rgba);
  EXPECT_TRUE(ColorNear(plain.At(40, 40), kBackground));
  EXPECT_TRUE(ColorNear(plain.At(3, 3), kHudRed));
}

}  // namespace
}  // namespace fc::testing
