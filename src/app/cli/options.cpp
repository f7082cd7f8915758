#include "app/cli/options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace fc {

namespace {

// The longest run the simulator accepts: a day of game time.
constexpr double kMaximumSeconds = 24.0 * 60.0 * 60.0;

// A number of seconds up to a day, above 0 (or from 0 when zero is allowed).
bool ParseSeconds(std::string_view text, double& out, bool zeroAllowed = false) {
  const std::string owned(text);
  size_t used = 0;
  try {
    out = std::stod(owned, &used);
  } catch (const std::exception&) {
    return false;
  }
  const bool inRange = zeroAllowed ? out >= 0.0 : out > 0.0;
  return used == owned.size() && std::isfinite(out) && inRange && out <= kMaximumSeconds;
}

// Screen sides the renderer accepts, in pixels.
constexpr int kMinimumSide = 16;
constexpr int kMaximumSide = 8192;

bool ParseSide(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc{} && end == text.data() + text.size() && out >= kMinimumSide && out <= kMaximumSide;
}

// Rules between options, checked once all are read.
std::string CheckCombinations(const Options& options) {
  if (options.command == Command::Shot) {
    if (!options.at) return "shot needs --at SECONDS";
    if (!options.out) return "shot needs --out FILE.png";
  } else if (options.at || (options.out && options.command != Command::Balance)) {
    return "--at belongs to the shot command, --out to shot and balance";
  }
  if (options.command == Command::Balance) {
    if (!options.seedRange) return "balance needs --seeds A..B";
    if (options.input || options.start) return "balance plays each seed itself: --input and --start do not apply";
  } else if (options.seedRange || options.jobs) {
    return "--seeds and --jobs belong to the balance command";
  }
  if (options.command != Command::Sim && (options.shotsDirectory || options.every || options.render || options.stats)) {
    return "--shots, --every, --render and --stats belong to the sim command";
  }
  if (options.every && !options.shotsDirectory) return "--every needs --shots DIR";
  if (options.stats && !options.render) return "--stats needs --render";
  return {};
}

bool ParseSeed(std::string_view text, std::uint32_t& out) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  if (value > std::numeric_limits<std::uint32_t>::max()) return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

// "A..B" with A <= B, or a single seed "A"; at most kMaximumSeeds of them.
constexpr std::uint64_t kMaximumSeeds = 10000;

bool ParseSeedRange(std::string_view text, std::pair<std::uint32_t, std::uint32_t>& out) {
  const size_t dots = text.find("..");
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  if (dots == std::string_view::npos) {
    if (!ParseSeed(text, first)) return false;
    last = first;
  } else if (!ParseSeed(text.substr(0, dots), first) || !ParseSeed(text.substr(dots + 2), last)) {
    return false;
  }
  if (last < first || static_cast<std::uint64_t>(last - first) + 1 > kMaximumSeeds) return false;
  out = {first, last};
  return true;
}

constexpr int kMaximumJobs = 256;

bool ParseJobs(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc{} && end == text.data() + text.size() && out >= 1 && out <= kMaximumJobs;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  Options& options = result.options;
  size_t i = 0;
  if (!args.empty() && !args[0].starts_with("-")) {
    const std::string& command = args[0];
    if (command == "play")
      options.command = Command::Play;
    else if (command == "sim")
      options.command = Command::Sim;
    else if (command == "shot")
      options.command = Command::Shot;
    else if (command == "balance")
      options.command = Command::Balance;
    else if (command == "help")
      options.command = Command::Help;
    else {
      result.error = "unknown command '" + command + "' (commands: play, sim, shot, balance, help)";
      return result;
    }
    i = 1;
  }

  for (; i < args.size(); ++i) {
    const std::string& option = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = option + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (option == "--help" || option == "-h") {
      options.command = Command::Help;
    } else if (option == "--json") {
      options.json = true;
    } else if (option == "--start") {
      options.start = true;
    } else if (option == "--autoplay") {
      options.autoplay = true;
    } else if (option == "--scene") {
      if (!value(text)) return result;
      if (text != "firefighting" && text != "vacuum") {
        result.error = "--scene must be firefighting or vacuum, not '" + text + "'";
        return result;
      }
      options.scene = text;
    } else if (option == "--seconds") {
      if (!value(text)) return result;
      double seconds = 0.0;
      if (!ParseSeconds(text, seconds)) {
        result.error = "--seconds needs a number of seconds above 0 and at most 86400, not '" + text + "'";
        return result;
      }
      options.seconds = seconds;
    } else if (option == "--seed") {
      if (!value(text)) return result;
      std::uint32_t seed = 0;
      if (!ParseSeed(text, seed)) {
        result.error = "--seed needs a whole number from 0 to 4294967295, not '" + text + "'";
        return result;
      }
      options.seed = seed;
    } else if (option == "--seeds") {
      if (!value(text)) return result;
      std::pair<std::uint32_t, std::uint32_t> range;
      if (!ParseSeedRange(text, range)) {
        result.error = "--seeds needs A..B, two seeds with A <= B and at most 10000 of them, not '" + text + "'";
        return result;
      }
      options.seedRange = range;
    } else if (option == "--jobs") {
      if (!value(text)) return result;
      int jobs = 0;
      if (!ParseJobs(text, jobs)) {
        result.error = "--jobs needs a whole number from 1 to 256, not '" + text + "'";
        return result;
      }
      options.jobs = jobs;
    } else if (option == "--input") {
      if (!value(text)) return result;
      options.input = text;
    } else if (option == "--assets") {
      if (!value(text)) return result;
      options.assets = text;
    } else if (option == "--prefs") {
      if (!value(text)) return result;
      options.prefs = text;
    } else if (option == "--events") {
      if (!value(text)) return result;
      options.events = text;
    } else if (option == "--width" || option == "--height") {
      if (!value(text)) return result;
      int side = 0;
      if (!ParseSide(text, side)) {
        result.error = option + " needs a whole number of pixels from 16 to 8192, not '" + text + "'";
        return result;
      }
      (option == "--width" ? options.width : options.height) = side;
    } else if (option == "--at" || option == "--every") {
      if (!value(text)) return result;
      double seconds = 0.0;
      if (!ParseSeconds(text, seconds, option == "--at")) {
        result.error = option +
                       (option == "--at" ? " needs a number of seconds from 0" : " needs a number of seconds above 0") +
                       " to 86400, not '" + text + "'";
        return result;
      }
      (option == "--at" ? options.at : options.every) = seconds;
    } else if (option == "--out") {
      if (!value(text)) return result;
      options.out = text;
    } else if (option == "--shots") {
      if (!value(text)) return result;
      options.shotsDirectory = text;
    } else if (option == "--font") {
      if (!value(text)) return result;
      options.font = text;
    } else if (option == "--render") {
      options.render = true;
    } else if (option == "--stats") {
      options.stats = true;
    } else if (option == "--log-level") {
      if (!value(text)) return result;
      if (!ParseLogLevel(text, options.logLevel)) {
        result.error = "--log-level must be info, error or off, not '" + text + "'";
        return result;
      }
      options.logLevelGiven = true;
    } else {
      result.error = "unknown option '" + option + "' (see firecrew --help)";
      return result;
    }
  }
  result.error = CheckCombinations(options);
  return result;
}

std::string HelpText() {
  return R"(firecrew - steer a fire-fighter, put out fires, free civilians and grow a crew.

Usage:
  firecrew [play] [options]   play the fire-fighting game in a window: drag anywhere
                              to steer; Esc (or back) quits; with no display it says
                              so and plays itself headless instead, for 60 s
  firecrew sim [options]      run a scene headless, as fast as the machine allows,
                              with a fixed frame time of 1/60 s, and print a summary
  firecrew shot --at S --out FILE.png [options]
                              render the frame at S seconds headless into a PNG
  firecrew balance --seeds A..B [--seconds S] [--out DIR] [--jobs N]
                              play seeds A to B with the autoplay, several at once,
                              each exactly as sim --autoplay plays it, and write a
                              report per stage (median time to clear it, game overs,
                              peak fires, civilians freed, crew size) with charts
  firecrew help               print this reference (also --help, -h)

Options of play and sim:
  --scene NAME        firefighting (default) or vacuum
  --seconds S         simulated seconds (sim: 10; headless play: 60)
  --seed N            random seed, 0..4294967295 (default 1)
  --input FILE        input script: one event per line, "SECONDS ACTION ARGS"
  --json              print the summary as one JSON object on the last line
  --start             start play at once, as if the home screen had been touched
  --autoplay          the game plays itself as a person would, through its input
  --width W           screen width in pixels, 16..8192 (default 1280)
  --height H          screen height in pixels, 16..8192 (default 720); the window's
                      first size, the size of rendered frames and of the UI layout
  --font FILE         TrueType font of the UI text (default: $FIRECREW_FONT, else
                      DejaVu Sans Bold from fonts-dejavu-core)

Options of play:
  --seconds S         stop after S seconds of play (default: until the window closes)

Options of shot:
  --at S              the time of the frame, in seconds from the start (0 = the first frame)
  --out FILE          the PNG file to write

Options of sim:
  --shots DIR         write numbered screenshots (shot-0000.png, ...) into DIR
  --every S           seconds between screenshots (default 1)
  --render            render every frame headless (the state is the same as without)
  --stats             with --render: add drawCalls {median, max} and frameMs to the summary

Options of balance:
  --seeds A..B        the seeds to play, both included (or one seed A)
  --seconds S         simulated seconds per seed (default 1800)
  --out DIR           the report's folder (default ./balance): balance.json,
                      balance.md, stage-over-time.png, stage-times.png, game-overs.png
  --jobs N            runs at once, 1..256 (default: the machine's cores)
  The game's log is off during the runs unless --log-level is given.

Options of every command:
  --assets DIR        data folder (default: $FIRECREW_ASSETS, else the source tree's assets)
  --prefs FILE        settings file with the saved progress
                      (default: $FIRECREW_PREFS, else $XDG_CONFIG_HOME/firecrew/prefs.json)
  --events FILE       analytics events file
                      (default: $FIRECREW_EVENTS, else $XDG_STATE_HOME/firecrew/events.jsonl)
  --log-level LEVEL   info (default), error or off

Input script actions (# starts a comment):
  touch down|up [X Y]     primary pointer pressed or released, at screen pixels X Y
  touch2 down|up          secondary button
  stick X Y               on-screen joystick axes, each -1..1
  axis H V                raw Horizontal and Vertical axes, each -1..1
  key CODE down|up        a key by code (space = 32)
  button Jump down|up     a named button

Exit status: 0 on success, 2 on bad arguments, a bad input script or bad data.
)";
}

}  // namespace fc
