/*
 * Draws the power cards, the speaker buttons and the flame particle's picture in code, pixel by
 * pixel. Each drawing function samples its shapes at pixel centres, turns them into coverage from
 * 0 to 1 and writes RGBA bytes, with row 0 as the top and the colour not multiplied by alpha. Card
 * takes its symbol as a function, so the power cards share one frame and differ in colours and
 * symbol. FirefightingSprites pairs each picture with its name; nothing is kept between calls, so
 * each call draws the whole set again.
 */
#include "app/looks/firefighting_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/looks/blank_image.h"

namespace fc {

namespace {

constexpr int kCardWidth = 380;
constexpr int kCardHeight = 105;
// Must stay at or below half the card's height (52.5), or the inner rectangle in
// RoundedRectDistance turns negative.
constexpr float kCornerRadius = 26.0f;
constexpr float kBorder = 6.0f;

using Shape = std::function<float(float x, float y)>;  // coverage 0..1 of a symbol at a pixel

// The clamp matters: a card's sheen can lift a channel to 1.08, which unclamped would give 275 and
// wrap to 19 in a byte.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Signed distance from a rounded rectangle's edge (negative inside).
float RoundedRectDistance(float x, float y, float w, float h, float r) {
  // Distances are taken from an inner rectangle shrunk by r on each side, then r is subtracted,
  // which rounds the corners. On a card, the corner point (0, 0) gives qx = qy = 26, so hypot 36.8
  // less 26 is 10.8, outside; the centre gives -52.5.
  const float qx = std::abs(x - w * 0.5f) - (w * 0.5f - r);
  const float qy = std::abs(y - h * 0.5f) - (h * 0.5f - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float Disc(float x, float y, float cx, float cy, float r) {
  // The half pixel centres a one-pixel soft edge on the radius: coverage is 0.5 at exactly r.
  return std::clamp(r - std::hypot(x - cx, y - cy) + 0.5f, 0.0f, 1.0f);
}

// A water drop: a disc with a point on top.
float Drop(float x, float y, float cx, float cy, float r) {
  float cover = Disc(x, y, cx, cy, r);
  if (y < cy && y > cy - 2.2f * r) {
    // Half the point's width grows from 0 at the tip, 2.2 r above the centre, to r at the centre's
    // height, where it meets the disc at its widest.
    const float half = r * (y - (cy - 2.2f * r)) / (2.2f * r);
    cover = std::max(cover, std::clamp(half - std::abs(x - cx) + 0.5f, 0.0f, 1.0f));
  }
  return cover;
}

// A chevron pointing right: speed.
float Chevron(float x, float y, float cx, float cy, float size) {
  const float dx = x - cx;
  const float dy = std::abs(y - cy);
  // Zero along two 45-degree arms that meet at cx + 0.3 size and end at cx - 0.2 size. This is
  // measured along x, so the stroke's true thickness is smaller by the square root of two.
  const float line = std::abs(dx + dy - size * 0.3f);
  return dy < size * 0.5f ? std::clamp(size * 0.16f - line + 0.5f, 0.0f, 1.0f) : 0.0f;
}

PixelImage Card(Rgba fill, Rgba edge, const Shape& symbol, Rgba symbolColour) {
  PixelImage image = BlankImage(kCardWidth, kCardHeight, 0);
  for (int y = 0; y < kCardHeight; ++y) {
    for (int x = 0; x < kCardWidth; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float d = RoundedRectDistance(px, py, kCardWidth, kCardHeight, kCornerRadius);
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      // 0 deeper than 6.5 pixels inside the edge and 1 from 5.5 outwards, so the border blends
      // softly into the fill.
      const float edgeShare = std::clamp(d + kBorder + 0.5f, 0.0f, 1.0f);
      // A light sheen on the upper half.
      const float sheen = py < kCardHeight * 0.5f ? 0.08f : 0.0f;
      Rgba c = Rgba{fill.r + sheen, fill.g + sheen, fill.b + sheen, 1.0f};
      c = Rgba{c.r + (edge.r - c.r) * edgeShare, c.g + (edge.g - c.g) * edgeShare, c.b + (edge.b - c.b) * edgeShare,
               1.0f};
      const float s = symbol(px, py);
      c = Rgba{c.r + (symbolColour.r - c.r) * s, c.g + (symbolColour.g - c.g) * s, c.b + (symbolColour.b - c.b) * s,
               1.0f};
      const size_t i = (static_cast<size_t>(y) * kCardWidth + static_cast<size_t>(x)) * 4;
      image.rgba[i] = Byte(c.r);
      image.rgba[i + 1] = Byte(c.g);
      image.rgba[i + 2] = Byte(c.b);
      // Alpha comes from the card's outline alone, so a symbol cannot show outside the rounded
      // corners.
      image.rgba[i + 3] = Byte(coverage);
    }
  }
  return image;
}

// A tongue of flame for fire particles: white (the particle's colour tints
// it), round and soft at the bottom, narrowing to a point at the top.
PixelImage FlameTongue() {
  constexpr int kSize = 64;
  constexpr float kTip = 0.04f;     // top of the tongue, as a share of the height
  constexpr float kBelly = 0.62f;   // centre of its round bottom
  constexpr float kRadius = 0.33f;  // of the round bottom
  PixelImage image = BlankImage(kSize, kSize, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
      const float v = (static_cast<float>(y) + 0.5f) / kSize;
      float d = 1.0f;  // 0 on the centre line, 1 at the edge
      if (v >= kBelly) {
        d = std::hypot(u, v - kBelly) / kRadius;
      } else if (v > kTip) {
        // Equals kRadius at kBelly, so the point joins the round bottom without a step. The strict
        // test against kTip keeps this from being zero and dividing by it; rows above the tip keep
        // d = 1 and stay clear.
        const float halfWidth = kRadius * std::sqrt((v - kTip) / (kBelly - kTip));
        d = std::abs(u) / halfWidth;
      }
      const float alpha = std::clamp(1.0f - d, 0.0f, 1.0f);
      // Only alpha is written, as the canvas is white already. The square root fills out the
      // middle: 0.25 becomes 0.5.
      image.rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4 + 3] = Byte(std::sqrt(alpha));
    }
  }
  return image;
}

// The HUD's speaker button: a dark round button with a white speaker, and
// either two sound waves in front of it or a cross where they would be.
PixelImage SpeakerButton(bool soundOn) {
  constexpr int kSize = 96;
  constexpr float kCentre = kSize * 0.5f;
  PixelImage image = BlankImage(kSize, kSize, 0);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float button = Disc(px, py, kCentre, kCentre, kCentre - 2.0f);
      // The speaker: a box and a cone opening to the right.
      const float dy = std::abs(py - kCentre);
      const bool box = px > 22.0f && px < 36.0f && dy < 10.0f;
      const bool cone = px >= 36.0f && px < 52.0f && dy < 10.0f + (px - 36.0f) * 0.9f;
      float symbol = box || cone ? 1.0f : 0.0f;
      const float r = std::hypot(px - 48.0f, py - kCentre);
      // Keeps the waves to a wedge in front of the speaker, clear of the cone, which ends at 52.
      const bool ahead = px > 56.0f && dy < (px - 48.0f) * 0.9f;
      if (soundOn) {
        for (const float wave : {16.0f, 28.0f}) {
          if (ahead) symbol = std::max(symbol, std::clamp(3.0f - std::abs(r - wave) + 0.5f, 0.0f, 1.0f));
        }
      } else {
        const float u = px - 70.0f;
        const float v = py - kCentre;
        if (std::abs(u) < 13.0f && std::abs(v) < 13.0f) {
          // Distance to the nearer diagonal; the division makes it a true pixel distance, so the
          // strokes are about 7 pixels thick.
          const float line = std::min(std::abs(u - v), std::abs(u + v)) / std::sqrt(2.0f);
          symbol = std::max(symbol, std::clamp(3.5f - line + 0.5f, 0.0f, 1.0f));
        }
      }
      const float shade = 0.12f + 0.88f * symbol;
      const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
      image.rgba[i] = Byte(shade);
      image.rgba[i + 1] = Byte(shade);
      image.rgba[i + 2] = Byte(shade + 0.06f * (1.0f - symbol));
      // The button's disc scales the alpha, so nothing shows beyond it; inside, the dark part is
      // 55% opaque and the symbol fully so.
      image.rgba[i + 3] = Byte(button * (0.55f + 0.45f * symbol));
    }
  }
  return image;
}

}  // namespace

std::vector<std::pair<std::string, PixelImage>> FirefightingSprites() {
  const float cy = kCardHeight * 0.5f;
  const Rgba water{0.15f, 0.45f, 0.95f, 1.0f};
  return {
      {"flame", FlameTongue()},
      {"sound_on", SpeakerButton(true)},
      {"sound_off", SpeakerButton(false)},
      {"power_streams", Card(
                            {0.62f, 0.82f, 1.0f}, {0.2f, 0.45f, 0.85f},
                            [cy](float x, float y) {
                              // The largest coverage joins the shapes, where a sum could pass 1 at
                              // overlapping soft edges. Symbol positions are card pixels across
                              // and offsets from the middle down; all the symbols end left of x =
                              // 111, leaving the rest of the card plain.
                              return std::max({Drop(x, y, 34.0f, cy + 14.0f, 11.0f),
                                               Drop(x, y, 62.0f, cy + 6.0f, 11.0f),
                                               Drop(x, y, 90.0f, cy + 14.0f, 11.0f)});
                            },
                            water)},
      {"power_damage", Card(
                           {1.0f, 0.72f, 0.55f}, {0.85f, 0.3f, 0.15f},
                           [cy](float x, float y) { return Drop(x, y, 60.0f, cy + 10.0f, 20.0f); }, water)},
      {"power_water_speed", Card(
                                {0.6f, 0.92f, 0.92f}, {0.15f, 0.6f, 0.65f},
                                [cy](float x, float y) {
                                  return std::max({Drop(x, y, 40.0f, cy + 10.0f, 13.0f),
                                                   Chevron(x, y, 72.0f, cy, 40.0f), Chevron(x, y, 92.0f, cy, 40.0f)});
                                },
                                water)},
      {"power_walk_speed", Card({0.72f, 0.95f, 0.6f}, {0.3f, 0.65f, 0.2f},
                                [cy](float x, float y) {
                                  return std::max({Chevron(x, y, 40.0f, cy, 48.0f), Chevron(x, y, 64.0f, cy, 48.0f),
                                                   Chevron(x, y, 88.0f, cy, 48.0f)});
                                },
                                {0.15f, 0.4f, 0.1f, 1.0f})},
  };
}

}  // namespace fc
