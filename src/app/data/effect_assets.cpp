/*
 * Builds the registry of full-screen effects from JSON files and turns lists of effect names into
 * pointers to those effects. LoadEffectAssets reads the files in sorted order, gets each one's
 * shader from a ProgramFiles cache shared by the whole load, and lets the "type" text choose the
 * reader that makes the effect. The registry takes ownership of the result. ResolveEffects runs
 * later against a finished registry and hands out plain pointers, so the registry must outlive the
 * lists made from it.
 */
#include "app/data/effect_assets.h"

#include <algorithm>
#include <map>
#include <memory>
#include <system_error>

#include "app/data/json_reader.h"
#include "app/data/text_file.h"
#include "gpu/fxaa_effect.h"
#include "gpu/screen_col.h"

namespace fc {

namespace {

constexpr NumberRange kUnit = Range(0.0, 1.0);

// Programs by name, read once each.
class ProgramFiles {
 public:
  explicit ProgramFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Returns the cached program if the name was loaded before; otherwise checks the name, reads and
  // parses the file, and caches it. Effects with the same shader name therefore hold the same
  // ShaderSource object. Faults in the name are reported against the effect's "shader" field,
  // faults in the program text against the program file.
  Shader Get(JsonObject& effect, const std::string& name) {
    if (auto found = loaded_.find(name); found != loaded_.end()) return found->second;
    // Dots and slashes are refused, so the name can't select another folder or bring its own
    // extension: "fxaa" passes, "sub/fxaa" and "fxaa.glsl" do not.
    const bool plainName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    if (!plainName) effect.Fail("shader", "must be a program name of letters, digits, _ and -");
    const std::filesystem::path file = directory_ / (name + ".glsl");
    std::error_code error;
    if (!std::filesystem::exists(file, error)) effect.Fail("shader", "names no program file " + file.string());
    const std::string text = ReadTextFile(file, file.string());
    std::string problem;
    std::optional<ShaderSource> source = ParseShaderSource(name, text, &problem);
    if (!source) throw DataError(file.string(), "(program)", problem);
    Shader shader = std::make_shared<const ShaderSource>(std::move(*source));
    // Reached only after a successful parse, so the cache never holds a broken program.
    loaded_.emplace(name, shader);
    return shader;
  }

 private:
  std::filesystem::path directory_;
  std::map<std::string, Shader> loaded_;
};

// Checks when loading that the program has the passes its effect type needs, so a program that is
// too short is reported with the effect's file and field.
void RequirePasses(JsonObject& effect, const Shader& shader, int passes) {
  if (static_cast<int>(shader->passes.size()) < passes) {
    effect.Fail("shader", "the program needs at least " + FormatInt(passes) + " pass(es)");
  }
}

// The fallback is the value the effect already has, which keeps the default in FXAAEffect alone.
// The words are matched exactly, case included.
FXAAEffect::LuminanceMode ReadLuminanceMode(JsonObject& effect, FXAAEffect::LuminanceMode fallback) {
  if (!effect.Has("luminanceSource")) {
    effect.Optional("luminanceSource");
    return fallback;
  }
  const std::string mode = effect.String("luminanceSource");
  if (mode == "Calculate") return FXAAEffect::LuminanceMode::Calculate;
  if (mode == "Alpha") return FXAAEffect::LuminanceMode::Alpha;
  if (mode == "Green") return FXAAEffect::LuminanceMode::Green;
  effect.Fail("luminanceSource", "must be \"Calculate\", \"Alpha\" or \"Green\"");
}

// Starts from a default-constructed effect and overwrites only the values that are given. Passes
// are counted from 0, so having one at index fxaaPass takes at least fxaaPass + 1 of them.
std::unique_ptr<PostProcessingEffect> ReadFxaa(JsonObject& effect, Shader shader) {
  RequirePasses(effect, shader, FXAAEffect::fxaaPass + 1);
  auto fxaa = std::make_unique<FXAAEffect>();
  fxaa->shader = std::move(shader);
  fxaa->luminanceSource = ReadLuminanceMode(effect, fxaa->luminanceSource);
  effect.Read("contrastThreshold", fxaa->contrastThreshold, kUnit);
  effect.Read("relativeThreshold", fxaa->relativeThreshold, kUnit);
  effect.Read("subpixelBlending", fxaa->subpixelBlending, kUnit);
  effect.Read("lowQuality", fxaa->lowQuality);
  effect.Read("gammaBlending", fxaa->gammaBlending);
  return fxaa;
}

std::unique_ptr<PostProcessingEffect> ReadScreenCol(JsonObject& effect, Shader shader) {
  RequirePasses(effect, shader, 1);
  auto screenCol = std::make_unique<ScreenCol>();
  screenCol->shader = std::move(shader);
  effect.Read("red", screenCol->red, kUnit);
  effect.Read("greyScale", screenCol->greyScale, kUnit);
  return screenCol;
}

}  // namespace

EffectRegistry LoadEffectAssets(const std::filesystem::path& assetsDirectory) {
  EffectRegistry registry;
  const std::filesystem::path folder = assetsDirectory / "effects";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return registry;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Sorted because directory iteration has no specified order; effects are then added, and faults
  // met, in the same order on each run.
  std::sort(files.begin(), files.end());
  ProgramFiles programs(assetsDirectory / "shaders");
  for (const std::filesystem::path& file : files) {
    const std::string displayName = file.string();
    const nlohmann::json document = ReadJsonFile(file, displayName);
    JsonObject effect(document, displayName, "");
    const std::string type = effect.String("type");
    // The program is loaded before the type is examined, so when both are wrong the shader fault
    // is the one reported.
    Shader shader = programs.Get(effect, effect.String("shader"));
    std::unique_ptr<PostProcessingEffect> made;
    if (type == "FXAAEffect") {
      made = ReadFxaa(effect, std::move(shader));
    } else if (type == "ScreenCol") {
      made = ReadScreenCol(effect, std::move(shader));
    } else {
      effect.Fail("type", "must be \"FXAAEffect\" or \"ScreenCol\"");
    }
    // Runs after the type's own reader, because the set of accepted keys depends on the type:
    // "red" is fine for ScreenCol but unknown for FXAAEffect.
    effect.RejectUnknownKeys();
    // The effect takes its name from the file, not from the JSON: "fxaa.json" is registered as
    // "fxaa".
    registry.Add(file.stem().string(), std::move(made));
  }
  return registry;
}

// The result has one entry for each name, in the same order, with a null pointer where the name is
// empty; callers must expect nulls. The registry keeps ownership of the effects.
std::vector<PostProcessingEffect*> ResolveEffects(const EffectRegistry& registry, const std::vector<std::string>& names,
                                                  const std::string& file, const std::string& field) {
  std::vector<PostProcessingEffect*> effects;
  effects.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) {
      effects.push_back(nullptr);
      continue;
    }
    PostProcessingEffect* effect = registry.Find(names[i]);
    if (effect == nullptr) {
      // The index goes into the field path: with field "effects" and the third name unknown, the
      // error points at effects[2].
      throw DataError(file, field + "[" + FormatInt(static_cast<long long>(i)) + "]",
                      "no effect named \"" + names[i] + "\" in assets/effects");
    }
    effects.push_back(effect);
  }
  return effects;
}

}  // namespace fc
