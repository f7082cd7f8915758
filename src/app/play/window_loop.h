#pragma once
// The frame loop every scene plays in a window: open the window and its GL
// device, feed an input script through the window's events, step the scene
// by the frame's time (a fixed 1/60 s when scripted), stand still while the
// window has no focus, draw every frame, and print the summary at the end.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "app/cli/options.h"
#include "app/sim/input_script.h"
#include "app/sim/sim_summary.h"

namespace fc {

class Input;
class ModelLibrary;
class RenderDevice;
class Scene;
class SceneRenderer;

// What the loop asks of one scene's session.
class WindowGame {
 public:
  virtual ~WindowGame() = default;
  virtual Input& input() = 0;
  virtual const Scene& scene() const = 0;
  virtual void SetScreenSize(int width, int height) = 0;
  // One frame of the given length; frame counts from 0.
  virtual void Step(float seconds, std::uint64_t frame) = 0;
  // The window lost (true) or got back (false) its focus.
  virtual void ShowFocusPaused(bool /*paused*/) {}
  // Whether the frozen picture is drawn again while the window has no
  // focus (a scene whose renders change its state must not be).
  virtual bool RedrawWhileUnfocused() const { return true; }
  virtual void PrintSummary(const RunFacts& facts, std::ostream& out) const = 0;
};

struct WindowGameParts {
  std::function<std::unique_ptr<SceneRenderer>(RenderDevice&)> makeRenderer;
  // Made once the window and its device are up, with the device that
  // draws its frames (whose compute device a scene's kernels must use).
  std::function<std::unique_ptr<WindowGame>(RenderDevice&)> makeGame;
};

// Returns the exit status; kExitNoRenderer (with a one-line reason on err)
// when no window or GL ES 3.1 device can be made.
int PlayInWindow(const Options& options, std::vector<InputEvent> script, const WindowGameParts& parts,
                 std::ostream& out, std::ostream& err);

}  // namespace fc
