#pragma once
// The game in the browser: the canvas and its GL device, opened once; the
// start page; and the scene chosen there (or by the address), built by the
// same sessions as desktop play from the same data under /assets, stepped on
// every animation frame by the frame's measured time (at most 0.1 s),
// standing still while the page is hidden.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/cli/options.h"
#include "app/data/firefighting_assets.h"
#include "app/data/vacuum_assets.h"
#include "app/page_query.h"
#include "platform/render/model.h"

namespace fc {

class CanvasWindow;
class GlRenderDevice;
class SceneRenderer;
class WindowGame;

class WebPlay {
 public:
  // Where the page's build finds its data.
  static constexpr const char* kAssetsDirectory = "/assets";

  explicit WebPlay(const PageQuery& query);
  WebPlay(const WebPlay&) = delete;
  WebPlay& operator=(const WebPlay&) = delete;
  ~WebPlay();

  // Opens the canvas and the GL device and reads the data files; on failure
  // the page shows the one-line reason and false is returned.
  bool Open();
  // The scene the address asks for, if any.
  const std::optional<std::string>& askedScene() const { return askedScene_; }
  // Builds the scene ("firefighting" or "vacuum") and plays it from the
  // next animation frame. inGesture: called from a person's tap or click,
  // where sound may start at once; otherwise it starts at the first one.
  void StartScene(const std::string& scene, bool inGesture);
  bool playing() const { return game_ != nullptr; }
  // The running scene's summary, the same JSON as `sim --json` prints.
  std::string SummaryJson() const;

 private:
  bool Frame(double nowMs);
  void Draw();
  void SetVisible(bool visible);

  Options options_;
  std::optional<std::string> askedScene_;
  std::unique_ptr<CanvasWindow> window_;
  std::unique_ptr<GlRenderDevice> device_;
  FirefightingAssets firefighting_;
  VacuumAssets vacuum_;
  ModelLibrary models_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<WindowGame> game_;
  std::uint64_t frames_ = 0;
  double played_ = 0.0;
  // The page clock at the last frame; none at the first frame and after the
  // page was hidden, which then steps one 1/60 s.
  std::optional<double> lastFrameMs_;
};

}  // namespace fc
