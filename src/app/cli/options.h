#pragma once
// The command line of the program:
//   firecrew [play] [options]     play the game (headless until a window exists)
//   firecrew sim [options]        run a scene headless as fast as possible
//   firecrew help | --help | -h   print the reference
// Parsing never exits or prints; it returns the options or a one-line error.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace fc {

enum class Command { Play, Sim, Help };

struct Options {
  Command command = Command::Play;
  std::string scene = "firefighting";          // "firefighting" or "vacuum"
  std::optional<double> seconds;               // simulated seconds; the command's default when absent
  std::optional<std::uint32_t> seed;           // random seed; the command's default when absent
  std::optional<std::filesystem::path> input;  // input script
  bool json = false;                           // print the summary as one JSON line
  bool start = false;                          // start play at once, without the home screen
  bool autoplay = false;                       // the game plays itself through its input
  std::optional<std::filesystem::path> assets;
  std::optional<std::filesystem::path> prefs;
  std::optional<std::filesystem::path> events;
  LogLevel logLevel = LogLevel::Info;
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
