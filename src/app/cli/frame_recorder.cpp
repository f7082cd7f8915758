/*
 * Draws a headless run's frames, collects their draw figures and turns them into medians for the
 * summary. A caller prepares the shot folder, then for each frame asks ShotDue, calls Render and,
 * when a shot is due, WriteShot, which saves the view's current picture; AddTo comes last. The
 * count of shots written ties these together: it numbers the files and sets the time of the next
 * shot.
 */
#include "app/cli/frame_recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/cli/run_setup.h"
#include "platform/render/png_file.h"

namespace fc {

namespace {

constexpr double kDefaultShotEvery = 1.0;
// Times closer than this count as equal (frame times are sums of 1/60).
constexpr double kTimeSlack = 1e-9;
// The full-screen quad is timed again this often (frames), so that a busy
// machine's slow spell weighs on it as on the frames around it.
constexpr std::size_t kFullScreenEvery = 300;

template <typename T>
T Median(std::vector<T> values) {
  // An empty list gives zero. The list is the function's own copy, since nth_element reorders it.
  // With an even count the upper middle value is returned: of 4 values, index 2, the third
  // smallest.
  if (values.empty()) return T{};
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

std::string ShotName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "shot-%04d.png", index);
  return name;
}

}  // namespace

std::unique_ptr<HeadlessView> MakeHeadlessView(const Options& options, std::ostream& err) {
  std::string error;
  auto view = HeadlessView::Create(options.width, options.height, FontOf(options),
                                   GlDeviceOptions{.es30Only = options.glEs30}, &error);
  if (!view) err << "firecrew: cannot render: " << error << "\n";
  return view;
}

// Keeps a reference to the options, so they must outlive the recorder.
FrameRecorder::FrameRecorder(const Options& options)
    : options_(options),
      shots_(options.shotsDirectory.has_value()),
      every_(options.every.value_or(kDefaultShotEvery)) {}

bool FrameRecorder::PrepareShotFolder(std::ostream& err) const {
  if (!shots_) return true;
  std::error_code error;
  std::filesystem::create_directories(*options_.shotsDirectory, error);
  if (!error) return true;
  err << "firecrew: cannot make the screenshot folder " << *options_.shotsDirectory << ": " << error.message() << "\n";
  return false;
}

bool FrameRecorder::ShotDue(std::uint64_t frame) const {
  const double time = static_cast<double>(frame) / kFramesPerSecond;
  // The next shot is due at shots written times every_. With 0.1 s and 3 written, frame 18 is at
  // 0.3 s while 3 * 0.1 comes out a hair above 0.3; the slack keeps the shot from slipping to
  // frame 19.
  return shots_ && time + kTimeSlack >= static_cast<double>(shotsWritten_) * every_;
}

void FrameRecorder::Render(HeadlessView& view, const Scene& scene) {
  RenderDevice& device = view.device();
  // frameMs_ grows by one on each call, so its size counts the frames drawn so far: the quad is
  // timed before drawn frames 0, 300, 600 and so on.
  if (options_.stats && frameMs_.size() % kFullScreenEvery == 0) {
    fullScreenMs_.push_back(device.FullScreenBlendMs(view.width(), view.height()));
    timerQueries_ = device.timesWithTimerQueries();
  }
  computeDevice_ = device.compute().name();
  view.Finish();  // nothing earlier is counted in the frame
  const auto begin = std::chrono::steady_clock::now();
  view.Render(scene);
  // Waits for the drawing before the clock is read; otherwise the time could cover little more
  // than handing the commands over.
  view.Finish();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
  drawCalls_.push_back(view.stats().drawCalls);
  frameMs_.push_back(spent.count());
  if (!options_.stats) return;
  // Without a GPU time for the frame, the wall time measured above stands in, so gpuMs_ still gets
  // one entry per frame.
  gpuMs_.push_back(device.LastFrameGpuMs().value_or(spent.count()));
  const double screenPixels = static_cast<double>(view.width()) * static_cast<double>(view.height());
  overdraw_.push_back(view.stats().particlePixels / screenPixels);
}

bool FrameRecorder::WriteShot(HeadlessView& view, std::ostream& err) {
  std::string error;
  if (!WritePng(*options_.shotsDirectory / ShotName(shotsWritten_), view.Capture(), &error)) {
    err << "firecrew: " << error << "\n";
    return false;
  }
  // Counted only after a successful write, so a failed shot uses up no number.
  ++shotsWritten_;
  return true;
}

void FrameRecorder::AddTo(nlohmann::json& summary) const {
  if (shots_) {
    summary["shots"] = shotsWritten_;
    summary["shotsDirectory"] = options_.shotsDirectory->string();
  }
  if (options_.stats) {
    summary["drawCalls"] = {{"median", Median(drawCalls_)},
                            {"max", drawCalls_.empty() ? 0 : *std::max_element(drawCalls_.begin(), drawCalls_.end())}};
    summary["frameMs"] = Median(frameMs_);
    summary["overdraw"] = Median(overdraw_);
    const double unit = Median(fullScreenMs_);
    // GPU time in units of one full-screen blended quad: 4 ms against 0.5 ms a quad gives 8. The
    // test avoids dividing by zero when no quad was timed.
    summary["fillEquivalents"] = unit > 0.0 ? Median(gpuMs_) / unit : 0.0;
    summary["gpuFrameMs"] = Median(gpuMs_);
    summary["fullScreenQuadMs"] = unit;
    summary["fillTiming"] = timerQueries_ ? "timer query" : "finish";
    summary["computeDevice"] = computeDevice_;
    summary["renderSize"] = {{"width", options_.width}, {"height", options_.height}};
  }
}

void ReportShotWritten(const Options& options, std::uint64_t frames, std::ostream& out) {
  out << "firecrew: wrote " << options.out->string() << " (" << options.width << " x " << options.height << ", frame "
      << frames << ", " << static_cast<double>(frames) / kFramesPerSecond << " s)\n";
}

}  // namespace fc
