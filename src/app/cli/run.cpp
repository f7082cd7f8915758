/*
 * Turns the command line into one run of the program and its exit status. RunFirecrew deals with
 * bad arguments, help and version first, since these need no data, then sets the log level and
 * picks the scene. The vacuum and prototypes scenes go to their own runners, which get the assets
 * folder and load for themselves. The fire-fighting scene is loaded here and then handed to the
 * command asked for.
 */
#include "app/cli/run.h"

#include <cstdlib>
#include <filesystem>

#include "app/cli/balance_command.h"
#include "app/cli/build_commit.h"
#include "app/cli/headless_run.h"
#include "app/cli/headless_steps.h"
#include "app/cli/options.h"
#include "app/cli/prototypes_run.h"
#include "app/cli/run_setup.h"
#include "app/cli/vacuum_run.h"
#include "app/data/firefighting_assets.h"
#include "app/play/window_play.h"
#include "app/sim/input_script.h"

namespace fc {

namespace {

// The first source that is present wins: the option, then the environment variable, then the
// folder fixed at build time. An environment variable set to an empty string counts as not set.
std::filesystem::path AssetsDirectory(const Options& options) {
  if (options.assets) return *options.assets;
  if (const char* fromEnvironment = std::getenv("FIRECREW_ASSETS"); fromEnvironment != nullptr && *fromEnvironment) {
    return fromEnvironment;
  }
  return FIRECREW_SOURCE_ASSETS;
}

// The level asked for; else balance logs nothing (thousands of info lines
// from runs side by side tell nobody anything), and play and sim keep a
// terminal for errors, their info lines flooding it otherwise.
LogLevel LogLevelOf(const Options& options, const Console& console) {
  if (options.logLevelGiven) return options.logLevel;
  if (options.command == Command::Balance) return LogLevel::Off;
  if ((options.command == Command::Play || options.command == Command::Sim) && console.errIsTerminal) {
    return LogLevel::Error;
  }
  return options.logLevel;
}

}  // namespace

int RunFirecrew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Console& console) {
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
  if (options.command == Command::Version) {
    out << VersionText() << "\n";
    return 0;
  }
  // Set before any assets are loaded, so that the chosen level already holds for messages logged
  // while loading.
  SetLogLevel(LogLevelOf(options, console));
  // This check has to come before the scene dispatch below, which doesn't look at the command:
  // balance with the vacuum scene would otherwise end up in RunVacuum.
  if (options.command == Command::Balance && options.scene != "firefighting") {
    // The report is about the fire-fighting stages; another scene has none.
    err << "firecrew: balance plays the fire-fighting scene only, not '" << options.scene << "'\n";
    return kExitBadInput;
  }
  if (options.scene == "vacuum") return RunVacuum(options, AssetsDirectory(options), out, err, console);
  if (options.scene == "prototypes") return RunPrototypes(options, AssetsDirectory(options), out, err, console);

  FirefightingAssets assets;
  std::vector<InputEvent> script;
  const bool loaded = LoadedOrReported(
      [&] {
        assets = LoadFirefightingAssets(AssetsDirectory(options));
        if (options.input) script = LoadInputScript(*options.input);
      },
      err);
  if (!loaded) return kExitBadInput;

  switch (options.command) {
    case Command::Play:
      if (CanOpenWindow()) return RunWindowedPlay(options, assets, std::move(script), out, err);
      {
        // With nowhere to show it, the game plays itself headless.
        err << "firecrew: no display to open the game window on; running the headless autoplay instead\n";
        // options is const, so the fallback changes a copy. Its command stays Play, so
        // SecondsToRun gives 60 s for it, not 10, when no length was given.
        Options autoplay = options;
        autoplay.autoplay = true;
        return RunSim(autoplay, assets, std::move(script), out, err, console);
      }
    case Command::Shot:
      return RunShot(options, assets, std::move(script), out, err);
    case Command::Balance:
      return RunBalance(options, assets, out, err, console);
    // Only Sim gets here, as Help and Version have returned above.
    default:
      return RunSim(options, assets, std::move(script), out, err, console);
  }
}

}  // namespace fc
