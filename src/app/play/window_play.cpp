#include "app/play/window_play.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/cli/run_setup.h"
#include "app/game_session.h"
#include "app/looks/firefighting_models.h"
#include "app/play/scripted_hand.h"
#include "app/sim/sim_summary.h"
#include "app/view/firefighting_renderer.h"
#include "platform/input/input.h"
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

bool CanOpenWindow() { return SdlWindow::DisplayAvailable(); }

int RunWindowedPlay(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script,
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
  std::unique_ptr<GlRenderDevice> device = GlRenderDevice::Create(&error);
  if (!device) {
    err << "firecrew: cannot render: " << error << "\n";
    return kExitNoRenderer;
  }
  const ModelLibrary models = FirefightingModels();
  auto renderer = MakeFirefightingRenderer(*device, models, FontOf(options));

  const bool scripted = !script.empty();
  ScriptedHand hand(std::move(script));
  GameSession session(assets, SessionPathsOf(options), options.seed.value_or(kDefaultSeed), {}, options.autoplay);
  session.SetScreenSize(window->drawableWidth(), window->drawableHeight());

  double played = 0.0;
  std::uint64_t frames = 0;
  auto last = std::chrono::steady_clock::now();
  for (;;) {
    if (scripted) hand.Feed(played, *window, session.input());
    const SdlWindow::WindowEvents events = window->PumpEvents(session.input());
    if (events.quitRequested) break;
    if (events.resized) session.SetScreenSize(window->drawableWidth(), window->drawableHeight());
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<float> elapsed = now - last;
    last = now;
    if (!window->focused()) {
      // Time stands still until the player comes back; the frozen picture
      // says so, and is drawn again in case the system threw it away.
      session.ShowFocusPaused(true);
      renderer->Render(session.scene(), window->drawableWidth(), window->drawableHeight(), 0);
      window->SwapBuffers();
      std::this_thread::sleep_for(kUnfocusedWait);
      continue;
    }
    session.ShowFocusPaused(false);
    const float step = scripted ? kFrameTime : std::clamp(elapsed.count(), 0.0f, kMaximumFrameTime);
    session.Step(step);
    if (frames == 0 && options.start) session.StartPlay();
    ++frames;
    played += static_cast<double>(step);
    renderer->Render(session.scene(), window->drawableWidth(), window->drawableHeight(), 0);
    window->SwapBuffers();
    if (options.seconds && played + 1e-9 >= *options.seconds) break;
  }

  RunFacts facts;
  facts.scene = options.scene;
  facts.frames = frames;
  facts.seconds = played;
  PrintSummary(options, BuildSimSummary(session, facts), out);
  // GL objects go while the window's context is current.
  renderer.reset();
  device.reset();
  return 0;
}

}  // namespace fc
