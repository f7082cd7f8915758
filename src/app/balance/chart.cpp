/*
 * Converts data coordinates to pixels and collects the chart as a flat list of coloured quads,
 * with text added through the font. SetRanges comes first, since each drawing call converts its
 * points at once and a later change of range would not move quads already made. DrawFrame comes
 * next because it covers the whole picture with the background; bars, lines, labels and legend
 * entries then go on top in call order.
 */
#include "app/balance/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/font_atlas.h"

namespace fc {

namespace {

constexpr float kMarginLeft = 110.0f;
constexpr float kMarginRight = 40.0f;
constexpr float kMarginTop = 80.0f;
constexpr float kMarginBottom = 90.0f;
constexpr Rgba kInk{0.15f, 0.15f, 0.18f, 1.0f};
constexpr Rgba kGrid{0.82f, 0.82f, 0.85f, 1.0f};
constexpr float kTitleSize = 34.0f;
constexpr float kNameSize = 26.0f;
constexpr float kNumberSize = 22.0f;

std::string Number(double value) {
  char text[32];
  // Grid positions come from repeated addition and can drift slightly, so a value such as
  // 0.9999999999999999 still counts as whole and prints "1", not "1.0".
  if (std::fabs(value - std::round(value)) < 1e-9) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.1f", value);
  }
  return text;
}

}  // namespace

// A chart of 1200 by 700 gets a plot area from (110, 80) to (1160, 610).
Chart::Chart(Vec2 pixels, const FontAtlas* font)
    : pixels_(pixels),
      font_(font),
      plotMin_{kMarginLeft, kMarginTop},
      plotMax_{pixels.x - kMarginRight, pixels.y - kMarginBottom} {}

void Chart::SetRanges(double xMin, double xMax, double yMin, double yMax) {
  xMin_ = xMin;
  xMax_ = xMax > xMin ? xMax : xMin + 1.0;
  yMin_ = yMin;
  yMax_ = yMax > yMin ? yMax : yMin + 1.0;
}

// Pixel y grows downwards, so the data's y is measured up from the bottom edge. With a 1200 by 700
// chart and ranges 0 to 30 and 0 to 12, the point (15, 3) lands at (635, 477.5). Nothing is
// clamped: values beyond the range fall outside the plot.
Vec2 Chart::ToPixels(double x, double y) const {
  const double u = (x - xMin_) / (xMax_ - xMin_);
  const double v = (y - yMin_) / (yMax_ - yMin_);
  return {plotMin_.x + static_cast<float>(u) * (plotMax_.x - plotMin_.x),
          plotMax_.y - static_cast<float>(v) * (plotMax_.y - plotMin_.y)};
}

// Accepts opposite corners in any order, which Steps needs for both rising and falling lines and
// Bar needs because its second corner lies higher up.
void Chart::Rectangle(Vec2 min, Vec2 max, Rgba color) {
  UiQuad quad;
  quad.min = {std::min(min.x, max.x), std::min(min.y, max.y)};
  quad.max = {std::max(min.x, max.x), std::max(min.y, max.y)};
  quad.color = color;
  batch_.quads.push_back(quad);
}

// The font aligns text inside a box, so a very wide box is placed with its middle, left edge or
// right edge on the given point. A negative align makes text start there, a positive one makes it
// end there, and zero centres it. The vertical centre is the same in all three cases.
void Chart::Text(const std::string& text, Vec2 centre, float size, Rgba color, int align) {
  if (font_ == nullptr) return;
  const float width = 2000.0f;
  Rect box{centre.x - width * 0.5f, centre.y - size, width, size * 2.0f};
  TextAlign alignment = TextAlign::Center;
  if (align < 0) {
    box.x = centre.x;
    alignment = TextAlign::Left;
  } else if (align > 0) {
    box.x = centre.x - width;
    alignment = TextAlign::Right;
  }
  font_->AppendText(batch_, text, box, size, alignment, color);
}

void Chart::DrawFrame(const std::string& title, const std::string& xName, const std::string& yName, double xStep,
                      double yStep) {
  Rectangle({0.0f, 0.0f}, pixels_, kBackground);
  // A step of zero or less draws no grid lines; the loop could not advance to its end with it.
  if (xStep > 0.0) {
    // Begins at the first multiple of the step inside the range: from 0.5 with a step of 1 the
    // first line is at 1. The small allowance keeps the line at the upper end when rounding puts
    // it just past.
    for (double x = std::ceil(xMin_ / xStep) * xStep; x <= xMax_ + 1e-9; x += xStep) {
      const Vec2 at = ToPixels(x, yMin_);
      Rectangle({at.x - 0.5f, plotMin_.y}, {at.x + 0.5f, plotMax_.y}, kGrid);
      Text(Number(x), {at.x, plotMax_.y + 22.0f}, kNumberSize, kInk, 0);
    }
  }
  if (yStep > 0.0) {
    for (double y = std::ceil(yMin_ / yStep) * yStep; y <= yMax_ + 1e-9; y += yStep) {
      const Vec2 at = ToPixels(xMin_, y);
      Rectangle({plotMin_.x, at.y - 0.5f}, {plotMax_.x, at.y + 0.5f}, kGrid);
      Text(Number(y), {plotMin_.x - 12.0f, at.y}, kNumberSize, kInk, 1);
    }
  }
  // The axes over the grid.
  Rectangle({plotMin_.x - 1.5f, plotMin_.y}, {plotMin_.x + 1.5f, plotMax_.y + 1.5f}, kInk);
  Rectangle({plotMin_.x - 1.5f, plotMax_.y - 1.5f}, {plotMax_.x, plotMax_.y + 1.5f}, kInk);
  Text(title, {pixels_.x * 0.5f, kMarginTop * 0.45f}, kTitleSize, kInk, 0);
  Text(xName, {(plotMin_.x + plotMax_.x) * 0.5f, pixels_.y - kMarginBottom * 0.35f}, kNameSize, kInk, 0);
  Text(yName, {12.0f, plotMin_.y - 30.0f}, kNameSize, kInk, -1);
}

void Chart::Steps(const std::vector<Vec2>& points, Rgba color, float thickness) {
  const float half = thickness * 0.5f;
  for (size_t i = 0; i < points.size(); ++i) {
    const double x = static_cast<double>(points[i].x);
    const double y = static_cast<double>(points[i].y);
    const Vec2 from = ToPixels(x, y);
    // The last point has no successor, so its segment shrinks to a square as wide as the line is
    // thick.
    const double nextX = i + 1 < points.size() ? static_cast<double>(points[i + 1].x) : x;
    const Vec2 to = ToPixels(nextX, y);
    // Widened by half the thickness at both ends, so that the corners with the vertical pieces are
    // filled.
    Rectangle({from.x - half, from.y - half}, {to.x + half, to.y + half}, color);
    if (i + 1 < points.size() && points[i + 1].y != points[i].y) {
      const Vec2 up = ToPixels(nextX, static_cast<double>(points[i + 1].y));
      Rectangle({to.x - half, to.y}, {up.x + half, up.y}, color);
    }
  }
}

void Chart::Bar(double x, double y, double width, Rgba color) {
  // The bar stands on zero, or on the bottom of the plot when the range begins above zero, so that
  // it does not run down over the axis.
  Rectangle(ToPixels(x - width * 0.5, std::max(yMin_, 0.0)), ToPixels(x + width * 0.5, y), color);
}

void Chart::Label(double x, double y, const std::string& text, float raise) {
  const Vec2 at = ToPixels(x, y);
  // Text is centred on its point, so half its size is added to make raise roughly the gap below
  // the text.
  Text(text, {at.x, at.y - raise - kNumberSize * 0.5f}, kNumberSize, kInk, 0);
}

void Chart::Legend(const std::string& text, Rgba color) {
  // Entries are rows 30 pixels high. On a 1200 by 700 chart the third one starts at y = 80 + 12 +
  // 60 = 152, with its left side at x = 990.
  const float top = plotMin_.y + 12.0f + static_cast<float>(legendEntries_) * 30.0f;
  const float left = plotMax_.x - 170.0f;
  // On a patch of the background, so that lines under it do not cross it.
  Rectangle({left - 10.0f, top}, {plotMax_.x - 4.0f, top + 30.0f}, kBackground);
  Rectangle({left, top + 6.0f}, {left + 28.0f, top + 18.0f}, color);
  Text(text, {left + 38.0f, top + 12.0f}, kNumberSize, kInk, -1);
  ++legendEntries_;
}

}  // namespace fc
