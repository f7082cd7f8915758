// How the program treats a terminal on standard error: the terminal is
// recognised, long headless runs show their progress there and only there,
// and play and sim log errors only unless a level is asked for. None of it
// changes what a run does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/console.h"
#include "app/cli/run.h"
#include "app/data/asset_copy.h"
#include "app/run_program.h"
#include "platform/core/log.h"

namespace fc {
namespace {

// A console whose clock moves a sixteenth of a second each time it is read
// (once a frame), so that a short run looks like a long one to the progress
// meter; sixteenths add up exactly.
Console FastConsole(bool terminal) {
  Console console;
  console.errIsTerminal = terminal;
  console.wallSeconds = [now = 0.0]() mutable { return now += 0.0625; };
  return console;
}

class TerminalConsoleTest : public ::testing::Test {
 protected:
  void TearDown() override { SetLogLevel(LogLevel::Info); }

  std::vector<std::string> WithPaths(std::vector<std::string> args) const {
    args.insert(args.end(),
                {"--assets", assets.directory().string(), "--prefs", (assets.scratch() / "prefs.json").string(),
                 "--events", (assets.scratch() / "events.jsonl").string()});
    return args;
  }

  struct InProcessRun {
    int status = -1;
    std::string out;
    std::string err;
  };
  InProcessRun RunInProcess(const std::vector<std::string>& args, const Console& console) const {
    std::ostringstream out;
    std::ostringstream err;
    InProcessRun run;
    run.status = RunFirecrew(WithPaths(args), out, err, console);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  testing::AssetCopy assets;
};

TEST_F(TerminalConsoleTest, ATerminalIsRecognisedAndAPipeOrAFileIsNot) {
  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const int file = open((assets.scratch() / "plain.txt").c_str(), O_CREAT | O_WRONLY, 0600);
  const int nothing = open("/dev/null", O_WRONLY);
  ASSERT_GE(file, 0);
  ASSERT_GE(nothing, 0);

  const struct {
    const char* what;
    int descriptor;
    bool isTerminal;
  } cases[] = {{"a pseudo-terminal", terminal, true},
               {"a pipe", pipeEnds[1], false},
               {"a file", file, false},
               {"/dev/null", nothing, false},
               {"a closed descriptor", 1000, false}};
  for (const auto& c : cases) EXPECT_EQ(IsTerminal(c.descriptor), c.isTerminal) << c.what;
  for (const int descriptor : {controller, terminal, pipeEnds[0], pipeEnds[1], file, nothing}) close(descriptor);
}

TEST_F(TerminalConsoleTest, ALongSimShowsItsProgressOnATerminalAndNothingWhenPiped) {
  for (const char* scene : {"firefighting", "prototypes", "vacuum"}) {
    const std::vector<std::string> args{"sim", "--scene", scene, "--autoplay", "--seconds", "10", "--json"};
    const InProcessRun onTerminal = RunInProcess(args, FastConsole(true));
    const InProcessRun piped = RunInProcess(args, FastConsole(false));
    ASSERT_EQ(onTerminal.status, 0) << scene << ": " << onTerminal.err;
    ASSERT_EQ(piped.status, 0) << scene << ": " << piped.err;

    // The clock moves 1/16 s a frame: 16 frames a second; halfway, 18.75 s
    // have passed and as many are left.
    EXPECT_NE(onTerminal.err.find("\rsim: 5 of 10 s simulated, 16 frames/s, about 19 s left\x1b[K"), std::string::npos)
        << scene << ": " << onTerminal.err.substr(0, 300);
    EXPECT_TRUE(onTerminal.err.ends_with("\r\x1b[K")) << scene << ": the line is wiped before the summary";
    EXPECT_EQ(piped.err, "") << scene;

    EXPECT_EQ(onTerminal.out, piped.out) << scene << ": the same summary, stateHash and all";
    EXPECT_NE(piped.out.find("\"stateHash\""), std::string::npos) << scene;
  }
}

TEST_F(TerminalConsoleTest, ABalanceShowsTheWholeStudysProgressOnATerminalAndNothingWhenPiped) {
  // The study's thread looks at the meter ten times a second; a clock that
  // jumps a second each time shows it within the first half second.
  const auto console = [](bool terminal) {
    Console c;
    c.errIsTerminal = terminal;
    c.wallSeconds = [now = 0.0]() mutable { return now += 1.0; };
    return c;
  };
  const auto args = [this](const char* folder) {
    return std::vector<std::string>{
        "balance", "--seeds", "1..2", "--seconds", "60", "--jobs", "1", "--out", (assets.scratch() / folder).string()};
  };
  const InProcessRun onTerminal = RunInProcess(args("terminal"), console(true));
  const InProcessRun piped = RunInProcess(args("piped"), console(false));
  ASSERT_TRUE(onTerminal.status == 0 || onTerminal.status == 3) << onTerminal.err;
  ASSERT_TRUE(piped.status == 0 || piped.status == 3) << piped.err;

  EXPECT_NE(onTerminal.err.find("\rbalance: "), std::string::npos) << onTerminal.err;
  EXPECT_NE(onTerminal.err.find(" of 120 s simulated, "), std::string::npos) << onTerminal.err;
  EXPECT_NE(onTerminal.err.find("\r\x1b[Kbalance: seed 2 done"), std::string::npos)
      << "a run's line wipes the meter first: " << onTerminal.err;
  EXPECT_EQ(piped.err.find('\r'), std::string::npos) << piped.err;
  EXPECT_EQ(piped.err.find("simulated"), std::string::npos) << piped.err;
  EXPECT_NE(piped.err.find("balance: seed 2 done"), std::string::npos) << piped.err;
  EXPECT_EQ(testing::ReadWholeFile(assets.scratch() / "terminal" / "balance.md"),
            testing::ReadWholeFile(assets.scratch() / "piped" / "balance.md"));
}

TEST_F(TerminalConsoleTest, AShortSimShowsNoProgressEvenOnATerminal) {
  // 0.5 s of simulation reads the clock 31 times: under 2 s, the quiet time.
  const InProcessRun run = RunInProcess({"sim", "--seconds", "0.5"}, FastConsole(true));
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

TEST_F(TerminalConsoleTest, PlayAndSimLogOnlyErrorsOnATerminalUnlessALevelIsGiven) {
  // "radius" is the info line every fire-fighting start logs.
  const struct {
    std::vector<std::string> args;
    bool terminal;
    bool infoLogged;
  } cases[] = {
      {{"sim", "--seconds", "0.5"}, true, false},
      {{"sim", "--seconds", "0.5"}, false, true},
      {{"sim", "--seconds", "0.5", "--log-level", "info"}, true, true},
      {{"sim", "--seconds", "0.5", "--log-level", "error"}, false, false},
      {{"play", "--seconds", "0.5"}, true, false},
      {{"play", "--seconds", "0.5", "--log-level", "info"}, true, true},
  };
  // With no display, play plays itself headless.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(variable);
  for (const auto& c : cases) {
    const std::string what = c.args[0] + (c.args.size() > 3 ? " --log-level " + c.args[4] : std::string()) +
                             (c.terminal ? " on a terminal" : " piped");
    LogCapture log;
    const InProcessRun run = RunInProcess(c.args, FastConsole(c.terminal));
    ASSERT_EQ(run.status, 0) << what << ": " << run.err;
    EXPECT_EQ(log.Contains("radius"), c.infoLogged) << what;
    SetLogLevel(LogLevel::Info);
  }
}

// Runs the real program with its standard error on a pseudo-terminal and
// returns what appeared there.
std::string TerminalOutputOf(const std::vector<std::string>& args, const std::string& outFile, int& status) {
  int controller = -1;
  int terminal = -1;
  if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) return "openpty failed";
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outFile.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(terminal, STDERR_FILENO);
    close(controller);
    std::vector<char*> argv{const_cast<char*>(FIRECREW_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(FIRECREW_BINARY, argv.data());
    _exit(127);
  }
  close(terminal);
  std::string seen;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(controller, buffer, sizeof buffer);
    if (got > 0) {
      seen.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the program has closed its end
    }
  }
  close(controller);
  int raw = 0;
  waitpid(child, &raw, 0);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return seen;
}

TEST_F(TerminalConsoleTest, TheRealProgramOnATerminalKeepsItsInfoLinesForWhenTheyAreAskedFor) {
  const std::string out = (assets.scratch() / "stdout.txt").string();
  int status = -1;
  const std::string quiet = TerminalOutputOf(WithPaths({"sim", "--seconds", "0.5", "--json"}), out, status);
  EXPECT_EQ(status, 0) << quiet;
  EXPECT_EQ(quiet.find("[info]"), std::string::npos) << quiet;
  EXPECT_NE(testing::ReadWholeFile(out).find("\"stateHash\""), std::string::npos);

  const std::string told =
      TerminalOutputOf(WithPaths({"sim", "--seconds", "0.5", "--json", "--log-level", "info"}), out, status);
  EXPECT_EQ(status, 0) << told;
  EXPECT_NE(told.find("\r\x1b[K[info] radius0"), std::string::npos)
      << told << ": a log line on a terminal wipes a progress line first";
}

}  // namespace
}  // namespace fc
