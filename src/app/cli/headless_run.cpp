/*
 * Runs the fire-fighting scene without a window, stepping a GameSession at a fixed frame time and
 * drawing only where needed. RunSim opens its outputs first, plays the frames, then builds the
 * summary, lets the recorder and the mixer add to it and prints it last, so a failure on the way
 * leaves no summary. RunShot steps to the wanted frame and draws just that one.
 */
#include "app/cli/headless_run.h"

#include <memory>

#include "app/cli/headless_steps.h"
#include "app/game_session.h"
#include "app/sim/sim_summary.h"
#include "app/view/headless_view.h"
#include "platform/audio/offline_mixer.h"

namespace fc {

namespace {

std::unique_ptr<GameSession> MakeSession(const Options& options, const FirefightingAssets& assets,
                                         std::vector<InputEvent> script,
                                         std::unique_ptr<AudioBackend> audioBackend = nullptr) {
  SessionAudio audio{std::move(audioBackend), options.mute};
  // value_or looks at whether a seed was given, not at its value, so --seed 0 plays seed 0 and not
  // the default.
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
  if (const int status = OpenSimView(options, recorder, view, err); status != 0) return status;

  // Headless, sound is counted, and mixed into a file when asked.
  std::unique_ptr<OfflineMixer> mixerOwned;
  if (const int status = OpenAudioOut(options, assets.sounds->sampleRate(), mixerOwned, err); status != 0) {
    return status;
  }
  // The mixer is moved into the session on the next line, so this pointer is kept to finish the
  // file after the run; it is good only while the session keeps the mixer.
  OfflineMixer* mixer = mixerOwned.get();
  auto session = MakeSession(options, assets, std::move(script), std::move(mixerOwned));
  const bool played = PlayFrames(frames, console, err, [&](std::uint64_t frame) {
    StepFrame(*session, options, frame);
    const bool shotDue = recorder.ShotDue(frame);
    // The view exists here: OpenSimView made one if --render or a shot folder was given, and a
    // shot is due only with a folder. Without --render, only the frames due for a shot are drawn.
    if (options.render || shotDue) recorder.Render(*view, session->scene());
    return !shotDue || recorder.WriteShot(*view, err);
  });
  if (!played) return kExitCannotWrite;

  nlohmann::json summary = BuildSimSummary(*session, RunFactsOf(options, frames));
  recorder.AddTo(summary);
  if (const int status = FinishAudioOut(options, mixer, summary, err); status != 0) return status;
  PrintSummary(options, summary, out);
  return 0;
}

int RunShot(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script, std::ostream& out,
            std::ostream& err) {
  // Made before the session, so that a missing renderer is reported without playing a single
  // frame.
  auto view = MakeHeadlessView(options, err);
  if (!view) return kExitNoRenderer;
  const std::uint64_t frames = ShotFrames(options);
  auto session = MakeSession(options, assets, std::move(script));
  for (std::uint64_t frame = 0; frame < frames; ++frame) StepFrame(*session, options, frame);
  view->Render(session->scene());
  return WriteShotFile(options, *view, frames, out, err);
}

}  // namespace fc
