// Frames of the shipped vacuum scene rendered headless on the GPU through
// the shipped effect chain (FXAA, then the screen tint): the caped
// character walks with its cape blown out behind it, a ghost's hit turns
// the next frame redder, and the third hit greys the whole picture while
// the red tint stays where the last hit left it; the hose and the power
// wire are drawn as tubes in their colours, and the streaks fly in while
// the nozzle is up. Skipped where no EGL device exists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/data/effect_assets.h"
#include "app/data/vacuum_scene_data.h"
#include "app/sim/input_script.h"
#include "app/vacuum_session.h"
#include "app/view/headless_view.h"
#include "gpu/effect_registry.h"
#include "gpu/screen_col.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/physics/cloth.h"
#include "platform/render/font_atlas.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/png_file.h"
#include "vacuum/player_controller.h"
#include "vacuum/suck_line.h"

namespace fc {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr std::uint32_t kSeed = 5;
constexpr float kFrame = 1.0f / 60.0f;

struct MeanColour {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
};

MeanColour MeanOf(const PixelImage& image) {
  MeanColour mean;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba c = image.At(x, y);
      mean.r += static_cast<double>(c.r);
      mean.g += static_cast<double>(c.g);
      mean.b += static_cast<double>(c.b);
    }
  }
  const double pixels = static_cast<double>(image.width) * image.height;
  return {mean.r / pixels, mean.g / pixels, mean.b / pixels};
}

// The pixels that a part of the picture adds: those that differ between
// the frame with it and the frame without it, and their middle colour.
struct AddedPixels {
  int count = 0;
  MeanColour mean;
};

AddedPixels Added(const PixelImage& with, const PixelImage& without) {
  AddedPixels added;
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      const Rgba a = with.At(x, y);
      const Rgba b = without.At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.15f) continue;
      ++added.count;
      added.mean.r += static_cast<double>(a.r);
      added.mean.g += static_cast<double>(a.g);
      added.mean.b += static_cast<double>(a.b);
    }
  }
  if (added.count > 0) {
    added.mean.r /= added.count;
    added.mean.g /= added.count;
    added.mean.b /= added.count;
  }
  return added;
}

class VacuumFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    view = HeadlessView::Create(kWidth, kHeight, DefaultFontPath(), &error);
    if (!view) GTEST_SKIP() << "no EGL device: " << error;
    const std::filesystem::path file = std::filesystem::path(FIRECREW_TEST_ASSETS) / "scenes/vacuum.json";
    data = LoadVacuumSceneData(file, file.string());
    registry = LoadEffectAssets(FIRECREW_TEST_ASSETS);
    // The camera's chain as the scene names it; its ScreenCol is the tint
    // the character drives.
    effects.chain = ResolveEffects(registry, data.camera.effects, file.string(), "camera.effects");
    for (PostProcessingEffect* effect : effects.chain) {
      if (auto* tint = dynamic_cast<ScreenCol*>(effect); tint != nullptr && effects.screenCol == nullptr) {
        effects.screenCol = tint;
      }
    }
    ASSERT_NE(effects.screenCol, nullptr) << "the shipped chain holds the screen tint";
    // Walking right and a little forward from 0.2 s.
    // The kernels run on the view's GPU, whose frames draw their buffers.
    session = std::make_unique<VacuumSession>(data, kSeed, ParseInputScript("0.2 axis 1 0.3\n", "walk"), effects,
                                              nullptr, SessionAudio{}, &view->device());
    session->SetScreenSize(kWidth, kHeight);
  }

  void TearDown() override {
    session.reset();
    view.reset();
  }

  void RunFor(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) session->Step(kFrame);
  }

  PlayerController& player() { return *session->objects().player; }

  // The pixels a tube adds to the frame: drawn once with its mesh and once
  // without.
  AddedPixels TubePixels(MeshFilter& tube) {
    const PixelImage with = Frame();
    Mesh* mesh = tube.mesh;
    tube.mesh = nullptr;
    const PixelImage without = Frame();
    tube.mesh = mesh;
    return Added(with, without);
  }

  nlohmann::json Summary() const {
    RunFacts facts;
    facts.scene = "vacuum";
    return session->Summary(facts);
  }

  PixelImage Frame() {
    view->Render(session->scene());
    return view->Capture();
  }

  // The frame as it is now. With FIRECREW_SHOTS_DIR set, it is also kept
  // there as NAME.png, for people to look at.
  PixelImage Shoot(const std::string& name) {
    PixelImage image = Frame();
    if (const char* shots = std::getenv("FIRECREW_SHOTS_DIR"); shots != nullptr && *shots != '\0') {
      std::string error;
      EXPECT_TRUE(WritePng(std::filesystem::path(shots) / (name + ".png"), image, &error)) << error;
    }
    return image;
  }

  VacuumSceneData data;
  EffectRegistry registry;
  VacuumEffects effects;
  std::unique_ptr<HeadlessView> view;
  std::unique_ptr<VacuumSession> session;
};

TEST_F(VacuumFramesTest, TheWalkingCharactersCapeFliesBehindIt) {
  const Vec3 start = player().transform().position();
  RunFor(3.0f);
  Shoot("vacuum-walk");
  const Vec3 walked = player().transform().position() - start;
  EXPECT_GT(walked.x, 4.0f) << "about moveSpeed along +x for 2.8 s";
  EXPECT_GT(walked.z, 0.0f);
  // The cape's free nodes trail the character: behind its shoulders, against
  // the way it faces.
  const Cloth* cape = session->objects().cape;
  ASSERT_NE(cape, nullptr);
  const Vec3 shoulders = session->objects().shoulders->transform().position();
  const Vec3 forward = player().transform().forward();
  int behind = 0;
  int free = 0;
  for (int i = 0; i < cape->nodeCount(); ++i) {
    if (cape->IsPinned(i)) continue;
    ++free;
    behind += Vec3::Dot(cape->NodePosition(i) - shoulders, forward) < -0.05f ? 1 : 0;
  }
  ASSERT_GT(free, 0);
  EXPECT_GT(behind, free * 3 / 4) << behind << " of " << free << " free nodes behind the shoulders";
}

// The hose is drawn in its green and the wire in its blue: the pixels each
// tube adds carry its colour's hue, lit.
TEST_F(VacuumFramesTest, TheHoseAndTheWireAreDrawnAsTubesInTheirColours) {
  RunFor(3.0f);
  Shoot("vacuum-hose");
  const AddedPixels hose = TubePixels(*session->objects().hoseMeshFilter);
  EXPECT_GT(hose.count, 300) << "the hose covers too little of the picture";
  EXPECT_GT(hose.mean.g, hose.mean.r + 0.1) << hose.mean.r << " " << hose.mean.g << " " << hose.mean.b;
  EXPECT_GT(hose.mean.g, hose.mean.b + 0.1) << hose.mean.r << " " << hose.mean.g << " " << hose.mean.b;
  const AddedPixels wire = TubePixels(*session->objects().wireMeshFilter);
  EXPECT_GT(wire.count, 300) << "the wire covers too little of the picture";
  EXPECT_GT(wire.mean.b, wire.mean.r + 0.1) << wire.mean.r << " " << wire.mean.g << " " << wire.mean.b;
  EXPECT_GT(wire.mean.b, wire.mean.g + 0.1) << wire.mean.r << " " << wire.mean.g << " " << wire.mean.b;
}

// With the space bar held the streaks are drawn: pale lines in the cone
// in front of the raised nozzle.
TEST_F(VacuumFramesTest, TheStreaksFlyInWhileTheNozzleIsUp) {
  RunFor(2.5f);
  session->input().SetKey(key::kSpace, true);
  RunFor(1.0f);
  ASSERT_GT(session->objects().nozzle->streaksActive(), 0);
  const PixelImage with = Shoot("vacuum-streaks");
  std::vector<LineRenderer*> lines;
  for (SuckLine* streak : session->scene().FindAll<SuckLine>()) {
    lines.push_back(streak->lineRenderer);
    streak->lineRenderer->setEnabled(false);
  }
  const AddedPixels streaks = Added(with, Frame());
  for (LineRenderer* line : lines) line->setEnabled(true);
  EXPECT_GT(streaks.count, 50);
  EXPECT_GT(streaks.mean.b, 0.5) << "pale streaks";
}

TEST_F(VacuumFramesTest, AHitFlashesTheNextFrameRedAndTheThirdGreysThePicture) {
  RunFor(3.0f);
  const MeanColour before = MeanOf(Frame());
  player().GhostHit({-2.0f, 0.0f, 0.0f});
  session->Step(kFrame);
  const MeanColour hit = MeanOf(Shoot("vacuum-hit"));
  EXPECT_GT((hit.r - hit.g) - (before.r - before.g), 0.15)
      << "red " << hit.r << " green " << hit.g << ", before red " << before.r << " green " << before.g;
  EXPECT_EQ(player().livesRemaining, 2);

  player().GhostHit({0.0f, 0.0f, 2.0f});
  player().GhostHit({2.0f, 0.0f, 0.0f});
  ASSERT_EQ(player().livesRemaining, 0);
  RunFor(1.5f);
  const PixelImage dead = Shoot("vacuum-dead");
  const nlohmann::json summary = Summary();
  EXPECT_FLOAT_EQ(summary["red"].get<float>(), 0.5f) << "the death leaves the last hit's red";
  EXPECT_FLOAT_EQ(summary["greyScale"].get<float>(), 1.0f);
  // Grey all over: each pixel's channels within a small tolerance of each
  // other (8-bit rounding of the grey).
  constexpr float kTolerance = 2.5f / 255.0f;
  int coloured = 0;
  for (int y = 0; y < dead.height; ++y) {
    for (int x = 0; x < dead.width; ++x) {
      const Rgba c = dead.At(x, y);
      const bool grey =
          std::abs(c.r - c.g) <= kTolerance && std::abs(c.g - c.b) <= kTolerance && std::abs(c.r - c.b) <= kTolerance;
      coloured += grey ? 0 : 1;
    }
  }
  EXPECT_EQ(coloured, 0) << "pixels with a colour left in the grey picture";
  // Not a blank frame: the room is still there, in shades of grey.
  float darkest = 1.0f;
  float brightest = 0.0f;
  for (int y = 0; y < dead.height; ++y) {
    for (int x = 0; x < dead.width; ++x) {
      darkest = std::min(darkest, dead.At(x, y).g);
      brightest = std::max(brightest, dead.At(x, y).g);
    }
  }
  EXPECT_GT(brightest - darkest, 0.2f);
}

}  // namespace
}  // namespace fc
