#pragma once
// Draws charts into pictures with the game's own renderer, headless: an
// EGL surfaceless GL ES context, the GL device and the UI font.
//
//   auto renderer = ChartRenderer::Create(DefaultFontPath(), &error);
//   Chart chart({1200, 700}, renderer->font());
//   ...
//   WritePng("stage-times.png", renderer->Draw(chart), &error);

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/render/render_device.h"

namespace fc {

class Chart;
class FontAtlas;
class GlRenderDevice;
class HeadlessGlContext;

class ChartRenderer {
 public:
  // Null, with a one-line reason, where no GL ES device can be made. A font
  // that cannot be read is no reason: the charts are drawn without text and
  // *warning says why.
  static std::unique_ptr<ChartRenderer> Create(const std::filesystem::path& font, std::string* error,
                                               std::string* warning);
  ~ChartRenderer();
  ChartRenderer(const ChartRenderer&) = delete;
  ChartRenderer& operator=(const ChartRenderer&) = delete;

  const FontAtlas* font() const { return font_.get(); }
  // The chart's quads on its background, read back.
  PixelImage Draw(const Chart& chart);

 private:
  ChartRenderer() = default;

  std::unique_ptr<HeadlessGlContext> context_;
  std::unique_ptr<GlRenderDevice> device_;
  std::unique_ptr<FontAtlas> font_;
  std::map<std::pair<int, int>, RenderTargetId> targets_;  // one per chart size
};

}  // namespace fc
