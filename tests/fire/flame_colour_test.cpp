// A fire's colours: every hit flashes it white at half opacity for 0.1 s and
// leaves it one step darker; all fires start from the colours of the first
// fire initialised.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fire_scene.h"

namespace fc {
namespace {

using testing::FireScene;
using testing::PristineLowerGradient;
using testing::PristineUpperGradient;

// Drives single fires through FireScene and compares two views of their colours: newColors, which
// a hit steps down at once, and the gradients on the particle system, which stay white until the
// flash has run out. Tests therefore read newColors straight after Hit, but step Frames, at 60
// frames to the second, before they compare the shown gradients. Darkened works out the expected
// keys from the pristine gradient, and ExpectKeysNear compares them with a tolerance. The life of
// 100 is far above the twelve hits of the longest test, so no fire goes out halfway.
constexpr int kLongLife = 100;

// Reads the emitter's live setting, so the same call gives white during a flash and the darkened
// colours after it.
const MinMaxGradient& Shown(const FlameObject& fire) { return fire.flameParticleSystem->colorOverLifetime().color; }

std::vector<float> Times(const std::vector<ColorKey>& keys) {
  std::vector<float> times;
  for (const ColorKey& key : keys) times.push_back(key.time);
  return times;
}

// The keys a gradient shows after the given number of hits: red and green
// 0.1 lower per hit, a green of exactly 0 left as it is.
std::vector<ColorKey> Darkened(const ColorGradient& pristine, int hits) {
  std::vector<ColorKey> keys = pristine.colorKeys();
  for (ColorKey& key : keys) {
    // Subtracts step by step instead of taking 0.1 * hits off at once, because the test for an
    // exact zero depends on the rounding of each step. A green of 0.5 is left a tiny rest above 0
    // after five steps, so a sixth step still takes it to about -0.1.
    for (int i = 0; i < hits; ++i) {
      key.color.r -= 0.1f;
      if (key.color.g != 0.0f) key.color.g -= 0.1f;
    }
  }
  return keys;
}

void ExpectKeysNear(const std::vector<ColorKey>& actual, const std::vector<ColorKey>& expected) {
  // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
  // carries on with its next check.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("key " + std::to_string(i));
    EXPECT_NEAR(actual[i].color.r, expected[i].color.r, 1e-5f);
    EXPECT_NEAR(actual[i].color.g, expected[i].color.g, 1e-5f);
    EXPECT_NEAR(actual[i].color.b, expected[i].color.b, 1e-5f);
    EXPECT_NEAR(actual[i].color.a, expected[i].color.a, 1e-5f);
    // Times are compared exactly, since darkening does no arithmetic on them.
    EXPECT_EQ(actual[i].time, expected[i].time);
  }
}

class FlameColour : public ::testing::Test {
 protected:
  FireScene fires;
};

TEST_F(FlameColour, AHitDarkensAStepColourByATenthOfRedAndGreen) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f}, kLongLife);
  ASSERT_EQ(fire.newColors.front().color, (Rgba{1.0f, 0.5f, 0.0f, 1.0f}));
  fires.Hit(fire);
  const Rgba once = fire.newColors.front().color;
  EXPECT_NEAR(once.r, 0.9f, 1e-6f);
  EXPECT_NEAR(once.g, 0.4f, 1e-6f);
  EXPECT_EQ(once.b, 0.0f);
  EXPECT_EQ(once.a, 1.0f);
}

TEST_F(FlameColour, AGreenThatIsNotExactlyZeroKeepsFallingBelowZero) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f}, kLongLife);
  // Five steps of 0.1f off 0.5 do not reach exactly 0, so the rule that spares a zero green does
  // not apply and the sixth hit goes below zero.
  fires.Hit(fire, 5);
  const float afterFive = fire.newColors.front().color.g;
  EXPECT_GT(afterFive, 0.0f) << "five tenths off 0.5 leave a rounding rest";
  EXPECT_LT(afterFive, 1e-6f);
  fires.Hit(fire);
  EXPECT_NEAR(fire.newColors.front().color.g, -0.1f, 1e-6f);
  EXPECT_NEAR(fire.newColors.front().color.r, 0.4f, 1e-6f);
}

TEST_F(FlameColour, AKeyWithNoGreenKeepsItWhileItsRedFallsBelowZero) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f}, kLongLife);
  for (int hit = 1; hit <= 12; ++hit) {
    SCOPED_TRACE("hit " + std::to_string(hit));
    fires.Hit(fire);
    // The last key starts with red 1 and green 0, so green is spared from the first hit on, while
    // red reaches 1.0 - 1.2 = -0.2 at hit 12.
    const Rgba key = fire.newColors.back().color;
    EXPECT_EQ(key.g, 0.0f);
    EXPECT_NEAR(key.r, 1.0f - 0.1f * static_cast<float>(hit), 1e-5f);
  }
  EXPECT_LT(fire.newColors.back().color.r, 0.0f) << "no channel is clamped";
}

TEST_F(FlameColour, AFlashIsWhiteAtHalfOpacityAndGivesWayToTheDarkerColours) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f}, kLongLife);
  fires.Hit(fire);
  for (const ColorGradient* shown : {&Shown(fire).gradientMin, &Shown(fire).gradientMax}) {
    // Samples between the keys as well as at the ends, so a coloured key left anywhere in the
    // gradient would show.
    for (float t : {0.0f, 0.25f, 0.5f, 0.7f, 1.0f}) {
      EXPECT_EQ(shown->Evaluate(t), (Rgba{1.0f, 1.0f, 1.0f, 0.5f})) << "at " << t;
    }
    for (const AlphaKey& key : shown->alphaKeys()) EXPECT_EQ(key.alpha, 0.5f);
  }
  // The flash repaints the keys but keeps their number and times.
  EXPECT_EQ(Times(Shown(fire).gradientMin.colorKeys()), Times(PristineLowerGradient().colorKeys()));
  EXPECT_EQ(Times(Shown(fire).gradientMax.colorKeys()), Times(PristineUpperGradient().colorKeys()));

  // Five and then seven frames bracket the 0.1 s flash: still white at the first check, darkened
  // at the second.
  fires.Frames(5);  // 0.083 s
  EXPECT_EQ(Shown(fire).gradientMin.Evaluate(0.0f), (Rgba{1.0f, 1.0f, 1.0f, 0.5f})) << "the flash lasts 0.1 s";

  fires.Frames(2);  // 0.117 s
  ExpectKeysNear(Shown(fire).gradientMin.colorKeys(), Darkened(PristineLowerGradient(), 1));
  ExpectKeysNear(Shown(fire).gradientMax.colorKeys(), Darkened(PristineUpperGradient(), 1));
  EXPECT_EQ(Shown(fire).gradientMin.alphaKeys(), PristineLowerGradient().alphaKeys());
  EXPECT_EQ(Shown(fire).gradientMax.alphaKeys(), PristineUpperGradient().alphaKeys());
}

TEST_F(FlameColour, AHitDuringAFlashFlashesAgainAndEndsOnTheColoursOfTheLastHit) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f}, kLongLife);
  fires.Hit(fire);
  fires.Frames(3);
  fires.Hit(fire);
  // Seven frames after the first hit its own flash would be over. White at this point shows that
  // the end of the first flash does not cut the second one short.
  fires.Frames(4);  // 0.117 s after the first hit, 0.067 s after the second
  EXPECT_EQ(Shown(fire).gradientMax.Evaluate(0.5f), (Rgba{1.0f, 1.0f, 1.0f, 0.5f}));
  fires.Frames(3);
  ExpectKeysNear(Shown(fire).gradientMin.colorKeys(), Darkened(PristineLowerGradient(), 2));
  ExpectKeysNear(Shown(fire).gradientMax.colorKeys(), Darkened(PristineUpperGradient(), 2));
}

TEST_F(FlameColour, EveryFireStartsFromTheColoursOfTheFirstFireInitialised) {
  FlameObject& first = fires.SpawnFire({0.0f, 0.0f, 5.0f}, kLongLife);
  ASSERT_EQ(fires.director->fireColorData.size(), 1u);
  const AIManager::ColorData& record = fires.director->fireColorData.at(0);
  EXPECT_EQ(record.initialColorKeysGradientMin, PristineLowerGradient().colorKeys());
  EXPECT_EQ(record.initialColorKeysGradientMax, PristineUpperGradient().colorKeys());
  EXPECT_EQ(record.initialAlphaKeysGradientMin, PristineLowerGradient().alphaKeys());
  EXPECT_EQ(record.initialAlphaKeysGradientMax, PristineUpperGradient().alphaKeys());
  EXPECT_EQ(Shown(first).gradientMin, PristineLowerGradient());

  // A fire whose emitter shows other colours, as one that was hit before.
  FlameObject& second = *fires.director->fireObjectPool->m_freeList.front();
  // Blue differs from the pristine colours in every key, so a fire that started from its own
  // emitter's colours would fail the checks below.
  const ColorGradient blue({{Rgba{0.0f, 0.0f, 1.0f, 1.0f}, 0.0f}, {Rgba{0.0f, 0.2f, 0.8f, 1.0f}, 1.0f}},
                           {{0.3f, 0.0f}});
  second.flameParticleSystem->colorOverLifetime().color = MinMaxGradient(blue, blue);
  FlameObject& placed = fires.SpawnFire({3.0f, 0.0f, 5.0f}, kLongLife);
  // The rest of the test means something only if the pool handed out the very fire that was
  // repainted.
  ASSERT_EQ(&placed, &second);

  EXPECT_EQ(Shown(second).gradientMin, PristineLowerGradient());
  EXPECT_EQ(Shown(second).gradientMax, PristineUpperGradient());
  ASSERT_EQ(second.newColors.size(), 2u);
  EXPECT_EQ(second.newColors.front().color, PristineLowerGradient().colorKeys().front().color);
  EXPECT_EQ(fires.director->fireColorData.size(), 1u);
  EXPECT_EQ(fires.director->fireColorData.at(0).initialColorKeysGradientMin, PristineLowerGradient().colorKeys())
      << "the record is never replaced";
}

TEST_F(FlameColour, AFireTakenAgainFromThePoolDarkensFromThePristineColours) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  fires.PutOut(fire);
  // Ten frames outlast the flash, so the comparison below sees darkened colours and not the white
  // ones.
  fires.Frames(10);
  ASSERT_NE(Shown(fire).gradientMin, PristineLowerGradient()) << "four hits have darkened it";

  FlameGroup& group = fires.SpawnGroup({6.0f, 0.0f, 5.0f}, 4.0f, kLongLife);
  // The returned fire went to the back of the free list, so the fourth place of the group gets it.
  ASSERT_EQ(group.allEnemies.back(), &fire);
  EXPECT_EQ(Shown(fire).gradientMin, PristineLowerGradient());
  EXPECT_EQ(Shown(fire).gradientMax, PristineUpperGradient());
  // This fire has been initialised twice. A size of still 2 shows that the step colours are
  // rebuilt and not added to the old ones.
  ASSERT_EQ(fire.newColors.size(), 2u);
  EXPECT_EQ(fire.newColors.front().color, PristineLowerGradient().colorKeys().front().color);

  fires.Hit(fire);
  fires.Frames(7);
  // One step below pristine, not five: the four hits of the earlier life leave no trace.
  ExpectKeysNear(Shown(fire).gradientMin.colorKeys(), Darkened(PristineLowerGradient(), 1));
  ExpectKeysNear(Shown(fire).gradientMax.colorKeys(), Darkened(PristineUpperGradient(), 1));
}

}  // namespace
}  // namespace fc
