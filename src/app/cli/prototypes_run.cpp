#include "app/cli/prototypes_run.h"

#include <memory>

#include "app/cli/frame_recorder.h"
#include "app/cli/progress_meter.h"
#include "app/cli/run_setup.h"
#include "app/data/data_error.h"
#include "app/play/prototypes_window_play.h"
#include "app/play/window_play.h"
#include "app/prototypes_session.h"
#include "app/view/headless_view.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/png_file.h"
#include "platform/render/scene_renderer.h"

namespace fc {

namespace {

// Where frames go when nothing is to be seen: the null device records them,
// and the components' after-render hooks run as on the GPU.
class NullView {
 public:
  explicit NullView(const std::filesystem::path& font) : renderer_(device_, models_, font) {}
  void Render(const Scene& scene, int width, int height) { renderer_.Render(scene, width, height); }

 private:
  NullRenderDevice device_;
  ModelLibrary models_;
  SceneRenderer renderer_;
};

std::unique_ptr<PrototypesSession> MakeSession(const Options& options, const PrototypesSceneData& data,
                                               std::vector<InputEvent> script) {
  auto session = std::make_unique<PrototypesSession>(data, options.seed.value_or(kDefaultSeed), std::move(script));
  session->SetScreenSize(options.width, options.height);
  return session;
}

int RunSim(const Options& options, const PrototypesSceneData& data, std::vector<InputEvent> script, std::ostream& out,
           std::ostream& err, const Console& console) {
  const std::uint64_t frames = FramesIn(SecondsToRun(options));
  FrameRecorder recorder(options);
  std::unique_ptr<HeadlessView> gpu;
  std::unique_ptr<NullView> null;
  if (options.render || options.shotsDirectory) {
    gpu = MakeHeadlessView(options, err);
    if (!gpu) return kExitNoRenderer;
  } else {
    null = std::make_unique<NullView>(FontOf(options));
  }
  if (!recorder.PrepareShotFolder(err)) return kExitCannotWrite;
  auto session = MakeSession(options, data, std::move(script));
  ProgressMeter progress("sim", static_cast<double>(frames) / kFramesPerSecond, console, err);
  // Every frame is rendered, on one device or the other: the ink lives in
  // the renders.
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    session->Step(kFrameTime);
    if (null) {
      null->Render(session->scene(), options.width, options.height);
    } else {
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
  PrintSummary(options, summary, out, PrototypesSummaryInWords);
  return 0;
}

int RunShot(const Options& options, const PrototypesSceneData& data, std::vector<InputEvent> script, std::ostream& out,
            std::ostream& err) {
  auto view = MakeHeadlessView(options, err);
  if (!view) return kExitNoRenderer;
  const double at = *options.at;
  const std::uint64_t frames = at <= 0.0 ? 1 : FramesIn(at);
  auto session = MakeSession(options, data, std::move(script));
  // Every frame is rendered: the ink lives in the renders.
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    session->Step(kFrameTime);
    view->Render(session->scene());
  }
  std::string error;
  if (!WritePng(*options.out, view->Capture(), &error)) {
    err << "firecrew: " << error << "\n";
    return kExitCannotWrite;
  }
  ReportShotWritten(options, frames, out);
  return 0;
}

}  // namespace

int RunPrototypes(const Options& options, const std::filesystem::path& assetsDirectory, std::ostream& out,
                  std::ostream& err, const Console& console) {
  PrototypesSceneData data;
  std::vector<InputEvent> script;
  try {
    const std::filesystem::path file = assetsDirectory / "scenes/prototypes.json";
    data = LoadPrototypesSceneData(file, file.string());
    if (options.input) script = LoadInputScript(*options.input);
  } catch (const DataError& error) {
    err << "firecrew: " << error.what() << "\n";
    return kExitBadInput;
  }
  switch (options.command) {
    case Command::Play:
      if (CanOpenWindow()) return RunPrototypesWindow(options, data, std::move(script), out, err);
      err << "firecrew: no display to open the game window on; running the scene headless instead\n";
      return RunSim(options, data, std::move(script), out, err, console);
    case Command::Shot:
      return RunShot(options, data, std::move(script), out, err);
    default:
      return RunSim(options, data, std::move(script), out, err, console);
  }
}

}  // namespace fc
