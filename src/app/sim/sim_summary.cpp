/*
 * Reports a session as JSON, as a hash and as text. BuildSimSummary starts from the run's facts,
 * reads the level manager, director, UI and player through the session's objects, and calls
 * StateHash for the fingerprint. SummaryInWords works from the finished JSON alone, so a field
 * renamed or retyped in one must change in the other. MixSummary stands apart and reports the
 * figures of an offline mix.
 */
#include "app/sim/sim_summary.h"

#include <algorithm>
#include <string>

#include "app/game_session.h"
#include "app/sim/state_hasher.h"
#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "fire/fire_pools.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "game/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text_label.h"
#include "player/player.h"
#include "ui/game_over_screen.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {

namespace {

nlohmann::json LevelRowJson(const AllLevelData& row) {
  // A braced list becomes a JSON object only while every entry is a pair that starts with a
  // string; an entry of another shape would turn the whole row into an array.
  return {{"MaxLevel", row.MaxLevel},
          {"FlameLife", row.FlameLife},
          {"FireGroupSpeed", JsonFloat(row.FireGroupSpeed)},
          {"TotalLevelProgress", row.TotalLevelProgress},
          {"LevelProgressAtFireKill", row.LevelProgressAtFireKill},
          {"FireInterval", JsonFloat(row.FireInterval)},
          {"FriendInterval", JsonFloat(row.FriendInterval)},
          {"FireGroupCount", row.FireGroupCount}};
}

nlohmann::json TierJson(const FireKillData& tier) {
  return {{"maxUpgradeLevel", tier.maxUpgradeLevel}, {"fireKillCount", tier.fireKillCount}};
}

// Freed civilians whose ring still burns: still handed out by their pool.
size_t CiviliansFreedBurning(const AIManager& director) {
  // A scene without this pool reports 0, the same as a pool with no such civilian.
  if (director.whiteFriendsObjectPool == nullptr) return 0;
  const auto& used = director.whiteFriendsObjectPool->m_usedList;
  return static_cast<size_t>(
      std::count_if(used.begin(), used.end(), [](const EnemyObject* c) { return c->freedWithRingBurning(); }));
}

}  // namespace

nlohmann::json BuildSimSummary(const GameSession& session, const RunFacts& facts) {
  const FirefightingScene& objects = session.objects();
  // The level manager, director, UI and player are dereferenced unchecked, so the scene must be
  // built before a summary is asked for. The pools, the progress label and the two screens are
  // tested below and may be null.
  const LevelManager& levels = *objects.levelManager;
  const AIManager& director = *objects.director;
  const UIManager& ui = *objects.ui;

  nlohmann::json summary = SummaryOpening(facts);
  summary["level"] = levels.GetCurrentLevel();
  summary["upgradeLevel"] = levels.GetCurrentUpgradeLevel();
  summary["rewardAmount"] = JsonFloat(director.rewardAmount);
  summary["progress"] = JsonFloat(director.progress);
  // Without a label this is an empty string, not null, because SummaryInWords reads the field as a
  // string.
  summary["levelProgress"] = ui.levelProgressText != nullptr ? ui.levelProgressText->text() : "";
  // A missing row, like a missing tier below, is written as JSON null, so the key is there either
  // way.
  summary["levelRow"] = levels.m_levelObj ? LevelRowJson(*levels.m_levelObj) : nlohmann::json();
  summary["tier"] = levels.fireKillData ? TierJson(*levels.fireKillData) : nlohmann::json();
  const Player& player = *objects.player;
  const Vec3 position = player.transform().position();
  summary["player"] = {{"x", JsonFloat(position.x)},
                       {"y", JsonFloat(position.y)},
                       {"z", JsonFloat(position.z)},
                       {"yaw", JsonFloat(player.transform().eulerAngles().y)}};
  summary["playerState"] = player.StateName();
  summary["kills"] = director.firesPutOut;
  summary["crewKills"] = director.crewKills;
  summary["firesAlive"] = director.generatedFlameObjects.size();
  summary["upgradeTiersGained"] = ui.upgradeTiersGained;
  summary["powerShootIndex"] = player.powerShootIndex;
  summary["flameDeductionAmount"] = JsonFloat(player.flameDeductionAmount);
  summary["speedWaterThrow"] = JsonFloat(player.speedWaterThrow);
  summary["moveSpeed"] = JsonFloat(player.moveSpeed);
  summary["cells"] = player.availableNodes.size();
  summary["crew"] = director.allPositionTrackers.size();
  summary["crewMax"] = director.crewMax;
  summary["civilians"] = director.generatedEnemyObjects.size();
  summary["civiliansPlaced"] = director.civiliansPlaced;
  summary["civiliansFreed"] = director.civiliansFreed;
  summary["civiliansFreedBurning"] = CiviliansFreedBurning(director);
  summary["groupsRunning"] = director.allRunningFireGroups.size();
  summary["groupsSpawned"] = director.groupsSpawned;
  summary["groupLoops"] = director.groupLoopsAlive();
  nlohmann::json pools = nlohmann::json::object();
  // Generic, so that it takes any pool type with m_size, m_freeList and m_usedList. A null pool
  // leaves its key out altogether, unlike the null row and tier above.
  auto pool = [&pools](const char* name, const auto* p) {
    if (p == nullptr) return;
    pools[name] = {{"size", p->m_size}, {"free", p->m_freeList.size()}, {"used", p->m_usedList.size()}};
  };
  pool("FiresObjectPool", director.fireObjectPool);
  pool("FireGroupObjectPool", director.fireGroupObjectPool);
  pool("BlackSkidMarkObjectPool", director.blackSkidMarkObjectPool);
  pool("WhiteFriendsObjectPool", director.whiteFriendsObjectPool);
  pool("EnemyObjectPool", objects.enemyObjectPool);
  // The key and the member differ in name here: this entry is filled from m_explosionPool. Tools
  // read the key, so it must stay even if the member is renamed.
  pool("FriendsObjectPool", director.m_explosionPool);
  summary["pools"] = pools;
  summary["pauseCallbacks"] = director.pauseManager.size();
  summary["levelUps"] = ui.levelUpScreen != nullptr ? ui.levelUpScreen->levelUps : 0;
  summary["gameOvers"] = ui.gameOverScreen != nullptr ? ui.gameOverScreen->gameOvers : 0;
  summary["upgradesChosen"] = ui.upgradesChosen;
  summary["eventsWritten"] = session.eventsWrittenAfterFlush();
  // Voices started by sound name, and plays a voice limit refused.
  summary["sounds"] = session.audio().plays();
  summary["soundsDropped"] = session.audio().dropped();
  summary["soundMuted"] = session.audio().muted();
  summary["stateHash"] = StateHash(session);
  summary["prefs"] = session.store().path().string();
  return summary;
}

nlohmann::json MixSummary(const MixFigures& figures, const std::filesystem::path& file) {
  // Peak and rms are floats and go through JsonFloat to keep their short decimals; the other
  // figures are stored as they are.
  return {{"file", file.string()},
          {"seconds", figures.seconds},
          {"peak", JsonFloat(figures.peak)},
          {"rms", JsonFloat(figures.rms)},
          {"voicesHeard", figures.voicesHeard}};
}

// The hash depends on the order and the width of what is fed in. Adding, dropping or moving an
// Add, or changing the type of a hashed member, gives another hash for the same run, so hashes
// kept from earlier runs can no longer be compared.
std::string StateHash(const GameSession& session) {
  StateHasher h;
  AddObjectPoses(h, session.scene());
  const AIManager& director = *session.objects().director;
  h.Add(director.progress), h.Add(director.rewardAmount), h.Add(director.firesPutOut), h.Add(director.groupsSpawned);
  h.Add(director.civiliansPlaced), h.Add(director.civiliansFreed), h.Add(director.playerFollowCounter);
  // Only the lengths of these lists go in. Where the objects stand is already covered by
  // AddObjectPoses.
  h.AddCount(director.allPositionTrackers.size()), h.AddCount(director.generatedEnemyObjects.size());
  h.AddCount(director.generatedFlameObjects.size()), h.AddCount(director.shootedFlameObjects.size());
  h.AddCount(director.allRunningFireGroups.size()), h.AddCount(director.runningPositionDatas.size());
  // Taken in list order, so the same fires with their lives in a different order hash differently.
  for (const FlameObject* fire : director.generatedFlameObjects) h.Add(fire->currentFlameLife);
  const Player& player = *session.objects().player;
  h.Add(player.currentLevelProgress), h.Add(player.moveSpeed), h.Add(player.flameDeductionAmount);
  h.Add(player.speedWaterThrow), h.Add(player.powerShootIndex), h.Add(player.isShootingEnemy);
  h.Add(player.characterShouldStartMoving), h.Add(director.PauseGamePlay);
  // Two runs that look alike but have drawn a different number of random values part here, before
  // the difference shows in the game.
  h.Add(session.scene().random().GetState());
  h.Add(session.scene().time().timeScale());
  return h.Hex();
}

// Expects a summary from BuildSimSummary: each get names the type the field was stored as or one
// it converts to, and a field of the wrong kind, such as a null for a string, throws.
std::string SummaryInWords(const nlohmann::json& summary) {
  std::string text = SummaryOpeningInWords(summary);
  text += "stage " + std::to_string(summary["level"].get<int>()) + ", upgrade level " +
          std::to_string(summary["upgradeLevel"].get<int>()) + ", level progress " +
          summary["levelProgress"].get<std::string>() + "\n";
  // The JSON holds a double made from the float's shortest decimal; reading it as a float gives
  // the original value back, which FormatFloat then prints short.
  text += "upgrade bar " + FormatFloat(summary["progress"].get<float>()) + "% (" +
          FormatFloat(summary["rewardAmount"].get<float>()) + "% per fire put out)\n";
  const nlohmann::json& player = summary["player"];
  // Only x and z are told, the place on the ground; height and yaw stay in the JSON.
  text += "fire-fighter " + summary["playerState"].get<std::string>() + " at (" +
          FormatFloat(player["x"].get<double>()) + ", " + FormatFloat(player["z"].get<double>()) + ")\n";
  text += "level-ups " + std::to_string(summary["levelUps"].get<int>()) + ", game overs " +
          std::to_string(summary["gameOvers"].get<int>()) + ", fires put out " +
          std::to_string(summary["kills"].get<int>()) + ", crew " + std::to_string(summary["crew"].get<size_t>()) +
          "\n";
  text += "saved progress in " + summary["prefs"].get<std::string>() + "\n";
  return text;
}

}  // namespace fc
