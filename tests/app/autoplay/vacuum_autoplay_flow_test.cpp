// The vacuum autoplayer in the shipped room with ghosts placed by hand: it
// raises the nozzle before a ghost reaches the cone and keeps it up until
// the ghost dies, turns round for a ghost behind it, lets go afterwards and
// sweeps the floor inside the walls; a pause in the middle of a chase and
// the character's death leave it sound, a ghost made after an eaten one is
// chased afresh, and sessions made one after another play the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/autoplay/vacuum_autoplayer.h"
#include "app/data/vacuum_scene_data.h"
#include "app/shipped_vacuum_data.h"
#include "app/vacuum_session.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "vacuum/floor_spawner.h"
#include "vacuum/ghost.h"
#include "vacuum/ghost_spawner.h"
#include "vacuum/player_controller.h"
#include "vacuum/vacuum_head.h"

namespace fc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

GhostSettings SlowGhost() {
  GhostSettings s;
  s.moveSpeed = 1.5f;
  s.attackDstThreshold = 0.5f;
  s.attackLungeDst = 1.5f;
  s.attackForce = 4.0f;
  s.attackCooldownTime = 1.0f;
  s.shieldDuration = 0.5f;
  s.numParticles = 10;
  s.size = 0.1f;
  return s;
}

struct AutoplayRoom {
  explicit AutoplayRoom(std::uint32_t seed = 7)
      : data(testing::ShippedVacuumData()),
        session(std::make_unique<VacuumSession>(data, seed, std::vector<InputEvent>{}, VacuumEffects{}, nullptr,
                                                SessionAudio{}, /*drawing=*/nullptr,
                                                /*autoplay=*/true)) {
    session->SetScreenSize(1280, 720);
    // Only the ghosts a test places: the room's spawner never comes round.
    session->objects().ghostSpawner->initialDelay = 1e6f;
  }

  Scene& scene() { return session->scene(); }
  const VacuumAutoplayer& autoplayer() const { return *session->autoplayer(); }
  const PlayerController& player() const { return *session->objects().player; }
  const VacuumHead& nozzle() const { return *session->objects().nozzle; }
  bool keyHeld() { return session->input().GetKey(VacuumHead::ModeKey); }
  Vec3 character() const { return player().transform().position(); }

  // A ghost at a floor offset from the character, between frames.
  Ghost& PlaceGhost(Vec2 offset, const GhostSettings& settings = SlowGhost()) {
    GameObject& object = scene().CreateObject("Ghost");
    const Vec3 at = character();
    object.transform().setPosition({at.x + offset.x, 0.5f, at.z + offset.y});
    return object.AddComponent<Ghost>(settings);
  }
  bool Holds(const Ghost* ghost) const {
    const std::vector<Ghost*> all = session->scene().FindAll<Ghost>(true);
    return std::find(all.begin(), all.end(), ghost) != all.end();
  }
  // Whether the ghost stands in the suction cone by the ghost's own test.
  bool InCone(const Ghost& ghost) const {
    const Transform& mouth = nozzle().mouth->transform();
    const Vec3 offset = ghost.transform().position() - mouth.position();
    const Vec2 flat{offset.x, offset.z};
    const Vec2 forward = Vec2{mouth.forward().x, mouth.forward().z}.Normalized();
    if (flat.Length() >= nozzle().ghostEatDst) return false;
    const float cosine = std::clamp(Vec2::Dot(flat.Normalized(), forward), -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg < nozzle().ghostEatAngle * 0.5f;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) session->Step(kFrame);
  }

  VacuumSceneData data;
  std::unique_ptr<VacuumSession> session;
};

// What happened to one ghost chased to its death.
struct ChaseRecord {
  bool entered = false;        // it stood in the cone
  bool modeUpOnEntry = false;  // ghost-eating mode was reached by then
  bool died = false;
  bool releasedBeforeDeath = false;
  int framesToDeath = 0;
};

// Runs frames until the ghost dies (at most maxFrames), watching the key.
ChaseRecord ChaseToDeath(AutoplayRoom& room, Ghost& ghost, int maxFrames) {
  ChaseRecord record;
  bool pressed = false;
  for (int frame = 1; frame <= maxFrames; ++frame) {
    room.Frames(1);
    if (ghost.dying) {
      record.died = true;
      record.framesToDeath = frame;
      return record;
    }
    if (!record.entered && room.InCone(ghost)) {
      record.entered = true;
      record.modeUpOnEntry = room.nozzle().InGhostEatingMode();
    }
    if (room.keyHeld()) pressed = true;
    if (pressed && !room.keyHeld()) record.releasedBeforeDeath = true;
  }
  return record;
}

TEST(VacuumAutoplay, RaisesTheNozzleBeforeAGhostArrivesAndHoldsItUntilTheGhostDies) {
  struct Case {
    const char* where;
    Vec2 offset;
  };
  const std::vector<Case> cases = {
      {"ahead", {0.0f, 12.0f}},
      {"behind", {0.0f, -10.0f}},
      {"to the left", {-11.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    AutoplayRoom room;
    room.Frames(1);
    Ghost& ghost = room.PlaceGhost(c.offset);
    const ChaseRecord record = ChaseToDeath(room, ghost, 60 * 30);
    ASSERT_TRUE(record.died) << c.where;
    EXPECT_TRUE(record.entered) << c.where;
    EXPECT_TRUE(record.modeUpOnEntry) << c.where << ": the shield drains from the first frame in the cone";
    EXPECT_FALSE(record.releasedBeforeDeath) << c.where << ": a release restores the shield";
    // Once it has gone, the key comes up and the sweep goes on.
    room.Frames(70);
    EXPECT_FALSE(room.Holds(&ghost)) << c.where;
    EXPECT_FALSE(room.keyHeld()) << c.where;
    EXPECT_FALSE(room.autoplayer().chasing()) << c.where;
    const Vec3 before = room.character();
    room.Frames(60);
    EXPECT_GT(Vec2::Distance({before.x, before.z}, {room.character().x, room.character().z}), 1.0f) << c.where;
  }
}

TEST(VacuumAutoplay, WithNoGhostsItSweepsTheFloorInsideTheWalls) {
  AutoplayRoom room;
  const FloorSpawner& floor = *room.session->objects().floor;
  const Vec3 centre = floor.transform().position();
  const float halfX = floor.size.x * 0.5f - 1.0f;
  const float halfZ = floor.size.y * 0.5f - 1.0f;
  float walked = 0.0f;
  Vec3 last = room.character();
  std::size_t highestPoint = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    room.Frames(1);
    const Vec3 at = room.character();
    ASSERT_LE(std::abs(at.x - centre.x), halfX) << "frame " << frame;
    ASSERT_LE(std::abs(at.z - centre.z), halfZ) << "frame " << frame;
    ASSERT_FALSE(room.keyHeld()) << "frame " << frame;
    walked += Vec2::Distance({last.x, last.z}, {at.x, at.z});
    last = at;
    highestPoint = std::max(highestPoint, room.autoplayer().sweep()->index());
  }
  // At 3 units a second it walks most of the minute, corner after corner.
  EXPECT_GT(walked, 120.0f);
  EXPECT_GE(highestPoint, 4u);
  EXPECT_TRUE(room.nozzle().InDustMode());
}

TEST(VacuumAutoplay, TheDragStaysOnTheScreenAndOffTheButtonsWhateverItsSize) {
  struct Case {
    int width;
    int height;
  };
  // At 320 x 180 the dash button covers the usual place for the finger.
  for (const Case c : {Case{1280, 720}, Case{320, 180}, Case{1080, 1920}}) {
    AutoplayRoom room;
    room.session->SetScreenSize(c.width, c.height);
    const Vec3 start = room.character();
    for (int frame = 0; frame < 60 * 5; ++frame) {
      room.Frames(1);
      const Vec2 pointer = room.session->input().pointerPosition();
      ASSERT_GE(pointer.x, 0.0f) << c.width << " x " << c.height;
      ASSERT_GE(pointer.y, 0.0f) << c.width << " x " << c.height;
      ASSERT_LE(pointer.x, static_cast<float>(c.width)) << c.width << " x " << c.height;
      ASSERT_LE(pointer.y, static_cast<float>(c.height)) << c.width << " x " << c.height;
    }
    EXPECT_EQ(room.player().dashesStarted(), 0) << c.width << " x " << c.height;
    EXPECT_GT(Vec2::Distance({start.x, start.z}, {room.character().x, room.character().z}), 5.0f)
        << c.width << " x " << c.height;
  }
}

TEST(VacuumAutoplay, APauseInTheMiddleOfAChaseHoldsEverythingAndPlayGoesOnAfter) {
  AutoplayRoom room;
  room.Frames(1);
  Ghost& ghost = room.PlaceGhost({0.0f, 8.0f});
  int frames = 0;
  while (!room.autoplayer().holding() && frames++ < 60 * 20) room.Frames(1);
  ASSERT_TRUE(room.autoplayer().holding());
  room.Frames(5);
  ASSERT_FALSE(ghost.dying) << "the pause should come before the ghost is eaten";
  const Vec3 ghostBefore = ghost.transform().position();
  const float modeBefore = room.nozzle().ghostModeTransitionT;
  const float shieldBefore = ghost.shieldT;

  room.scene().time().setTimeScale(0.0f);
  room.Frames(120);
  EXPECT_TRUE(room.keyHeld());
  EXPECT_TRUE(room.session->input().pointerHeld()) << "the finger stays on the stick";
  EXPECT_EQ(ghost.transform().position(), ghostBefore);
  EXPECT_EQ(room.nozzle().ghostModeTransitionT, modeBefore);
  EXPECT_EQ(ghost.shieldT, shieldBefore);

  room.scene().time().setTimeScale(1.0f);
  const ChaseRecord record = ChaseToDeath(room, ghost, 60 * 20);
  EXPECT_TRUE(record.died);
  EXPECT_FALSE(record.releasedBeforeDeath);
}

TEST(VacuumAutoplay, TheCharactersDeathLetsGoOfEverythingAndPlayStops) {
  AutoplayRoom room;
  room.Frames(1);
  room.PlaceGhost({0.0f, 8.0f});
  int frames = 0;
  while (!room.autoplayer().holding() && frames++ < 60 * 20) room.Frames(1);
  ASSERT_TRUE(room.autoplayer().holding());
  ASSERT_TRUE(room.session->input().pointerHeld());
  PlayerController& player = *room.session->objects().player;
  for (int hit = 0; hit < 3; ++hit) player.GhostHit({0.0f, 0.0f, 1.0f});
  ASSERT_LE(player.livesRemaining, 0);
  room.Frames(1);
  EXPECT_TRUE(room.autoplayer().stopped());
  EXPECT_FALSE(room.keyHeld());
  EXPECT_FALSE(room.session->input().pointerHeld());
  // The ghosts go on attacking the fallen character; the hand stays off.
  room.PlaceGhost({3.0f, 3.0f});
  room.Frames(60 * 5);
  EXPECT_FALSE(room.keyHeld());
  EXPECT_FALSE(room.session->input().pointerHeld());
  EXPECT_FALSE(room.nozzle().InGhostEatingMode());
}

TEST(VacuumAutoplay, AGhostMadeAfterAnEatenOneIsChasedAfresh) {
  AutoplayRoom room;
  room.Frames(1);
  for (int round = 0; round < 3; ++round) {
    Ghost& ghost = room.PlaceGhost({round % 2 == 0 ? 6.0f : -6.0f, 7.0f});
    const ChaseRecord record = ChaseToDeath(room, ghost, 60 * 30);
    ASSERT_TRUE(record.died) << "round " << round;
    EXPECT_TRUE(record.modeUpOnEntry) << "round " << round;
    EXPECT_FALSE(record.releasedBeforeDeath) << "round " << round;
    room.Frames(70);  // removed, its memory free for the next one
    ASSERT_FALSE(room.Holds(&ghost));
    EXPECT_FALSE(room.autoplayer().chasing()) << "round " << round;
  }
}

TEST(VacuumAutoplay, SessionsMadeOneAfterAnotherPlayTheSame) {
  const auto run = [] {
    AutoplayRoom room(11);
    room.Frames(1);
    room.PlaceGhost({5.0f, 9.0f});
    room.Frames(60 * 8);
    room.PlaceGhost({-9.0f, -4.0f});
    room.Frames(60 * 8);
    return room.session->StateHash();
  };
  const std::string first = run();
  EXPECT_EQ(run(), first);
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace fc
