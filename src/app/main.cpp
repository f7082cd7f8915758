// firecrew: the program's entry point. Everything else lives in RunFirecrew.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return fc::RunFirecrew(args, std::cout, std::cerr, fc::ProcessConsole());
  } catch (const std::exception& error) {
    std::cerr << "firecrew: internal error: " << error.what() << "\n";
    return 1;
  }
}
