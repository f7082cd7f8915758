// The camera's effect chain as the null device records it, frame by
// frame: each present effect draws the previous output through its
// program's passes (FXAA: luminance then anti-aliasing for Calculate, the
// anti-aliasing pass alone for Alpha and Green), the last output is copied
// to the frame's target, the properties and keywords follow the effects'
// fields, and every temporary texture is back in the pool after the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gpu/effect_programs.h"
#include "gpu/post_processing_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/scene_renderer.h"

namespace fc {
namespace {

using testing::ShippedFxaa;
using testing::ShippedScreenCol;

// The tests put effects into the manager's list, render through the real SceneRenderer onto a null
// device and read the blits it recorded. The chain is followed by texture: the first blit reads
// the colour of the target the scene was drawn to, each later one reads what the blit before it
// wrote, and the last writes target 0. One world keeps its renderer, pool and device between
// frames, so tests that render repeatedly also see what is reused or left over.
constexpr int kWidth = 160;
constexpr int kHeight = 90;

// The renderer is built from device and models, so both must stay declared before it. The
// manager's list holds plain pointers, while the two effects are owned here and live as long as
// the world.
struct ChainWorld {
  ChainWorld() : renderer(device, models, "/nonexistent/font.ttf") {
    GameObject& camera = scene.CreateObject("Camera");
    camera.AddComponent<Camera>();
    manager = &camera.AddComponent<PostProcessingManager>();
    scene.CreateObject("Box").AddComponent<MeshRenderer>().mesh = "box";
  }
  // The result refers to the device's own record and is not a copy, so a test should finish
  // reading one frame before it renders the next.
  const NullRenderDevice::RecordedFrame& Render() {
    renderer.Render(scene, kWidth, kHeight, 0);
    return device.lastFrame();
  }
  RenderTexturePool& pool() { return renderer.graphics().pool(); }

  Scene scene;
  NullRenderDevice device;
  ModelLibrary models;
  SceneRenderer renderer;
  PostProcessingManager* manager = nullptr;
  std::unique_ptr<FXAAEffect> fxaa = ShippedFxaa();
  std::unique_ptr<ScreenCol> screenCol = ShippedScreenCol();
};

bool HasKeyword(const BlitPass& pass, const std::string& keyword) {
  return std::find(pass.keywords.begin(), pass.keywords.end(), keyword) != pass.keywords.end();
}

// A missing property fails the test without stopping it. The -1 then fails the caller's comparison
// too, as the values expected here are zero or more.
float FloatOf(const BlitPass& pass, const std::string& name) {
  for (const FloatProperty& p : pass.floats) {
    if (p.name == name) return p.value;
  }
  ADD_FAILURE() << "no float " << name;
  return -1.0f;
}

TEST(PostProcessingChain, AnEmptyListCopiesTheRenderedPictureToTheTargetUnchanged) {
  ChainWorld world;
  const auto& frame = world.Render();
  ASSERT_EQ(frame.blits.size(), 1u);
  EXPECT_EQ(frame.blits[0].program, "copy");
  // The scene is drawn to a texture even when the list is empty, and this single copy brings it to
  // target 0, the one Render asks for.
  EXPECT_EQ(frame.blits[0].pass.source, world.device.colorTexture(frame.target)) << "the rendered picture";
  EXPECT_EQ(frame.blits[0].pass.target.id, 0u);
  EXPECT_EQ(world.pool().inUse(), 0);
}

TEST(PostProcessingChain, EmptyEntriesAreSkipped) {
  ChainWorld world;
  // Nulls at both ends check that neither the first source nor the final copy depends on an
  // entry's position in the list. One effect and the copy make two blits.
  world.manager->effects = {nullptr, world.screenCol.get(), nullptr};
  const auto& frame = world.Render();
  ASSERT_EQ(frame.blits.size(), 2u);
  EXPECT_EQ(frame.blits[0].program, "screen_col");
  EXPECT_EQ(frame.blits[0].pass.source, world.device.colorTexture(frame.target));
  EXPECT_EQ(frame.blits[1].program, "copy");
  EXPECT_EQ(frame.blits[1].pass.source, world.device.colorTexture(frame.blits[0].pass.target.id));
  EXPECT_EQ(frame.blits[1].pass.target.id, 0u);
}

TEST(PostProcessingChain, TheLuminanceSourceDecidesTheFxaaPassesAndTheGreenKeyword) {
  struct Case {
    FXAAEffect::LuminanceMode mode;
    std::vector<int> passes;  // fxaa passes, in order, before the copy
    bool green;
  };
  // Calculate needs its two passes and the copy, three blits in all; the other two modes need two.
  const Case cases[] = {{FXAAEffect::LuminanceMode::Calculate, {0, 1}, false},
                        {FXAAEffect::LuminanceMode::Alpha, {1}, false},
                        {FXAAEffect::LuminanceMode::Green, {1}, true}};
  for (const Case& c : cases) {
    ChainWorld world;
    world.fxaa->luminanceSource = c.mode;
    world.manager->effects = {world.fxaa.get()};
    const auto& frame = world.Render();
    const int mode = static_cast<int>(c.mode);
    ASSERT_EQ(frame.blits.size(), c.passes.size() + 1) << "mode " << mode;
    for (size_t i = 0; i < c.passes.size(); ++i) {
      EXPECT_EQ(frame.blits[i].program, "fxaa") << "mode " << mode;
      EXPECT_EQ(frame.blits[i].pass.pass, c.passes[i]) << "mode " << mode;
      EXPECT_EQ(HasKeyword(frame.blits[i].pass, "LUMINANCE_GREEN"), c.green) << "mode " << mode;
    }
    EXPECT_EQ(frame.blits.back().program, "copy");
    EXPECT_EQ(world.pool().inUse(), 0) << "mode " << mode;
  }
}

TEST(PostProcessingChain, CalculateWritesLuminanceIntoAScratchTextureWithoutDepthThatTheFxaaPassReads) {
  ChainWorld world;
  // The mode is not set, so the three blits expected below rely on Calculate being the mode a new
  // effect starts with.
  world.manager->effects = {world.fxaa.get()};
  const auto& frame = world.Render();
  ASSERT_EQ(frame.blits.size(), 3u);
  const BlitPass& luminance = frame.blits[0].pass;
  const BlitPass& fxaa = frame.blits[1].pass;
  EXPECT_EQ(luminance.source, world.device.colorTexture(frame.target));
  EXPECT_EQ(fxaa.source, world.device.colorTexture(luminance.target.id));
  EXPECT_EQ(frame.blits[2].pass.source, world.device.colorTexture(fxaa.target.id));
  EXPECT_EQ(luminance.target.width, kWidth);
  EXPECT_EQ(luminance.target.height, kHeight);
  // The scene texture, the effect's output and the scratch: three, of which
  // only the scratch has no depth buffer.
  EXPECT_EQ(world.pool().size(), 3);
  EXPECT_EQ(world.pool().inUse(), 0);
  // The pool hands out a free texture that matches the descriptor. Getting the luminance target
  // back for a request without depth shows that it was made without one. This comes after the
  // pool's counts are checked, because it takes a texture out.
  const RenderTexture scratch = world.pool().Get({.width = kWidth, .height = kHeight, .depthBufferBits = 0});
  EXPECT_EQ(scratch.id, luminance.target.id);
}

TEST(PostProcessingChain, FxaaPropertiesAndKeywordsFollowItsFieldsEveryFrame) {
  ChainWorld world;
  // Alpha draws the anti-aliasing pass alone, so blit 0 is the pass whose properties are read
  // below. It also keeps LUMINANCE_GREEN out of the keyword sets counted at the end.
  world.fxaa->luminanceSource = FXAAEffect::LuminanceMode::Alpha;
  world.manager->effects = {world.fxaa.get()};
  struct Case {
    float contrast, relative, subpixel;
    bool lowQuality, gammaBlending;
  };
  // The two flags take all four combinations, then the first again: five frames but four keyword
  // sets.
  const Case cases[] = {{0.0312f, 0.063f, 1.0f, false, false},
                        {0.0833f, 0.333f, 0.5f, true, false},
                        {0.05f, 0.1f, 0.0f, false, true},
                        {0.0312f, 0.063f, 0.75f, true, true},
                        {0.0312f, 0.063f, 1.0f, false, false}};
  // The same effect and world serve all the cases, so a value or keyword left from the previous
  // frame would show in the next.
  for (const Case& c : cases) {
    world.fxaa->contrastThreshold = c.contrast;
    world.fxaa->relativeThreshold = c.relative;
    world.fxaa->subpixelBlending = c.subpixel;
    world.fxaa->lowQuality = c.lowQuality;
    world.fxaa->gammaBlending = c.gammaBlending;
    const BlitPass pass = world.Render().blits.at(0).pass;
    EXPECT_FLOAT_EQ(FloatOf(pass, "_ContrastThreshold"), c.contrast);
    EXPECT_FLOAT_EQ(FloatOf(pass, "_RelativeThreshold"), c.relative);
    EXPECT_FLOAT_EQ(FloatOf(pass, "_SubpixelBlending"), c.subpixel);
    EXPECT_EQ(HasKeyword(pass, "LOW_QUALITY"), c.lowQuality);
    EXPECT_EQ(HasKeyword(pass, "GAMMA_BLENDING"), c.gammaBlending);
  }
  EXPECT_EQ(world.device.shaderVariantsBuilt(), 4) << "each keyword set compiled once; the last repeats the first";
}

TEST(PostProcessingChain, ScreenColSendsItsTintsAndDrawsEveryPassOfItsProgram) {
  ChainWorld world;
  world.screenCol->red = 0.5f;
  world.screenCol->greyScale = 1.0f;
  world.manager->effects = {world.screenCol.get()};
  const auto& frame = world.Render();
  // The program has a single pass, which with the copy makes two blits.
  ASSERT_EQ(frame.blits.size(), 2u);
  EXPECT_EQ(frame.blits[0].program, "screen_col");
  EXPECT_FLOAT_EQ(FloatOf(frame.blits[0].pass, "redStrength"), 0.5f);
  EXPECT_FLOAT_EQ(FloatOf(frame.blits[0].pass, "greyscale"), 1.0f);
}

TEST(PostProcessingChain, EffectsFeedEachOtherInOrderAndAFrameTakesOneOrTwoPassesEachPlusTheCopy) {
  ChainWorld world;
  world.manager->effects = {world.fxaa.get(), world.screenCol.get()};
  const auto& frame = world.Render();
  ASSERT_EQ(frame.blits.size(), 4u);
  EXPECT_EQ(frame.blits[2].program, "screen_col");
  EXPECT_EQ(frame.blits[2].pass.source, world.device.colorTexture(frame.blits[1].pass.target.id))
      << "ScreenCol reads FXAA's output";
  EXPECT_EQ(frame.blits[3].pass.source, world.device.colorTexture(frame.blits[2].pass.target.id));
  // Two FXAA passes, one for ScreenCol and the copy.
  EXPECT_EQ(world.device.stats().fullScreenPasses, 4);

  world.fxaa->luminanceSource = FXAAEffect::LuminanceMode::Green;
  world.Render();
  // The count covers the latest frame alone: one FXAA pass, one for ScreenCol and the copy make 3,
  // where a running total would be 7.
  EXPECT_EQ(world.device.stats().fullScreenPasses, 3);
}

TEST(PostProcessingChain, AnEffectListedTwiceDrawsTwiceAndGivesBothTexturesBack) {
  ChainWorld world;
  world.manager->effects = {world.screenCol.get(), world.screenCol.get()};
  // The capture starts before the frame so that it holds whatever the chain logs while drawing.
  LogCapture log;
  const auto& frame = world.Render();
  ASSERT_EQ(frame.blits.size(), 3u);
  EXPECT_EQ(frame.blits[1].pass.source, world.device.colorTexture(frame.blits[0].pass.target.id));
  // The first output is still being read while the second is drawn, so the pool must hand out a
  // different texture.
  EXPECT_NE(frame.blits[1].pass.target.id, frame.blits[0].pass.target.id) << "never reads what it writes";
  EXPECT_EQ(frame.blits[2].pass.source, world.device.colorTexture(frame.blits[1].pass.target.id));
  EXPECT_EQ(world.pool().inUse(), 0);
  // A count of zero in use does not tell who returned the textures; the missing message does.
  EXPECT_FALSE(log.Contains("not given back")) << "the effect gave back both itself";
}

TEST(PostProcessingChain, NoTemporaryTextureOutlivesItsFrameAndThePoolDoesNotGrowOver100Frames) {
  ChainWorld world;
  world.manager->effects = {world.fxaa.get(), nullptr, world.screenCol.get()};
  int poolSize = 0;
  for (int frame = 0; frame < 100; ++frame) {
    // The mode changes every frame, so the number of textures needed may change as well while the
    // pool must stay the same size.
    world.fxaa->luminanceSource = static_cast<FXAAEffect::LuminanceMode>(frame % 3);
    world.screenCol->red = static_cast<float>(frame % 10) / 10.0f;
    world.Render();
    EXPECT_EQ(world.pool().inUse(), 0) << "frame " << frame;
    // The first frame sets the size for all the others, so it has to be the one that needs the
    // most textures. If a later mode needed more, the pool would grow and the check below would
    // fail.
    if (frame == 0) poolSize = world.pool().size();
    EXPECT_EQ(world.pool().size(), poolSize) << "frame " << frame;
  }
  // Equal counts mean that no texture was dropped and made again during the 100 frames, which the
  // size alone would not reveal.
  EXPECT_EQ(world.pool().created(), poolSize);
  // The device holds no render target beyond those in the pool.
  EXPECT_EQ(world.device.liveRenderTargets(), poolSize);
}

TEST(PostProcessingChain, AnEffectWithoutProgramPassesThePictureOnUnchanged) {
  ChainWorld world;
  // Built directly and not through ShippedScreenCol, so no shader is assigned to it.
  ScreenCol bare;
  world.manager->effects = {&bare};
  const auto& frame = world.Render();
  // The effect still has to fill its output, which it does with a plain copy; the chain's final
  // copy is the second blit.
  ASSERT_EQ(frame.blits.size(), 2u);
  EXPECT_EQ(frame.blits[0].program, "copy");
  EXPECT_EQ(frame.blits[1].program, "copy");
  EXPECT_EQ(world.pool().inUse(), 0);
}

}  // namespace
}  // namespace fc
