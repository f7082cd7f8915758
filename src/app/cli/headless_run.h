#pragma once
// The headless faces: sim (optionally rendering every frame, writing
// screenshots and measuring the renderer), shot (one rendered frame into a
// PNG) and the self-playing fallback of play.

#include <ostream>
#include <vector>

#include "app/cli/console.h"
#include "app/cli/options.h"
#include "app/data/firefighting_assets.h"
#include "app/sim/input_script.h"

namespace fc {

// Shows its progress on err when console says that is a terminal.
int RunSim(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script, std::ostream& out,
           std::ostream& err, const Console& console);
int RunShot(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script, std::ostream& out,
            std::ostream& err);

}  // namespace fc
