#include "app/cli/prototypes_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>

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

constexpr double kSimDefaultSeconds = 10.0;
constexpr double kPlayDefaultSeconds = 60.0;
constexpr double kDefaultShotEvery = 1.0;
constexpr int kExitCannotWrite = 1;
constexpr double kTimeSlack = 1e-9;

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

std::string ShotName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "shot-%04d.png", index);
  return name;
}

template <typename T>
T Median(std::vector<T> values) {
  if (values.empty()) return T{};
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void Print(const Options& options, const nlohmann::json& summary, std::ostream& out) {
  if (options.json)
    out << summary.dump() << "\n";
  else
    out << PrototypesSummaryInWords(summary);
}

std::unique_ptr<PrototypesSession> MakeSession(const Options& options, const PrototypesSceneData& data,
                                               std::vector<InputEvent> script) {
  auto session = std::make_unique<PrototypesSession>(data, options.seed.value_or(kDefaultSeed), std::move(script));
  session->SetScreenSize(options.width, options.height);
  return session;
}

std::unique_ptr<HeadlessView> MakeGpuView(const Options& options, std::ostream& err) {
  std::string error;
  auto view = HeadlessView::Create(options.width, options.height, FontOf(options), &error);
  if (!view) err << "firecrew: cannot render: " << error << "\n";
  return view;
}

int RunSim(const Options& options, const PrototypesSceneData& data, std::vector<InputEvent> script, std::ostream& out,
           std::ostream& err) {
  const double seconds =
      options.seconds.value_or(options.command == Command::Play ? kPlayDefaultSeconds : kSimDefaultSeconds);
  const std::uint64_t frames = FramesIn(seconds);
  const bool shots = options.shotsDirectory.has_value();
  const double every = options.every.value_or(kDefaultShotEvery);
  std::unique_ptr<HeadlessView> gpu;
  std::unique_ptr<NullView> null;
  if (options.render || shots) {
    gpu = MakeGpuView(options, err);
    if (!gpu) return kExitNoRenderer;
  } else {
    null = std::make_unique<NullView>(FontOf(options));
  }
  if (shots) {
    std::error_code error;
    std::filesystem::create_directories(*options.shotsDirectory, error);
    if (error) {
      err << "firecrew: cannot make the screenshot folder " << *options.shotsDirectory << ": " << error.message()
          << "\n";
      return kExitCannotWrite;
    }
  }
  auto session = MakeSession(options, data, std::move(script));
  std::vector<int> drawCalls;
  std::vector<double> frameMs;
  int shotsWritten = 0;
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    session->Step(kFrameTime);
    if (null) {
      null->Render(session->scene(), options.width, options.height);
      continue;
    }
    const auto begin = std::chrono::steady_clock::now();
    gpu->Render(session->scene());
    gpu->Finish();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
    drawCalls.push_back(gpu->stats().drawCalls);
    frameMs.push_back(spent.count());
    const double time = static_cast<double>(frame) / kFramesPerSecond;
    if (shots && time + kTimeSlack >= static_cast<double>(shotsWritten) * every) {
      std::string error;
      if (!WritePng(*options.shotsDirectory / ShotName(shotsWritten), gpu->Capture(), &error)) {
        err << "firecrew: " << error << "\n";
        return kExitCannotWrite;
      }
      ++shotsWritten;
    }
  }
  RunFacts facts;
  facts.scene = options.scene;
  facts.frames = frames;
  facts.seconds = static_cast<double>(frames) / kFramesPerSecond;
  nlohmann::json summary = session->Summary(facts);
  if (shots) {
    summary["shots"] = shotsWritten;
    summary["shotsDirectory"] = options.shotsDirectory->string();
  }
  if (options.stats) {
    summary["drawCalls"] = {{"median", Median(drawCalls)},
                            {"max", drawCalls.empty() ? 0 : *std::max_element(drawCalls.begin(), drawCalls.end())}};
    summary["frameMs"] = Median(frameMs);
    summary["renderSize"] = {{"width", options.width}, {"height", options.height}};
  }
  Print(options, summary, out);
  return 0;
}

int RunShot(const Options& options, const PrototypesSceneData& data, std::vector<InputEvent> script, std::ostream& out,
            std::ostream& err) {
  auto view = MakeGpuView(options, err);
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
  out << "firecrew: wrote " << options.out->string() << " (" << options.width << " x " << options.height << ", frame "
      << frames << ", " << static_cast<double>(frames) / kFramesPerSecond << " s)\n";
  return 0;
}

}  // namespace

int RunPrototypes(const Options& options, const std::filesystem::path& assetsDirectory, std::ostream& out,
                  std::ostream& err) {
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
      return RunSim(options, data, std::move(script), out, err);
    case Command::Shot:
      return RunShot(options, data, std::move(script), out, err);
    default:
      return RunSim(options, data, std::move(script), out, err);
  }
}

}  // namespace fc
