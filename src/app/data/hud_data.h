#pragma once
// The look of the fire-fighting HUD, read from the "hud" section of
// assets/scenes/firefighting.json: where each label sits, how large it is
// and what it says, the bars along the top, the upgrade panel and the
// colours of the screens. The scene builder makes the objects; only their
// values live here.

#include <map>
#include <string>

#include "app/data/json_reader.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/ui/text_label.h"

namespace fc {

// A label in a rect of `size` canvas units whose pivot sits `position`
// away from the anchor point of its parent.
struct HudLabelData {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size;
  float fontSize = 0.0f;
  TextAlign alignment = TextAlign::Center;
  // Light text over the game gets a dark rim, so it reads over fire and
  // over light floors alike.
  bool outlined = true;
  Rgba color = Rgba::White();
  std::string text;  // empty where the game writes it
};

// A display bar across the top of the HUD, `top` canvas units below the top
// of the screen.
struct HudBarData {
  float top = 0.0f;
  float height = 0.0f;
  Rgba fill = Rgba::White();
};

struct HudPanelData {
  Rgba color = Rgba::White();
  Vec2 size;
  float hiddenOffset = 0.0f;  // canvas units above its shown place while hidden
  Vec2 buttonSize;
  float firstButtonY = 0.0f;  // the first button's offset from the middle
  float buttonStep = 0.0f;    // between one button and the next
};

struct HudLevelBarData {
  Vec2 anchorMin;
  Vec2 anchorMax;
  float height = 0.0f;
  Rgba fill = Rgba::White();
};

// The labels of one screen by object name.
using HudLabels = std::map<std::string, HudLabelData>;

struct HudData {
  float barLeft = 0.0f;  // share of the screen's width where the bars start
  float barRight = 0.0f;
  Rgba barTrack = Rgba::White();  // the dark track behind every bar's fill
  float textRim = 0.0f;           // canvas units of the rim of outlined labels
  HudBarData stageBar;
  HudBarData upgradeBar;
  HudPanelData panel;
  HudLevelBarData levelBar;
  Rgba pausedShade = Rgba::White();  // over the game while the window has no focus
  // The labels of each screen ("labels" in the file, by screen).
  HudLabels home;
  HudLabels play;
  HudLabels panelLabels;  // "panel": the panel's level line and each button's power name
  HudLabels levelUp;
  HudLabels gameOver;
  HudLabels paused;
};

void ReadFields(JsonObject& object, HudData& hud);

}  // namespace fc
