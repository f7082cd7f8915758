// The outline a sprite is drawn with: it holds every visible texel with a
// texel of margin (what linear filtering reads), leaves out what is
// transparent, and falls back to the square for pixels it cannot read.

#include "platform/render/sprite_outline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/soft_sprite.h"

namespace fc {
namespace {

std::vector<std::uint8_t> Clear(int width, int height) {
  return std::vector<std::uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

void Show(std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] = 255;
}

// Whether point lies inside the convex, counter-clockwise outline (its
// edges included, within rounding).
bool Inside(const SpriteOutline& outline, Vec2 point) {
  for (int i = 0; i < outline.count; ++i) {
    const Vec2 a = outline.corners[static_cast<size_t>(i)];
    const Vec2 b = outline.corners[static_cast<size_t>((i + 1) % outline.count)];
    const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    if (cross < -1e-5f) return false;
  }
  return true;
}

// In quad units: x = u - 0.5, y = 0.5 - v.
Vec2 Texel(int x, int y, int side, float dx, float dy) {
  return {(static_cast<float>(x) + dx) / static_cast<float>(side) - 0.5f,
          0.5f - (static_cast<float>(y) + dy) / static_cast<float>(side)};
}

TEST(SpriteOutlineTest, AnOpaquePictureKeepsTheWholeSquare) {
  const SpriteOutline outline = VisibleOutline(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
  EXPECT_NEAR(outline.Area(), 1.0f, 1e-5f);
  EXPECT_NEAR(SpriteOutline::FullQuad().Area(), 1.0f, 1e-6f);
}

TEST(SpriteOutlineTest, ATransparentPictureHasNoOutline) { EXPECT_EQ(VisibleOutline(4, 4, Clear(4, 4)).count, 0); }

TEST(SpriteOutlineTest, PixelsItCannotReadGiveTheWholeSquare) {
  struct Case {
    const char* what;
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
  } cases[] = {
      {"too few bytes", 4, 4, std::vector<std::uint8_t>(10, 255)},
      {"no size", 0, 4, {}},
      {"a negative size", -2, 2, std::vector<std::uint8_t>(16, 255)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(VisibleOutline(c.width, c.height, c.rgba).Area(), 1.0f, 1e-6f) << c.what;
  }
}

TEST(SpriteOutlineTest, OneVisibleTexelGivesItsCellAndAMarginOfOne) {
  auto rgba = Clear(16, 16);
  Show(rgba, 16, 7, 5);
  const SpriteOutline outline = VisibleOutline(16, 16, rgba);
  // Texels 6..8 across and 4..6 down: a square of three texels a side.
  EXPECT_NEAR(outline.Area(), 9.0f / 256.0f, 1e-5f);
  EXPECT_TRUE(Inside(outline, Texel(7, 5, 16, 0.5f, 0.5f)));
  EXPECT_TRUE(Inside(outline, Texel(6, 4, 16, 0.01f, 0.01f)));
  EXPECT_FALSE(Inside(outline, Texel(9, 5, 16, 0.5f, 0.5f))) << "two texels away";
  EXPECT_FALSE(Inside(outline, Texel(7, 7, 16, 0.5f, 0.5f)));
}

TEST(SpriteOutlineTest, ARoundSpriteIsHeldWholeAndCostsLessThanItsSquare) {
  constexpr int kSide = 64;
  const std::vector<std::uint8_t> rgba = SoftRoundSprite(kSide);
  const SpriteOutline outline = VisibleOutline(kSide, kSide, rgba);
  ASSERT_EQ(outline.count, SpriteOutline::kMostCorners);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (rgba[(static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4 + 3] == 0) continue;
      // The cell and the margin around it that filtering reads.
      for (const auto& [dx, dy] : {std::pair{-1.0f, -1.0f}, {2.0f, -1.0f}, {-1.0f, 2.0f}, {2.0f, 2.0f}}) {
        const Vec2 p = Texel(x, y, kSide, dx, dy);
        if (p.x < -0.5f || p.x > 0.5f || p.y < -0.5f || p.y > 0.5f) continue;  // beyond the picture
        ASSERT_TRUE(Inside(outline, p)) << "texel " << x << ", " << y;
      }
    }
  }
  // A disc fills pi/4 (0.785) of its square; eight sides around it (0.828)
  // and a texel of margin make about 0.88, short of the square.
  EXPECT_LT(outline.Area(), 0.9f);
  EXPECT_GT(outline.Area(), 0.785f);
}

}  // namespace
}  // namespace fc
