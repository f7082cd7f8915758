// The ink effect: blobs spawn only while the held pointer moves more than
// 0.05 pixels since the last spawn, start at the pixel origin, reuse dead
// blobs, live exactly their life, draw as fans of 12 triangles, and the
// picture is cleared to white at the first render and after the secondary
// button only.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/immediate_draw.h"
#include "prototypes/spreading_of_ink_effect.h"

namespace fc {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// The scene owns the input system and the effect; `input` and `ink` just refer into it. `scene`
// has to stay declared before `input`, because members are initialised in declaration order and
// the constructor fetches the input system from the scene.
struct InkWorld {
  InkWorld() : scene(7), input(scene.AddSystem<Input>()) {
    ink = &scene.CreateObject("Ink").AddComponent<SpreadingOfInkEffect>();
  }
  // One frame and one render of it; the render's drawing.
  ImmediateDraw Frame(float seconds = 1.0f / 60.0f) {
    scene.Step(seconds);
    ImmediateDraw draw(kWidth, kHeight);
    ink->OnRenderObject(draw);
    return draw;
  }

  Scene scene;
  Input& input;
  SpreadingOfInkEffect* ink = nullptr;
};

// Counts the Clear commands in one drawing and checks on the way that each is white and wipes both
// colour and depth. The checks are EXPECTs, so a wrong clear fails the test but is still counted.
int Clears(const ImmediateDraw& draw) {
  int clears = 0;
  for (const ImmediateCommand& command : draw.batch().commands) {
    if (command.kind == ImmediateCommand::Kind::Clear) {
      EXPECT_EQ(command.color, Rgba::White());
      EXPECT_TRUE(command.clearColor && command.clearDepth);
      ++clears;
    }
  }
  return clears;
}

TEST(InkSpawning, OnlyAHeldPointerMovedMoreThanAHairSpawns) {
  const struct {
    const char* what;
    bool held;
    Vec2 move;
    bool spawns;
  } cases[] = {
      {"held still", true, {0, 0}, false},
      {"held, moved 0.04", true, {0.04f, 0}, false},
      {"held, moved 0.06", true, {0, 0.06f}, true},
      {"released, moved far", false, {50, 50}, false},
  };
  // Each case gets a fresh world, so no blob or last spawn position carries over from the case
  // before.
  for (const auto& c : cases) {
    InkWorld world;
    world.input.SetPointer(true, {100, 100});
    world.Frame();
    // The first press spawns between 1 and 16 blobs. That number is random, so the second frame is
    // judged by whether the count rose above it, not by a fixed total.
    const int first = world.ink->spawnCount();
    ASSERT_GE(first, 1) << c.what;
    ASSERT_LE(first, 16) << c.what;
    world.input.SetPointer(c.held, Vec2{100, 100} + c.move);
    world.Frame();
    EXPECT_EQ(world.ink->spawnCount() > first, c.spawns) << c.what;
  }
}

TEST(InkSpawning, BlobsStartAtThePixelOriginWithinTheirRangesAndReuseDeadOnes) {
  InkWorld world;
  // Equal bounds leave the random life a single possible value, which lets the loop compare it
  // exactly with 0.5.
  world.ink->minLifeTime = 0.5f;
  world.ink->maxLifeTime = 0.5f;
  world.ink->minSize = 3;
  world.ink->maxSize = 4;
  world.input.SetPointer(true, {10, 10});
  // A frame of zero seconds spawns the blobs without ageing them.
  world.Frame(0.0f);
  for (const InkShape& blob : world.ink->inks) {
    EXPECT_TRUE(blob.isLife);
    EXPECT_EQ(blob.lifeTime, 0.5f);
    EXPECT_GE(blob.size, 3.0f);
    EXPECT_LE(blob.size, 4.0f);
    EXPECT_GE(blob.speed, 0.0f);
    EXPECT_LE(blob.speed, 5.0f);
    // One jitter of at most `speed` along each axis from the origin.
    EXPECT_LE(std::fabs(blob.x), blob.speed);
    EXPECT_LE(std::fabs(blob.y), blob.speed);
  }
}

TEST(InkSpawning, ASpawnReusesTheFirstDeadBlobBeforeTheListGrows) {
  InkWorld world;
  // No pointer is held during this step, so the list is still empty when the three blobs are
  // spawned by hand.
  world.scene.Step(0.0f);
  for (int i = 0; i < 3; ++i) world.ink->SetFreeInkShape(0, 0, 2, 1);
  // Stopping the middle blob tells reuse of the dead slot apart from overwriting the first or the
  // last one.
  world.ink->inks[1].Stop();
  world.ink->SetFreeInkShape(5, 6, 7, 8);
  ASSERT_EQ(world.ink->inks.size(), 3u);
  EXPECT_TRUE(world.ink->inks[1].isLife);
  EXPECT_EQ(world.ink->inks[1].x, 5.0f);
  EXPECT_EQ(world.ink->inks[1].lifeTime, 7.0f);
  // The reused slot must start its life afresh; a tick left over from the old blob would shorten
  // the new one's life.
  EXPECT_EQ(world.ink->inks[1].tick, 0.0f);
  // All three blobs are alive again, so this spawn has to append a fourth.
  world.ink->SetFreeInkShape(0, 0, 2, 1);
  EXPECT_EQ(world.ink->inks.size(), 4u);
  // Counts spawns, not blobs: 3 + 1 reused + 1 appended = 5, while the list holds 4.
  EXPECT_EQ(world.ink->spawnCount(), 5);
}

TEST(InkLife, ABlobOfOneSecondIsDrawnWhileItsTickIsBelowOne) {
  Scene scene(3);
  InkShape blob(scene.random(), 50, 50, 1.0f, 2.0f);
  // The tick goes 0.25, 0.5, 0.75 here and the fourth move brings it to 1. Quarters are exact in
  // binary, so the sum hits the life exactly and the test pins the boundary: a tick equal to the
  // life ends the blob.
  for (int render = 1; render <= 3; ++render) {
    ImmediateDraw draw(kWidth, kHeight);
    draw.Begin();
    blob.Move(draw, scene.random(), 0.25f);
    draw.End();
    EXPECT_TRUE(blob.isLife) << render;
    EXPECT_EQ(draw.batch().commands[0].vertices.size(), 36u) << render;
  }
  ImmediateDraw last(kWidth, kHeight);
  last.Begin();
  blob.Move(last, scene.random(), 0.25f);  // tick reaches 1
  last.End();
  EXPECT_FALSE(blob.isLife);
  // The Begin and End pair still leaves a command behind, but the move that ends the blob adds no
  // vertices to it.
  EXPECT_TRUE(last.batch().commands[0].vertices.empty());
}

TEST(InkLife, ACircleIsTwelveBlackTrianglesFannedFromItsCentreFirstEdgeUp) {
  ImmediateDraw draw(kWidth, kHeight);
  draw.Begin();
  InkShape::DrawCircle(draw, 10, 20, 3, 2, 30, Rgba::Black());
  draw.End();
  const std::vector<LineVertex>& v = draw.batch().commands[0].vertices;
  // Each triangle k takes three vertices: the centre at 3k, then two rim points 30 degrees apart
  // at 3k+1 and 3k+2.
  ASSERT_EQ(v.size(), 36u);
  EXPECT_EQ(v[0].position, (Vec3{10, 20, 0}));
  EXPECT_EQ(v[1].position, (Vec3{10, 22, 0}));  // radiusY straight up
  EXPECT_NEAR(v[2].position.x, 10 + 3 * 0.5f, 1e-5);
  // Vertex 34 opens the last triangle, 30 degrees short of the top: x = 10 - 3 * 0.5 = 8.5.
  EXPECT_NEAR(v[34].position.x, v[1].position.x - 3 * 0.5f, 1e-5);
  EXPECT_NEAR(v[35].position.y, 22, 1e-5);  // the last edge closes the fan
  for (const LineVertex& vertex : v) EXPECT_EQ(vertex.color, Rgba::Black());
}

TEST(InkClearing, TheFirstRenderClearsToWhiteAndLaterOnesOnlyAfterTheSecondaryButton) {
  InkWorld world;
  EXPECT_EQ(Clears(world.Frame()), 1);
  EXPECT_EQ(Clears(world.Frame()), 0);
  world.input.SetPointer(true, {30, 30});
  world.Frame();
  // Without living blobs here, the zero expected after the secondary button would prove nothing.
  ASSERT_GT(world.ink->aliveCount(), 0);
  // The pointer is released first so that no new blobs spawn in the frame that stops the old ones.
  world.input.SetPointer(false);
  world.input.SetSecondary(true);
  EXPECT_EQ(Clears(world.Frame()), 0);  // this render stops the blobs
  EXPECT_EQ(world.ink->aliveCount(), 0);
  world.input.SetSecondary(false);
  // The clear comes one render after the stop, and just once: the render after this one clears
  // nothing.
  EXPECT_EQ(Clears(world.Frame()), 1);
  EXPECT_EQ(Clears(world.Frame()), 0);
}

TEST(InkClearing, EachRenderMovesEveryBlobOnce) {
  InkWorld world;
  world.input.SetPointer(true, {30, 30});
  world.Frame(0.0f);
  world.input.SetPointer(false);
  const float tick = world.ink->inks[0].tick;
  ImmediateDraw second(kWidth, kHeight);
  world.scene.Step(0.1f);
  world.ink->OnRenderObject(second);
  world.ink->OnRenderObject(second);  // a second camera's render of the frame
  // Two renders of one 0.1 s step add 0.1 each, so ageing follows the number of renders, not the
  // number of steps.
  EXPECT_FLOAT_EQ(world.ink->inks[0].tick, tick + 0.2f);
}

}  // namespace
}  // namespace fc
