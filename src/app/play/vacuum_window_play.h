#pragma once
// The vacuum scene in a window: W A S D or the arrow keys (or a game
// controller's left stick) steer the character, Left Shift dashes, Space
// (or the controller's A button) holds it still. Runs until the window
// closes or the optional --seconds have passed; a script given with
// --input is played through the window's events at a fixed 1/60 s a frame.

#include <memory>
#include <ostream>
#include <vector>

#include "app/cli/options.h"
#include "app/data/vacuum_scene_data.h"
#include "app/scenes/vacuum_scene.h"
#include "app/sim/input_script.h"
#include "platform/audio/sound_bank.h"

namespace fc {

// effects: the camera's chain and the character's tint, owned by the
// caller for the whole run. The scene's sounds play through the sound
// device when there is one; without one the device logs a line and play
// goes on silent.
int RunVacuumWindow(const Options& options, const VacuumSceneData& data, std::shared_ptr<const SoundBank> sounds,
                    std::vector<InputEvent> script, const VacuumEffects& effects, std::ostream& out, std::ostream& err);

}  // namespace fc
