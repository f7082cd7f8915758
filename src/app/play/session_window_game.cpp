/*
 * Joins a scene's game factory with a renderer factory and hands both to PlayInWindow.
 */
#include "app/play/session_window_game.h"

#include "platform/render/model.h"
#include "platform/render/scene_renderer.h"

namespace fc {

int PlaySceneInWindow(const Options& options, std::vector<InputEvent> script, const ModelLibrary& models,
                      std::function<std::unique_ptr<WindowGame>(RenderDevice&)> makeGame, std::ostream& out,
                      std::ostream& err) {
  WindowGameParts parts;
  // Captures by reference, so options and models must outlive the call; PlayInWindow calls it once
  // the device exists.
  parts.makeRenderer = [&](RenderDevice& device) {
    return std::make_unique<SceneRenderer>(device, models, FontOf(options));
  };
  parts.makeGame = std::move(makeGame);
  return PlayInWindow(options, std::move(script), parts, out, err);
}

}  // namespace fc
