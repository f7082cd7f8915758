#pragma once
// What the game tells the page (web/firecrew-page.js, which shows the start
// page and keeps the window.firecrew hook) and asks of it.

#include <string>

namespace fc {

// The address's query ("?scene=vacuum"), or "" without one.
std::string PageSearch();

// The module runs: the hook's `ready` promise resolves.
void PageReady();
// Shows the start page's buttons.
void PageShowStart();
// A scene runs from now on ("firefighting" or "vacuum"): the start page goes.
void PageSceneStarted(const std::string& scene);
// A frame was drawn; frameMs is its time, nowMs the page clock at its start.
void PageFrameDrawn(double frameMs, double nowMs);
// The running scene's summary, one JSON document, for firecrew.summary().
void PageSummary(const std::string& json);
// The game cannot run here: the page shows the line instead.
void PageFailed(const std::string& line);

}  // namespace fc
