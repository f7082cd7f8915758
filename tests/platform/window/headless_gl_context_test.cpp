// The surfaceless context: it gives a current OpenGL ES 3.1+ context with
// no display, and contexts can follow one another in one process. (That
// ending a context leaves none current is seen by the device refusing to
// start: see gl_device_creation_test.cpp.)

#include "platform/window/headless_gl_context.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/gl/gl_render_device.h"

namespace fc {
namespace {

// A frame cleared to `color` and read back: proof the context renders.
Rgba ClearedPixel(GlRenderDevice& device, Rgba color) {
  FrameView view;
  view.width = 4;
  view.height = 4;
  view.background = color;
  device.BeginFrame(view, 0);
  device.EndFrame();
  return device.ReadPixels(0).At(1, 1);
}

TEST(HeadlessGlContextTest, ItMakesAContextTheDeviceCanDrawWith) {
  std::string error;
  auto context = HeadlessGlContext::Create(&error);
  if (!context) GTEST_SKIP() << error;
  EXPECT_TRUE(error.empty());
  auto device = GlRenderDevice::Create(&error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_EQ(ClearedPixel(*device, Rgba{0, 1, 0, 1}), (Rgba{0, 1, 0, 1}));
}

TEST(HeadlessGlContextTest, AContextAfterAnEndedOneWorks) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::string error;
    auto context = HeadlessGlContext::Create(&error);
    if (!context) GTEST_SKIP() << error;
    auto device = GlRenderDevice::Create(&error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_EQ(ClearedPixel(*device, Rgba{1, 0, 0, 1}), (Rgba{1, 0, 0, 1}));
  }
}

}  // namespace
}  // namespace fc
