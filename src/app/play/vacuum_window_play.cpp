#include "app/play/vacuum_window_play.h"

#include <memory>

#include "app/cli/run_setup.h"
#include "app/looks/vacuum_models.h"
#include "app/play/window_loop.h"
#include "app/vacuum_session.h"
#include "platform/render/model.h"
#include "platform/render/scene_renderer.h"

namespace fc {

namespace {

class VacuumWindowGame : public WindowGame {
 public:
  VacuumWindowGame(const VacuumSceneData& data, const Options& options)
      : options_(options), session_(data, options.seed.value_or(kDefaultSeed)) {}

  Input& input() override { return session_.input(); }
  const Scene& scene() const override { return session_.scene(); }
  void SetScreenSize(int width, int height) override { session_.SetScreenSize(width, height); }
  void Step(float seconds, std::uint64_t /*frame*/) override { session_.Step(seconds); }
  void PrintSummary(const RunFacts& facts, std::ostream& out) const override {
    fc::PrintSummary(options_, session_.Summary(facts), out, VacuumSummaryInWords);
  }

 private:
  const Options& options_;
  VacuumSession session_;
};

}  // namespace

int RunVacuumWindow(const Options& options, const VacuumSceneData& data, std::vector<InputEvent> script,
                    std::ostream& out, std::ostream& err) {
  ModelLibrary models;
  AddVacuumModels(models);
  WindowGameParts parts;
  parts.makeRenderer = [&](RenderDevice& device) {
    return std::make_unique<SceneRenderer>(device, models, FontOf(options));
  };
  parts.makeGame = [&] { return std::make_unique<VacuumWindowGame>(data, options); };
  return PlayInWindow(options, std::move(script), parts, out, err);
}

}  // namespace fc
