// How long the GPU takes: a frame between BeginFrame and EndFrame, and the
// full-screen blended quad that serves as the unit of fill cost. Both use
// a GL_TIME_ELAPSED query where the driver offers GL_EXT_disjoint_timer_query
// and its timer covers the work, and otherwise glFinish on both sides and a
// clock. Whether the timer covers the work is found on the quads, timed
// both ways: a timer that sees less than half of what glFinish sees is not
// timing the GPU's work (llvmpipe's reads a few microseconds for a frame
// that takes tens of milliseconds with one rasterizer thread).

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/gl/gl_shaders.h"

namespace fc {

namespace {

// What GL_EXT_disjoint_timer_query adds to the core query calls.
constexpr GLenum kTimeElapsed = 0x88BF;  // GL_TIME_ELAPSED_EXT
constexpr GLenum kGpuDisjoint = 0x8FBB;  // GL_GPU_DISJOINT_EXT

// Quads per timed run, and runs per measurement (their median is kept): a
// single quad is too short for a coarse clock.
constexpr int kQuadsPerRun = 8;
constexpr int kRuns = 5;
// The quad's colour: half see-through, so blending does real work.
constexpr float kQuadAlpha = 0.5f;
// The share of the glFinish time a trustworthy timer reads at least.
constexpr double kLeastTimerShare = 0.5;

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

double MsSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

bool HasExtension(const char* wanted) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name != nullptr && std::strcmp(name, wanted) == 0) return true;
  }
  return false;
}

// Nanoseconds of a finished query; the 32-bit result holds over 4 s, far
// beyond a frame. Waits for the GPU.
double QueryMs(GLuint query) {
  GLuint nanoseconds = 0;
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &nanoseconds);
  return static_cast<double>(nanoseconds) * 1e-6;
}

// Whether the GPU's clock jumped (a power-state change) since last asked,
// which spoils a query's result.
bool GpuWasDisjoint() {
  GLint disjoint = 0;
  glGetIntegerv(kGpuDisjoint, &disjoint);
  return disjoint != 0;
}

}  // namespace

void GlRenderDevice::MakeFrameTimer() {
  if (!HasExtension("GL_EXT_disjoint_timer_query")) return;
  glGenQueries(1, &frameTimer_);
  GpuWasDisjoint();  // clears the flag
}

void GlRenderDevice::StartFrameTimer() {
  if (measuringFrames_ && !timerTrusted_) {
    // Nothing earlier may count in this frame.
    glFinish();
    frameBegan_ = std::chrono::steady_clock::now();
    finishedFrameMs_.reset();
  }
  if (frameTimer_ == 0 || !timerTrusted_ || frameTimerRunning_) return;
  glBeginQuery(kTimeElapsed, frameTimer_);
  frameTimerRunning_ = true;
  frameTimerHasResult_ = false;
}

void GlRenderDevice::StopFrameTimer() {
  if (!frameTimerRunning_) return;
  glEndQuery(kTimeElapsed);
  frameTimerRunning_ = false;
  frameTimerHasResult_ = true;
}

void GlRenderDevice::Finish() {
  glFinish();
  if (measuringFrames_ && !timerTrusted_ && frameEnded_) {
    finishedFrameMs_ = MsSince(frameBegan_);
    frameEnded_ = false;
  }
}

std::optional<double> GlRenderDevice::LastFrameGpuMs() {
  if (measuringFrames_ && !timerTrusted_) return finishedFrameMs_;
  if (frameTimer_ == 0 || !frameTimerHasResult_) return std::nullopt;
  const double ms = QueryMs(frameTimer_);
  if (GpuWasDisjoint()) return std::nullopt;
  return ms;
}

void GlRenderDevice::DrawFullScreenQuads(int width, int height, int count) {
  uiScratch_.clear();
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // x, y, u, v, r, g, b, a; two triangles per quad.
  const std::array<std::array<float, 4>, 6> corners{{{0, 0, 0, 0},
                                                     {w, 0, 1, 0},
                                                     {0, h, 0, 1},  //
                                                     {0, h, 0, 1},
                                                     {w, 0, 1, 0},
                                                     {w, h, 1, 1}}};
  for (int q = 0; q < count; ++q) {
    for (const auto& c : corners) {
      uiScratch_.insert(uiScratch_.end(), c.begin(), c.end());
      uiScratch_.insert(uiScratch_.end(), {1.0f, 1.0f, 1.0f, kQuadAlpha});
    }
  }
  uiVertices_.Upload(uiScratch_.data(), uiScratch_.size() * sizeof(float));
  glUseProgram(programs_.ui);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glBindVertexArray(uiArray_);
  glDrawArrays(GL_TRIANGLES, 0, count * static_cast<GLsizei>(corners.size()));
}

double GlRenderDevice::FullScreenBlendMs(int width, int height) {
  if (frameHasTarget_ || !BindScreen(width, height)) return 0.0;
  screenWidth_ = width;
  screenHeight_ = height;
  FrameView view;
  view.width = width;
  view.height = height;
  WriteFrameUniforms(view, 1.0f);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // One untimed run first: the program and buffers are ready after it.
  DrawFullScreenQuads(width, height, kQuadsPerRun);
  glFinish();
  std::vector<double> byTimer;
  std::vector<double> byFinish;
  for (int run = 0; run < kRuns; ++run) {
    const auto begin = std::chrono::steady_clock::now();
    if (frameTimer_ != 0) glBeginQuery(kTimeElapsed, frameTimer_);
    DrawFullScreenQuads(width, height, kQuadsPerRun);
    if (frameTimer_ != 0) glEndQuery(kTimeElapsed);
    glFinish();
    byFinish.push_back(MsSince(begin) / kQuadsPerRun);
    if (frameTimer_ != 0) {
      const double ms = QueryMs(frameTimer_);
      if (!GpuWasDisjoint()) byTimer.push_back(ms / kQuadsPerRun);
    }
  }
  // The frame timer now holds the quads' time, not a frame's.
  frameTimerHasResult_ = false;
  const double finishMs = Median(byFinish);
  const double timerMs = Median(byTimer);
  // Decided once, on the first measurement, so that a run's frames are all
  // timed the same way.
  if (!measuringFrames_) timerTrusted_ = !byTimer.empty() && timerMs >= kLeastTimerShare * finishMs;
  measuringFrames_ = true;
  return timerTrusted_ ? timerMs : finishMs;
}

}  // namespace fc
