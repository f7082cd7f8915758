#include "app/play/prototypes_window_play.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/cli/run_setup.h"
#include "app/play/scripted_hand.h"
#include "app/prototypes_session.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/model.h"
#include "platform/render/scene_renderer.h"
#include "platform/window/sdl_window.h"

namespace fc {

namespace {

constexpr float kMaximumFrameTime = 0.1f;
constexpr auto kUnfocusedWait = std::chrono::milliseconds(50);

}  // namespace

int RunPrototypesWindow(const Options& options, const PrototypesSceneData& data, std::vector<InputEvent> script,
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
  const ModelLibrary models;
  auto renderer = std::make_unique<SceneRenderer>(*device, models, FontOf(options));

  const bool scripted = !script.empty();
  ScriptedHand hand(std::move(script));
  PrototypesSession session(data, options.seed.value_or(kDefaultSeed));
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
      std::this_thread::sleep_for(kUnfocusedWait);
      continue;
    }
    const float step = scripted ? kFrameTime : std::clamp(elapsed.count(), 0.0f, kMaximumFrameTime);
    session.Step(step);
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
  const nlohmann::json summary = session.Summary(facts);
  if (options.json)
    out << summary.dump() << "\n";
  else
    out << PrototypesSummaryInWords(summary);
  renderer.reset();
  device.reset();
  return 0;
}

}  // namespace fc
