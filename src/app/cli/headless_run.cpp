#include "app/cli/headless_run.h"

#include <memory>

#include "app/cli/frame_recorder.h"
#include "app/cli/progress_meter.h"
#include "app/cli/run_setup.h"
#include "app/game_session.h"
#include "app/sim/sim_summary.h"
#include "app/view/headless_view.h"
#include "platform/audio/offline_mixer.h"
#include "platform/render/png_file.h"

namespace fc {

namespace {

std::unique_ptr<GameSession> MakeSession(const Options& options, const FirefightingAssets& assets,
                                         std::vector<InputEvent> script,
                                         std::unique_ptr<AudioBackend> audioBackend = nullptr) {
  SessionAudio audio{std::move(audioBackend), options.mute};
  auto session = std::make_unique<GameSession>(assets, SessionPathsOf(options), options.seed.value_or(kDefaultSeed),
                                               std::move(script), options.autoplay, std::move(audio));
  session->SetScreenSize(options.width, options.height);
  return session;
}

void StepFrame(GameSession& session, const Options& options, std::uint64_t frame) {
  session.Step(kFrameTime);
  // Play starts once the scene has started, as a touch on the home screen
  // would start it.
  if (frame == 0 && options.start) session.StartPlay();
}

}  // namespace

int RunSim(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script, std::ostream& out,
           std::ostream& err, const Console& console) {
  const std::uint64_t frames = FramesIn(SecondsToRun(options));
  FrameRecorder recorder(options);

  std::unique_ptr<HeadlessView> view;
  if (options.render || options.shotsDirectory) {
    view = MakeHeadlessView(options, err);
    if (!view) return kExitNoRenderer;
  }
  if (!recorder.PrepareShotFolder(err)) return kExitCannotWrite;

  // Headless, sound is counted, and mixed into a file when asked; no sound
  // device is ever opened.
  std::unique_ptr<OfflineMixer> mixerOwned;
  OfflineMixer* mixer = nullptr;
  if (options.audioOut) {
    mixerOwned = std::make_unique<OfflineMixer>();
    std::string error;
    if (!mixerOwned->OpenFile(*options.audioOut, assets.sounds->sampleRate(), &error)) {
      err << "firecrew: " << error << "\n";
      return kExitCannotWrite;
    }
    mixer = mixerOwned.get();
  }
  auto session = MakeSession(options, assets, std::move(script), std::move(mixerOwned));
  ProgressMeter progress("sim", static_cast<double>(frames) / kFramesPerSecond, console, err);
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    StepFrame(*session, options, frame);
    const bool shotDue = recorder.ShotDue(frame);
    if (options.render || shotDue) recorder.Render(*view, session->scene());
    if (shotDue && !recorder.WriteShot(*view, err)) return kExitCannotWrite;
    progress.Update(static_cast<double>(frame + 1) / kFramesPerSecond);
  }
  progress.Finish();

  RunFacts facts;
  facts.scene = options.scene;
  facts.frames = frames;
  facts.seconds = static_cast<double>(frames) / kFramesPerSecond;
  nlohmann::json summary = BuildSimSummary(*session, facts);
  recorder.AddTo(summary);
  if (mixer != nullptr) {
    std::string error;
    if (!mixer->Finish(&error)) {
      err << "firecrew: " << error << "\n";
      return kExitCannotWrite;
    }
    summary["audioOut"] = MixSummary(mixer->figures(), *options.audioOut);
  }
  PrintSummary(options, summary, out);
  return 0;
}

int RunShot(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script, std::ostream& out,
            std::ostream& err) {
  auto view = MakeHeadlessView(options, err);
  if (!view) return kExitNoRenderer;
  // The frame at time T is the one that ends at T; time 0 is the first.
  const double at = *options.at;
  const std::uint64_t frames = at <= 0.0 ? 1 : FramesIn(at);
  auto session = MakeSession(options, assets, std::move(script));
  for (std::uint64_t frame = 0; frame < frames; ++frame) StepFrame(*session, options, frame);
  view->Render(session->scene());
  std::string error;
  if (!WritePng(*options.out, view->Capture(), &error)) {
    err << "firecrew: " << error << "\n";
    return kExitCannotWrite;
  }
  ReportShotWritten(options, frames, out);
  return 0;
}

}  // namespace fc
