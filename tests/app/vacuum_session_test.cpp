// Vacuum sessions in one process: the shipped scene loads, builds its room
// (floor, walls, loose bodies, the character clear of them all), a session
// made again after another one gives the very same run, and a session that
// ends resets the tint it drove.

#include "app/vacuum_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>

#include "app/data/effect_assets.h"
#include "app/data/sound_data.h"
#include "app/data/vacuum_scene_data.h"
#include "app/shipped_vacuum_data.h"
#include "gpu/post_processing_manager.h"
#include "gpu/screen_col.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "vacuum/floor_spawner.h"
#include "vacuum/player_controller.h"
#include "vacuum/vacuum.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_hum.h"
#include "vacuum/vacuum_sound_names.h"
#include "vacuum/vacuum_wire.h"

namespace fc {
namespace {

// Step length that RunFor uses for each frame: 60 frames make one simulated second, so the
// 240-frame runs below last 4 s and the 30-frame ones half a second.
constexpr float kFrame = 1.0f / 60.0f;

// Walks, dashes, turns, and holds the nozzle up for a while.
std::vector<InputEvent> Walk() {
  // Each line is a time, then an event. The last event falls at 3, so a 240-frame run goes through
  // the whole script, while a 30-frame run gets only as far as the first axis event. Shift has no
  // up event and stays held to the end.
  return ParseInputScript("0.2 axis 1 0\n1 key lshift down\n1.5 key space down\n2 axis 0 -1\n3 key space up\n", "walk");
}

// Steps by a fixed frame, never by the clock, so that two runs of the same length can be compared
// by the hash returned. Callers that only need time to pass ignore the result.
std::string RunFor(VacuumSession& session, int frames) {
  for (int i = 0; i < frames; ++i) session.Step(kFrame);
  return session.StateHash();
}

TEST(VacuumSession, BuildsTheRoomWithTheCharacterOnOpenFloor) {
  const VacuumSceneData data = testing::ShippedVacuumData();
  VacuumSession session(data, 1);
  const VacuumScene& room = session.objects();
  // Fatal on failure, because the loop below reads the player's position through this pointer.
  ASSERT_NE(room.player, nullptr);
  EXPECT_GT(room.floor->plankCount(), 100);
  EXPECT_EQ(room.props.size(), data.props.size());
  // Counts the tagged props. The two bounds after the loop need at least one prop with the tag and
  // at least one without it.
  int ignoring = 0;
  for (const Rigidbody* prop : room.props) {
    ignoring += prop->gameObject().CompareTag("IgnoreForce") ? 1 : 0;
    const Vec3 d = prop->transform().position() - room.player->transform().position();
    // Distance is measured on the floor plane and height is left out: a prop offset by (9, 5, 12)
    // is hypot(9, 12) = 15 away and just passes.
    EXPECT_GE(std::hypot(d.x, d.z), 15.0f) << prop->gameObject().name();
  }
  EXPECT_GT(ignoring, 0);
  EXPECT_LT(ignoring, static_cast<int>(room.props.size()));
  // The player's rb is set when the scene starts, so one frame has to run before the checks on it.
  RunFor(session, 1);
  ASSERT_NE(room.player->rb(), nullptr) << "set when the scene started";
  EXPECT_TRUE(HasConstraints(room.player->rb()->constraints,
                             RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ));
  EXPECT_NE(room.shoulders, nullptr);
  EXPECT_EQ(room.player->capeCollidersHolder, room.capeColliders);
}

// Guards against state that outlives a session, such as statics or globals: with the same data,
// seed 7 and script, the hash after 240 frames must match however many sessions came before.
TEST(VacuumSession, ASessionMadeAgainInTheSameProcessRunsTheSame) {
  const VacuumSceneData data = testing::ShippedVacuumData();
  std::string first;
  {
    // The inner scope destroys this session before the next one is built; only its hash is kept.
    VacuumSession session(data, 7, Walk());
    first = RunFor(session, 240);
  }
  // Another scene in between, killed midway.
  {
    VacuumSession other(data, 8, Walk());
    RunFor(other, 30);
    // No step follows the hit, so this session is destroyed with the hit's effects still fresh.
    other.objects().player->GhostHit({3.0f, 0.0f, 0.0f});
  }
  VacuumSession again(data, 7, Walk());
  EXPECT_EQ(RunFor(again, 240), first);
  // The session named again is still alive here, so this run also shows that two sessions existing
  // side by side do not disturb each other.
  auto twice = std::make_unique<VacuumSession>(data, 7, Walk());
  EXPECT_EQ(RunFor(*twice, 240), first);
}

TEST(VacuumSession, TheFloorLeavesTheSeedsRandomSequenceAsItWas) {
  const VacuumSceneData data = testing::ShippedVacuumData();
  VacuumSession session(data, 21);
  // Nothing has been stepped, so this covers construction alone: one number drawn from the scene's
  // generator while building would move its state away from that of a fresh Random(21).
  EXPECT_EQ(session.scene().random().GetState(), Random(21).GetState());
}

TEST(VacuumSession, TheHitsOfAGhostShowInTheTintAndTheSummary) {
  VacuumSession session(testing::ShippedVacuumData(), 1);
  RunFor(session, 1);
  PlayerController& player = *session.objects().player;
  // The three hits land with no frame between them, and all of them have to count for
  // livesRemaining to reach 0.
  for (int i = 0; i < 3; ++i) player.GhostHit({0.0f, 0.0f, 2.0f});
  // Two seconds pass before the summary is read, so the values below are those the tint holds by
  // then, not those right after the last hit.
  RunFor(session, 120);
  RunFacts facts;
  facts.scene = "vacuum";
  const nlohmann::json summary = session.Summary(facts);
  EXPECT_EQ(summary["livesRemaining"], 0);
  EXPECT_DOUBLE_EQ(summary["red"].get<double>(), 0.5);
  EXPECT_DOUBLE_EQ(summary["greyScale"].get<double>(), 1.0);
  EXPECT_FALSE(session.objects().capeColliders->activeSelf());
}

std::shared_ptr<const SoundBank> ShippedSounds() {
  const std::filesystem::path file = std::filesystem::path(FIRECREW_TEST_ASSETS) / "sounds.json";
  return LoadSoundBank(file, file.string(), VacuumSounds());
}

TEST(VacuumSession, TheVacuumHumsEachHitIsHeardOnceAndAMutedSessionHearsNone) {
  for (const bool muted : {false, true}) {
    // The empty braces stand for no input events and no effects. Both rounds use the same seed and
    // hits, so muting is the only difference between them.
    VacuumSession session(testing::ShippedVacuumData(), 1, {}, {}, ShippedSounds(), SessionAudio{nullptr, muted});
    RunFor(session, 1);
    // The hits come half a second apart, and the count of 2 below fails both if a hit repeats its
    // sound on later frames and if the second one is dropped.
    for (int i = 0; i < 2; ++i) {
      session.objects().player->GhostHit({0.0f, 0.0f, 2.0f});
      RunFor(session, 30);
    }
    const auto& plays = session.audio().plays();
    // Looked up with find, since the muted round leaves the map without this key; the other round
    // asserts that the entry exists before reading it.
    const auto hits = plays.find(VacuumSoundNames::CharacterHit);
    if (muted) {
      EXPECT_TRUE(plays.empty());
    } else {
      ASSERT_NE(hits, plays.end());
      EXPECT_EQ(hits->second, 2);
      // After 61 frames a count of 1 means the hum was started once and not again on each frame;
      // the next check shows that its voice is still going.
      EXPECT_EQ(plays.at(VacuumSoundNames::Hum), 1) << "the vacuum hums the whole time";
      EXPECT_TRUE(session.audio().IsPlaying(session.objects().hum->humVoice()));
      RunFacts facts;
      EXPECT_EQ(session.Summary(facts)["sounds"][VacuumSoundNames::CharacterHit], 2);
    }
  }
}

TEST(VacuumSession, TheSummaryInWordsTellsTheNozzlesModeItsStreaksTheHoseTheWireTheGhostsAndTheDust) {
  // Space goes down at 0.1 and is never released, so the nozzle is still in ghost mode when the
  // summary is taken at 1 s.
  VacuumSession session(testing::ShippedVacuumData(), 2, ParseInputScript("0.1 key space down\n", "hold"));
  RunFor(session, 60);
  RunFacts facts;
  facts.scene = "vacuum";
  const nlohmann::json summary = session.Summary(facts);
  ASSERT_EQ(summary["mode"], "ghost");
  const int streaks = summary["streaksActive"].get<int>();
  EXPECT_GT(streaks, 0);
  const std::string words = VacuumSummaryInWords(summary);
  // The expected text takes its changing figures from the summary itself, so this checks wording,
  // order and number format. The fixed parts, such as 0 eaten, 0 hits and 16384, must hold for
  // this seed and script.
  const std::string expected = "nozzle: ghost mode, streaks " + std::to_string(streaks) + "; hose passes " +
                               std::to_string(summary["hosePasses"].get<int>()) + "; wire stretch " +
                               FormatFloat(summary["wireStretch"].get<double>()) + "\n";
  EXPECT_NE(words.find(expected), std::string::npos) << words;
  const std::string quarry = "ghosts: " + std::to_string(summary["ghosts"].get<int>()) + " about, " +
                             std::to_string(summary["ghostsSpawned"].get<int>()) +
                             " spawned, 0 eaten, 0 hits; dust: " + std::to_string(summary["dustConsumed"].get<int>()) +
                             " of 16384 gone in, " + std::to_string(summary["readbacks"].get<int>()) + " read-backs\n";
  EXPECT_NE(words.find(quarry), std::string::npos) << words;
}

// Each value the run carries from frame to frame in the nozzle, the hose
// and the wire moves the hash: a run that differs only there hashes apart.
TEST(VacuumSession, TheHashCoversTheNozzlesModeAndNextStreakTheHoseAndTheWire) {
  VacuumSession session(testing::ShippedVacuumData(), 2);
  RunFor(session, 30);
  const std::string before = session.StateHash();
  VacuumHead& nozzle = *session.objects().nozzle;
  Vacuum& hose = *session.objects().vacuum;
  VacuumWire& wire = *session.objects().wire;
  // Pointers straight into the live session. They stay good because nothing steps the session
  // while the loop uses them.
  float* const values[] = {&nozzle.ghostModeTransitionT, &nozzle.nextLineSpawnTime, &hose.hosePointsWorld[12].y,
                           &wire.points[7].x, &wire.pointsOld[7].z};
  for (size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    float* value = values[i];
    // Restored from a copy, as adding 0.001 and taking it away again can round to a slightly
    // different float, and the second check needs the very same hash.
    const float kept = *value;
    *value += 0.001f;
    EXPECT_NE(session.StateHash(), before);
    *value = kept;
    EXPECT_EQ(session.StateHash(), before);
  }
}

// The shipped camera draws through the shared effects the scene names, and
// the character drives the registry's tint itself: its values outlive each
// session, a new session starts them from 0 whatever the last left, and a
// session's end resets them. Three sessions in turn share one registry.
TEST(VacuumSession, TheCameraDrawsThroughTheSharedEffectsAndEachSessionTintsTheSharedOneAfresh) {
  const VacuumSceneData data = testing::ShippedVacuumData();
  const EffectRegistry registry = LoadEffectAssets(FIRECREW_TEST_ASSETS);
  VacuumEffects effects;
  // The chain is resolved from the names in the scene data, while screenCol is fetched by type.
  // Both lead to the same registry object, so what the character writes is what the camera draws.
  effects.chain = ResolveEffects(registry, data.camera.effects, "vacuum.json", "camera.effects");
  effects.screenCol = registry.FindAs<ScreenCol>("screen_col");
  ASSERT_NE(effects.screenCol, nullptr);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // What an earlier scene may have left in the shared effect.
    effects.screenCol->red = 0.3f;
    effects.screenCol->greyScale = 0.4f;
    // Held by pointer so that reset can end the session at a chosen point while the registry and
    // its effects live on.
    auto session = std::make_unique<VacuumSession>(data, 3, std::vector<InputEvent>{}, effects);
    const auto* manager = session->objects().camera->gameObject().GetComponent<PostProcessingManager>();
    ASSERT_NE(manager, nullptr);
    // Compares pointers in order: FXAA has to come before the tint, and both must be the
    // registry's own objects, not copies.
    EXPECT_EQ(manager->effects,
              (std::vector<PostProcessingEffect*>{registry.Find("fxaa"), registry.Find("screen_col")}));
    EXPECT_EQ(&session->screenCol(), effects.screenCol);
    RunFor(*session, 1);
    EXPECT_FLOAT_EQ(effects.screenCol->red, 0.0f);
    EXPECT_FLOAT_EQ(effects.screenCol->greyScale, 0.0f);
    session->objects().player->GhostHit({1.0f, 0.0f, 0.0f});
    // Red is 0.5 at once, without a step, so the 0 checked after the reset can only come from the
    // session ending.
    EXPECT_FLOAT_EQ(effects.screenCol->red, 0.5f);
    session.reset();
    EXPECT_FLOAT_EQ(effects.screenCol->red, 0.0f);
  }
}

}  // namespace
}  // namespace fc
