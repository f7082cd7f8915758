// The shipped water-stream layouts: however many streams a tier throws,
// each one crosses the fire it is aimed at, rather than fanning out onto
// empty ground beside it.

#include <gtest/gtest.h>

#include <cmath>

#include "app/data/firefighting_assets.h"

namespace fc {
namespace {

TEST(ShippedStreamLayouts, EveryStreamOfEveryTierCrossesAFireStraightAhead) {
  const FirefightingAssets assets = LoadFirefightingAssets(FIRECREW_TEST_ASSETS);
  const FirefightingSceneData& scene = assets.scene;
  // A head touches a fire when their spheres meet.
  const float reach = scene.fire.triggerRadius + scene.waterHeadRadius;
  ASSERT_GE(scene.powerShoots.size(), 5u);
  for (size_t t = 0; t < scene.powerShoots.size(); ++t) {
    for (size_t s = 0; s < scene.powerShoots[t].streams.size(); ++s) {
      const StreamSceneData& stream = scene.powerShoots[t].streams[s];
      const float length = stream.shootEndPoint.z - stream.shootPoint.z;
      ASSERT_GT(length, 0.0f);
      // Fires from close by to the far end of the throw.
      for (float ahead = 2.0f; ahead <= stream.shootEndPoint.z; ahead += 0.5f) {
        const float along = (ahead - stream.shootPoint.z) / length;
        const float aside = stream.shootPoint.x + (stream.shootEndPoint.x - stream.shootPoint.x) * along;
        EXPECT_LT(std::fabs(aside), reach) << "tier " << t << ", stream " << s << ", a fire " << ahead << " ahead";
      }
    }
  }
}

}  // namespace
}  // namespace fc
