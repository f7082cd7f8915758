/*
 * Picks the run for a command and does the work before and after its frames. The steps that can
 * fail print one line and return a nonzero status, which the caller returns in turn. OpenSimView
 * and OpenAudioOut belong before the frames, FinishAudioOut after them and before the summary is
 * printed.
 */
#include "app/cli/headless_steps.h"

#include <string>
#include <utility>

#include "app/play/window_play.h"
#include "platform/render/png_file.h"

namespace fc {

int RunSceneCommand(const Options& options, std::ostream& err, const SceneRuns& runs) {
  switch (options.command) {
    case Command::Play:
      if (CanOpenWindow()) return runs.window();
      err << "firecrew: no display to open the game window on; running the scene headless instead\n";
      return runs.sim();
    case Command::Shot:
      return runs.shot();
    default:
      return runs.sim();
  }
}

int OpenSimView(const Options& options, const FrameRecorder& recorder, std::unique_ptr<HeadlessView>& view,
                std::ostream& err) {
  if (options.render || options.shotsDirectory) {
    view = MakeHeadlessView(options, err);
    if (!view) return kExitNoRenderer;
  }
  // Comes after the view, so a run with no renderer leaves no empty folder behind; without --shots
  // it does nothing and succeeds.
  if (!recorder.PrepareShotFolder(err)) return kExitCannotWrite;
  return 0;
}

int OpenAudioOut(const Options& options, int sampleRate, std::unique_ptr<OfflineMixer>& mixer, std::ostream& err) {
  if (!options.audioOut) return 0;
  auto opened = std::make_unique<OfflineMixer>();
  std::string error;
  if (!opened->OpenFile(*options.audioOut, sampleRate, &error)) {
    err << "firecrew: " << error << "\n";
    return kExitCannotWrite;
  }
  // Handed over only once the file is open, so after a failure the caller's pointer is unchanged.
  mixer = std::move(opened);
  return 0;
}

int FinishAudioOut(const Options& options, OfflineMixer* mixer, nlohmann::json& summary, std::ostream& err) {
  if (mixer == nullptr || !options.audioOut) return 0;
  std::string error;
  if (!mixer->Finish(&error)) {
    err << "firecrew: " << error << "\n";
    return kExitCannotWrite;
  }
  // The figures are read after Finish has succeeded, so a failed file adds none.
  summary["audioOut"] = MixSummary(mixer->figures(), *options.audioOut);
  return 0;
}

RunFacts RunFactsOf(const Options& options, std::uint64_t frames) {
  RunFacts facts;
  facts.scene = options.scene;
  facts.frames = frames;
  facts.seconds = static_cast<double>(frames) / kFramesPerSecond;
  return facts;
}

std::uint64_t ShotFrames(const Options& options) {
  // Needs --at to be set, which the parser demands of shot. At 0 one frame is still stepped before
  // the picture is drawn.
  const double at = *options.at;
  return at <= 0.0 ? 1 : FramesIn(at);
}

int WriteShotFile(const Options& options, HeadlessView& view, std::uint64_t frames, std::ostream& out,
                  std::ostream& err) {
  std::string error;
  if (!WritePng(*options.out, view.Capture(), &error)) {
    err << "firecrew: " << error << "\n";
    return kExitCannotWrite;
  }
  ReportShotWritten(options, frames, out);
  return 0;
}

}  // namespace fc
