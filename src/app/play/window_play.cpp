/*
 * Connects the fire-fighting game to the window loop by handing PlayInWindow two factories, one
 * for the renderer and one for the game.
 */
#include "app/play/window_play.h"

#include <memory>

#include "app/looks/firefighting_models.h"
#include "app/play/firefighting_window_game.h"
#include "app/play/window_loop.h"
#include "app/view/firefighting_renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/window/sdl_window.h"

namespace fc {

bool CanOpenWindow() { return SdlWindow::DisplayAvailable(); }

int RunWindowedPlay(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script,
                    std::ostream& out, std::ostream& err) {
  const ModelLibrary models = FirefightingModels();
  WindowGameParts parts;
  // Both factories capture by reference, so models, assets and options must stay alive while
  // PlayInWindow can call them.
  parts.makeRenderer = [&](RenderDevice& device) { return MakeFirefightingRenderer(device, models, FontOf(options)); };
  parts.makeGame = [&](RenderDevice& /*device*/) { return std::make_unique<FirefightingWindowGame>(assets, options); };
  return PlayInWindow(options, std::move(script), parts, out, err);
}

}  // namespace fc
