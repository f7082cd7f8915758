#pragma once
// The game in a window: the fire-fighting scene played by a person with the
// mouse or a finger, drawn every frame until the window closes (Esc, the
// back button or the close box) or the optional --seconds have passed.
// While the window has lost focus the game does not advance.
//
// An input script is played through the window's own event path: touches
// and keys become window events, so a script exercises what a person does;
// stick, axis and button events go to the input directly. A scripted run
// steps a fixed 1/60 s per frame, so it plays the same on every machine;
// otherwise each frame advances by the time it took (at most 0.1 s).

#include <ostream>
#include <vector>

#include "app/cli/options.h"
#include "app/data/firefighting_assets.h"
#include "app/sim/input_script.h"

namespace fc {

// Whether a window could be opened here.
bool CanOpenWindow();

// Returns the exit status; kExitNoRenderer (with a one-line reason on err)
// when no window or GL ES 3.1 device can be made.
int RunWindowedPlay(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script,
                    std::ostream& out, std::ostream& err);

}  // namespace fc
