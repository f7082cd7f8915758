#pragma once
// A simple chart drawn as UI quads: a plot area with axes, ticks and their
// numbers, axis names and a title, then bars and step lines in data units.
// The quads go through the renderer like any UI (see chart_renderer.h).
//
//   Chart chart({1200, 700}, font);
//   chart.SetRanges(0, 30, 0, 12);
//   chart.DrawFrame("Stage reached over time", "minutes", "stage", 5, 1);
//   chart.Steps({{0, 1}, {2.5, 2}, ...}, colour);
//   const UiBatch& quads = chart.batch();

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/render/render_device.h"

namespace fc {

class FontAtlas;

class Chart {
 public:
  // Without a font the chart draws no text.
  Chart(Vec2 pixels, const FontAtlas* font);

  // The data ranges shown along x and along y; an empty range is widened
  // to 1 so that nothing divides by zero.
  void SetRanges(double xMin, double xMax, double yMin, double yMax);
  // The axes, grid lines every xStep and yStep data units with their
  // numbers, the axis names and the title.
  void DrawFrame(const std::string& title, const std::string& xName, const std::string& yName, double xStep,
                 double yStep);
  // A line that holds each point's y until the next point's x.
  void Steps(const std::vector<Vec2>& points, Rgba color, float thickness = 3.0f);
  // A bar from 0 up to y, centred on x, `width` data units wide.
  void Bar(double x, double y, double width, Rgba color);
  // Text centred at a data point, `raise` pixels above it.
  void Label(double x, double y, const std::string& text, float raise = 6.0f);
  // One entry of a legend in the top right corner of the plot, in order.
  void Legend(const std::string& text, Rgba color);

  const UiBatch& batch() const { return batch_; }
  Vec2 pixels() const { return pixels_; }
  static constexpr Rgba kBackground{0.98f, 0.97f, 0.95f, 1.0f};

 private:
  Vec2 ToPixels(double x, double y) const;
  void Rectangle(Vec2 min, Vec2 max, Rgba color);
  void Text(const std::string& text, Vec2 centre, float size, Rgba color, int align);

  Vec2 pixels_;
  const FontAtlas* font_;
  // The plot area in pixels, inside the margins for the numbers and names.
  Vec2 plotMin_;
  Vec2 plotMax_;
  double xMin_ = 0.0, xMax_ = 1.0, yMin_ = 0.0, yMax_ = 1.0;
  int legendEntries_ = 0;
  UiBatch batch_;
};

}  // namespace fc
