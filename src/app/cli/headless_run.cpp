#include "app/cli/headless_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/cli/run_setup.h"
#include "app/game_session.h"
#include "app/sim/sim_summary.h"
#include "app/view/headless_view.h"
#include "platform/render/png_file.h"

namespace fc {

namespace {

constexpr double kSimDefaultSeconds = 10.0;
constexpr double kPlayDefaultSeconds = 60.0;
constexpr double kDefaultShotEvery = 1.0;
constexpr int kExitCannotWrite = 1;
// Times closer than this count as equal (frame times are sums of 1/60).
constexpr double kTimeSlack = 1e-9;

template <typename T>
T Median(std::vector<T> values) {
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

std::unique_ptr<GameSession> MakeSession(const Options& options, const FirefightingAssets& assets,
                                         std::vector<InputEvent> script) {
  auto session = std::make_unique<GameSession>(assets, SessionPathsOf(options), options.seed.value_or(kDefaultSeed),
                                               std::move(script), options.autoplay);
  session->SetScreenSize(options.width, options.height);
  return session;
}

void StepFrame(GameSession& session, const Options& options, std::uint64_t frame) {
  session.Step(kFrameTime);
  // Play starts once the scene has started, as a touch on the home screen
  // would start it.
  if (frame == 0 && options.start) session.StartPlay();
}

std::unique_ptr<HeadlessView> MakeView(const Options& options, std::ostream& err) {
  std::string error;
  auto view = HeadlessView::Create(options.width, options.height, FontOf(options), &error);
  if (!view) err << "firecrew: cannot render: " << error << "\n";
  return view;
}

}  // namespace

int RunSim(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script, std::ostream& out,
           std::ostream& err) {
  const double seconds =
      options.seconds.value_or(options.command == Command::Play ? kPlayDefaultSeconds : kSimDefaultSeconds);
  const std::uint64_t frames = FramesIn(seconds);
  const bool shots = options.shotsDirectory.has_value();
  const double every = options.every.value_or(kDefaultShotEvery);

  std::unique_ptr<HeadlessView> view;
  if (options.render || shots) {
    view = MakeView(options, err);
    if (!view) return kExitNoRenderer;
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

  auto session = MakeSession(options, assets, std::move(script));
  std::vector<int> drawCalls;
  std::vector<double> frameMs;
  int shotsWritten = 0;
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    StepFrame(*session, options, frame);
    const double time = static_cast<double>(frame) / kFramesPerSecond;
    const bool shotDue = shots && time + kTimeSlack >= static_cast<double>(shotsWritten) * every;
    if (options.render || shotDue) {
      const auto begin = std::chrono::steady_clock::now();
      view->Render(session->scene());
      view->Finish();
      const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
      drawCalls.push_back(view->stats().drawCalls);
      frameMs.push_back(spent.count());
    }
    if (shotDue) {
      const std::filesystem::path file = *options.shotsDirectory / ShotName(shotsWritten);
      std::string error;
      if (!WritePng(file, view->Capture(), &error)) {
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
  nlohmann::json summary = BuildSimSummary(*session, facts);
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
  PrintSummary(options, summary, out);
  return 0;
}

int RunShot(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script, std::ostream& out,
            std::ostream& err) {
  auto view = MakeView(options, err);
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
  out << "firecrew: wrote " << options.out->string() << " (" << options.width << " x " << options.height << ", frame "
      << frames << ", " << static_cast<double>(frames) / kFramesPerSecond << " s)\n";
  return 0;
}

}  // namespace fc
