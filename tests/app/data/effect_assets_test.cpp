// The shared full-screen effects read from the assets: the shipped ones
// load with their programs and values, every fault in an effect file or its
// program is one line naming file, field and rule, the list a scene names
// resolves to the registry's effects (empty entries stay empty), and an
// effect's values set during one scene are there in the next.

#include "app/data/effect_assets.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>

#include "app/data/asset_copy.h"
#include "app/data/data_error.h"
#include "gpu/fxaa_effect.h"
#include "gpu/post_processing_manager.h"
#include "gpu/screen_col.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

using testing::AssetCopy;

// Loads effect files into an EffectRegistry and follows the effects from there into scenes. An
// effect is found under its file name without the extension, and its JSON names the program it
// draws with. Scenes hold plain pointers to the registry's objects, obtained through
// ResolveEffects, so a value set through one scene is seen by the next and the registry has to
// outlive them. The faulty files are a table: a row overwrites one shipped file in a scratch copy
// and expects a DataError.
TEST(EffectAssets, TheShippedEffectsLoadWithTheirProgramsAndDocumentedValues) {
  const EffectRegistry registry = LoadEffectAssets(FIRECREW_TEST_ASSETS);
  // Comparing whole vectors pins the order of the names as well as the names themselves.
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"fxaa", "screen_col"}));

  const FXAAEffect* fxaa = registry.FindAs<FXAAEffect>("fxaa");
  ASSERT_NE(fxaa, nullptr);
  EXPECT_EQ(fxaa->luminanceSource, FXAAEffect::LuminanceMode::Calculate);
  EXPECT_FLOAT_EQ(fxaa->contrastThreshold, 0.0312f);
  EXPECT_FLOAT_EQ(fxaa->relativeThreshold, 0.063f);
  EXPECT_FLOAT_EQ(fxaa->subpixelBlending, 1.0f);
  EXPECT_FALSE(fxaa->lowQuality);
  EXPECT_FALSE(fxaa->gammaBlending);
  ASSERT_TRUE(fxaa->shader);
  // An ASSERT rather than an EXPECT, so a program with the wrong number of passes ends the test
  // here.
  ASSERT_EQ(fxaa->shader->passes.size(), 2u);
  EXPECT_EQ(fxaa->shader->keywords, (std::vector<std::string>{"LOW_QUALITY", "GAMMA_BLENDING", "LUMINANCE_GREEN"}));

  const ScreenCol* screenCol = registry.FindAs<ScreenCol>("screen_col");
  ASSERT_NE(screenCol, nullptr);
  EXPECT_EQ(screenCol->red, 0.0f);
  EXPECT_EQ(screenCol->greyScale, 0.0f);
  ASSERT_TRUE(screenCol->shader);
  EXPECT_EQ(screenCol->shader->passes.size(), 1u);
  EXPECT_EQ(registry.FindAs<ScreenCol>("fxaa"), nullptr) << "a name of another type is not that type";
}

TEST(EffectAssets, EffectsNamingTheSameProgramShareItAndOmittedValuesKeepTheDefaults) {
  AssetCopy assets;
  // Adds a file beside the shipped ones, so the registry holds the shipped screen_col and this
  // second effect of the same type.
  assets.WriteText("effects/second_tint.json", R"({"type": "ScreenCol", "shader": "screen_col", "red": 0.25})");
  assets.WriteText("effects/plain_fxaa.json", R"({"type": "FXAAEffect", "shader": "fxaa"})");
  const EffectRegistry registry = LoadEffectAssets(assets.directory());
  const ScreenCol* second = registry.FindAs<ScreenCol>("second_tint");
  ASSERT_NE(second, nullptr);
  // Compares the program handles, not their contents, so two equal but separately loaded programs
  // would fail.
  EXPECT_EQ(second->shader, registry.FindAs<ScreenCol>("screen_col")->shader);
  EXPECT_FLOAT_EQ(second->red, 0.25f);
  EXPECT_EQ(second->greyScale, 0.0f);
  const FXAAEffect* plain = registry.FindAs<FXAAEffect>("plain_fxaa");
  ASSERT_NE(plain, nullptr);
  // A fresh object supplies the expected values, so this test follows a change of the defaults;
  // the test of the shipped file pins numbers instead.
  const FXAAEffect defaults;
  EXPECT_EQ(plain->luminanceSource, defaults.luminanceSource);
  EXPECT_EQ(plain->contrastThreshold, defaults.contrastThreshold);
  EXPECT_EQ(plain->subpixelBlending, defaults.subpixelBlending);
}

TEST(EffectAssets, NoEffectsFolderGivesAnEmptyRegistry) {
  AssetCopy assets;
  std::filesystem::remove_all(assets.file("effects"));
  EXPECT_TRUE(LoadEffectAssets(assets.directory()).empty());
}

struct BadEffect {
  // Serves as the failure text and, once its other characters are replaced, as the test name.
  const char* what;
  const char* file;  // under effects/ or shaders/
  // The complete new content of the file, not a change to it, so a row has to repeat the valid
  // members its fault does not concern.
  const char* text;
  const char* field;
  const char* rule;  // the start of the rule
};

// GoogleTest finds this overload through the argument's type, so it must stay in the same
// namespace as BadEffect. Without it a failing case would be printed as the raw bytes of the
// struct.
void PrintTo(const BadEffect& c, std::ostream* out) { *out << c.what; }

class BadEffectAsset : public ::testing::TestWithParam<BadEffect> {};

TEST_P(BadEffectAsset, IsRejectedWithOneLineNamingFileFieldAndRule) {
  const BadEffect& c = GetParam();
  AssetCopy assets;
  assets.WriteText(c.file, c.text);
  try {
    LoadEffectAssets(assets.directory());
    FAIL() << c.what << ": loaded";
  } catch (const DataError& error) {
    // Only the last part of the path is compared: for shaders/fxaa.glsl the error's file has to
    // contain fxaa.glsl, whatever folder comes before it.
    EXPECT_NE(error.file().find(std::filesystem::path(c.file).filename().string()), std::string::npos)
        << c.what << ": " << error.what();
    EXPECT_EQ(error.field(), c.field) << c.what << ": " << error.what();
    // rfind with position 0 can only match at the very start, which makes this a prefix test. An
    // empty rule matches any text, so rows with "" check just the file and the field.
    EXPECT_EQ(error.rule().rfind(c.rule, 0), 0u) << c.what << ": " << error.what();
    EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
  }
}

// Faults inside a program are expected under the program's file with the field "(program)",
// whereas a bad reference to a program belongs to the effect's "shader" field. The one-pass row
// works because screen_col has a single pass while FXAAEffect needs two.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadEffectAsset,
    ::testing::Values(
        BadEffect{"no type", "effects/screen_col.json", R"({"shader": "screen_col"})", "type", ""},
        BadEffect{"an unknown type", "effects/screen_col.json", R"({"type": "Bloom", "shader": "screen_col"})", "type",
                  "must be \"FXAAEffect\" or \"ScreenCol\""},
        BadEffect{"no shader", "effects/screen_col.json", R"({"type": "ScreenCol"})", "shader", ""},
        BadEffect{"a program that is not there", "effects/screen_col.json",
                  R"({"type": "ScreenCol", "shader": "missing"})", "shader", "names no program file"},
        BadEffect{"a program name with a path", "effects/screen_col.json",
                  R"({"type": "ScreenCol", "shader": "../effects/fxaa"})", "shader", "must be a program name"},
        BadEffect{"red above 1", "effects/screen_col.json",
                  R"({"type": "ScreenCol", "shader": "screen_col", "red": 1.5})", "red", ""},
        BadEffect{"greyScale below 0", "effects/screen_col.json",
                  R"({"type": "ScreenCol", "shader": "screen_col", "greyScale": -0.1})", "greyScale", ""},
        BadEffect{"a misspelt field", "effects/screen_col.json",
                  R"({"type": "ScreenCol", "shader": "screen_col", "grayScale": 1})", "grayScale", ""},
        BadEffect{"an unknown luminance source", "effects/fxaa.json",
                  R"({"type": "FXAAEffect", "shader": "fxaa", "luminanceSource": "Blue"})", "luminanceSource",
                  "must be \"Calculate\", \"Alpha\" or \"Green\""},
        BadEffect{"a threshold above 1", "effects/fxaa.json",
                  R"({"type": "FXAAEffect", "shader": "fxaa", "contrastThreshold": 2})", "contrastThreshold", ""},
        BadEffect{"a flag that is not a bool", "effects/fxaa.json",
                  R"({"type": "FXAAEffect", "shader": "fxaa", "lowQuality": "yes"})", "lowQuality", ""},
        BadEffect{"FXAA on a one-pass program", "effects/fxaa.json",
                  R"({"type": "FXAAEffect", "shader": "screen_col"})", "shader",
                  "the program needs at least 2 pass(es)"},
        BadEffect{"not JSON", "effects/fxaa.json", "{type: FXAAEffect", "(document)", "is not valid JSON"},
        BadEffect{"a program with no pass", "shaders/screen_col.glsl", "uniform float red;\n", "(program)",
                  "line 1: the program has no pass"},
        BadEffect{"a program with a bad keyword", "shaders/fxaa.glsl", "#pragma keywords 1A\n#pragma pass a\n",
                  "(program)", "line 1: keyword \"1A\""}),
    [](const ::testing::TestParamInfo<BadEffect>& param) {
      // Test names may not hold spaces or punctuation, so "red above 1" becomes red_above_1. Two
      // descriptions that differ only in such characters would collide.
      std::string name = param.param.what;
      for (char& ch : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can have.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(EffectAssets, AScenesListResolvesToTheSharedEffectsAndAnUnknownNameIsADataError) {
  const EffectRegistry registry = LoadEffectAssets(FIRECREW_TEST_ASSETS);
  const std::vector<PostProcessingEffect*> list =
      ResolveEffects(registry, {"fxaa", "", "screen_col"}, "scenes/vacuum.json", "camera.effects");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], registry.Find("fxaa"));
  EXPECT_EQ(list[1], nullptr) << "an empty entry stays empty";
  EXPECT_EQ(list[2], registry.Find("screen_col"));
  try {
    // The first name is valid, so the error must carry the position of the second, counted from 0:
    // camera.effects[1].
    ResolveEffects(registry, {"fxaa", "bloom"}, "scenes/vacuum.json", "camera.effects");
    FAIL() << "an unknown effect resolved";
  } catch (const DataError& error) {
    EXPECT_EQ(error.file(), "scenes/vacuum.json");
    EXPECT_EQ(error.field(), "camera.effects[1]");
    EXPECT_EQ(error.rule(), "no effect named \"bloom\" in assets/effects");
  }
}

TEST(EffectAssets, AnEffectsValuesOutliveTheSceneThatSetThem) {
  const EffectRegistry registry = LoadEffectAssets(FIRECREW_TEST_ASSETS);
  // The registry is const, yet it hands out a pointer through which the effect can be changed; the
  // scenes below rely on that.
  ScreenCol* tint = registry.FindAs<ScreenCol>("screen_col");
  ASSERT_NE(tint, nullptr);
  {
    // The inner block destroys the first scene and its manager before the second scene is made, so
    // the values can only survive in the registry's effect.
    auto first = std::make_unique<Scene>(1);
    auto& manager = first->CreateObject("Camera").AddComponent<PostProcessingManager>();
    manager.effects = ResolveEffects(registry, {"screen_col"}, "scene", "effects");
    // The list holds base-class pointers. Casting to a reference throws bad_cast if the effect is
    // of another type, so no null check is needed.
    dynamic_cast<ScreenCol&>(*manager.effects[0]).red = 0.5f;
    dynamic_cast<ScreenCol&>(*manager.effects[0]).greyScale = 0.75f;
  }
  auto second = std::make_unique<Scene>(2);
  auto& manager = second->CreateObject("Camera").AddComponent<PostProcessingManager>();
  manager.effects = ResolveEffects(registry, {"screen_col"}, "scene", "effects");
  // The same address as before the first scene, which shows that resolving the name again gives
  // the shared object and not a fresh copy.
  EXPECT_EQ(manager.effects[0], tint);
  EXPECT_FLOAT_EQ(tint->red, 0.5f);
  EXPECT_FLOAT_EQ(tint->greyScale, 0.75f);
}

}  // namespace
}  // namespace fc
