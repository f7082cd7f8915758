#pragma once
// The page's frame loop: the browser calls back before each repaint
// (requestAnimationFrame), at the screen's rate while the page is shown and
// not at all while it is hidden.

#include <functional>

namespace fc {

// Calls frame(nowMs) before every repaint, nowMs being the page clock
// (performance.now()) in milliseconds, until it returns false. Returns at
// once; the calls come from the browser's event loop. One loop at a time: a
// second call replaces the first loop's function.
void RunEveryAnimationFrame(std::function<bool(double nowMs)> frame);

}  // namespace fc
