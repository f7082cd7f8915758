// Data at the edge of what loading accepts: every count and rate at its
// largest allowed value at once. The game still plays a minute of autoplay
// with every frame finishing and no value going NaN. The wall clock only
// guards against a hang (the figures are printed, not asserted).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/data/firefighting_assets.h"
#include "app/game_session.h"
#include "data/asset_copy.h"
#include "game/ai_manager.h"
#include "platform/core/game_object.h"
#include "player/player.h"

namespace fc {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Far above what a minute of play takes even at the edge; only a hang
// gets here.
constexpr double kHangGuardSeconds = 300.0;

json Repeated(const json& entry, size_t times) { return json(std::vector<json>(times, entry)); }

// Every emitter of the scene file at its largest counts and rates.
void Crowd(json& emitter) {
  emitter["rate"] = 200;
  emitter["maxParticles"] = 200;
  emitter["startLifetime"] = 60;
  emitter["duration"] = 600;
}

// The largest counts and rates the loaders accept, all at once.
void MakeExtreme(const testing::AssetCopy& copy) {
  json levels = copy.Read("levels.json");
  for (json& row : levels["m_levelDataList"]) {
    row["FlameLife"] = 1000;
    row["FireInterval"] = 1;
    row["FriendInterval"] = 1;
    row["FireGroupCount"] = 30;
    row["FireGroupSpeed"] = 50;
  }
  copy.Write("levels.json", levels);

  json upgrades = copy.Read("upgrades.json");
  upgrades["FireBlackSkidMarkFrequency"] = 1;
  upgrades["FireBlackSkidMarkDuration"] = 8;
  upgrades["DefaultWaterSpeed"] = 100;
  upgrades["moveSpeedDefault"] = 50;
  copy.Write("upgrades.json", upgrades);

  json scene = copy.Read("scenes/firefighting.json");
  for (auto& [name, pool] : scene["pools"].items()) {
    const bool manyAtOnce = name == "FiresObjectPool" || name == "BlackSkidMarkObjectPool";
    pool["m_size"] = manyAtOnce ? 500 : name == "WhiteFriendsObjectPool" ? 50 : 100;
    pool["increaseAmountPool"] = 100;
  }
  Crowd(scene["fire"]["flame"]);
  Crowd(scene["fire"]["smoke"]);
  Crowd(scene["fire"]["splash"]);
  Crowd(scene["burnMark"]);
  Crowd(scene["waterHead"]);
  const json stream = scene["powerShoots"][0]["AllPowerShooter"][0];
  scene["powerShoots"] = Repeated({{"AllPowerShooter", Repeated(stream, 16)}}, 20);
  // Sixteen rings of four: the most rings and the most ring fires.
  scene["civilian"]["rings"] = Repeated({{"radius", 50}, {"fires", 4}, {"crate", true}}, 16);
  for (const char* formation : {"Formation", "Formation_Flame", "formationFriend"}) {
    const int side = std::string(formation) == "formationFriend" ? 10 : 20;
    scene[formation]["_unitWidth"] = side;
    scene[formation]["_unitDepth"] = side;
    scene[formation]["_hollow"] = false;
  }
  scene["Player"]["maxMoveSpeed"] = 50;
  copy.Write("scenes/firefighting.json", scene);
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(ExtremeData, AMinuteOfAutoplayAtTheLargestCountsAndRatesKeepsEveryFrameBounded) {
  testing::AssetCopy copy;
  MakeExtreme(copy);
  const FirefightingAssets assets = LoadFirefightingAssets(copy.directory());
  // The most water streams from the first frame on.
  {
    SettingsStore store(copy.scratch() / "prefs.json");
    store.SetInt("CurrentPowerShootIndex", 19);
  }

  const Clock::time_point start = Clock::now();
  GameSession session(assets, SessionPaths{copy.scratch() / "prefs.json", copy.scratch() / "events.jsonl"}, 7, {},
                      /*autoplay=*/true);
  const double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  session.StartPlay();

  constexpr int kFrames = 60 * 60;
  double worstMs = 0.0;
  double totalMs = 0.0;
  size_t mostFires = 0;
  int frame = 0;
  for (; frame < kFrames; ++frame) {
    const Clock::time_point begin = Clock::now();
    session.Step(1.0f / 60.0f);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    worstMs = std::max(worstMs, ms);
    totalMs += ms;
    mostFires = std::max(mostFires, session.objects().director->generatedFlameObjects.size());
    const Player& player = *session.objects().player;
    ASSERT_TRUE(Finite(player.transform().position())) << "frame " << frame;
    ASSERT_TRUE(std::isfinite(player.moveSpeed) && std::isfinite(player.speedWaterThrow)) << "frame " << frame;
    if (std::chrono::duration<double>(Clock::now() - start).count() > kHangGuardSeconds) break;
  }
  EXPECT_EQ(frame, kFrames) << "the wall-clock guard stopped a run that hung";
  std::printf("extreme data: build %.1f ms, %d frames, worst frame %.2f ms, mean %.3f ms, most fires alive %zu\n",
              buildMs, frame, worstMs, totalMs / std::max(frame, 1), mostFires);
  RecordProperty("worstFrameMs", std::to_string(worstMs));
}

}  // namespace
}  // namespace fc
