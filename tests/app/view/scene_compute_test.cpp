// Which compute device a run's scene gets: the GPU's where frames are
// drawn on it, the C++ twins' where they are not.

#include "app/view/scene_compute.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/view/headless_view.h"
#include "platform/render/font_atlas.h"
#include "platform/render/null_render_device.h"

namespace fc {
namespace {

TEST(SceneCompute, WithoutADrawingDeviceTheTwinsRun) {
  SceneCompute compute(nullptr);
  EXPECT_EQ(compute.device().name(), "cpu");
  EXPECT_NE(compute.device().CreateBuffer(4, 16), 0u);
}

TEST(SceneCompute, TheDrawingDevicesOwnComputeIsTaken) {
  NullRenderDevice null;
  EXPECT_EQ(&SceneCompute(&null).device(), &null.compute());

  std::string error;
  auto view = HeadlessView::Create(64, 64, DefaultFontPath(), &error);
  if (!view) GTEST_SKIP() << error;
  SceneCompute compute(&view->device());
  EXPECT_EQ(compute.device().name(), "gl");
  EXPECT_EQ(&compute.device(), &view->device().compute());
}

}  // namespace
}  // namespace fc
