#pragma once
// Where the program's standard error goes and the clock that paces what is
// shown there. main() takes both from the process; tests give a terminal or
// a pipe and a clock of their own. Only what is shown depends on them,
// never what a run does.

#include <functional>

namespace fc {

// True when the file descriptor is a terminal (a pseudo-terminal counts).
bool IsTerminal(int fileDescriptor);

// Seconds on a monotonic clock, from an arbitrary start.
double SteadySeconds();

struct Console {
  bool errIsTerminal = false;
  std::function<double()> wallSeconds = SteadySeconds;
};

// The console of this process: standard error's kind and the steady clock.
Console ProcessConsole();

}  // namespace fc
