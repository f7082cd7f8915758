#pragma once
// The prototypes scene behind every face of the program: sim (rendering
// every frame on the null device, or on the GPU with --render or --shots),
// shot (one rendered frame into a PNG) and play (a window, or headless with
// no display). Loads and validates assets/scenes/prototypes.json and the
// input script first; returns the exit status.

#include <ostream>

#include "app/cli/console.h"
#include "app/cli/options.h"

namespace fc {

// A headless run shows its progress on err when console says that is a
// terminal.
int RunPrototypes(const Options& options, const std::filesystem::path& assetsDirectory, std::ostream& out,
                  std::ostream& err, const Console& console);

}  // namespace fc
