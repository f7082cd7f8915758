#include "app/play/window_play.h"

#include <memory>

#include "app/cli/run_setup.h"
#include "app/game_session.h"
#include "app/looks/firefighting_models.h"
#include "app/play/window_loop.h"
#include "app/view/firefighting_renderer.h"
#include "platform/audio/openal_backend.h"
#include "platform/render/scene_renderer.h"
#include "platform/window/sdl_window.h"

namespace fc {

namespace {

class FirefightingWindowGame : public WindowGame {
 public:
  FirefightingWindowGame(const FirefightingAssets& assets, const Options& options)
      : options_(options),
        // The window plays through the sound device when there is one;
        // without one the device logs a line and play goes on silent.
        session_(assets, SessionPathsOf(options), options.seed.value_or(kDefaultSeed), {}, options.autoplay,
                 SessionAudio{OpenOpenAlDevice(), options.mute}) {}

  Input& input() override { return session_.input(); }
  const Scene& scene() const override { return session_.scene(); }
  void SetScreenSize(int width, int height) override { session_.SetScreenSize(width, height); }
  void Step(float seconds, std::uint64_t frame) override {
    session_.Step(seconds);
    if (frame == 0 && options_.start) session_.StartPlay();
  }
  // The frozen picture says "Paused", and nothing is heard meanwhile.
  void ShowFocusPaused(bool paused) override {
    session_.ShowFocusPaused(paused);
    session_.audio().SetSuspended(paused);
  }
  void PrintSummary(const RunFacts& facts, std::ostream& out) const override {
    fc::PrintSummary(options_, BuildSimSummary(session_, facts), out);
  }

 private:
  const Options& options_;
  GameSession session_;
};

}  // namespace

bool CanOpenWindow() { return SdlWindow::DisplayAvailable(); }

int RunWindowedPlay(const Options& options, const FirefightingAssets& assets, std::vector<InputEvent> script,
                    std::ostream& out, std::ostream& err) {
  const ModelLibrary models = FirefightingModels();
  WindowGameParts parts;
  parts.makeRenderer = [&](RenderDevice& device) { return MakeFirefightingRenderer(device, models, FontOf(options)); };
  parts.makeGame = [&](RenderDevice& /*device*/) { return std::make_unique<FirefightingWindowGame>(assets, options); };
  return PlayInWindow(options, std::move(script), parts, out, err);
}

}  // namespace fc
