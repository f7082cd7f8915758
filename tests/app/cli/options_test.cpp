// The command line: commands, options and their values, and the one-line
// errors for anything else.

#include "app/cli/options.h"

#include <gtest/gtest.h>

namespace fc {
namespace {

// Seconds and seed stay empty instead of taking a number, so a command can tell an option left out
// from one that was given.
TEST(CommandLine, NoArgumentsIsPlayWithDefaults) {
  const ParsedCommandLine parsed = ParseCommandLine({});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.options.command, Command::Play);
  EXPECT_EQ(parsed.options.scene, "firefighting");
  EXPECT_FALSE(parsed.options.seconds);
  EXPECT_FALSE(parsed.options.seed);
  EXPECT_FALSE(parsed.options.json);
  EXPECT_EQ(parsed.options.logLevel, LogLevel::Info);
}

// 4294967295 is the largest seed 32 bits can hold; the table of bad arguments has 4294967296, the
// first one refused.
TEST(CommandLine, SimWithEveryOption) {
  const ParsedCommandLine parsed = ParseCommandLine({"sim", "--scene", "firefighting", "--seconds", "2.5", "--seed",
                                                     "4294967295", "--input", "s.txt", "--json", "--assets", "a",
                                                     "--prefs", "p.json", "--events", "e.jsonl", "--log-level", "off"});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const Options& o = parsed.options;
  EXPECT_EQ(o.command, Command::Sim);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.input, std::filesystem::path("s.txt"));
  EXPECT_TRUE(o.json);
  EXPECT_EQ(o.assets, std::filesystem::path("a"));
  EXPECT_EQ(o.prefs, std::filesystem::path("p.json"));
  EXPECT_EQ(o.events, std::filesystem::path("e.jsonl"));
  EXPECT_EQ(o.logLevel, LogLevel::Off);
}

// Time 0 is a valid value for --at, so it has to arrive as a filled optional holding 0.0 and not
// pass for an option left out.
TEST(CommandLine, RenderingOptionsAndTheirDefaults) {
  const ParsedCommandLine shot = ParseCommandLine({"shot", "--at", "0", "--out", "f.png", "--autoplay"});
  ASSERT_TRUE(shot.ok()) << shot.error;
  EXPECT_EQ(shot.options.command, Command::Shot);
  EXPECT_EQ(*shot.options.at, 0.0) << "the first frame";
  EXPECT_EQ(*shot.options.out, "f.png");
  EXPECT_EQ(shot.options.width, 1280);
  EXPECT_EQ(shot.options.height, 720);

  // The size is the default turned on its side, so width and height stored the wrong way round
  // would show.
  const ParsedCommandLine sim = ParseCommandLine({"sim", "--shots", "d", "--every", "0.5", "--render", "--stats",
                                                  "--width", "720", "--height", "1280", "--font", "f.ttf"});
  ASSERT_TRUE(sim.ok()) << sim.error;
  EXPECT_EQ(*sim.options.shotsDirectory, "d");
  EXPECT_EQ(*sim.options.every, 0.5);
  EXPECT_TRUE(sim.options.render);
  EXPECT_TRUE(sim.options.stats);
  EXPECT_EQ(sim.options.width, 720);
  EXPECT_EQ(sim.options.height, 1280);
  EXPECT_EQ(*sim.options.font, "f.ttf");
}

// The word and both option forms must lead to the same command, without an error.
TEST(CommandLine, HelpInEveryForm) {
  for (const char* form : {"help", "--help", "-h"}) {
    const ParsedCommandLine parsed = ParseCommandLine({form});
    ASSERT_TRUE(parsed.ok()) << form;
    EXPECT_EQ(parsed.options.command, Command::Help) << form;
  }
  EXPECT_NE(HelpText().find("--seconds"), std::string::npos);
}

// As an option, --version overrides the command before it: "sim --version" gives Version, not Sim.
TEST(CommandLine, VersionInEveryForm) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"version"}, {"--version"}, {"sim", "--version"}}) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    ASSERT_TRUE(parsed.ok()) << args.back() << ": " << parsed.error;
    EXPECT_EQ(parsed.options.command, Command::Version) << args.back();
  }
  // Asking for the version does not hide mistakes in the rest of the line.
  EXPECT_FALSE(ParseCommandLine({"version", "--seconds", "x"}).ok()) << "its options are still checked";
}

// The reference is generated from the parser's own declarations: every
// option the parser takes is in it, with the command it belongs to.
TEST(CommandLine, TheReferenceListsEveryOptionTheParserTakes) {
  const std::string help = HelpText();
  // This list is kept by hand, so a new option has to be added here for the test to cover it.
  for (const char* option :
       {"--scene",  "--seconds", "--seed",   "--input", "--json",   "--start",     "--autoplay", "--width",
        "--height", "--font",    "--assets", "--prefs", "--events", "--log-level", "--at",       "--out",
        "--shots",  "--every",   "--render", "--stats", "--seeds",  "--jobs"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  for (const char* command : {"play", "sim", "shot", "balance", "help", "version", "--version"}) {
    EXPECT_NE(help.find(command), std::string::npos);
  }
  EXPECT_NE(help.find("Exit status"), std::string::npos);
}

// A single seed is a range of one: "5" gives 5 and 5, the same form as "3..3". The last case
// reaches the top of the 32-bit range, where a loop that counts in 32 bits past the last seed
// would wrap to 0.
TEST(CommandLine, BalanceTakesASeedRangeTheTimeAFolderAndJobs) {
  const struct {
    std::vector<std::string> args;
    std::uint32_t first;
    std::uint32_t last;
  } cases[] = {
      {{"balance", "--seeds", "1..8", "--seconds", "1800", "--out", "report", "--jobs", "4"}, 1, 8},
      {{"balance", "--seeds", "5"}, 5, 5},
      {{"balance", "--seeds", "3..3"}, 3, 3},
      {{"balance", "--seeds", "4294967290..4294967295"}, 4294967290u, 4294967295u},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.command, Command::Balance);
    // Fatal, because reading through an empty optional on the next lines would be undefined.
    ASSERT_TRUE(parsed.options.seedRange.has_value());
    EXPECT_EQ(parsed.options.seedRange->first, c.first);
    EXPECT_EQ(parsed.options.seedRange->second, c.last);
  }
  // Parses the first case again for the options beyond the range; the loop has already established
  // that it is accepted.
  const Options options = ParseCommandLine(cases[0].args).options;
  EXPECT_EQ(options.seconds, 1800.0);
  EXPECT_EQ(options.out, std::filesystem::path("report"));
  EXPECT_EQ(options.jobs, 4);
  // The level has a default, so its value cannot show whether the user chose it; this separate
  // flag does.
  EXPECT_FALSE(options.logLevelGiven);
  EXPECT_TRUE(ParseCommandLine({"balance", "--seeds", "1", "--log-level", "error"}).options.logLevelGiven);
}

// Each case lists only a telling part of the message, so the rest of the wording can change
// freely. Where the value itself is malformed, that part is often the quoted value, so the user
// sees what was read.
TEST(CommandLine, BadArgumentsGiveOneLineNamingTheProblem) {
  // Several cases sit on a limit or look almost valid. "0..10000" includes both ends and so holds
  // 10001 seeds, one over the 10000 allowed; "nan" is something common number parsers accept; "2s"
  // and "12x" start with a good number but have text left over. Options that belong to another
  // command are refused, not ignored.
  const struct {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"fly"}, "unknown command 'fly'"},
      {{"sim", "--speed", "3"}, "unknown option '--speed'"},
      {{"sim", "--seconds"}, "--seconds"},
      {{"sim", "--seconds", "abc"}, "'abc'"},
      {{"sim", "--seconds", "0"}, "above 0"},
      {{"sim", "--seconds", "-3"}, "above 0"},
      {{"sim", "--seconds", "nan"}, "'nan'"},
      {{"sim", "--seconds", "2s"}, "'2s'"},
      {{"sim", "--seconds", "1e9"}, "86400"},
      {{"sim", "--seed", "-1"}, "--seed"},
      {{"sim", "--seed", "4294967296"}, "--seed"},
      {{"sim", "--seed", "12x"}, "'12x'"},
      {{"sim", "--scene", "moon"}, "firefighting, prototypes or vacuum"},
      {{"--log-level", "loud"}, "info, error or off"},
      {{"sim", "--shots", "d", "--every", "0"}, "--every: needs a number of seconds above 0"},
      {{"sim", "5"}, "unexpected argument '5'"},
      {{"sim", "--height", "9000"}, "16 to 8192"},
      {{"sim", "--width", "12.5"}, "'12.5'"},
      {{"shot", "--at", "x", "--out", "f.png"}, "'x'"},
      {{"balance"}, "--seeds"},
      {{"balance", "--seeds", "8..1"}, "A <= B"},
      {{"balance", "--seeds", "1..x"}, "'1..x'"},
      {{"balance", "--seeds", "1...4"}, "'1...4'"},
      {{"balance", "--seeds", "..4"}, "'..4'"},
      {{"balance", "--seeds", "0..10000"}, "at most 10000"},
      {{"balance", "--seeds", "1..2", "--jobs", "0"}, "--jobs: needs a whole number from 1 to 256"},
      {{"balance", "--seeds", "1..2", "--jobs", "300"}, "1 to 256"},
      {{"balance", "--seeds", "1..2", "--input", "s.txt"}, "--input and --start do not apply"},
      {{"balance", "--seeds", "1..2", "--at", "3"}, "--at belongs to the shot command"},
      {{"sim", "--seeds", "1..2"}, "--seeds belongs to the balance command"},
      {{"sim", "--jobs", "2"}, "--jobs belongs to the balance command"},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    // These checks are not fatal, so one wrong case does not keep the later ones from running.
    EXPECT_FALSE(parsed.ok()) << c.mentions;
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
    // Callers print the error as a single line, so the text itself must hold no line break.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace fc
