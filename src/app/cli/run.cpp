#include "app/cli/run.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/cli/options.h"
#include "app/data/data_error.h"
#include "app/data/firefighting_assets.h"
#include "app/game_session.h"
#include "app/sim/input_script.h"
#include "app/sim/sim_summary.h"

namespace fc {

namespace {

constexpr int kExitBadInput = 2;
constexpr int kFramesPerSecond = 60;
constexpr float kFrameTime = 1.0f / kFramesPerSecond;
constexpr double kSimDefaultSeconds = 10.0;
constexpr double kPlayDefaultSeconds = 60.0;
constexpr std::uint32_t kDefaultSeed = 1;

std::filesystem::path AssetsDirectory(const Options& options) {
  if (options.assets) return *options.assets;
  if (const char* fromEnvironment = std::getenv("FIRECREW_ASSETS"); fromEnvironment != nullptr && *fromEnvironment) {
    return fromEnvironment;
  }
  return FIRECREW_SOURCE_ASSETS;
}

int RunHeadless(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script,
                std::ostream& out) {
  const double seconds =
      options.seconds.value_or(options.command == Command::Play ? kPlayDefaultSeconds : kSimDefaultSeconds);
  const auto frames = static_cast<std::uint64_t>(std::max(1.0, std::round(seconds * kFramesPerSecond)));
  SessionPaths paths;
  paths.prefs = options.prefs.value_or(SettingsStore::DefaultPath());
  paths.events = options.events.value_or(Quorvel::DefaultPath());

  GameSession session(assets, paths, options.seed.value_or(kDefaultSeed), std::move(script), options.autoplay);
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    session.Step(kFrameTime);
    // Play starts once the scene has started, as a touch on the home
    // screen would start it.
    if (frame == 0 && options.start) session.StartPlay();
  }

  RunFacts facts;
  facts.scene = options.scene;
  facts.frames = frames;
  facts.seconds = static_cast<double>(frames) / kFramesPerSecond;
  const nlohmann::json summary = BuildSimSummary(session, facts);
  if (options.json)
    out << summary.dump() << "\n";
  else
    out << SummaryInWords(summary);
  return 0;
}

}  // namespace

int RunFirecrew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.ok()) {
    err << "firecrew: " << parsed.error << "\n";
    return kExitBadInput;
  }
  const Options& options = parsed.options;
  if (options.command == Command::Help) {
    out << HelpText();
    return 0;
  }
  SetLogLevel(options.logLevel);
  if (options.scene == "vacuum") {
    err << "firecrew: the vacuum scene is not part of this build yet\n";
    return kExitBadInput;
  }

  FirefightingAssets assets;
  std::vector<InputEvent> script;
  try {
    assets = LoadFirefightingAssets(AssetsDirectory(options));
    if (options.input) script = LoadInputScript(*options.input);
  } catch (const DataError& error) {
    err << "firecrew: " << error.what() << "\n";
    return kExitBadInput;
  }

  if (options.command == Command::Play) {
    // Until the window exists, play is the game playing itself headless.
    err << "firecrew: the game window is not built yet; running the headless autoplay instead\n";
    Options autoplay = options;
    autoplay.autoplay = true;
    const int status = RunHeadless(autoplay, assets, std::move(script), out);
    return status;
  }
  return RunHeadless(options, assets, std::move(script), out);
}

}  // namespace fc
