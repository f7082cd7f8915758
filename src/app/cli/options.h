#pragma once
// The command line of the program:
//   firecrew [play] [options]     play the game in a window (headless autoplay with no display)
//   firecrew sim [options]        run a scene headless as fast as possible
//   firecrew shot [options]       render one frame headless into a PNG file
//   firecrew balance [options]    play many seeds headless and report the difficulty per stage
//   firecrew help | --help | -h   print the reference
//   firecrew version | --version  print the version and the build's commit
// Parsing never exits or prints; it returns the options or a one-line error.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace fc {

enum class Command { Play, Sim, Shot, Balance, Help, Version };

struct Options {
  Command command = Command::Play;
  std::string scene = "firefighting";          // "firefighting", "prototypes" or "vacuum"
  std::optional<double> seconds;               // simulated seconds; the command's default when absent
  std::optional<std::uint32_t> seed;           // random seed; the command's default when absent
  std::optional<std::filesystem::path> input;  // input script
  bool json = false;                           // print the summary as one JSON line
  bool start = false;                          // start play at once, without the home screen
  bool autoplay = false;                       // the game plays itself through its input
  bool mute = false;                           // no sound this session
  std::optional<std::filesystem::path> assets;
  std::optional<std::filesystem::path> prefs;
  std::optional<std::filesystem::path> events;
  LogLevel logLevel = LogLevel::Info;
  bool logLevelGiven = false;  // --log-level was on the command line

  // Screen size in pixels: the window's first size, the size of rendered
  // frames, and the size the UI is laid out for in every command.
  int width = 1280;
  int height = 720;
  std::optional<std::filesystem::path> font;  // TrueType font of the UI text
  // shot: the frame at this time goes to this file; balance: the report's folder.
  std::optional<double> at;
  std::optional<std::filesystem::path> out;
  // balance: the seeds A..B (both included) and how many run at once.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> seedRange;
  std::optional<int> jobs;
  // sim: screenshots into this folder every so many seconds.
  std::optional<std::filesystem::path> shotsDirectory;
  std::optional<double> every;
  bool render = false;  // sim: render every frame headless
  bool stats = false;   // sim: add the render figures to the summary
  // play, sim, shot: draw and compute as on a GL ES 3.0 context (WebGL 2)
  // even where the context has more.
  bool glEs30 = false;
  // sim: the offline mix of the run's sound goes into this WAV file.
  std::optional<std::filesystem::path> audioOut;
};

struct ParsedCommandLine {
  Options options;
  std::string error;  // empty when parsing succeeded
  bool ok() const { return error.empty(); }
};

// args excludes the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The reference printed by help.
std::string HelpText();

}  // namespace fc
