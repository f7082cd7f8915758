#pragma once
// A scene's session played in a window as it stands: input, the scene, the
// screen size and each frame's step go straight to the session, and the
// summary is printed in the scene's own words.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "app/cli/options.h"
#include "app/cli/run_setup.h"
#include "app/play/window_loop.h"

namespace fc {

template <typename Session>
class SessionWindowGame : public WindowGame {
 public:
  // The session is made of sessionArgs.
  template <typename... SessionArgs>
  SessionWindowGame(const Options& options, SummaryWords inWords, SessionArgs&&... sessionArgs)
      : options_(options), inWords_(inWords), session_(std::forward<SessionArgs>(sessionArgs)...) {}

  Input& input() override { return session_.input(); }
  const Scene& scene() const override { return session_.scene(); }
  void SetScreenSize(int width, int height) override { session_.SetScreenSize(width, height); }
  void Step(float seconds, std::uint64_t /*frame*/) override { session_.Step(seconds); }
  // Nothing is heard while the window has lost its focus.
  void ShowFocusPaused(bool paused) override {
    if constexpr (requires { session_.audio().SetSuspended(paused); }) session_.audio().SetSuspended(paused);
  }
  void PrintSummary(const RunFacts& facts, std::ostream& out) const override {
    fc::PrintSummary(options_, session_.Summary(facts), out, inWords_);
  }

 private:
  const Options& options_;
  SummaryWords inWords_;
  Session session_;
};

// Plays the game makeGame makes (given the window's render device) in a
// window, its scene drawn with models and the options' font.
int PlaySceneInWindow(const Options& options, std::vector<InputEvent> script, const ModelLibrary& models,
                      std::function<std::unique_ptr<WindowGame>(RenderDevice&)> makeGame, std::ostream& out,
                      std::ostream& err);

}  // namespace fc
