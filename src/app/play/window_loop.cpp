#include "app/play/window_loop.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "app/cli/run_setup.h"
#include "app/play/scripted_hand.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/scene_renderer.h"
#include "platform/window/sdl_window.h"

namespace fc {

namespace {

// The longest step a slow frame may take, so a stall does not throw the
// game far ahead.
constexpr float kMaximumFrameTime = 0.1f;
// How long to wait for events while the window has no focus.
constexpr auto kUnfocusedWait = std::chrono::milliseconds(50);

}  // namespace

int PlayInWindow(const Options& options, std::vector<InputEvent> script, const WindowGameParts& parts,
                 std::ostream& out, std::ostream& err) {
  WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  std::string error;
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(settings, &error);
  if (!window) {
    err << "firecrew: " << error << "\n";
    return kExitNoRenderer;
  }
  std::unique_ptr<GlRenderDevice> device = GlRenderDevice::Create(GlDeviceOptions{.es30Only = options.glEs30}, &error);
  if (!device) {
    err << "firecrew: cannot render: " << error << "\n";
    return kExitNoRenderer;
  }
  // Play reads no overdraw figure: skip counting it.
  device->SetCountsParticleCoverage(false);
  std::unique_ptr<SceneRenderer> renderer = parts.makeRenderer(*device);

  const bool scripted = !script.empty();
  ScriptedHand hand(std::move(script));
  std::unique_ptr<WindowGame> game = parts.makeGame();
  game->SetScreenSize(window->drawableWidth(), window->drawableHeight());
  auto draw = [&] {
    renderer->Render(game->scene(), window->drawableWidth(), window->drawableHeight(), 0);
    window->SwapBuffers();
  };

  double played = 0.0;
  std::uint64_t frames = 0;
  auto last = std::chrono::steady_clock::now();
  for (;;) {
    if (scripted) hand.Feed(played, *window, game->input());
    const SdlWindow::WindowEvents events = window->PumpEvents(game->input());
    if (events.quitRequested) break;
    if (events.resized) game->SetScreenSize(window->drawableWidth(), window->drawableHeight());
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<float> elapsed = now - last;
    last = now;
    if (!window->focused()) {
      // Time stands still until the player comes back; the frozen picture
      // is drawn again in case the system threw it away.
      game->ShowFocusPaused(true);
      if (game->RedrawWhileUnfocused()) draw();
      std::this_thread::sleep_for(kUnfocusedWait);
      continue;
    }
    game->ShowFocusPaused(false);
    const float step = scripted ? kFrameTime : std::clamp(elapsed.count(), 0.0f, kMaximumFrameTime);
    game->Step(step, frames);
    ++frames;
    played += static_cast<double>(step);
    draw();
    if (options.seconds && played + 1e-9 >= *options.seconds) break;
  }

  RunFacts facts;
  facts.scene = options.scene;
  facts.frames = frames;
  facts.seconds = played;
  game->PrintSummary(facts, out);
  // GL objects go while the window's context is current.
  game.reset();
  renderer.reset();
  device.reset();
  return 0;
}

}  // namespace fc
