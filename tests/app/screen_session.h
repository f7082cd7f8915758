#pragma once
// A real fire-fighting scene for the screen tests, with the helpers that
// end a level or a run the way play does: one fire put out with the level
// count one short, or a fire group placed on the fire-fighter.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/data/firefighting_assets.h"
#include "app/game_session.h"
#include "fire/fire_pools.h"
#include "fire/flame_group.h"
#include "game/ai_manager.h"
#include "platform/core/scratch_directory.h"
#include "platform/input/input.h"
#include "player/player.h"

namespace fc::testing {

class ScreenSession : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  ScreenSession() : assets(LoadFirefightingAssets(FIRECREW_TEST_ASSETS)) {}

  void Start(std::uint32_t seed = 3) {
    session = std::make_unique<GameSession>(assets, SessionPaths{folder / "prefs.json", folder / "events.jsonl"}, seed);
  }
  AIManager& director() { return *session->objects().director; }
  Player& player() { return *session->objects().player; }
  void Hold(bool held) { session->input().SetPointer(held, {200.0f, 400.0f}); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) session->Step(kFrame);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Frames until the condition holds, at most the given seconds; returns the
  // frames stepped, or -1 when it never held.
  template <typename Condition>
  int FramesUntil(Condition condition, float seconds) {
    const int limit = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i <= limit; ++i) {
      if (condition()) return i;
      Frames(1);
    }
    return -1;
  }
  // A group of fires burning at a point, listed as the director lists the
  // groups it places.
  FlameGroup& SpawnGroup(Vec3 at, int fires) {
    FlameGroup* group = director().fireGroupObjectPool->Get(true);
    group->transform().SetParent(nullptr, true);
    group->transform().setPosition(at);
    director().allRunningFireGroups.push_back(group);
    group->InitializeFlameGroup(player(), static_cast<float>(fires), director().levelData.FlameLife,
                                &director().generatedFlameObjects);
    return *group;
  }
  // Puts one fire out in reach with the level count one short of full; the
  // kill ends the level. Returns false when the fire never went out.
  bool FinishLevelWithOneKill() {
    player().flameDeductionAmount = 100.0f;
    player().currentLevelProgress = player().totalLevelProgress - 1;
    const int before = director().firesPutOut;
    SpawnGroup(player().transform().position() + Vec3{0.0f, 0.0f, 5.0f}, 1);
    return FramesUntil([&] { return director().firesPutOut > before; }, 20.0f) >= 0;
  }
  // Places a fire group on the fire-fighter; its contact ends the run.
  bool BurnTheFireFighter() {
    SpawnGroup(player().transform().position(), 1);
    return FramesUntil([&] { return player().StateName() == "dead"; }, 3.0f) >= 0;
  }
  std::vector<std::string> EventLines() {
    session->eventsWrittenAfterFlush();
    std::ifstream in(folder / "events.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  ScratchDirectory folder{"screens"};
  FirefightingAssets assets;
  std::unique_ptr<GameSession> session;
};

}  // namespace fc::testing
