/*
 * Carries text and numbers between C++ and the page's JavaScript. Most notices share one call that
 * looks a method up by name on the page object and does nothing when it is absent. The per-frame
 * notice has its own call taking two numbers, so no text is converted each frame. The address
 * query comes the other way, as a heap copy.
 */
#include "app/web/page_bridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace fc {

namespace {

// The page's side lives on window.firecrewPage; a page without it (the
// module loaded by something else) is told nothing.
// clang-format off
EM_JS(char*, fc_page_search, (), {
  var text = String(window.location.search || "");
  var size = lengthBytesUTF8(text) + 1;
  var memory = _malloc(size);
  stringToUTF8(text, memory, size);
  return memory;
});
EM_JS(void, fc_page_call, (const char* name, const char* text), {
  var page = window.firecrewPage;
  var method = page && page[UTF8ToString(name)];
  if (method) method.call(page, UTF8ToString(text));
});
EM_JS(void, fc_page_frame_drawn, (double frameMs, double nowMs), {
  var page = window.firecrewPage;
  if (page && page.frameDrawn) page.frameDrawn(frameMs, nowMs);
});
// clang-format on

}  // namespace

std::string PageSearch() {
  // The script side took this memory from malloc, so free must release it once the string is
  // copied.
  const std::unique_ptr<char, decltype(&std::free)> text(fc_page_search(), &std::free);
  return text ? std::string(text.get()) : std::string();
}

void PageReady() { fc_page_call("ready", ""); }
void PageShowStart() { fc_page_call("showStart", ""); }
void PageSceneStarted(const std::string& scene) { fc_page_call("sceneStarted", scene.c_str()); }
void PageFrameDrawn(double frameMs, double nowMs) { fc_page_frame_drawn(frameMs, nowMs); }
void PageSummary(const std::string& json) { fc_page_call("summary", json.c_str()); }
void PageFailed(const std::string& line) { fc_page_call("failed", line.c_str()); }

}  // namespace fc
