#pragma once
// The whole program behind main(): parses the command line, loads and
// validates the data, runs the command and returns the exit status
// (0 success, 2 bad arguments, script or data). Output goes to out (the
// summary, help) and err (one-line messages, the progress of long headless
// runs); the log goes to stderr. console says whether stderr is a terminal:
// only then is progress shown, and the default log level of play and sim is
// error there (info elsewhere, so a log redirected to a file keeps its info
// lines).

#include <ostream>
#include <string>
#include <vector>

#include "app/cli/console.h"

namespace fc {

int RunFirecrew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const Console& console = {});

}  // namespace fc
