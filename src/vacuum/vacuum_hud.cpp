/*
 * Compares the dust count, grain count and lives with the values last written, and renews a label
 * only when they differ. Start and LateUpdate share Show, so text is up from the start. Shown
 * values are stored only when their label is written.
 */
#include "vacuum/vacuum_hud.h"

#include <algorithm>

#include "platform/ui/text_label.h"
#include "vacuum/dust_manager.h"
#include "vacuum/player_controller.h"

namespace fc {

std::string VacuumHud::DustText(std::uint32_t consumed, int grains) {
  std::uint64_t percent = 0;
  if (grains > 0) {
    // Whole per cents, never past 100: a count that ran past the field
    // (it cannot, but the device's word is not checked) reads as all.
    percent = std::min<std::uint64_t>(100, std::uint64_t{consumed} * 100 / static_cast<std::uint64_t>(grains));
  }
  std::string text = "Dust ";
  text += std::to_string(percent);
  text += "%";
  return text;
}

std::string VacuumHud::LivesText(int livesRemaining) {
  std::string text = "Lives ";
  text += std::to_string(std::max(livesRemaining, 0));
  return text;
}

void VacuumHud::Start() { Show(); }

void VacuumHud::LateUpdate() { Show(); }

void VacuumHud::Show() {
  const std::uint32_t consumed = dust != nullptr ? dust->consumedCount() : 0;
  const int grains = dust != nullptr ? dust->numParticles : 0;
  if (dustLabel != nullptr && (consumed != shownConsumed_ || grains != shownGrains_)) {
    dustLabel->setText(DustText(consumed, grains));
    shownConsumed_ = consumed;
    shownGrains_ = grains;
  }
  // livesShown_ forces the first write even when the lives equal shownLives_'s initial 0.
  if (livesLabel != nullptr && player != nullptr && (!livesShown_ || player->livesRemaining != shownLives_)) {
    livesLabel->setText(LivesText(player->livesRemaining));
    shownLives_ = player->livesRemaining;
    livesShown_ = true;
  }
}

}  // namespace fc
