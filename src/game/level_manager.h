#pragma once
// Reads the saved level and upgrade level, picks the matching level row and
// upgrade tier and hands them to the director. The stored values are never
// cached: every getter call reads the settings store.

#include <optional>
#include <vector>

#include "game/level_data.h"
#include "platform/core/component.h"

namespace fc {

class SettingsStore;

class LevelManager : public Component {
 public:
  static constexpr const char* kTypeName = "LevelManager";

  std::optional<AllLevelData> m_levelObj;    // the level row picked last
  std::optional<FireKillData> fireKillData;  // the tier picked last
  LevelData levelDataObj;                    // the level asset (scene value)
  std::vector<FireKillData> allFireKillDatas;

  // "CurrentLevel", 1 when absent.
  int GetCurrentLevel() const;
  // "CurrentUpgradeLevel", 1 when absent.
  int GetCurrentUpgradeLevel() const;
  void IncreaseLevel();
  void IncreaseUpgradeLevel();
  // Picks the row for the saved level and hands it to the director. Tier
  // rows given here replace the kept ones; with none the kept rows stay.
  void AssignLevel(const std::vector<FireKillData>* data);
  // Picks the tier for the saved upgrade level and hands it to the director.
  void AssignUpgradeLevel();

  // The first row whose MaxLevel reaches level, else the last row.
  static const AllLevelData* PickLevelRow(const std::vector<AllLevelData>& rows, int level);
  // The first tier whose maxUpgradeLevel reaches upgradeLevel, else the last.
  static const FireKillData* PickTier(const std::vector<FireKillData>& tiers, int upgradeLevel);

 private:
  SettingsStore& store() const;
};

}  // namespace fc
