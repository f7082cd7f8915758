// firecrew in a browser: the page's entry point. main() reads the address,
// opens the canvas and either starts the scene the address names or shows
// the start page, whose buttons call firecrew_play. The module stays alive
// after main returns; the browser's animation frames drive the game.

#include <emscripten.h>

#include <memory>
#include <string>

#include "app/page_query.h"
#include "app/web/page_bridge.h"
#include "app/web/web_play.h"
#include "platform/core/log.h"

namespace {

std::unique_ptr<fc::WebPlay>& Play() {
  static std::unique_ptr<fc::WebPlay> play;
  return play;
}

}  // namespace

extern "C" {

// From the start page's buttons: 1 the fire-fighting scene, 2 the vacuum
// scene. Called inside the tap or click, so sound starts with the scene.
EMSCRIPTEN_KEEPALIVE void firecrew_play(int scene) {
  if (!Play() || Play()->playing() || (scene != 1 && scene != 2)) return;
  Play()->StartScene(scene == 1 ? "firefighting" : "vacuum", true);
}

// Hands the running scene's summary to the page (firecrew.summary()).
EMSCRIPTEN_KEEPALIVE void firecrew_summary() {
  if (Play() && Play()->playing()) fc::PageSummary(Play()->SummaryJson());
}

}  // extern "C"

int main() {
  const fc::PageQuery query = fc::ParsePageQuery(fc::PageSearch());
  for (const std::string& problem : query.problems) fc::LogError(problem);
  Play() = std::make_unique<fc::WebPlay>(query);
  if (!Play()->Open()) return 0;
  fc::PageReady();
  if (Play()->askedScene()) {
    Play()->StartScene(*Play()->askedScene(), false);
  } else {
    fc::PageShowStart();
  }
  return 0;
}
