/*
 * Resumes play through the director's pause manager, if there is a director.
 */
#include "ui/pause_panel.h"

#include "game/ai_manager.h"

namespace fc {

void PausePanel::ResumePauseComplete() {
  if (AIManager* director = AIManager::Instance()) director->pauseManager.Resume();
}

}  // namespace fc
