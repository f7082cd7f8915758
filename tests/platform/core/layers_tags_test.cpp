// Named collision layers and object tags.

#include <gtest/gtest.h>

#include "platform/core/layers.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

TEST(LayerTable, DefineNamesALayerOnceAndRejectsBadRequests) {
  LayerTable layers;
  // A new table already has layer 0 named.
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  EXPECT_EQ(layers.LayerToName(0), "Default");

  const struct {
    const char* name;
    int layer;
    const char* layerName;
    bool accepted;
  } steps[] = {
      {"a free layer", 8, "Water", true},
      {"the same name again on the same layer", 8, "Water", true},
      {"a name already used by another layer", 9, "Water", false},
      {"the last layer", LayerTable::kLayerCount - 1, "Sky", true},
      {"past the last layer", LayerTable::kLayerCount, "Beyond", false},
      {"a negative layer", -1, "Below", false},
      {"an empty name", 3, "", false},
      {"renaming a layer", 8, "Fire", true},
      {"the old name is free again", 9, "Water", true},
  };
  // The rows share one table, so their order matters. Water is taken by layer 8, refused for layer
  // 9, and accepted there once layer 8 has been renamed to Fire.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(layers.Define(s.layer, s.layerName), s.accepted);
  }
  EXPECT_EQ(layers.NameToLayer("Fire"), 8);
  EXPECT_EQ(layers.NameToLayer("Water"), 9);
  // Valid numbers run from 0 to kLayerCount - 1, so the highest one is usable and kLayerCount
  // itself is refused.
  EXPECT_EQ(layers.NameToLayer("Sky"), LayerTable::kLayerCount - 1);
  // A refused request leaves nothing behind, and an unknown name is answered with -1.
  EXPECT_EQ(layers.NameToLayer("Beyond"), -1);
  EXPECT_EQ(layers.NameToLayer("Below"), -1);
  EXPECT_EQ(layers.NameToLayer(""), -1) << "unnamed layers are not found by the empty name";
  EXPECT_EQ(layers.LayerToName(3), "");
  // Asking for a number outside the table, above or below it, is allowed and yields no name.
  EXPECT_EQ(layers.LayerToName(LayerTable::kLayerCount), "");
  EXPECT_EQ(layers.LayerToName(-5), "");
}

TEST(Tags, ObjectsStartUntaggedAndCompareExactly) {
  Scene scene;
  GameObject& player = scene.CreateObject("player");
  EXPECT_EQ(player.tag(), "Untagged");
  EXPECT_TRUE(player.CompareTag("Untagged"));
  player.setTag("Player");
  EXPECT_TRUE(player.CompareTag("Player"));
  EXPECT_FALSE(player.CompareTag("player")) << "tags are case-sensitive";
  EXPECT_FALSE(player.CompareTag("Untagged"));

  EXPECT_EQ(player.layer(), 0);
  // Stops the test on failure, because the name would then resolve to -1 and be set as the layer.
  ASSERT_TRUE(scene.layers().Define(10, "Crew"));
  player.setLayer(scene.layers().NameToLayer("Crew"));
  EXPECT_EQ(scene.layers().LayerToName(player.layer()), "Crew");
}

}  // namespace
}  // namespace fc
