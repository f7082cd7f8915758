// The matrices that place meshes and cameras, in the world's conventions:
// y up, yaw 0 faces +z and a positive yaw turns +z towards +x; a camera
// looks down its own +z and GL sees that as -z.

#include "platform/render/mat4.h"

#include <gtest/gtest.h>

namespace fc {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, kTolerance);
  EXPECT_NEAR(got.y, want.y, kTolerance);
  EXPECT_NEAR(got.z, want.z, kTolerance);
}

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
    ExpectNear(Mat4::TRS(c.position, Quat::Euler(c.euler), c.scale).TransformPoint(c.point), c.expected);
  }
}

TEST(Mat4, TheViewPutsWhatTheCameraFacesAheadOfItOnGlsMinusZ) {
  const Vec3 eye{0, 10, -10};
  const Quat look = Quat::Euler(45, 0, 0);  // pitched down towards the origin
  const Mat4 view = Mat4::View(eye, look);
  const Vec3 origin = view.TransformPoint({0, 0, 0});
  EXPECT_NEAR(origin.x, 0.0f, kTolerance);
  EXPECT_NEAR(origin.y, 0.0f, kTolerance);
  EXPECT_NEAR(origin.z, -std::sqrt(200.0f), kTolerance);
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
  ExpectNear((move * scale).TransformPoint({1, 1, 1}), {3, 2, 2});
  ExpectNear((scale * move).TransformPoint({1, 1, 1}), {4, 2, 2});
  ExpectNear((Mat4::Identity() * move).TransformPoint({0, 0, 0}), {1, 0, 0});
}

}  // namespace
}  // namespace fc
