// The shipped scenes drawn on both of the GL device's paths give the same
// picture: the fire-fighting game partway through an autoplayed level,
// and the vacuum scene with its effect chain (FXAA, then the screen tint)
// after a walk. The ES 3.0 path (as in WebGL 2) computes on the CPU and
// draws indirect meshes as plain instanced draws; the state is the
// CPU's either way. Skipped where no EGL device exists.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/data/effect_assets.h"
#include "app/data/firefighting_assets.h"
#include "app/data/vacuum_scene_data.h"
#include "app/game_session.h"
#include "app/sim/input_script.h"
#include "app/vacuum_session.h"
#include "app/view/headless_view.h"
#include "gpu/effect_registry.h"
#include "platform/core/scratch_directory.h"
#include "platform/render/font_atlas.h"

namespace fc {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr float kFrame = 1.0f / 60.0f;

// Plays a fresh copy of a scene for `frames` and draws its last frame on a
// headless view of the given path.
using Play = std::function<PixelImage(HeadlessView& view)>;

struct Drawn {
  PixelImage picture;
  std::string computeDevice;
};

Drawn DrawOnPath(bool es30Only, const Play& play) {
  std::string error;
  auto view = HeadlessView::Create(kWidth, kHeight, DefaultFontPath(), GlDeviceOptions{.es30Only = es30Only}, &error);
  if (!view) return {};
  Drawn drawn;
  drawn.computeDevice = view->device().compute().name();
  drawn.picture = play(*view);
  return drawn;
}

// Pixels whose channels differ by more than `step` 8-bit steps.
int PixelsApart(const PixelImage& a, const PixelImage& b, int step) {
  int apart = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    for (size_t c = 0; c < 4; ++c) {
      if (std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])) > step) {
        ++apart;
        break;
      }
    }
  }
  return apart;
}

// Pixels that are not the most common colour of the picture: there is
// something to compare.
bool HasDetail(const PixelImage& image) {
  int same = 0;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    same += image.rgba[i] == image.rgba[0] && image.rgba[i + 1] == image.rgba[1] && image.rgba[i + 2] == image.rgba[2];
  }
  return same < static_cast<int>(image.rgba.size() / 4) * 9 / 10;
}

void ExpectSamePicture(const Play& play, int allowedApart) {
  const Drawn gpu = DrawOnPath(false, play);
  if (gpu.picture.rgba.empty()) GTEST_SKIP() << "no EGL device";
  const Drawn cpu = DrawOnPath(true, play);
  EXPECT_EQ(cpu.computeDevice, "cpu");
  ASSERT_EQ(cpu.picture.rgba.size(), gpu.picture.rgba.size());
  EXPECT_TRUE(HasDetail(gpu.picture));
  EXPECT_LE(PixelsApart(cpu.picture, gpu.picture, 2), allowedApart) << "compute on " << gpu.computeDevice;
}

TEST(Es30Frames, TheFireFightingGameLooksTheSameOnBothPaths) {
  const FirefightingAssets assets = LoadFirefightingAssets(FIRECREW_TEST_ASSETS);
  testing::ScratchDirectory folder("es30-frames");
  int round = 0;
  ExpectSamePicture(
      [&](HeadlessView& view) {
        const std::filesystem::path prefs = folder.path() / ("prefs-" + std::to_string(round++) + ".json");
        GameSession session(assets, SessionPaths{prefs, folder.path() / "events.jsonl"}, 5, std::vector<InputEvent>{},
                            true);
        session.SetScreenSize(kWidth, kHeight);
        for (int i = 0; i < 8 * 60; ++i) session.Step(kFrame);
        view.Render(session.scene());
        return view.Capture();
      },
      0);
}

TEST(Es30Frames, TheVacuumSceneLooksTheSameOnBothPaths) {
  const std::filesystem::path file = std::filesystem::path(FIRECREW_TEST_ASSETS) / "scenes/vacuum.json";
  const VacuumSceneData data = LoadVacuumSceneData(file, file.string());
  EffectRegistry registry = LoadEffectAssets(FIRECREW_TEST_ASSETS);
  // Kernels on the GPU and their twins agree within float rounding, which
  // may move a particle's edge by a pixel here and there.
  ExpectSamePicture(
      [&](HeadlessView& view) {
        VacuumEffects effects;
        effects.chain = ResolveEffects(registry, data.camera.effects, file.string(), "camera.effects");
        VacuumSession session(data, 5, ParseInputScript("0.2 axis 1 0.3\n", "walk"), effects);
        session.SetScreenSize(kWidth, kHeight);
        for (int i = 0; i < 4 * 60; ++i) session.Step(kFrame);
        view.Render(session.scene());
        return view.Capture();
      },
      kWidth * kHeight / 200);
}

}  // namespace
}  // namespace fc
