// Mutated effect files, read beside the shipped drawing programs: a clean
// load whose effects can run, or one DataError line, nothing else.

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/data/data_error.h"
#include "app/data/effect_assets.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "gpu/fxaa_effect.h"
#include "gpu/screen_col.h"

namespace {

// NaN fails both comparisons, so it is refused along with values outside 0..1.
bool InUnit(float value) { return value >= 0.0f && value <= 1.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path assets = fc::fuzz::ScratchFolder() / "assets";
  // The static initializer copies the programs once per process, for the first input. Without
  // overwrite options a second copy onto the same files would throw, and later inputs rely on the
  // copy still being there, so the scratch folder must not be cleared between inputs.
  static const bool programsCopied = [&assets] {
    fs::create_directories(assets / "effects");
    fs::copy(fs::path(FIRECREW_SOURCE_ASSETS) / "shaders", assets / "shaders", fs::copy_options::recursive);
    return true;
  }();
  (void)programsCopied;
  const fs::path written = fc::fuzz::WriteScratchFile("effect.json", data, size);
  // Renaming replaces the effect.json of the previous input, so each load sees only the current
  // one.
  fs::rename(written, assets / "effects" / "effect.json");
  try {
    const fc::EffectRegistry registry = fc::LoadEffectAssets(assets);
    const fc::PostProcessingEffect* effect = registry.Find("effect");
    FUZZ_CHECK(effect != nullptr && effect->shader != nullptr && !effect->shader->passes.empty());
    if (const auto* fxaa = dynamic_cast<const fc::FXAAEffect*>(effect)) {
      FUZZ_CHECK(effect->shader->passes.size() >= 2);
      FUZZ_CHECK(InUnit(fxaa->contrastThreshold) && InUnit(fxaa->relativeThreshold) && InUnit(fxaa->subpixelBlending));
    } else {
      // Whatever is not an FXAAEffect must be a ScreenCol; the null test comes first because the
      // cast may fail.
      const auto* screenCol = dynamic_cast<const fc::ScreenCol*>(effect);
      FUZZ_CHECK(screenCol != nullptr && InUnit(screenCol->red) && InUnit(screenCol->greyScale));
    }
  } catch (const fc::DataError& error) {
    fc::fuzz::CheckOneLine(error.what());
  }
  return 0;
}
