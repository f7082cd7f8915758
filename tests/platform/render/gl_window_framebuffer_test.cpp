// The GL device on a window's context, whose default framebuffer stores
// the picture bottom row first: the picture still reads top row first, and
// a render target's texture still shows the right way up on the window,
// drawn as a quad or by a full-screen pass.
// Runs on SDL's offscreen driver; skipped where it cannot give a context.

#include <gtest/gtest.h>

#include "platform/core/scoped_env.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/gl_test_bed.h"
#include "platform/render/graphics.h"
#include "platform/window/sdl_window.h"

namespace fc::testing {
namespace {

// Each test draws frames with a GlRenderDevice on an SDL window's context, reads target 0 back and
// checks single pixels near the corners. The tests share a 64 x 48 blue view and a red quad in the
// top-left 16 x 8 pixels, a mark that lands elsewhere if the picture is upside down. SetUp opens
// the window first, since the device works on its context, and TearDown drops the device while the
// window still stands.
class GlWindowFramebufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ =
        SdlWindow::Open({.title = "gl test", .width = 64, .height = 48, .resizable = false, .vsync = false}, &error);
    if (!window_) GTEST_SKIP() << error;
    device_ = GlRenderDevice::Create(&error);
    ASSERT_NE(device_, nullptr) << error;
  }
  void TearDown() override { device_.reset(); }

  GlRenderDevice& device() { return *device_; }

  static FrameView View() {
    FrameView view;
    view.width = 64;
    view.height = 48;
    view.background = Rgba{0, 0, 1, 1};
    return view;
  }
  static UiBatch TopLeftRed(TextureId texture = 0) {
    UiBatch batch;
    UiQuad quad;
    quad.max = {16, 8};
    quad.color = Rgba{1, 0, 0, 1};
    quad.texture = texture;
    batch.quads.push_back(quad);
    return batch;
  }

 private:
  // Declared first so that the driver choice is in place before SetUp opens the window, and
  // outlives window_, as members are destroyed in reverse order.
  ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderDevice> device_;
};

TEST_F(GlWindowFramebufferTest, TheWindowsPictureReadsTopRowFirst) {
  device().BeginFrame(View(), 0);
  device().DrawUi(TopLeftRed());
  device().EndFrame();
  const PixelImage picture = device().ReadPixels(0);
  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 48);
  EXPECT_TRUE(ColorNear(picture.At(2, 2), Rgba{1, 0, 0, 1}));
  // Row 45 mirrors row 2 (47 - 2), so a flipped picture would be red here instead of blue.
  EXPECT_TRUE(ColorNear(picture.At(2, 45), Rgba{0, 0, 1, 1}));
  EXPECT_TRUE(ColorNear(picture.At(16, 2), Rgba{0, 0, 1, 1})) << "just right of the quad";
}

TEST_F(GlWindowFramebufferTest, ARenderTargetShowsTheRightWayUpOnTheWindow) {
  const RenderTargetId target = device().CreateRenderTarget(64, 48);
  ASSERT_NE(target, 0u);
  device().BeginFrame(View(), target);
  device().DrawUi(TopLeftRed());
  device().EndFrame();

  UiBatch whole;
  UiQuad quad;
  quad.max = {64, 48};
  quad.texture = device().colorTexture(target);
  whole.quads.push_back(quad);
  FrameView black = View();
  // Black differs from the target's blue, so blue at (2, 45) below can only have come through the
  // texture.
  black.background = Rgba::Black();
  device().BeginFrame(black, 0);
  device().DrawUi(whole);
  device().EndFrame();
  const PixelImage picture = device().ReadPixels(0);
  EXPECT_TRUE(ColorNear(picture.At(2, 2), Rgba{1, 0, 0, 1}));
  EXPECT_TRUE(ColorNear(picture.At(2, 45), Rgba{0, 0, 1, 1}));
}

TEST_F(GlWindowFramebufferTest, AFullScreenPassOntoTheWindowAndTheUiAfterItStayTheRightWayUp) {
  Graphics graphics(device());
  const RenderTexture scene = graphics.GetTemporary(64, 48, 24);
  ASSERT_TRUE(scene.valid());
  device().BeginFrame(View(), scene.id);  // blue, with a red top-left corner
  device().DrawUi(TopLeftRed());
  graphics.Blit(scene, RenderTarget{0, 64, 48});
  // The frame begun on the scene goes on here: what follows is drawn to the window, over the
  // picture the pass has just put there, so no second BeginFrame clears it.
  device().RetargetFrame(0);
  UiBatch bottomRight;
  UiQuad quad;
  quad.min = {56, 40};
  quad.max = {64, 48};
  quad.color = Rgba{0, 1, 0, 1};
  bottomRight.quads.push_back(quad);
  device().DrawUi(bottomRight);
  device().EndFrame();
  graphics.ReleaseTemporary(scene);

  const PixelImage picture = device().ReadPixels(0);
  EXPECT_TRUE(ColorNear(picture.At(2, 2), Rgba{1, 0, 0, 1})) << "the scene's top left is the window's";
  EXPECT_TRUE(ColorNear(picture.At(2, 45), Rgba{0, 0, 1, 1}));
  EXPECT_TRUE(ColorNear(picture.At(60, 44), Rgba{0, 1, 0, 1})) << "the UI after the pass, bottom right";
  // The green quad fills rows 40 to 47; upside down it would fill rows 0 to 7 and show here.
  EXPECT_TRUE(ColorNear(picture.At(60, 2), Rgba{0, 0, 1, 1}));
}

}  // namespace
}  // namespace fc::testing
