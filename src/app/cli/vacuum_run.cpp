#include "app/cli/vacuum_run.h"

#include <memory>

#include "app/cli/frame_recorder.h"
#include "app/cli/progress_meter.h"
#include "app/cli/run_setup.h"
#include "app/data/data_error.h"
#include "app/data/effect_assets.h"
#include "app/play/vacuum_window_play.h"
#include "app/play/window_play.h"
#include "app/vacuum_session.h"
#include "app/view/headless_view.h"
#include "gpu/screen_col.h"
#include "platform/render/png_file.h"

namespace fc {

namespace {

// The camera's chain as the scene names it, and the tint the character
// drives: the chain's first ScreenCol.
VacuumEffects ChainOf(const EffectRegistry& registry, const VacuumSceneData& data, const std::string& file) {
  VacuumEffects effects;
  effects.chain = ResolveEffects(registry, data.camera.effects, file, "camera.effects");
  for (PostProcessingEffect* effect : effects.chain) {
    if (auto* tint = dynamic_cast<ScreenCol*>(effect); tint != nullptr && effects.screenCol == nullptr) {
      effects.screenCol = tint;
    }
  }
  return effects;
}

std::unique_ptr<VacuumSession> MakeSession(const Options& options, const VacuumSceneData& data,
                                           std::vector<InputEvent> script, const VacuumEffects& effects) {
  auto session = std::make_unique<VacuumSession>(data, options.seed.value_or(kDefaultSeed), std::move(script), effects);
  session->SetScreenSize(options.width, options.height);
  return session;
}

int RunSim(const Options& options, const VacuumSceneData& data, std::vector<InputEvent> script,
           const VacuumEffects& effects, std::ostream& out, std::ostream& err, const Console& console) {
  const std::uint64_t frames = FramesIn(SecondsToRun(options));
  FrameRecorder recorder(options);
  std::unique_ptr<HeadlessView> gpu;
  if (options.render || options.shotsDirectory) {
    gpu = MakeHeadlessView(options, err);
    if (!gpu) return kExitNoRenderer;
  }
  if (!recorder.PrepareShotFolder(err)) return kExitCannotWrite;
  auto session = MakeSession(options, data, std::move(script), effects);
  ProgressMeter progress("sim", static_cast<double>(frames) / kFramesPerSecond, console, err);
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    session->Step(kFrameTime);
    if (gpu) {
      recorder.Render(*gpu, session->scene());
      if (recorder.ShotDue(frame) && !recorder.WriteShot(*gpu, err)) return kExitCannotWrite;
    }
    progress.Update(static_cast<double>(frame + 1) / kFramesPerSecond);
  }
  progress.Finish();
  RunFacts facts;
  facts.scene = options.scene;
  facts.frames = frames;
  facts.seconds = static_cast<double>(frames) / kFramesPerSecond;
  nlohmann::json summary = session->Summary(facts);
  recorder.AddTo(summary);
  PrintSummary(options, summary, out, VacuumSummaryInWords);
  return 0;
}

int RunShot(const Options& options, const VacuumSceneData& data, std::vector<InputEvent> script,
            const VacuumEffects& effects, std::ostream& out, std::ostream& err) {
  auto view = MakeHeadlessView(options, err);
  if (!view) return kExitNoRenderer;
  const double at = *options.at;
  const std::uint64_t frames = at <= 0.0 ? 1 : FramesIn(at);
  auto session = MakeSession(options, data, std::move(script), effects);
  for (std::uint64_t frame = 0; frame < frames; ++frame) session->Step(kFrameTime);
  view->Render(session->scene());
  std::string error;
  if (!WritePng(*options.out, view->Capture(), &error)) {
    err << "firecrew: " << error << "\n";
    return kExitCannotWrite;
  }
  ReportShotWritten(options, frames, out);
  return 0;
}

}  // namespace

int RunVacuum(const Options& options, const std::filesystem::path& assetsDirectory, std::ostream& out,
              std::ostream& err, const Console& console) {
  VacuumSceneData data;
  std::vector<InputEvent> script;
  // The shared effects outlive the scene (and the session) built on them.
  EffectRegistry registry;
  VacuumEffects effects;
  try {
    const std::filesystem::path file = assetsDirectory / "scenes/vacuum.json";
    data = LoadVacuumSceneData(file, file.string());
    registry = LoadEffectAssets(assetsDirectory);
    effects = ChainOf(registry, data, file.string());
    if (options.input) script = LoadInputScript(*options.input);
  } catch (const DataError& error) {
    err << "firecrew: " << error.what() << "\n";
    return kExitBadInput;
  }
  switch (options.command) {
    case Command::Play:
      if (CanOpenWindow()) return RunVacuumWindow(options, data, std::move(script), effects, out, err);
      err << "firecrew: no display to open the game window on; running the scene headless instead\n";
      return RunSim(options, data, std::move(script), effects, out, err, console);
    case Command::Shot:
      return RunShot(options, data, std::move(script), effects, out, err);
    default:
      return RunSim(options, data, std::move(script), effects, out, err, console);
  }
}

}  // namespace fc
