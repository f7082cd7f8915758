/*
 * Loads the prototypes scene and an optional input script, then offers RunSceneCommand three ways
 * to run them: in a window, as a headless simulation or as a single shot. The two headless ways
 * step a session at the fixed frame time and render after each step, because the scene's state
 * depends on its renders. The simulation ends in a summary, the shot in an image file.
 */
#include "app/cli/prototypes_run.h"

#include <memory>

#include "app/cli/headless_steps.h"
#include "app/play/prototypes_window_play.h"
#include "app/prototypes_session.h"
#include "app/view/headless_view.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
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
  // The order matters: renderer_ is constructed from device_ and models_, so both are declared
  // before it and are destroyed after it.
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

// Fixes the frame count first, then opens the view, so a view that can't be opened ends the run
// before a session exists. The summary is printed only when all frames were played.
int RunSim(const Options& options, const PrototypesSceneData& data, std::vector<InputEvent> script, std::ostream& out,
           std::ostream& err, const Console& console) {
  const std::uint64_t frames = FramesIn(SecondsToRun(options));
  FrameRecorder recorder(options);
  std::unique_ptr<HeadlessView> gpu;
  if (const int status = OpenSimView(options, recorder, gpu, err); status != 0) return status;
  std::unique_ptr<NullView> null;
  // Exactly one of gpu and null is set from here on, and the frame callback relies on that to
  // choose where to render.
  if (!gpu) null = std::make_unique<NullView>(FontOf(options));
  auto session = MakeSession(options, data, std::move(script));
  // Every frame is rendered, on one device or the other: the ink lives in
  // the renders.
  const bool played = PlayFrames(frames, console, err, [&](std::uint64_t frame) {
    session->Step(kFrameTime);
    if (null) {
      null->Render(session->scene(), options.width, options.height);
      return true;
    }
    recorder.Render(*gpu, session->scene());
    // WriteShot runs only on frames where a shot is due. If it fails the callback returns false,
    // and the run ends with kExitCannotWrite and no summary.
    return !recorder.ShotDue(frame) || recorder.WriteShot(*gpu, err);
  });
  if (!played) return kExitCannotWrite;
  nlohmann::json summary = session->Summary(RunFactsOf(options, frames));
  recorder.AddTo(summary);
  PrintSummary(options, summary, out, PrototypesSummaryInWords);
  return 0;
}

// Steps and renders ShotFrames(options) frames on one view, whose last render is what
// WriteShotFile finds. Skipping the earlier renders would change the picture.
int RunShot(const Options& options, const PrototypesSceneData& data, std::vector<InputEvent> script, std::ostream& out,
            std::ostream& err) {
  auto view = MakeHeadlessView(options, err);
  if (!view) return kExitNoRenderer;
  const std::uint64_t frames = ShotFrames(options);
  auto session = MakeSession(options, data, std::move(script));
  // Every frame is rendered: the ink lives in the renders.
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    session->Step(kFrameTime);
    view->Render(session->scene());
  }
  return WriteShotFile(options, *view, frames, out, err);
}

}  // namespace

int RunPrototypes(const Options& options, const std::filesystem::path& assetsDirectory, std::ostream& out,
                  std::ostream& err, const Console& console) {
  PrototypesSceneData data;
  std::vector<InputEvent> script;
  // The loading sits in a callback so that a failure in either file comes back as false, which
  // becomes the bad input status.
  const bool loaded = LoadedOrReported(
      [&] {
        const std::filesystem::path file = assetsDirectory / "scenes/prototypes.json";
        data = LoadPrototypesSceneData(file, file.string());
        if (options.input) script = LoadInputScript(*options.input);
      },
      err);
  if (!loaded) return kExitBadInput;
  // Each callback moves from the same script, so no more than one of them may run per call; a
  // second would find the script moved from. They also hold references to locals, so they must run
  // before this function returns.
  return RunSceneCommand(options, err,
                         {.window = [&] { return RunPrototypesWindow(options, data, std::move(script), out, err); },
                          .sim = [&] { return RunSim(options, data, std::move(script), out, err, console); },
                          .shot = [&] { return RunShot(options, data, std::move(script), out, err); }});
}

}  // namespace fc
