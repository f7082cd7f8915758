#pragma once
// Runs the real firecrew program with arguments and collects its exit
// status, standard output and standard error.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fc::testing {

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;

  // The last non-empty line of standard output.
  std::string LastLine() const {
    std::istringstream in(out);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
      if (!line.empty()) last = line;
    }
    return last;
  }
  std::vector<std::string> ErrLines() const {
    std::istringstream in(err);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

inline std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Output files go into folder. environment is put before the command as
// given (e.g. "env -u DISPLAY").
inline ProgramRun RunFirecrewProgram(const std::vector<std::string>& args, const std::filesystem::path& folder,
                                     const std::string& environment = "") {
  const std::filesystem::path outFile = folder / "stdout.txt";
  const std::filesystem::path errFile = folder / "stderr.txt";
  std::string command = environment + " " + ShellQuote(FIRECREW_BINARY);
  // Appended rather than `" " + ShellQuote(arg)`: g++ 12 at -O3 raises a false
  // -Wrestrict on that concatenation.
  for (const std::string& arg : args) command.append(" ").append(ShellQuote(arg));
  command += " >" + ShellQuote(outFile.string()) + " 2>" + ShellQuote(errFile.string()) + " </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadWholeFile(outFile);
  run.err = ReadWholeFile(errFile);
  return run;
}

// The environment of a machine with no display.
inline constexpr const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

}  // namespace fc::testing
