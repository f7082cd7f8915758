#include "app/web/web_play.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "app/cli/headless_steps.h"
#include "app/cli/run_setup.h"
#include "app/looks/firefighting_models.h"
#include "app/looks/vacuum_models.h"
#include "app/play/firefighting_window_game.h"
#include "app/play/session_window_game.h"
#include "app/vacuum_session.h"
#include "app/view/firefighting_renderer.h"
#include "app/web/page_bridge.h"
#include "platform/core/log.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/scene_renderer.h"
#include "platform/web/animation_frames.h"
#include "platform/web/canvas_window.h"
#include "platform/web/local_storage_settings.h"
#include "platform/web/web_audio.h"

namespace fc {

namespace {

// The longest step a slow frame may take, as in desktop play.
constexpr float kMaximumFrameTime = 0.1f;

}  // namespace

WebPlay::WebPlay(const PageQuery& query) : askedScene_(query.scene) {
  options_.command = Command::Play;
  options_.autoplay = query.autoplay;
  options_.seed = query.seed;
  // The summary the hook hands out is the JSON that `sim --json` prints.
  options_.json = true;
}

WebPlay::~WebPlay() {
  // GL objects go while the canvas's context is current.
  game_.reset();
  renderer_.reset();
  device_.reset();
}

bool WebPlay::Open() {
  std::string error;
  window_ = CanvasWindow::Open(&error);
  if (!window_) {
    PageFailed(error);
    return false;
  }
  device_ = GlRenderDevice::Create(&error);
  if (!device_) {
    PageFailed("cannot draw in this browser: " + error);
    return false;
  }
  // Play reads no overdraw figure: skip counting it.
  device_->SetCountsParticleCoverage(false);
  std::ostringstream reasons;
  const bool loaded = LoadedOrReported(
      [&] {
        firefighting_ = LoadFirefightingAssets(kAssetsDirectory);
        LoadVacuumAssets(kAssetsDirectory, vacuum_);
      },
      reasons);
  if (!loaded) {
    std::string line = reasons.str();
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::cerr << line << "\n";
    PageFailed(line);
    return false;
  }
  window_->OnVisibilityChange([this](bool visible) { SetVisible(visible); });
  return true;
}

void WebPlay::StartScene(const std::string& scene, bool inGesture) {
  if (game_ || !window_) return;
  options_.scene = scene;
  models_ = ModelLibrary();
  if (scene == "vacuum") {
    AddVacuumModels(models_);
    renderer_ = std::make_unique<SceneRenderer>(*device_, models_, FontOf(options_));
    game_ = std::make_unique<SessionWindowGame<VacuumSession>>(
        options_, VacuumSummaryInWords, vacuum_.data, options_.seed.value_or(kDefaultSeed), std::vector<InputEvent>{},
        vacuum_.effects, vacuum_.sounds, SessionAudio{OpenOpenAlDevice(), options_.mute}, device_.get(),
        options_.autoplay);
  } else {
    models_ = FirefightingModels();
    renderer_ = MakeFirefightingRenderer(*device_, models_, FontOf(options_));
    SessionPaths paths;
    // The events file lives in the page's memory only; the progress in the
    // browser's storage, so that it survives a reload.
    paths.events = "/tmp/firecrew-events.jsonl";
    paths.prefsMedium = [] { return std::make_unique<LocalStorageSettings>(); };
    game_ = std::make_unique<FirefightingWindowGame>(firefighting_, options_, paths);
  }
  game_->SetScreenSize(window_->drawableWidth(), window_->drawableHeight());
  if (inGesture) {
    ResumeWebAudio();
  } else {
    window_->OnFirstGesture([] { ResumeWebAudio(); });
  }
  PageSceneStarted(scene);
  RunEveryAnimationFrame([this](double nowMs) { return Frame(nowMs); });
}

std::string WebPlay::SummaryJson() const {
  if (!game_) return {};
  RunFacts facts;
  facts.scene = options_.scene;
  facts.frames = frames_;
  facts.seconds = played_;
  std::ostringstream out;
  game_->PrintSummary(facts, out);
  std::string json = out.str();
  while (!json.empty() && json.back() == '\n') json.pop_back();
  return json;
}

void WebPlay::SetVisible(bool visible) {
  if (!game_) return;
  // The frozen picture says so, and nothing is heard until the page is back.
  game_->ShowFocusPaused(!visible);
  // The time away is not played.
  lastFrameMs_.reset();
}

bool WebPlay::Frame(double nowMs) {
  const CanvasWindow::WindowEvents events = window_->PumpEvents(game_->input());
  if (events.resized) game_->SetScreenSize(window_->drawableWidth(), window_->drawableHeight());
  const double elapsedMs = lastFrameMs_ ? nowMs - *lastFrameMs_ : 1000.0 * static_cast<double>(kFrameTime);
  lastFrameMs_ = nowMs;
  if (!window_->focused()) {
    game_->ShowFocusPaused(true);
    if (game_->RedrawWhileUnfocused()) Draw();
    return true;
  }
  game_->ShowFocusPaused(false);
  const float step = std::clamp(static_cast<float>(elapsedMs / 1000.0), 0.0f, kMaximumFrameTime);
  game_->Step(step, frames_);
  ++frames_;
  played_ += static_cast<double>(step);
  Draw();
  PageFrameDrawn(elapsedMs, nowMs);
  return true;
}

void WebPlay::Draw() {
  // A canvas laid out at no size (the page still arranging itself) has
  // nothing to draw into.
  if (window_->drawableWidth() <= 0 || window_->drawableHeight() <= 0) return;
  renderer_->Render(game_->scene(), window_->drawableWidth(), window_->drawableHeight(), 0);
}

}  // namespace fc
