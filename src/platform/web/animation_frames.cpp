/*
 * Keeps one frame function in a static and has the browser call it through OnAnimationFrame until
 * it returns false.
 */
#include "platform/web/animation_frames.h"

#include <emscripten/html5.h>

#include <utility>

namespace fc {

namespace {

std::function<bool(double)>& LoopFunction() {
  static std::function<bool(double)> frame;
  return frame;
}

EM_BOOL OnAnimationFrame(double nowMs, void* /*userData*/) {
  std::function<bool(double)>& frame = LoopFunction();
  if (!frame) return EM_FALSE;
  if (frame(nowMs)) return EM_TRUE;
  frame = nullptr;
  return EM_FALSE;
}

}  // namespace

void RunEveryAnimationFrame(std::function<bool(double nowMs)> frame) {
  // Read before the store: a function already held means the browser loop is on, so no second one
  // is requested.
  const bool running = static_cast<bool>(LoopFunction());
  LoopFunction() = std::move(frame);
  if (!running) emscripten_request_animation_frame_loop(&OnAnimationFrame, nullptr);
}

}  // namespace fc
