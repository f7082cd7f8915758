#pragma once
// Keys of the saved progress in the settings store.

namespace fc {

struct Constants {
  static constexpr const char* PREFS_CURRENT_LEVEL = "CurrentLevel";
  static constexpr const char* PREFS_CURRENT_UPGRADE_LEVEL = "CurrentUpgradeLevel";
  static constexpr const char* PREFS_CURRENT_POWER_SHOOT_INDEX = "CurrentPowerShootIndex";
  static constexpr const char* PREFS_CURRENT_PLAYER_SPEED = "CurrentPlayerSpeed";
  static constexpr const char* PREFS_CURRENT_FLAME_DEDUCTION_AMOUNT = "CurrentFlameDeductionAmount";
  static constexpr const char* PREFS_CURRENT_WATER_THROW_SPEED = "CurrentWaterThrowSpeed";
  // 1 while sound is on (the default), 0 when the player switched it off.
  static constexpr const char* PREFS_SOUND_ON = "SoundOn";
};

}  // namespace fc
