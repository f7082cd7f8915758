/*
 * Registers the vacuum models, then plays a VacuumSession through the shared window loop, giving
 * the session the window's render device.
 */
#include "app/play/vacuum_window_play.h"

#include <memory>

#include "app/looks/vacuum_models.h"
#include "app/play/session_window_game.h"
#include "app/vacuum_session.h"
#include "platform/audio/openal_backend.h"
#include "platform/render/model.h"

namespace fc {

int RunVacuumWindow(const Options& options, const VacuumSceneData& data, std::shared_ptr<const SoundBank> sounds,
                    std::vector<InputEvent> script, const VacuumEffects& effects, std::ostream& out,
                    std::ostream& err) {
  ModelLibrary models;
  AddVacuumModels(models);
  return PlaySceneInWindow(
      options, std::move(script), models,
      [&](RenderDevice& device) {
        // The session's own event list stays empty because the script goes to the window loop,
        // which feeds it in as window events; passing it here too would play it twice.
        return std::make_unique<SessionWindowGame<VacuumSession>>(
            options, VacuumSummaryInWords, data, options.seed.value_or(kDefaultSeed), std::vector<InputEvent>{},
            effects, sounds, SessionAudio{OpenOpenAlDevice(), options.mute}, &device, options.autoplay);
      },
      out, err);
}

}  // namespace fc
