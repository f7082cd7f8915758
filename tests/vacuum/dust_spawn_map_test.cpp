// The spawn map made from scene values: one density everywhere, clamped to
// a chance, and no dust in the clear patches; texels lie over the field's
// floor square with x along +x and y along +z.

#include "vacuum/dust_spawn_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace fc {
namespace {

TEST(DustSpawnMap, TexelCentresCoverTheFieldsSquare) {
  struct Case {
    int resolution;
    int x;
    int y;
    Vec2 centre;
  };
  const Case cases[] = {{1, 0, 0, {0.0f, 0.0f}},
                        {2, 0, 0, {-5.0f, -5.0f}},
                        {2, 1, 0, {5.0f, -5.0f}},
                        {2, 0, 1, {-5.0f, 5.0f}},
                        {20, 19, 19, {9.5f, 9.5f}}};
  for (const Case& c : cases) {
    const Vec2 centre = DustSpawnTexelCentre(c.resolution, c.x, c.y);
    EXPECT_FLOAT_EQ(centre.x, c.centre.x) << c.resolution << " " << c.x << " " << c.y;
    EXPECT_FLOAT_EQ(centre.y, c.centre.y) << c.resolution << " " << c.x << " " << c.y;
  }
}

TEST(DustSpawnMap, ClearPatchesHoldNoDustAndTheRestTheDensity) {
  DustSpawnMapSettings settings;
  settings.resolution = 20;  // one unit a texel
  settings.density = 0.6f;
  settings.clearPatches = {{{0.0f, 0.0f}, 2.0f}, {{-8.0f, 8.0f}, 1.0f}};
  const std::vector<float> map = MakeDustSpawnMap(settings);
  ASSERT_EQ(map.size(), 400u);
  const auto at = [&](int x, int y) { return map[static_cast<std::size_t>(y * 20 + x)]; };
  EXPECT_EQ(at(10, 10), 0.0f);  // centre (0.5, 0.5)
  EXPECT_EQ(at(8, 9), 0.0f);    // (-1.5, -0.5): inside radius 2
  EXPECT_EQ(at(12, 10), 0.6f);  // (2.5, 0.5): outside
  EXPECT_EQ(at(2, 18), 0.0f);   // (-7.5, 8.5): the second patch
  EXPECT_EQ(at(19, 0), 0.6f);
  const auto cleared = std::count(map.begin(), map.end(), 0.0f);
  EXPECT_GT(cleared, 12);  // about pi * 4 + pi texels
  EXPECT_LT(cleared, 20);
}

TEST(DustSpawnMap, DensityIsAChanceAndAMapOfNoTexelsIsEmpty) {
  struct Case {
    float density;
    float value;
  };
  for (const Case c : {Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}}) {
    DustSpawnMapSettings settings;
    settings.resolution = 4;
    settings.density = c.density;
    const std::vector<float> map = MakeDustSpawnMap(settings);
    ASSERT_EQ(map.size(), 16u);
    EXPECT_TRUE(std::all_of(map.begin(), map.end(), [&](float v) { return v == c.value; })) << c.density;
  }
  DustSpawnMapSettings none;
  none.resolution = 0;
  EXPECT_TRUE(MakeDustSpawnMap(none).empty());
}

}  // namespace
}  // namespace fc
