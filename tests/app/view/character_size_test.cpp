// How tall the fire-fighter stands on screen in play, in landscape and in
// portrait: the pixels that change when its model is left out of the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/data/firefighting_assets.h"
#include "app/game_session.h"
#include "app/view/headless_view.h"
#include "platform/core/game_object.h"
#include "platform/core/scratch_directory.h"
#include "platform/render/font_atlas.h"
#include "platform/render/mesh_renderer.h"
#include "player/character_collison.h"
#include "player/player.h"

namespace fc {
namespace {

// Whether a pixel of the figure covers the floor pixel, rather than the
// figure's shadow darkening it: the shadow, black at 38% at its darkest,
// scales every channel alike by 0.62 or more.
bool FigureCovers(Rgba with, Rgba without) {
  const float difference =
      std::fabs(with.r - without.r) + std::fabs(with.g - without.g) + std::fabs(with.b - without.b);
  if (difference < 0.12f) return false;
  const float channels[3][2] = {{with.r, without.r}, {with.g, without.g}, {with.b, without.b}};
  float lowest = 10.0f;
  float highest = 0.0f;
  for (const auto& channel : channels) {
    const float ratio = channel[0] / std::max(channel[1], 0.02f);
    lowest = std::min(lowest, ratio);
    highest = std::max(highest, ratio);
  }
  const bool darkenedAlike = lowest >= 0.58f && highest <= 1.02f && highest - lowest < 0.06f;
  return !darkenedAlike;
}

// Rows from the first to the last that hold a pixel of the figure: the
// pixels that change when the model is left out, its shadow not counted.
int RowsThatDiffer(const PixelImage& with, const PixelImage& without) {
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      if (FigureCovers(with.At(x, y), without.At(x, y))) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  }
  return top < 0 ? 0 : bottom - top + 1;
}

struct ScreenCase {
  int width;
  int height;
};

class CharacterSizeTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CharacterSizeTest, TheFireFighterStandsEightToTenPercentOfTheScreenHigh) {
  const ScreenCase screen = GetParam();
  std::string error;
  auto view = HeadlessView::Create(screen.width, screen.height, DefaultFontPath(), &error);
  if (!view) GTEST_SKIP() << "no EGL device: " << error;
  testing::ScratchDirectory folder{"size"};
  const FirefightingAssets assets = LoadFirefightingAssets(FIRECREW_TEST_ASSETS);
  GameSession session(assets, SessionPaths{folder / "prefs.json", folder / "events.jsonl"}, 5);
  session.SetScreenSize(screen.width, screen.height);
  session.Step(1.0f / 60.0f);
  session.StartPlay();
  // Standing in the open before the first fires come near.
  for (int frame = 0; frame < 30; ++frame) session.Step(1.0f / 60.0f);

  MeshRenderer* model = session.objects().player->charCollision->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(model, nullptr);
  view->Render(session.scene());
  const PixelImage with = view->Capture();
  model->setEnabled(false);
  view->Render(session.scene());
  const PixelImage without = view->Capture();

  const int rows = RowsThatDiffer(with, without);
  const float share = static_cast<float>(rows) / static_cast<float>(screen.height);
  std::printf("fire-fighter at %d x %d: %d px tall, %.1f%% of the height\n", screen.width, screen.height, rows,
              static_cast<double>(share) * 100.0);
  EXPECT_GE(share, 0.08f) << rows << " px";
  EXPECT_LE(share, 0.10f) << rows << " px";
}

INSTANTIATE_TEST_SUITE_P(Screens, CharacterSizeTest,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{1080, 1920}, ScreenCase{2400, 1080}),
                         [](const auto& testCase) {
                           return std::to_string(testCase.param.width) + "x" + std::to_string(testCase.param.height);
                         });

}  // namespace
}  // namespace fc
