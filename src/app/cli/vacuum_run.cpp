/*
 * Loads the vacuum scene's assets and an optional input script, then lets RunSceneCommand run them
 * in a window, as a headless simulation or as a single shot. The headless ways build a session
 * through MakeSession, giving it the device of the view when there is one, and step it at the
 * fixed frame time. Unlike the prototypes scene, this one is also stepped without being rendered.
 */
#include "app/cli/vacuum_run.h"

#include <memory>

#include "app/cli/headless_steps.h"
#include "app/data/vacuum_assets.h"
#include "app/play/vacuum_window_play.h"
#include "app/vacuum_session.h"
#include "app/view/headless_view.h"

namespace fc {

namespace {

// drawing may be null, which is what a simulation without a view passes. The session takes over
// audioBackend; the default null means no backend is supplied.
std::unique_ptr<VacuumSession> MakeSession(const Options& options, const VacuumAssets& assets,
                                           std::vector<InputEvent> script, const VacuumEffects& effects,
                                           RenderDevice* drawing,
                                           std::unique_ptr<AudioBackend> audioBackend = nullptr) {
  auto session = std::make_unique<VacuumSession>(
      assets.data, options.seed.value_or(kDefaultSeed), std::move(script), effects, assets.sounds,
      SessionAudio{std::move(audioBackend), options.mute}, drawing, options.autoplay);
  session->SetScreenSize(options.width, options.height);
  return session;
}

int RunSim(const Options& options, const VacuumAssets& assets, std::vector<InputEvent> script,
           const VacuumEffects& effects, std::ostream& out, std::ostream& err, const Console& console) {
  const std::uint64_t frames = FramesIn(SecondsToRun(options));
  FrameRecorder recorder(options);
  std::unique_ptr<HeadlessView> gpu;
  if (const int status = OpenSimView(options, recorder, gpu, err); status != 0) return status;
  std::unique_ptr<OfflineMixer> mixerOwned;
  if (const int status = OpenAudioOut(options, assets.sounds->sampleRate(), mixerOwned, err); status != 0) {
    return status;
  }
  // Taken before the move below hands the mixer to the session. The plain pointer is for
  // FinishAudioOut, so the session must stay alive until that call.
  OfflineMixer* mixer = mixerOwned.get();
  // A run that draws runs the kernels on the GPU that draws the frames.
  auto session =
      MakeSession(options, assets, std::move(script), effects, gpu ? &gpu->device() : nullptr, std::move(mixerOwned));
  const bool played = PlayFrames(frames, console, err, [&](std::uint64_t frame) {
    session->Step(kFrameTime);
    // Without a view there is nothing to draw, and the run consists of the steps alone.
    if (!gpu) return true;
    recorder.Render(*gpu, session->scene());
    return !recorder.ShotDue(frame) || recorder.WriteShot(*gpu, err);
  });
  if (!played) return kExitCannotWrite;
  nlohmann::json summary = session->Summary(RunFactsOf(options, frames));
  recorder.AddTo(summary);
  // Comes before PrintSummary because it is given the summary too, and because a failure here must
  // end the run with its own status and no summary printed.
  if (const int status = FinishAudioOut(options, mixer, summary, err); status != 0) return status;
  PrintSummary(options, summary, out, VacuumSummaryInWords);
  return 0;
}

// Steps through all the frames but renders only once, after the last step. The view is declared
// before the session, which holds a pointer to its device, so the session is destroyed first.
int RunShot(const Options& options, const VacuumAssets& assets, std::vector<InputEvent> script,
            const VacuumEffects& effects, std::ostream& out, std::ostream& err) {
  auto view = MakeHeadlessView(options, err);
  if (!view) return kExitNoRenderer;
  const std::uint64_t frames = ShotFrames(options);
  auto session = MakeSession(options, assets, std::move(script), effects, &view->device());
  for (std::uint64_t frame = 0; frame < frames; ++frame) session->Step(kFrameTime);
  view->Render(session->scene());
  return WriteShotFile(options, *view, frames, out, err);
}

}  // namespace

int RunVacuum(const Options& options, const std::filesystem::path& assetsDirectory, std::ostream& out,
              std::ostream& err, const Console& console) {
  // The shared effects outlive the scene (and the session) built on them.
  VacuumAssets assets;
  // Bound before loading, which is fine because LoadVacuumAssets fills this same object in place.
  const VacuumEffects& effects = assets.effects;
  std::vector<InputEvent> script;
  const bool loaded = LoadedOrReported(
      [&] {
        LoadVacuumAssets(assetsDirectory, assets);
        if (options.input) script = LoadInputScript(*options.input);
      },
      err);
  if (!loaded) return kExitBadInput;
  // The callbacks refer to the locals above and share one script that each of them moves from, so
  // one at most may run, and only before this function returns.
  return RunSceneCommand(
      options, err,
      {.window =
           [&] { return RunVacuumWindow(options, assets.data, assets.sounds, std::move(script), effects, out, err); },
       .sim = [&] { return RunSim(options, assets, std::move(script), effects, out, err, console); },
       .shot = [&] { return RunShot(options, assets, std::move(script), effects, out, err); }});
}

}  // namespace fc
