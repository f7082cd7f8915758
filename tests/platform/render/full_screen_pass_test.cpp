// Full-screen passes through materials, as the null device records them:
// the program, pass, keywords, floats, source and target of each pass; one
// pass or every pass in order; the plain copy; and program variants
// compiled once per program, pass and set of declared keywords that are on.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/render/graphics.h"
#include "platform/render/null_render_device.h"

namespace fc {
namespace {

// Most tests here build a PassWorld, whose constructor opens a frame on the null device, then blit
// through Graphics and close the frame with EndFrame to read back the recorded passes. Variant
// counts come from the device itself and can be read while the frame is still open. The materials
// share the two-pass program made here: gather is pass 0 and spread is pass 1, in source order,
// and BRIGHT and WIDE are the keywords it declares. The last test skips PassWorld and hands a bare
// source straight to a device.
Shader TwoPassProgram() {
  return std::make_shared<const ShaderSource>(*ParseShaderSource("glow", R"(#pragma keywords BRIGHT WIDE
uniform float strength;
#pragma pass gather
void main() { o_color = texture(u_source, v_uv); }
#pragma pass spread
void main() { o_color = texture(u_source, v_uv) * strength; }
)",
                                                                 nullptr));
}

struct PassWorld {
  PassWorld() : graphics(device) {
    FrameView view;
    view.width = 64;
    view.height = 32;
    device.BeginFrame(view, 0);
    source = graphics.GetTemporary(64, 32, 24);
    target = graphics.GetTemporary(64, 32);
  }
  // Closes the frame the constructor opened, so call it once, after the last blit. The result
  // refers to the device's own record, so the PassWorld must outlive it.
  const std::vector<NullRenderDevice::RecordedBlit>& EndFrame() {
    device.EndFrame();
    return device.lastFrame().blits;
  }

  // Keep device above graphics: members are constructed in declaration order, and graphics is
  // initialised from device. Destruction runs in reverse, so graphics goes first.
  NullRenderDevice device;
  Graphics graphics;
  RenderTexture source;
  RenderTexture target;
};

TEST(FullScreenPass, APassCarriesTheMaterialsProgramKeywordsFloatsSourceAndTarget) {
  PassWorld world;
  ShaderMaterial material(TwoPassProgram());
  material.SetFloat("strength", 0.25f);
  material.SetFloat("strength", 0.75f);  // set again: one property, the last value
  // WIDE is enabled twice and before BRIGHT, yet the pass must list each once, with BRIGHT first.
  material.EnableKeyword("WIDE");
  material.EnableKeyword("BRIGHT");
  material.EnableKeyword("WIDE");
  world.graphics.Blit(world.source, world.target.AsTarget(), material, 1);
  const auto& blits = world.EndFrame();

  ASSERT_EQ(blits.size(), 1u);
  const BlitPass& pass = blits[0].pass;
  EXPECT_EQ(blits[0].program, "glow");
  EXPECT_EQ(pass.pass, 1);
  EXPECT_EQ(pass.keywords, (std::vector<std::string>{"BRIGHT", "WIDE"}));
  EXPECT_EQ(pass.floats, (std::vector<FloatProperty>{{"strength", 0.75f}}));
  EXPECT_EQ(pass.source, world.source.texture);
  EXPECT_EQ(pass.target.id, world.target.id);
  EXPECT_EQ(pass.target.width, 64);
  EXPECT_EQ(world.device.stats().fullScreenPasses, 1);
  // One pass counts in both figures, as a full-screen pass and as a draw call.
  EXPECT_EQ(world.device.stats().drawCalls, 1);
}

TEST(FullScreenPass, AllPassesRunInOrderEachFromTheSourceAndACopyHasNoProgram) {
  PassWorld world;
  ShaderMaterial material(TwoPassProgram());
  // Without a pass index the material's two passes both run, so with the copy below the frame
  // records 2 + 1 = 3 blits.
  world.graphics.Blit(world.source, world.target.AsTarget(), material);
  world.graphics.Blit(world.target, RenderTarget{0, 64, 32});
  const auto& blits = world.EndFrame();

  ASSERT_EQ(blits.size(), 3u);
  EXPECT_EQ(blits[0].pass.pass, 0);
  EXPECT_EQ(blits[1].pass.pass, 1);
  EXPECT_EQ(blits[0].pass.source, world.source.texture);
  // Pass 1 reads the original source, not what pass 0 wrote. An effect that needs the earlier
  // result has to blit through a texture of its own.
  EXPECT_EQ(blits[1].pass.source, world.source.texture);
  EXPECT_EQ(blits[2].program, "copy");
  EXPECT_EQ(blits[2].pass.shader, 0u);
  EXPECT_EQ(blits[2].pass.source, world.target.texture);
  EXPECT_EQ(blits[2].pass.target.id, 0u);
}

TEST(FullScreenPass, KeywordsChangingTheDeclaredSetCompileEachVariantOnce) {
  PassWorld world;
  ShaderMaterial material(TwoPassProgram());
  struct Step {
    const char* what;
    std::vector<std::string> on;
    // Running total for the device since the start of the test, not the number added by this step.
    int variantsAfter;
  };
  // Only declared keywords tell variants apart. BRIGHT adds a second variant; LOUD is not
  // declared, so BRIGHT with LOUD reuses it; going back to none finds the first one again; BRIGHT
  // with WIDE makes the third.
  const Step steps[] = {
      {"no keyword", {}, 1},        {"the same again", {}, 1},
      {"BRIGHT on", {"BRIGHT"}, 2}, {"an undeclared keyword too", {"BRIGHT", "LOUD"}, 2},
      {"back to none", {}, 2},      {"both", {"BRIGHT", "WIDE"}, 3},
  };
  for (const Step& step : steps) {
    // The material is shared by the steps, so all three names are set each time, which turns off
    // what the previous step left on.
    for (const std::string& k : {std::string("BRIGHT"), std::string("WIDE"), std::string("LOUD")}) {
      material.SetKeyword(k, std::find(step.on.begin(), step.on.end(), k) != step.on.end());
    }
    // Blitting three times shows that a repeat finds the variant already built.
    for (int frame = 0; frame < 3; ++frame) world.graphics.Blit(world.source, world.target.AsTarget(), material, 1);
    EXPECT_EQ(world.device.shaderVariantsBuilt(), step.variantsAfter) << step.what;
  }
  // BRIGHT and WIDE are still on from the last step, so only the pass index differs from variant
  // three.
  world.graphics.Blit(world.source, world.target.AsTarget(), material, 0);
  EXPECT_EQ(world.device.shaderVariantsBuilt(), 4) << "another pass is another variant";
}

TEST(FullScreenPass, TheProgramIsMadeOnTheDeviceOnceForAllItsMaterials) {
  PassWorld world;
  const Shader shader = TwoPassProgram();
  ShaderMaterial first(shader);
  ShaderMaterial second(shader);
  // Both materials hold the same shader pointer, pass and empty keyword set, so the second blit
  // must reuse the device's program and its variant.
  world.graphics.Blit(world.source, world.target.AsTarget(), first, 0);
  world.graphics.Blit(world.source, world.target.AsTarget(), second, 0);
  const auto& blits = world.EndFrame();
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0].pass.shader, blits[1].pass.shader);
  EXPECT_EQ(world.device.shaderVariantsBuilt(), 1);
}

TEST(FullScreenPass, APassTheProgramLacksOrAMaterialWithoutProgramIsReportedNotDrawnAsAsked) {
  PassWorld world;
  LogCapture log;
  ShaderMaterial material(TwoPassProgram());
  // The valid indices are 0 and 1, so 2 is the first one past the end. Both bad calls are logged
  // and record no blit.
  world.graphics.Blit(world.source, world.target.AsTarget(), material, 2);
  world.graphics.Blit(world.source, world.target.AsTarget(), material, 5);
  ShaderMaterial empty(nullptr);
  // A null program falls back to the plain copy, which is why exactly one blit is left in the
  // frame.
  world.graphics.Blit(world.source, world.target.AsTarget(), empty);
  const auto& blits = world.EndFrame();
  EXPECT_EQ(log.Count("has no pass"), 2u);
  EXPECT_TRUE(log.Contains("without a drawing program copies"));
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].program, "copy") << "no program: the picture passes unchanged";
}

TEST(FullScreenPass, AProgramWithNoPassIsRefusedByTheDevice) {
  NullRenderDevice device;
  LogCapture log;
  // A source with a name but no passes: the name is there so that the log line can be matched to
  // it.
  ShaderSource none;
  none.name = "empty";
  EXPECT_EQ(device.CreateShader(none), 0u);
  EXPECT_TRUE(log.Contains("program \"empty\" has no pass"));
}

}  // namespace
}  // namespace fc
