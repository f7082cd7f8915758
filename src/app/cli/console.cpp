/*
 * Asks the system whether standard error is a terminal and reads the steady clock, which never
 * jumps back when the wall time is set.
 */
#include "app/cli/console.h"

#include <unistd.h>

#include <chrono>

namespace fc {

bool IsTerminal(int fileDescriptor) { return ::isatty(fileDescriptor) == 1; }

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Console ProcessConsole() {
  Console console;
  console.errIsTerminal = IsTerminal(STDERR_FILENO);
  return console;
}

}  // namespace fc
