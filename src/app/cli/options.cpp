/*
 * Turns the program's arguments into Options, or into an error that says what was wrong.
 * CommandLine declares the commands and options once on a CLI11 parser; while parsing, rules check
 * the text, some values go straight into Options and the others wait in CommandLine's own fields.
 * ParseCommandLine then explains leftovers and calls Collect, which picks the command and copies
 * over only the waiting values that were given, so that an absent one can get its command's
 * default. HelpText builds the same CommandLine without parsing anything.
 */
#include "app/cli/options.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

namespace fc {

namespace {

// The longest run the simulator accepts: a day of game time.
constexpr double kMaximumSeconds = 24.0 * 60.0 * 60.0;
// Screen sides the renderer accepts, in pixels.
constexpr int kMinimumSide = 16;
constexpr int kMaximumSide = 8192;

// Listed in the message for an unknown command; a command added to CommandLine must be added here
// too, or that message leaves it out.
constexpr std::array<std::string_view, 6> kCommands{"play", "sim", "shot", "balance", "help", "version"};

// A number of seconds up to a day, above 0 (or from 0 when zero is allowed).
bool ParseSeconds(std::string_view text, double& out, bool zeroAllowed) {
  const std::string owned(text);
  // stod reads as far as it can and reports how far in used, so '10x' gives 2 of 3 characters and
  // is refused below. It throws when there is no number or the number does not fit a double.
  size_t used = 0;
  try {
    out = std::stod(owned, &used);
  } catch (const std::exception&) {
    return false;
  }
  const bool inRange = zeroAllowed ? out >= 0.0 : out > 0.0;
  // stod also accepts 'inf' and 'nan', which isfinite turns away. By now out has been written even
  // when the answer is false.
  return used == owned.size() && std::isfinite(out) && inRange && out <= kMaximumSeconds;
}

// from_chars takes no leading space or plus sign and stops at the first character that does not
// fit, so the end it reports must be the text's end: '720p' is refused.
bool ParseSide(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc{} && end == text.data() + text.size() && out >= kMinimumSide && out <= kMaximumSide;
}

bool ParseSeed(std::string_view text, std::uint32_t& out) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  // Read into 64 bits, then held against the 32-bit limit: 4294967295 passes and 4294967296 does
  // not. out is written only for an accepted seed.
  if (value > std::numeric_limits<std::uint32_t>::max()) return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

// "A..B" with A <= B, or a single seed "A"; at most kMaximumSeeds of them.
constexpr std::uint64_t kMaximumSeeds = 10000;

bool ParseSeedRange(std::string_view text, std::pair<std::uint32_t, std::uint32_t>& out) {
  // '3..7' splits into '3' and '7'. A missing side, as in '..7', leaves an empty text that
  // ParseSeed refuses, and it refuses the '7..9' left over from '3..7..9' too.
  const size_t dots = text.find("..");
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  if (dots == std::string_view::npos) {
    if (!ParseSeed(text, first)) return false;
    last = first;
  } else if (!ParseSeed(text.substr(0, dots), first) || !ParseSeed(text.substr(dots + 2), last)) {
    return false;
  }
  // The order is checked first because last - first is unsigned and would wrap. Widening before
  // the + 1 keeps 0..4294967295 from counting as 0 seeds. 1..10000 is just allowed, 0..10000 is
  // one too many.
  if (last < first || static_cast<std::uint64_t>(last - first) + 1 > kMaximumSeeds) return false;
  out = {first, last};
  return true;
}

constexpr int kMaximumJobs = 256;

bool ParseJobs(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc{} && end == text.data() + text.size() && out >= 1 && out <= kMaximumJobs;
}

// A rule on an option's text, with the message that says the rule and
// echoes what was given. Rules run before the text becomes a value, so a
// value that passes its rule always converts.
CLI::Validator Rule(std::string rule, std::function<bool(const std::string&)> accepts) {
  // CLI11 takes an empty answer as a pass and any other as the error text, so --width 8 is
  // answered with: needs a whole number of pixels from 16 to 8192, not '8'.
  CLI::Validator validator(
      [rule, accepts](std::string& text) { return accepts(text) ? std::string() : rule + ", not '" + text + "'"; }, "");
  return validator;
}

CLI::Validator SecondsRule(bool zeroAllowed) {
  return Rule(
      zeroAllowed ? "needs a number of seconds from 0 to 86400" : "needs a number of seconds above 0 and at most 86400",
      [zeroAllowed](const std::string& text) {
        double seconds = 0.0;
        return ParseSeconds(text, seconds, zeroAllowed);
      });
}

// The whole command line, declared once: the parser and the help text both
// come from these declarations. Values land in the options given.
struct CommandLine {
  // The parser keeps references to the fields below and to the Options given, so this object must
  // stay where it is, and both must live until parsing and Collect are over.
  CLI::App app{R"(firecrew - steer a fire-fighter, put out fires, free civilians and grow a crew.

  firecrew [play] [options]   play the fire-fighting game in a window
  firecrew sim [options]      run a scene headless and print a summary
  firecrew shot --at S --out FILE.png [options]
                              render the frame at S seconds headless into a PNG
  firecrew balance --seeds A..B [--seconds S] [--out DIR] [--jobs N]
                              play many seeds headless and report the difficulty per stage
  firecrew help               this reference (also --help, -h)
  firecrew version            the version and the commit it was built from (also --version))",
               "firecrew"};
  CLI::App* play = nullptr;
  CLI::App* sim = nullptr;
  CLI::App* shot = nullptr;
  CLI::App* balance = nullptr;
  CLI::App* help = nullptr;
  CLI::App* version = nullptr;
  bool versionFlag = false;
  // Values whose absence means the command's default.
  double seconds = 0.0;
  // This 0 is not the default seed: Collect copies the field only when --seed was given, so --seed
  // 0 and no --seed stay apart.
  std::uint32_t seed = 0;
  double at = 0.0;
  double every = 0.0;
  std::string input, assets, prefs, events, font, out, shots, logLevel, audioOut;
  std::string seeds, reportFolder;
  int jobs = 0;

  explicit CommandLine(Options& o);
  void Collect(Options& o) const;
};

CommandLine::CommandLine(Options& o) {
  app.set_help_flag("-h,--help", "print this reference (also: firecrew help)");
  app.get_formatter()->column_width(26);
  app.require_subcommand(0, 1);
  app.footer(R"(Input script actions, one event per line "SECONDS ACTION ARGS" (# starts a comment):
  touch down|up [X Y]     primary pointer pressed or released, at screen pixels X Y
  touch move X Y          the held pointer moves to screen pixels X Y
  touch2 down|up          secondary button
  stick X Y               on-screen joystick axes, each -1..1
  axis H V                raw Horizontal and Vertical axes, each -1..1
  key CODE down|up        a key by code (space = 32)
  button Jump down|up     a named button

Exit status: 0 on success, 2 on bad arguments, a bad input script or bad data,
3 when rendering was asked for and no GL ES 3.1 device can be made, 1 when a
screenshot or the sound file cannot be written.
)");

  play = app.add_subcommand("play",
                            "play the fire-fighting game in a window (the default): drag anywhere to steer; Esc (or "
                            "back) quits; with no display it plays itself headless instead, for 60 s");
  sim = app.add_subcommand("sim",
                           "run a scene headless, as fast as the machine allows, with a fixed frame time of 1/60 s, "
                           "and print a summary; on a terminal, a run that takes more than 2 s shows its progress "
                           "on standard error");
  shot = app.add_subcommand("shot", "render the frame at --at seconds headless into the PNG file --out");
  balance = app.add_subcommand(
      "balance",
      "play seeds A to B with the autoplay, several at once, each exactly as sim --autoplay plays it, and write a "
      "report per stage (median time to clear it, game overs, peak fires, civilians freed, crew size) with charts; "
      "the game's log is off during the runs unless --log-level is given");
  help = app.add_subcommand("help", "print this reference (also --help, -h)");
  version = app.add_subcommand("version", "print the version and the commit it was built from (also --version)");
  // An option a command does not know is passed up to app, so 'sim --seed 5' works although --seed
  // is declared on app, and shared options may stand on either side of the command.
  for (CLI::App* command : {play, sim, shot, balance, help, version}) command->fallthrough();
  app.add_flag("--version", versionFlag, "print the version and the commit it was built from (also: firecrew version)");

  const std::string game = "Options of play, sim and shot";
  // Written straight into Options, unlike --seconds below: without the option, the value Options
  // starts with simply stays.
  app.add_option("--scene", o.scene, "the scene: firefighting (default), prototypes or vacuum")
      ->type_name("NAME")
      ->check(Rule("must be firefighting, prototypes or vacuum",
                   [](const std::string& t) { return t == "firefighting" || t == "prototypes" || t == "vacuum"; }))
      ->group(game);
  app.add_option("--seconds", seconds, "simulated seconds (sim: 10; headless play: 60; in a window: until it closes)")
      ->type_name("S")
      ->check(SecondsRule(false))
      ->group(game);
  app.add_option("--seed", seed, "random seed, 0..4294967295 (default 1)")
      ->type_name("N")
      ->check(Rule("needs a whole number from 0 to 4294967295",
                   [](const std::string& t) {
                     std::uint32_t value = 0;
                     return ParseSeed(t, value);
                   }))
      ->group(game);
  app.add_option("--input", input, "input script: one event per line (below)")->type_name("FILE")->group(game);
  app.add_flag("--json", o.json, "print the summary as one JSON object on the last line")->group(game);
  app.add_flag("--start", o.start, "start play at once, as a touch on the home screen would")->group(game);
  app.add_flag("--autoplay", o.autoplay, "the game plays itself as a person would, through its input")->group(game);
  app.add_flag("--gl-es30", o.glEs30,
               "draw as on GL ES 3.0 (WebGL 2) even where the GPU has more: compute on the CPU, plain instanced "
               "draws (the state is the same as without)")
      ->group(game);
  app.add_flag("--mute", o.mute, "no sound this session (the HUD's speaker button and its saved choice aside)")
      ->group(game);
  const auto side = Rule("needs a whole number of pixels from 16 to 8192", [](const std::string& t) {
    int value = 0;
    return ParseSide(t, value);
  });
  app.add_option("--width", o.width, "screen width in pixels, 16..8192 (default 1280)")
      ->type_name("W")
      ->check(side)
      ->group(game);
  app.add_option("--height", o.height,
                 "screen height in pixels, 16..8192 (default 720): the window's first size, the size of rendered "
                 "frames and of the UI layout")
      ->type_name("H")
      ->check(side)
      ->group(game);
  app.add_option("--font", font,
                 "TrueType font of the UI text (default $FIRECREW_FONT, else DejaVu Sans Bold from fonts-dejavu-core)")
      ->type_name("FILE")
      ->group(game);

  const std::string common = "Options of every command";
  app.add_option("--assets", assets, "data folder (default $FIRECREW_ASSETS, else the source tree's assets/)")
      ->type_name("DIR")
      ->group(common);
  app.add_option("--prefs", prefs,
                 "settings file with the saved progress (default $FIRECREW_PREFS, else "
                 "$XDG_CONFIG_HOME/firecrew/prefs.json, else ~/.config/firecrew/prefs.json)")
      ->type_name("FILE")
      ->group(common);
  app.add_option("--events", events,
                 "analytics events, one JSON line each (default $FIRECREW_EVENTS, else "
                 "$XDG_STATE_HOME/firecrew/events.jsonl, else ~/.local/state/firecrew/events.jsonl)")
      ->type_name("FILE")
      ->group(common);
  app.add_option("--log-level", logLevel,
                 "log lines on standard error: info, error or off (default info; error for play and sim when "
                 "standard error is a terminal)")
      ->type_name("LEVEL")
      ->check(Rule("must be info, error or off",
                   [](const std::string& t) {
                     LogLevel level = LogLevel::Info;
                     return ParseLogLevel(t, level);
                   }))
      ->group(common);

  // Demanded only when the shot command is given, as it is declared there. Unlike --seconds, it
  // may be 0.
  shot->add_option("--at", at, "the frame that ends at S seconds (0: the first frame)")
      ->type_name("S")
      ->check(SecondsRule(true))
      ->required();
  shot->add_option("--out", out, "the PNG file to write")->type_name("FILE")->required();

  balance->add_option("--seeds", seeds, "the seeds to play, A..B with both included (or one seed A)")
      ->type_name("A..B")
      ->check(Rule("needs A..B, two seeds with A <= B and at most 10000 of them",
                   [](const std::string& t) {
                     std::pair<std::uint32_t, std::uint32_t> range;
                     return ParseSeedRange(t, range);
                   }))
      ->required();
  // Has its own field, apart from shot's --out, though Collect puts both into the same member of
  // Options.
  balance
      ->add_option("--out", reportFolder,
                   "the report's folder (default ./balance): balance.json, balance.md, stage-over-time.png, "
                   "stage-times.png, game-overs.png")
      ->type_name("DIR");
  balance->add_option("--jobs", jobs, "runs at once, 1..256 (default: the machine's cores)")
      ->type_name("N")
      ->check(Rule("needs a whole number from 1 to 256", [](const std::string& t) {
        int value = 0;
        return ParseJobs(t, value);
      }));

  // Kept so that --every can demand it: an interval without a folder for the shots is an error,
  // not silently ignored.
  CLI::Option* shotsOption =
      sim->add_option("--shots", shots, "numbered screenshots shot-0000.png, ... into DIR")->type_name("DIR");
  sim->add_option("--every", every, "seconds between screenshots (default 1)")
      ->type_name("S")
      ->check(SecondsRule(false))
      ->needs(shotsOption);
  CLI::Option* renderOption =
      sim->add_flag("--render", o.render, "render every frame headless (the state is the same as without)");
  // Without --render a sim draws only the frames due for a shot, or none, so the medians would not
  // stand for the whole run.
  sim->add_flag("--stats", o.stats,
                "with --render: add drawCalls, frameMs, overdraw, fillEquivalents, computeDevice and renderSize to the "
                "summary")
      ->needs(renderOption);
  sim->add_option("--audio-out", audioOut,
                  "mix the run's sound offline into this WAV file (16-bit stereo) with the live mixer's rules, and add "
                  "its peak, loudness and voices heard to the summary")
      ->type_name("FILE");
}

void CommandLine::Collect(Options& o) const {
  // An App is true when its command was parsed, and at most one can be. Play has no line here:
  // with it, or with no command, o.command keeps its initial value.
  if (*help) o.command = Command::Help;
  if (*sim) o.command = Command::Sim;
  if (*shot) o.command = Command::Shot;
  if (*balance) o.command = Command::Balance;
  // Comes last, so the flag wins over a command: 'sim --version' ends up as Version.
  if (*version || versionFlag) o.command = Command::Version;
  // Tells a given value from an absent one. The owner matters because --out is declared by both
  // shot and balance and not by app, and get_option throws for a name its App lacks.
  auto given = [this](const char* name, const CLI::App* owner = nullptr) {
    return (owner != nullptr ? owner : &app)->get_option(name)->count() > 0;
  };
  if (given("--seconds")) o.seconds = seconds;
  if (given("--seed")) o.seed = seed;
  if (given("--input")) o.input = input;
  if (given("--assets")) o.assets = assets;
  if (given("--prefs")) o.prefs = prefs;
  if (given("--events")) o.events = events;
  if (given("--font")) o.font = font;
  if (given("--log-level")) {
    // The result needs no check, as the option's rule ran the same function on this text.
    // logLevelGiven records the choice because the default differs when standard error is a
    // terminal.
    ParseLogLevel(logLevel, o.logLevel);
    o.logLevelGiven = true;
  }
  if (given("--at", shot)) o.at = at;
  if (given("--out", shot)) o.out = out;
  if (given("--shots", sim)) o.shotsDirectory = shots;
  if (given("--every", sim)) o.every = every;
  if (given("--audio-out", sim)) o.audioOut = audioOut;
  if (given("--seeds", balance)) {
    std::pair<std::uint32_t, std::uint32_t> range;
    // The rule on --seeds has already accepted this text, so the range is set whenever the option
    // was given.
    if (ParseSeedRange(seeds, range)) o.seedRange = range;
  }
  if (given("--out", balance)) o.out = reportFolder;
  if (given("--jobs", balance)) o.jobs = jobs;
}

// The command that declares an option, if any does.
const CLI::App* OwnerOf(const CommandLine& line, const std::string& name) {
  // The first match in this order wins: --out is declared by shot and balance, so 'sim --out x' is
  // told that it belongs to shot.
  for (const CLI::App* command : {line.play, line.sim, line.shot, line.balance, line.help, line.version}) {
    if (command->get_option_no_throw(name) != nullptr) return command;
  }
  return nullptr;
}

// CLI11's messages say what went wrong; arguments nobody declared get the
// program's own words, and an option given to the wrong command says which
// command it belongs to.
std::string ExplainExtras(const CommandLine& line, const std::vector<std::string>& args,
                          const std::vector<std::string>& extras) {
  const std::string& first = extras.front();
  if (first.starts_with("-")) {
    // Cuts off a value joined by '=': '--every=2' is looked up as '--every'. Without '=', find
    // returns npos and substr keeps the whole text.
    const std::string name = first.substr(0, first.find('='));
    if (const CLI::App* owner = OwnerOf(line, name)) return name + " belongs to the " + owner->get_name() + " command";
    return "unknown option '" + name + "' (see firecrew --help)";
  }
  // A stray word counts as a mistyped command only in first place: 'firecrew fly' is an unknown
  // command, 'firecrew sim fly' an unexpected argument.
  if (!args.empty() && args.front() == first) {
    std::string commands;
    for (std::string_view c : kCommands) commands += (commands.empty() ? "" : ", ") + std::string(c);
    return "unknown command '" + first + "' (commands: " + commands + ")";
  }
  return "unexpected argument '" + first + "'";
}

}  // namespace

// When error is set, options may be partly filled, because parsing writes some of them directly,
// so a caller must look at error first.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  Options& options = result.options;
  CommandLine line(options);
  // Arguments nobody declared are kept, so that they can be explained.
  line.app.allow_extras(true);
  // CLI11 takes arguments from the back of the vector, so they go in reversed; it also changes the
  // vector, hence the copy.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    line.app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so it has to be caught first, or --help would be
    // reported as an error.
    options.command = Command::Help;
    return result;
  } catch (const CLI::ParseError& error) {
    result.error = error.what();
    return result;
  }
  if (const std::vector<std::string> extras = line.app.remaining(); !extras.empty()) {
    result.error = ExplainExtras(line, args, extras);
    return result;
  }
  line.Collect(options);
  // --input and --start are declared on app for several commands, so the parser lets them through
  // for balance and they are refused here.
  if (options.command == Command::Balance && (options.input || options.start)) {
    result.error = "balance plays each seed itself: --input and --start do not apply";
  }
  return result;
}

std::string HelpText() {
  // The declarations need an Options to bind to; nothing is parsed into it, so it is simply
  // dropped.
  Options ignored;
  CommandLine line(ignored);
  // The All mode lists the options of each command as well, not just the command names.
  return line.app.help("", CLI::AppFormatMode::All);
}

}  // namespace fc
