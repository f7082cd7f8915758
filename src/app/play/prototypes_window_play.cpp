#include "app/play/prototypes_window_play.h"

#include <memory>

#include "app/cli/run_setup.h"
#include "app/play/window_loop.h"
#include "app/prototypes_session.h"
#include "platform/render/model.h"
#include "platform/render/scene_renderer.h"

namespace fc {

namespace {

class PrototypesWindowGame : public WindowGame {
 public:
  PrototypesWindowGame(const PrototypesSceneData& data, const Options& options)
      : options_(options), session_(data, options.seed.value_or(kDefaultSeed)) {}

  Input& input() override { return session_.input(); }
  const Scene& scene() const override { return session_.scene(); }
  void SetScreenSize(int width, int height) override { session_.SetScreenSize(width, height); }
  void Step(float seconds, std::uint64_t /*frame*/) override { session_.Step(seconds); }
  // Every render moves the ink: a paused window is not drawn again.
  bool RedrawWhileUnfocused() const override { return false; }
  void PrintSummary(const RunFacts& facts, std::ostream& out) const override {
    fc::PrintSummary(options_, session_.Summary(facts), out, PrototypesSummaryInWords);
  }

 private:
  const Options& options_;
  PrototypesSession session_;
};

}  // namespace

int RunPrototypesWindow(const Options& options, const PrototypesSceneData& data, std::vector<InputEvent> script,
                        std::ostream& out, std::ostream& err) {
  const ModelLibrary models;
  WindowGameParts parts;
  parts.makeRenderer = [&](RenderDevice& device) {
    return std::make_unique<SceneRenderer>(device, models, FontOf(options));
  };
  parts.makeGame = [&] { return std::make_unique<PrototypesWindowGame>(data, options); };
  return PlayInWindow(options, std::move(script), parts, out, err);
}

}  // namespace fc
