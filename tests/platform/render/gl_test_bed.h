#pragma once
// A GL device on a headless context, a camera and pixel checks, for tests
// that draw and read the picture back:
//
//   TEST_F(GlDeviceTest, ...) {
//     MeshBatch batch{.mesh = box, .instances = {}};
//     batch.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0}));
//     PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawMeshes(batch); });
//     EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{1, 0, 0}));
//   }
//
// The camera sits at the origin looking down +z; with no EGL device every
// test is skipped with the reason. GlBothPathsTest runs a test on both of
// the device's paths: GPU compute with indirect draws (GL ES 3.1), and CPU
// compute with plain instanced draws (GL ES 3.0, forced).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/render/gl/gl_render_device.h"
#include "platform/window/headless_gl_context.h"

namespace fc::testing {

inline constexpr int kFrameSize = 64;
// One step of an 8-bit channel, and a little room for rounding.
inline constexpr float kChannelTolerance = 2.5f / 255.0f;

inline std::string Describe(Rgba c) {
  std::ostringstream out;
  out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
  return out.str();
}

inline ::testing::AssertionResult ColorNear(Rgba actual, Rgba expected, float tolerance = kChannelTolerance) {
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << Describe(actual) << " is not near " << Describe(expected);
}

// A box of side 1 about the origin, one flat face (four vertices) per axis
// direction, uv 0..1 across each face with v = 0 at the face's top.
inline MeshData UnitBox() {
  MeshData box;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // The face as seen from outside: `up` is world up except on the top and
    // bottom faces.
    const Vec3 up = std::fabs(n.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    const Vec3 right = Vec3::Cross(up, -n);  // as seen from outside the face
    const auto base = static_cast<std::uint32_t>(box.vertices.size());
    const float corners[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
    for (const auto& c : corners) {
      box.vertices.push_back({n * 0.5f + right * c[0] + up * c[1], n, {c[0] + 0.5f, 0.5f - c[1]}});
    }
    box.indices.insert(box.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
  return box;
}

// A single square of side 1 in the x-y plane facing the camera (normal -z):
// one layer where a closed box would blend its front and back faces.
inline MeshData FacingSquare() {
  const Vec3 normal{0, 0, -1};
  MeshData square;
  square.vertices = {{{-0.5f, 0.5f, 0}, normal, {0, 0}},
                     {{0.5f, 0.5f, 0}, normal, {1, 0}},
                     {{-0.5f, -0.5f, 0}, normal, {0, 1}},
                     {{0.5f, -0.5f, 0}, normal, {1, 1}}};
  square.indices = {0, 1, 2, 2, 1, 3};
  return square;
}

// A UI quad over min..max (pixels from the top left).
inline UiQuad Quad(Vec2 min, Vec2 max, Rgba color = Rgba::White(), TextureId texture = 0) {
  UiQuad quad;
  quad.min = min;
  quad.max = max;
  quad.color = color;
  quad.texture = texture;
  return quad;
}

inline MeshInstance Placed(Vec3 position, Rgba color, Vec3 scale = Vec3::One(), Quat rotation = Quat::Identity()) {
  return {Mat4::TRS(position, rotation, scale), color};
}

// The camera at the origin, looking down +z, 60 degrees high, light
// travelling straight ahead with no ambient unless a test sets it.
inline FrameView TestView(int width = kFrameSize, int height = kFrameSize, Rgba background = Rgba::Black()) {
  FrameView view;
  view.width = width;
  view.height = height;
  view.view = Mat4::View(Vec3::Zero(), Quat::Identity());
  view.projection = Mat4::Perspective(60.0f, static_cast<float>(width) / static_cast<float>(height), 0.1f, 100.0f);
  view.background = background;
  view.lightDirection = {0.0f, 0.0f, 1.0f};
  view.ambient = 0.0f;
  return view;
}

class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context_ = HeadlessGlContext::Create(&error);
    if (!context_) GTEST_SKIP() << error;
    device_ = GlRenderDevice::Create(DeviceOptions(), &error);
    ASSERT_NE(device_, nullptr) << error;
    box = device_->CreateMesh(UnitBox());
    ASSERT_NE(box, 0u);
  }
  void TearDown() override {
    device_.reset();  // its GL objects go while the context is current
    context_.reset();
  }

  GlRenderDevice& device() { return *device_; }
  virtual GlDeviceOptions DeviceOptions() const { return {}; }

  static FrameView View(int width = kFrameSize, int height = kFrameSize, Rgba background = Rgba::Black()) {
    return TestView(width, height, background);
  }

  // One frame on target, drawn by `draw`, read back.
  PixelImage DrawFrame(const FrameView& view, const std::function<void(RenderDevice&)>& draw,
                       RenderTargetId target = 0) {
    device_->BeginFrame(view, target);
    draw(*device_);
    device_->EndFrame();
    return device_->ReadPixels(target);
  }
  PixelImage DrawFrame(const std::function<void(RenderDevice&)>& draw) { return DrawFrame(View(), draw); }

  // The pixel (from the top left) a world point lands on.
  static Vec2 PixelOf(const FrameView& view, Vec3 world) {
    const Vec3 ndc = (view.projection * view.view).ProjectPoint(world);
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(view.width),
            (1.0f - ndc.y) * 0.5f * static_cast<float>(view.height)};
  }
  static Rgba ColorAt(const PixelImage& image, Vec2 pixel) {
    return image.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
  }

  MeshId box = 0;

 private:
  std::unique_ptr<HeadlessGlContext> context_;
  std::unique_ptr<GlRenderDevice> device_;
};

class GlBothPathsTest : public GlDeviceTest, public ::testing::WithParamInterface<bool> {
 protected:
  GlDeviceOptions DeviceOptions() const override { return {.es30Only = GetParam()}; }
};

// Names the instances of a GlBothPathsTest suite:
//   INSTANTIATE_TEST_SUITE_P(Paths, Suite, ::testing::Bool(), PathName);
inline std::string PathName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Es30CpuCompute" : "Es31GpuCompute";
}

}  // namespace fc::testing
