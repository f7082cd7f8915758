#pragma once
// The steps every scene's headless run takes alike: reading its data files,
// choosing between the window and the headless run, opening the GPU view a
// sim draws on, playing the frames with the progress line, and writing a
// shot. What a scene steps and draws each frame stays with the scene.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

#include "app/cli/console.h"
#include "app/cli/frame_recorder.h"
#include "app/cli/options.h"
#include "app/cli/progress_meter.h"
#include "app/cli/run_setup.h"
#include "app/data/data_error.h"
#include "app/sim/sim_summary.h"
#include "app/view/headless_view.h"
#include "platform/audio/offline_mixer.h"

namespace fc {

// Runs load, which reads data files; false, with the error's one line on
// err, when a file is bad.
template <typename Load>
bool LoadedOrReported(Load&& load, std::ostream& err) {
  try {
    load();
    return true;
  } catch (const DataError& error) {
    err << "firecrew: " << error.what() << "\n";
    return false;
  }
}

// A scene's ways to run, each returning the exit status.
struct SceneRuns {
  std::function<int()> window;
  std::function<int()> sim;
  std::function<int()> shot;
};

// The run the command asks for: play opens the window, or runs the scene
// headless with one line on err when there is no display to open it on.
int RunSceneCommand(const Options& options, std::ostream& err, const SceneRuns& runs);

// The GPU view a sim draws on when it renders or takes shots (else none),
// with the shot folder made: 0, or the exit status with one line on err.
int OpenSimView(const Options& options, const FrameRecorder& recorder, std::unique_ptr<HeadlessView>& view,
                std::ostream& err);

// The offline mix of a sim's sound into --audio-out (left empty without
// the option): 0, or the exit status with one line on err when the file
// cannot be written. Headless runs never open a sound device.
int OpenAudioOut(const Options& options, int sampleRate, std::unique_ptr<OfflineMixer>& mixer, std::ostream& err);
// Ends the mix (if any) and adds its figures to the summary as "audioOut":
// 0, or the exit status with one line on err.
int FinishAudioOut(const Options& options, OfflineMixer* mixer, nlohmann::json& summary, std::ostream& err);

// Plays frames frames with the progress line on err; frameStep(frame) steps
// (and draws) one and returns false when the run must stop. False when one
// did.
template <typename FrameStep>
bool PlayFrames(std::uint64_t frames, const Console& console, std::ostream& err, FrameStep&& frameStep) {
  ProgressMeter progress("sim", static_cast<double>(frames) / kFramesPerSecond, console, err);
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    if (!frameStep(frame)) return false;
    progress.Update(static_cast<double>(frame + 1) / kFramesPerSecond);
  }
  progress.Finish();
  return true;
}

// The facts of a run of so many frames, for its summary.
RunFacts RunFactsOf(const Options& options, std::uint64_t frames);

// The frames a shot plays: the frame at time T is the one that ends at T;
// time 0 is the first.
std::uint64_t ShotFrames(const Options& options);
// Writes the view's picture to --out and says so on out: 0, or the exit
// status with one line on err.
int WriteShotFile(const Options& options, HeadlessView& view, std::uint64_t frames, std::ostream& out,
                  std::ostream& err);

}  // namespace fc
