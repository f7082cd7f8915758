// The plank floor: columns of planks of one width across the floor's x
// extent (a 0.01 margin at the far edge), each filled from the front with
// planks of random length, the last cut to end at the back edge; planks lie
// at height 0, 0.01 thick, tinted from the palette; the same seed gives the
// same floor; regenerating removes only the object's first child; and the
// scene's random sequence is left as it was.

#include "vacuum/floor_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

namespace fc {
namespace {

// What the tests compare of a plank. Equality is exact on every float, so two lists of planks are
// equal only if they hold identical planks in the same order.
struct Plank {
  Vec3 position;
  Vec3 scale;
  Rgba color;
  bool operator==(const Plank&) const = default;
};

// A scene with one floor, 3 by 4 units, with planks 1 to 2 long and a fixed seed. The constructor
// generates nothing: a test first changes the settings it is about, then calls Generate. The plank
// width is left at its default, which the tests rely on being 1.
struct FloorScene {
  explicit FloorScene(Vec3 at = {}, std::uint32_t sceneSeed = 3) : scene(std::make_unique<Scene>(sceneSeed)) {
    GameObject& object = scene->CreateObject("Floor");
    object.transform().setPosition(at);
    floor = &object.AddComponent<FloorSpawner>();
    floor->size = {3.0f, 4.0f};
    floor->plankLengthMinMax = {1.0f, 2.0f};
    floor->seed = 11;
    floor->cols = {Rgba{0.5f, 0.3f, 0.2f, 1.0f}, Rgba{0.6f, 0.4f, 0.2f, 1.0f}};
    floor->noise = 0.1f;
  }

  // Reads the planks afresh from the holder's children at each call, so a list taken before a
  // regeneration still describes the old floor. Without a holder the list is empty.
  std::vector<Plank> Planks() const {
    std::vector<Plank> planks;
    if (floor->holder == nullptr) return planks;
    for (Transform* child : floor->holder->transform().children()) {
      const MeshRenderer* look = child->gameObject().GetComponent<MeshRenderer>();
      planks.push_back({child->position(), child->localScale(), look != nullptr ? look->material.color : Rgba{}});
    }
    return planks;
  }
  // The distinct x positions in ascending order, which lets a test pair them by index with an
  // expected list.
  std::set<float> Columns() const {
    std::set<float> xs;
    // Rounding to a thousandth keeps float noise from splitting one column in two. It moves x by
    // at most about 0.0005, which is inside the 1e-3 that Column and the column test allow.
    for (const Plank& plank : Planks()) xs.insert(std::round(plank.position.x * 1000.0f) / 1000.0f);
    return xs;
  }
  // The planks of the column at x, front to back.
  std::vector<Plank> Column(float x) const {
    std::vector<Plank> column;
    for (const Plank& plank : Planks()) {
      if (std::fabs(plank.position.x - x) < 1e-3f) column.push_back(plank);
    }
    // Sorted by z so that callers need not depend on the order in which the planks were made.
    std::sort(column.begin(), column.end(), [](const Plank& a, const Plank& b) { return a.position.z < b.position.z; });
    return column;
  }

  std::unique_ptr<Scene> scene;
  FloorSpawner* floor = nullptr;
};

// A floor width, the x of the floor's centre and the column centres expected from them, listed in
// ascending order to match Columns.
struct ColumnCase {
  float width;
  float centreX;
  std::vector<float> columns;
};

class FloorColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(FloorColumns, SpanTheWidthWithAMarginAtTheFarEdge) {
  const ColumnCase c = GetParam();
  FloorScene s({c.centreX, 0.0f, 0.0f});
  s.floor->size.x = c.width;
  s.floor->Generate();
  const std::set<float> columns = s.Columns();
  // Has to stop the test on a mismatch, since the loop below indexes the expected list once per
  // column found.
  ASSERT_EQ(columns.size(), c.columns.size());
  size_t i = 0;
  for (const float x : columns) EXPECT_NEAR(x, c.columns[i++], 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Widths, FloorColumns,
                         ::testing::Values(ColumnCase{3.0f, 0.0f, {-1, 0, 1}},
                                           // The 0.01 margin keeps a sliver from becoming a column.
                                           ColumnCase{3.005f, 0.0f, {-1.0025f, -0.0025f, 0.9975f}},
                                           ColumnCase{3.0f, 10.0f, {9, 10, 11}},
                                           ColumnCase{4.0f, 0.0f, {-1.5f, -0.5f, 0.5f, 1.5f}},
                                           ColumnCase{0.5f, 0.0f, {}}));

TEST(FloorPlanks, AColumnThatAddsUpExactlyEndsFlushWithTheEdge) {
  FloorScene s;
  // Equal minimum and maximum take the chance out of the length: 2 + 2 fills the depth of 4
  // exactly, and no third plank of zero length may follow.
  s.floor->plankLengthMinMax = {2.0f, 2.0f};
  s.floor->Generate();
  const std::vector<Plank> column = s.Column(0.0f);
  ASSERT_EQ(column.size(), 2u);
  EXPECT_FLOAT_EQ(column[0].position.z - column[0].scale.z / 2.0f, -2.0f);
  EXPECT_FLOAT_EQ(column[1].position.z + column[1].scale.z / 2.0f, 2.0f);
}

TEST(FloorPlanks, ALongerRandomLengthIsCutToFit) {
  FloorScene s;
  s.floor->size.y = 5.0f;
  // Every draw is 3 long on a depth of 5, so the second plank must shrink to 2 and be centred at z
  // = 1.5 to end at 2.5.
  s.floor->plankLengthMinMax = {3.0f, 3.0f};
  s.floor->Generate();
  for (const float x : {-1.0f, 0.0f, 1.0f}) {
    const std::vector<Plank> column = s.Column(x);
    ASSERT_EQ(column.size(), 2u) << "column " << x;
    EXPECT_FLOAT_EQ(column[0].scale.z, 3.0f);
    EXPECT_FLOAT_EQ(column[1].scale.z, 2.0f) << "cut to the 2 units left";
    EXPECT_FLOAT_EQ(column[1].position.z + column[1].scale.z / 2.0f, 2.5f);
  }
}

TEST(FloorPlanks, EveryColumnIsFilledFrontToBackWithoutGapsOrOverlaps) {
  FloorScene s;
  s.floor->size = {6.0f, 17.3f};
  s.floor->plankLengthMinMax = {0.7f, 2.9f};
  s.floor->Generate();
  for (const float x : s.Columns()) {
    // z is the edge reached so far. Each plank must start there and then moves it on by its own
    // length, so a gap or an overlap shows at the plank where it occurs.
    float z = -17.3f / 2.0f;
    for (const Plank& plank : s.Column(x)) {
      EXPECT_NEAR(plank.position.z - plank.scale.z / 2.0f, z, 1e-4f);
      // The lower bound is 0 and not the minimum length of 0.7, because the last plank is cut to
      // whatever is left.
      EXPECT_GE(plank.scale.z, 0.0f);
      EXPECT_LE(plank.scale.z, 2.9f + 1e-5f);
      z += plank.scale.z;
    }
    // A column may stop up to 0.01 short of the back edge.
    EXPECT_NEAR(z, 17.3f / 2.0f, 0.01f + 1e-4f);
  }
}

TEST(FloorPlanks, LieAtHeightZeroWithThicknessOneHundredthWhateverTheFloorsHeight) {
  for (const float height : {0.0f, 5.0f, -2.5f}) {
    FloorScene s({0.0f, height, 0.0f});
    s.floor->plankWidth = 0.75f;
    s.floor->Generate();
    ASSERT_FALSE(s.Planks().empty());
    for (const Plank& plank : s.Planks()) {
      EXPECT_FLOAT_EQ(plank.position.y, 0.0f) << "floor at " << height;
      EXPECT_FLOAT_EQ(plank.scale.y, 0.01f);
      EXPECT_FLOAT_EQ(plank.scale.x, 0.75f);
    }
  }
}

TEST(FloorPlanks, TakeAPaletteColourShiftedByAtMostHalfTheNoiseWithAlphaRaisedByOne) {
  FloorScene s;
  s.floor->size = {10.0f, 10.0f};
  s.floor->Generate();
  std::set<int> used;
  for (const Plank& plank : s.Planks()) {
    bool fromPalette = false;
    for (size_t k = 0; k < s.floor->cols.size(); ++k) {
      const Rgba base = s.floor->cols[k];
      // The shift is read off the red channel, and green and blue must then show the same one: a
      // base of (0.5, 0.3, 0.2) shifted by 0.03 is (0.53, 0.33, 0.23). The two palette colours
      // differ in red and green but share their blue, so no plank can match both.
      const float n = plank.color.r - base.r;
      if (std::fabs(n) <= 0.05f + 1e-6f && std::fabs(plank.color.g - base.g - n) < 1e-5f &&
          std::fabs(plank.color.b - base.b - n) < 1e-5f) {
        fromPalette = true;
        used.insert(static_cast<int>(k));
      }
    }
    EXPECT_TRUE(fromPalette) << plank.color.r << " " << plank.color.g << " " << plank.color.b;
    // The palette's alpha is 1, so raised by one it is 2.
    EXPECT_FLOAT_EQ(plank.color.a, 2.0f);
  }
  EXPECT_EQ(used.size(), 2u) << "both palette colours are drawn";
}

TEST(FloorGeneration, TheSameSeedGivesTheSameFloorAndAnotherSeedAnother) {
  FloorScene a(Vec3{}, 1);
  FloorScene b(Vec3{}, 99);  // the scene's own seed does not matter
  a.floor->size = b.floor->size = {8.0f, 12.0f};
  a.floor->Generate();
  b.floor->Generate();
  EXPECT_FALSE(a.Planks().empty());
  EXPECT_EQ(a.Planks(), b.Planks());
  // Generating again must restart from the floor's seed; carrying on with the random sequence
  // would lay different planks.
  a.floor->Generate();
  EXPECT_EQ(a.Planks(), b.Planks()) << "regenerating gives the same floor again";
  b.floor->seed = 12;
  b.floor->Generate();
  EXPECT_NE(a.Planks(), b.Planks());
}

TEST(FloorGeneration, RegeneratingRemovesOnlyTheFirstChild) {
  FloorScene s;
  s.floor->Generate();
  GameObject* first = s.floor->holder;
  // Created after the holder, so it is the second child and must survive.
  GameObject& other = s.scene->CreateObject("Other", &s.floor->transform());
  ASSERT_EQ(s.floor->transform().childCount(), 2u);
  s.floor->Generate();
  EXPECT_EQ(s.scene->FindObject("Other"), &other);
  ASSERT_EQ(s.floor->transform().childCount(), 2u);
  // With the old holder gone, the other object moves up to index 0 and the new holder is added
  // behind it.
  EXPECT_EQ(s.floor->transform().GetChild(0), &other.transform());
  EXPECT_EQ(s.floor->transform().GetChild(1), &s.floor->holder->transform());
  EXPECT_NE(s.floor->holder, first);
  int holders = 0;
  // Searches the whole scene, so an old holder that was only detached from the floor would still
  // be counted.
  for (const auto& object : s.scene->objects()) holders += object->name() == "Holder" ? 1 : 0;
  EXPECT_EQ(holders, 1) << "the old holder and its planks are gone";
}

TEST(FloorGeneration, KeepsTheScenesRandomSequence) {
  FloorScene s;
  Random& random = s.scene->random();
  const RandomState before = random.GetState();
  s.floor->GenerateKeepingRandom();
  EXPECT_EQ(random.GetState(), before);
  EXPECT_FALSE(s.Planks().empty());
  // The contrast to the call above: Generate draws from the scene's own random source and leaves
  // it changed.
  s.floor->Generate();
  EXPECT_NE(random.GetState(), before) << "generating alone does seed and draw";
}

TEST(FloorGeneration, AnEditRegeneratesOnTheNextFrameOnlyWithAutoUpdate) {
  FloorScene s;
  s.floor->GenerateKeepingRandom();
  GameObject* first = s.floor->holder;
  s.floor->plankWidth = 0.5f;
  // The edit is reported only once, while autoUpdate is off. It stays pending through the first
  // step, and turning autoUpdate on is enough for the next step to act on it.
  s.floor->OnValidate();
  s.scene->Step(1.0f / 60.0f);
  EXPECT_EQ(s.floor->holder, first) << "autoUpdate is off";
  s.floor->autoUpdate = true;
  const RandomState before = s.scene->random().GetState();
  s.scene->Step(1.0f / 60.0f);
  EXPECT_NE(s.floor->holder, first);
  EXPECT_FALSE(s.floor->needsUpdate);
  // Six columns of width 0.5 across 3 units show that the new floor uses the edited width.
  EXPECT_EQ(s.Columns().size(), 6u);
  // The regeneration done in a frame must keep the random state too, as GenerateKeepingRandom
  // does.
  EXPECT_EQ(s.scene->random().GetState(), before);
}

TEST(FloorGeneration, AWidthOrLengthThatCannotFillTheFloorLeavesItEmpty) {
  // Planks of length 0 would never get to the back edge. In the second pair only the minimum is
  // negative, and that alone must leave the floor empty.
  for (const Vec2 lengths : {Vec2{0.0f, 0.0f}, Vec2{-1.0f, 2.0f}}) {
    FloorScene s;
    s.floor->plankLengthMinMax = lengths;
    s.floor->Generate();
    EXPECT_EQ(s.floor->plankCount(), 0);
  }
  FloorScene s;
  // Likewise, columns of width 0 would never get across the floor.
  s.floor->plankWidth = 0.0f;
  s.floor->Generate();
  EXPECT_EQ(s.floor->plankCount(), 0);
}

}  // namespace
}  // namespace fc
