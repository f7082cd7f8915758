// The fire-fighter on screen, in landscape and in portrait: how tall it
// stands in play, and that the title's words stand clear of it. Its pixels
// are those that change when its model is left out of the frame.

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
#include "platform/core/rect.h"
#include "platform/core/scratch_directory.h"
#include "platform/render/font_atlas.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "player/character_collison.h"
#include "player/player.h"

namespace fc {
namespace {

// Whether a pixel of the figure covers the floor pixel, rather than the
// figure's shadow darkening it: the shadow, black at 38% at its darkest,
// scales every channel alike by 0.62 or more.
bool FigureCovers(Rgba with, Rgba without) {
  // Sum of the changes over the three colour channels; alpha plays no part.
  const float difference =
      std::fabs(with.r - without.r) + std::fabs(with.g - without.g) + std::fabs(with.b - without.b);
  // Small changes count as none: 0.03 in each channel adds up to 0.09 and is ignored.
  if (difference < 0.12f) return false;
  const float channels[3][2] = {{with.r, without.r}, {with.g, without.g}, {with.b, without.b}};
  float lowest = 10.0f;
  float highest = 0.0f;
  for (const auto& channel : channels) {
    // The floor of 0.02 keeps a black channel from dividing by zero and dark ones from giving wild
    // ratios.
    const float ratio = channel[0] / std::max(channel[1], 0.02f);
    lowest = std::min(lowest, ratio);
    highest = std::max(highest, ratio);
  }
  // A floor of (0.5, 0.4, 0.3) under the darkest shadow becomes (0.31, 0.248, 0.186): each ratio
  // is 0.62 and the spread 0, so it is shadow. A red (0.5, 0.1, 0.1) there gives 1.0, 0.25 and
  // 0.33, so it is the figure. The limits are a little wider than the shadow's own range to allow
  // for rounding.
  const bool darkenedAlike = lowest >= 0.58f && highest <= 1.02f && highest - lowest < 0.06f;
  return !darkenedAlike;
}

// The box around the figure's pixels: those that change when the model is
// left out, its shadow not counted. Empty when nothing changed.
Rect FigureBox(const PixelImage& with, const PixelImage& without) {
  // The edges start inside out, so the first covered pixel sets all four, and right stays at -1 if
  // there is none.
  int left = with.width, top = with.height, right = -1, bottom = -1;
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      if (!FigureCovers(with.At(x, y), without.At(x, y))) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // The empty box has height 0, which RowsThatDiffer passes on and the title test checks for.
  if (right < 0) return {};
  // Both edges are covered pixels, hence the 1 added: columns 10 to 14 make a width of 5.
  return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
          static_cast<float>(bottom - top + 1)};
}

// Height from the topmost covered row to the lowest, gaps included: if only rows 100 and 109
// differ, the result is 10.
int RowsThatDiffer(const PixelImage& with, const PixelImage& without) {
  return static_cast<int>(FigureBox(with, without).height);
}

// The picture with and without the fire-fighter's model.
struct FramePair {
  PixelImage with;
  PixelImage without;
};

// Draws the same scene twice with no step between, so nothing but the model and its shadow can
// differ. The object holding charCollision must have a MeshRenderer, as the pointer is used
// unchecked.
FramePair ShootWithAndWithoutTheModel(HeadlessView& view, GameSession& session) {
  MeshRenderer* model = session.objects().player->charCollision->gameObject().GetComponent<MeshRenderer>();
  FramePair pair;
  view.Render(session.scene());
  pair.with = view.Capture();
  model->setEnabled(false);
  view.Render(session.scene());
  pair.without = view.Capture();
  // Switched on again so that the session can be drawn or stepped further with its model showing.
  model->setEnabled(true);
  return pair;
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
  // Declared before the session, so it is destroyed after it and the folder outlasts whatever the
  // session keeps there.
  testing::ScratchDirectory folder{"size"};
  const FirefightingAssets assets = LoadFirefightingAssets(FIRECREW_TEST_ASSETS);
  GameSession session(assets, SessionPaths{folder / "prefs.json", folder / "events.jsonl"}, 5);
  // Must match the size the view was created with, so that the session lays out its scene for the
  // picture being measured.
  session.SetScreenSize(screen.width, screen.height);
  session.Step(1.0f / 60.0f);
  session.StartPlay();
  // Standing in the open before the first fires come near.
  for (int frame = 0; frame < 30; ++frame) session.Step(1.0f / 60.0f);

  ASSERT_NE(session.objects().player->charCollision->gameObject().GetComponent<MeshRenderer>(), nullptr);
  const FramePair frames = ShootWithAndWithoutTheModel(*view, session);

  const int rows = RowsThatDiffer(frames.with, frames.without);
  // Taken against the height alone, in portrait too. At 720 rows the limits below let 58 to 72
  // rows pass, at 1920 rows 154 to 192.
  const float share = static_cast<float>(rows) / static_cast<float>(screen.height);
  std::printf("fire-fighter at %d x %d: %d px tall, %.1f%% of the height\n", screen.width, screen.height, rows,
              static_cast<double>(share) * 100.0);
  EXPECT_GE(share, 0.08f) << rows << " px";
  EXPECT_LE(share, 0.10f) << rows << " px";
}

INSTANTIATE_TEST_SUITE_P(Screens, CharacterSizeTest,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{1080, 1920}, ScreenCase{2400, 1080}),
                         [](const auto& testCase) {
                           // Names each case by its size, such as 1280x720. Test names must be
                           // unique within the suite, so a size can be listed only once.
                           return std::to_string(testCase.param.width) + "x" + std::to_string(testCase.param.height);
                         });

class TitleLayoutTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(TitleLayoutTest, TheTitleTheStageAndThePromptStandClearOfTheFireFighter) {
  const ScreenCase screen = GetParam();
  std::string error;
  auto view = HeadlessView::Create(screen.width, screen.height, DefaultFontPath(), &error);
  if (!view) GTEST_SKIP() << "no EGL device: " << error;
  testing::ScratchDirectory folder{"title"};
  const FirefightingAssets assets = LoadFirefightingAssets(FIRECREW_TEST_ASSETS);
  GameSession session(assets, SessionPaths{folder / "prefs.json", folder / "events.jsonl"}, 5);
  session.SetScreenSize(screen.width, screen.height);
  // One step and no StartPlay, so the frames below show the title view.
  session.Step(1.0f / 60.0f);

  const FramePair frames = ShootWithAndWithoutTheModel(*view, session);
  const Rect figure = FigureBox(frames.with, frames.without);
  // Fatal, because an empty box has y = 0 and the comparisons with the labels would then say
  // nothing about the figure.
  ASSERT_GT(figure.height, 0.0f) << "the fire-fighter is on the title view";
  std::printf("title at %d x %d: the fire-fighter stands %.0f px tall, its head at y = %.0f\n", screen.width,
              screen.height, static_cast<double>(figure.height), static_cast<double>(figure.y));
  EXPECT_GE(figure.x, 0.0f);
  EXPECT_LE(figure.xMax(), static_cast<float>(screen.width));
  for (const char* name : {"Title", "HomeStageText", "StartText", "HowToPlayText"}) {
    const GameObject* label = session.scene().FindObject(name);
    // The labels are found by name, so renaming one in the scene stops the test here instead of
    // quietly skipping its check.
    ASSERT_NE(label, nullptr) << name;
    const Rect text = ScreenRectOf(*label);
    // Here y grows downwards: yMax is the text's bottom edge and figure.y the topmost row of the
    // figure, so a label that only touches that row already fails.
    EXPECT_LT(text.yMax(), figure.y) << name << " ends above the fire-fighter's head";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleLayoutTest,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{1080, 1920}, ScreenCase{2400, 1080}),
                         [](const auto& testCase) {
                           return std::to_string(testCase.param.width) + "x" + std::to_string(testCase.param.height);
                         });

}  // namespace
}  // namespace fc
