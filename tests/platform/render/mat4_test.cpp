// The matrices that place meshes and cameras, in the world's conventions:
// y up, yaw 0 faces +z and a positive yaw turns +z towards +x; a camera
// looks down its own +z and GL sees that as -z.

#include "platform/render/mat4.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::Vec3Near;

constexpr float kTolerance = 1e-4f;

TEST(Mat4, TrsScalesThenTurnsThenMoves) {
  const struct {
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
    Vec3 point;
    Vec3 expected;
  } cases[] = {
      {{}, {}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
      {{5, 0, -2}, {}, {1, 1, 1}, {1, 2, 3}, {6, 2, 1}},
      {{}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},  // yaw 90: +z to +x
      {{}, {}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
      {{1, 0, 0}, {0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {1, 0, -2}},  // scaled along x, turned to -z, moved
  };
  for (const auto& c : cases) {
    EXPECT_THAT(Mat4::TRS(c.position, Quat::Euler(c.euler), c.scale).TransformPoint(c.point), Vec3Near(c.expected));
  }
}

TEST(Mat4, TheViewPutsWhatTheCameraFacesAheadOfItOnGlsMinusZ) {
  const Vec3 eye{0, 10, -10};
  const Quat look = Quat::Euler(45, 0, 0);  // pitched down towards the origin
  const Mat4 view = Mat4::View(eye, look);
  EXPECT_THAT(view.TransformPoint({0, 0, 0}), Vec3Near({0, 0, -std::sqrt(200.0f)}));
  // The camera's right stays right and its up stays up.
  EXPECT_GT(view.TransformPoint(eye + look * Vec3{1, 0, 0}).x, 0.0f);
  EXPECT_GT(view.TransformPoint(eye + look * Vec3{0, 1, 0}).y, 0.0f);
}

TEST(Mat4, ThePerspectiveMapsTheClipPlanesToTheEndsOfTheDepthRange) {
  const Mat4 projection = Mat4::Perspective(60.0f, 16.0f / 9.0f, 0.5f, 100.0f);
  EXPECT_NEAR(projection.ProjectPoint({0, 0, -0.5f}).z, -1.0f, kTolerance);
  EXPECT_NEAR(projection.ProjectPoint({0, 0, -100.0f}).z, 1.0f, 1e-3f);
  // A point on the top edge of the view at distance d sits at d * tan(30).
  EXPECT_NEAR(projection.ProjectPoint({0, std::tan(30.0f * 3.14159265f / 180.0f) * 10.0f, -10.0f}).y, 1.0f, kTolerance);
  EXPECT_LT(projection.ClipW({0, 0, 5.0f}), 0.0f) << "behind the camera";
}

TEST(Mat4, ProductsApplyRightToLeft) {
  const Mat4 move = Mat4::TRS({1, 0, 0}, Quat::Identity(), {1, 1, 1});
  const Mat4 scale = Mat4::TRS({}, Quat::Identity(), {2, 2, 2});
  EXPECT_THAT((move * scale).TransformPoint({1, 1, 1}), Vec3Near({3, 2, 2}));
  EXPECT_THAT((scale * move).TransformPoint({1, 1, 1}), Vec3Near({4, 2, 2}));
  EXPECT_THAT((Mat4::Identity() * move).TransformPoint({0, 0, 0}), Vec3Near({1, 0, 0}));
}

}  // namespace
}  // namespace fc
