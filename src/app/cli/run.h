#pragma once
// The whole program behind main(): parses the command line, loads and
// validates the data, runs the command and returns the exit status
// (0 success, 2 bad arguments, script or data). Output goes to out (the
// summary, help) and err (one-line messages); the log goes to stderr.

#include <ostream>
#include <string>
#include <vector>

namespace fc {

int RunFirecrew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fc
