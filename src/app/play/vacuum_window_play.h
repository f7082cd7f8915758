#pragma once
// The vacuum scene in a window: W A S D or the arrow keys (or a game
// controller's left stick) steer the character, Left Shift dashes, Space
// (or the controller's A button) holds it still. Runs until the window
// closes or the optional --seconds have passed; a script given with
// --input is played through the window's events at a fixed 1/60 s a frame.

#include <ostream>
#include <vector>

#include "app/cli/options.h"
#include "app/data/vacuum_scene_data.h"
#include "app/sim/input_script.h"

namespace fc {

int RunVacuumWindow(const Options& options, const VacuumSceneData& data, std::vector<InputEvent> script,
                    std::ostream& out, std::ostream& err);

}  // namespace fc
