/*
 * Plays a PrototypesSession through the shared window loop. The game class adapts the generic
 * session game by fixing its summary words and default seed, and by turning off redraws while the
 * window is unfocused.
 */
#include "app/play/prototypes_window_play.h"

#include <memory>

#include "app/play/session_window_game.h"
#include "app/prototypes_session.h"
#include "platform/render/model.h"

namespace fc {

namespace {

class PrototypesWindowGame : public SessionWindowGame<PrototypesSession> {
 public:
  PrototypesWindowGame(const PrototypesSceneData& data, const Options& options)
      : SessionWindowGame(options, PrototypesSummaryInWords, data, options.seed.value_or(kDefaultSeed)) {}

  // Every render moves the ink: a paused window is not drawn again.
  bool RedrawWhileUnfocused() const override { return false; }
};

}  // namespace

int RunPrototypesWindow(const Options& options, const PrototypesSceneData& data, std::vector<InputEvent> script,
                        std::ostream& out, std::ostream& err) {
  // Left empty, as this scene registers no composite models; it lives until play returns.
  const ModelLibrary models;
  return PlaySceneInWindow(
      options, std::move(script), models,
      [&](RenderDevice& /*device*/) { return std::make_unique<PrototypesWindowGame>(data, options); }, out, err);
}

}  // namespace fc
