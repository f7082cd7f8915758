#pragma once
// What the headless runs of every scene share when they draw: the GPU view,
// the numbered screenshots every so many seconds, the draw figures of each
// rendered frame and their place in the summary.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/options.h"
#include "app/view/headless_view.h"

namespace fc {

class Scene;

inline constexpr int kExitCannotWrite = 1;

// The headless GPU view at the options' size, or none with one line on err.
std::unique_ptr<HeadlessView> MakeHeadlessView(const Options& options, std::ostream& err);

class FrameRecorder {
 public:
  explicit FrameRecorder(const Options& options);

  // Makes the screenshot folder when screenshots are asked for; false with
  // one line on err when it cannot be made.
  bool PrepareShotFolder(std::ostream& err) const;
  // Whether frame (counted from 0) is due for a screenshot.
  bool ShotDue(std::uint64_t frame) const;
  // Draws the scene on the view and records the frame's draw calls, time,
  // overdraw and GPU time; with --stats it also times the full-screen
  // blended quad, before the first frame and every so many frames after.
  void Render(HeadlessView& view, const Scene& scene);
  // Writes the view's picture as the next numbered screenshot; false with
  // one line on err when it cannot be written.
  bool WriteShot(HeadlessView& view, std::ostream& err);
  // The screenshot and (with --stats) draw figures of the run.
  void AddTo(nlohmann::json& summary) const;

 private:
  const Options& options_;
  bool shots_;
  double every_;
  int shotsWritten_ = 0;
  std::vector<int> drawCalls_;
  std::vector<double> frameMs_;
  std::vector<double> gpuMs_;         // per frame
  std::vector<double> overdraw_;      // per frame
  std::vector<double> fullScreenMs_;  // per measurement of the unit quad
  bool timerQueries_ = false;
  std::string computeDevice_;  // "gl" or "cpu": where the drawn scene's compute ran
};

// "wrote FILE (W x H, frame N, S s)" for a shot of frames frames.
void ReportShotWritten(const Options& options, std::uint64_t frames, std::ostream& out);

}  // namespace fc
