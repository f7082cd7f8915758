#pragma once
// The vacuum scene's heads-up display: how much of the dust field has gone
// in, as a share of its grains (from the last read-back of the device's
// count, so it lags the device by a few frames), and the character's lives
// left. Display only: it reads the field and the character each frame and
// changes nothing else; a line's text is made anew only when what it shows
// changed.

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace fc {

class DustManager;
class PlayerController;
class TextLabel;

class VacuumHud : public Component {
 public:
  static constexpr const char* kTypeName = "VacuumHud";

  TextLabel* dustLabel = nullptr;
  TextLabel* livesLabel = nullptr;
  const DustManager* dust = nullptr;         // none: the dust line reads 0%
  const PlayerController* player = nullptr;  // none: the lives line is left as it is

  // "Dust 37%": the whole per cent of `grains` gone in (0 for no grains).
  static std::string DustText(std::uint32_t consumed, int grains);
  // "Lives 2": never below 0, as a character with none left is hit on.
  static std::string LivesText(int livesRemaining);

  void Start() override;
  void LateUpdate() override;

 private:
  void Show();

  std::uint32_t shownConsumed_ = 0;
  int shownGrains_ = -1;  // none shown yet
  int shownLives_ = 0;
  bool livesShown_ = false;
};

}  // namespace fc
