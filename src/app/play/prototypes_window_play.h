#pragma once
// The prototypes scene in a window: drag to spread ink, hold the right
// button (or touch with a second finger) to clear it; the flocks, the
// wanderers and the walkers move on their own. Runs until the window closes
// or the optional --seconds have passed; a script given with --input is
// played through the window's events at a fixed 1/60 s a frame.

#include <ostream>
#include <vector>

#include "app/cli/options.h"
#include "app/data/prototypes_scene_data.h"
#include "app/sim/input_script.h"

namespace fc {

int RunPrototypesWindow(const Options& options, const PrototypesSceneData& data, std::vector<InputEvent> script,
                        std::ostream& out, std::ostream& err);

}  // namespace fc
