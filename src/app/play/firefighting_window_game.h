#pragma once
// The fire-fighting session as a window plays it, on the desktop and in the
// browser: it plays through the sound device when there is one (without one
// the device logs a line and play goes on silent), starts play at the first
// frame with --start, and shows "Paused" with the sound suspended while the
// window has lost its focus.

#include <cstdint>
#include <ostream>

#include "app/cli/options.h"
#include "app/cli/run_setup.h"
#include "app/data/firefighting_assets.h"
#include "app/game_session.h"
#include "app/play/window_loop.h"
#include "app/sim/sim_summary.h"
#include "platform/audio/openal_backend.h"

namespace fc {

class FirefightingWindowGame : public WindowGame {
 public:
  FirefightingWindowGame(const FirefightingAssets& assets, const Options& options)
      : FirefightingWindowGame(assets, options, SessionPathsOf(options)) {}
  // paths: where the progress and the events go (the browser keeps the
  // progress in its own storage).
  FirefightingWindowGame(const FirefightingAssets& assets, const Options& options, const SessionPaths& paths)
      : options_(options),
        session_(assets, paths, options.seed.value_or(kDefaultSeed), {}, options.autoplay,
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

}  // namespace fc
