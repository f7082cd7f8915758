/*
 * Sets up an off-screen GL context, a device and a font, then draws each chart's quads into a
 * render target and reads the pixels back. The members depend on one another in that order, so
 * they are made in it and released in reverse. Targets are kept by size and used again.
 */
#include "app/balance/chart_renderer.h"

#include <cmath>

#include "app/balance/chart.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/window/headless_gl_context.h"

namespace fc {

std::unique_ptr<ChartRenderer> ChartRenderer::Create(const std::filesystem::path& font, std::string* error,
                                                     std::string* warning) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<ChartRenderer> renderer(new ChartRenderer());
  renderer->context_ = HeadlessGlContext::Create(error);
  if (!renderer->context_) return nullptr;
  renderer->device_ = GlRenderDevice::Create(error);
  if (!renderer->device_) return nullptr;
  std::string fontError;
  renderer->font_ = FontAtlas::Load(font, *renderer->device_, &fontError);
  // The renderer is still returned, but font() is then null, and charts built with it leave out
  // their text.
  if (!renderer->font_ && warning != nullptr) *warning = fontError;
  return renderer;
}

ChartRenderer::~ChartRenderer() {
  // GL objects go while the context is still current.
  font_.reset();
  device_.reset();
  context_.reset();
}

PixelImage ChartRenderer::Draw(const Chart& chart) {
  const int width = static_cast<int>(std::lround(chart.pixels().x));
  const int height = static_cast<int>(std::lround(chart.pixels().y));
  // Looking up a new size inserts an id of 0, which here means no target yet. The reference stores
  // the new id in the map; if creation fails it stays 0, and the next call for that size tries
  // again.
  RenderTargetId& target = targets_[{width, height}];
  if (target == 0) target = device_->CreateRenderTarget(width, height);
  if (target == 0) return {};
  FrameView view;
  view.width = width;
  view.height = height;
  view.background = Chart::kBackground;
  device_->BeginFrame(view, target);
  device_->DrawUi(chart.batch());
  device_->EndFrame();
  return device_->ReadPixels(target);
}

}  // namespace fc
