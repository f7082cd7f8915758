/*
 * Reads the look of the HUD: bars, panel, colours and the labels of each screen. The labels are
 * driven by a table of names per screen, so the file has to give exactly the labels in that table,
 * and a missing or an extra one is an error. The other sections go through one ReadFields overload
 * each, and the overload for HudData calls for them all and checks the bar ends against each
 * other.
 */
#include "app/data/hud_data.h"

#include <vector>

namespace fc {

namespace {

// Canvas units: a 1280 x 720 screen is a few thousand across at most.
constexpr NumberRange kCanvasRange = Range(-10000, 10000);
// For anchors, pivots and bar ends, which are given as parts of a whole: 0 is one edge, 0.5 the
// middle and 1 the other edge.
constexpr NumberRange kShareRange = Range(0, 1);

// Every label the builder makes, by screen.
const std::map<std::string, std::vector<std::string>>& LabelNames() {
  // A label added here becomes required in the file. "ContinueText" stands under two screens
  // without a clash, since each screen fills a map of its own.
  static const std::map<std::string, std::vector<std::string>> names = {
      {"home", {"Title", "HomeStageText", "StartText", "HowToPlayText"}},
      {"play", {"StageText", "LevelProgressText", "LevelText", "UpgradeBarCaption"}},
      {"panel", {"PausePanelLevelText", "PowerName"}},
      {"levelUp",
       {"LevelCompleteText", "PrevStageCaption", "NextStageCaption", "PrevLevelText", "NextLevelText", "ContinueText"}},
      {"gameOver", {"GameOverText", "ContinueText"}},
      {"paused", {"PausedText"}}};
  return names;
}

// The screen must be a key of the table, as at() throws std::out_of_range and not a DataError for
// others. Indexing the map creates each label with its defaults before the read fills it.
void ReadLabels(JsonObject& screens, const std::string& screen, HudLabels& labels) {
  JsonObject object = screens.Object(screen);
  for (const std::string& name : LabelNames().at(screen)) object.Require(name, labels[name]);
  object.RejectUnknownKeys();
}

}  // namespace

// Only the size of the rect and the font size are required. A label with nothing more is centred,
// outlined, white and empty.
void ReadFields(JsonObject& object, HudLabelData& label) {
  object.Read("anchor", label.anchor, kShareRange);
  object.Read("pivot", label.pivot, kShareRange);
  object.Read("position", label.position, kCanvasRange);
  object.Require("size", label.size, Range(1, 10000));
  object.Require("fontSize", label.fontSize, Range(4, 400));
  object.ReadChoice("alignment", label.alignment,
                    {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
  object.Read("outlined", label.outlined);
  object.Read("color", label.color);
  object.Read("text", label.text);
}

void ReadFields(JsonObject& object, HudBarData& bar) {
  object.Require("top", bar.top, kCanvasRange);
  object.Require("height", bar.height, Range(1, 1000));
  object.Require("fill", bar.fill);
}

void ReadFields(JsonObject& object, HudPanelData& panel) {
  object.Require("color", panel.color);
  object.Require("size", panel.size, Range(1, 10000));
  object.Require("hiddenOffset", panel.hiddenOffset, kCanvasRange);
  object.Require("buttonSize", panel.buttonSize, Range(1, 10000));
  object.Require("firstButtonY", panel.firstButtonY, kCanvasRange);
  // The range includes negative steps, so the sign in the file sets the direction in which the
  // buttons follow one another.
  object.Require("buttonStep", panel.buttonStep, kCanvasRange);
}

void ReadFields(JsonObject& object, HudLevelBarData& bar) {
  object.Require("anchorMin", bar.anchorMin, kShareRange);
  object.Require("anchorMax", bar.anchorMax, kShareRange);
  object.Require("height", bar.height, Range(1, 1000));
  object.Require("fill", bar.fill);
}

void ReadFields(JsonObject& object, HudData& hud) {
  object.Require("barLeft", hud.barLeft, kShareRange);
  object.Require("barRight", hud.barRight, kShareRange);
  // A bar whose right end lies left of its start would have no width.
  if (hud.barRight < hud.barLeft) object.Fail("barRight", "must be at least barLeft");
  object.Require("barTrack", hud.barTrack);
  object.Require("textRim", hud.textRim, Range(0, 50));
  object.Require("stageBar", hud.stageBar);
  object.Require("upgradeBar", hud.upgradeBar);
  object.Require("panel", hud.panel);
  object.Require("levelBar", hud.levelBar);
  object.Require("pausedShade", hud.pausedShade);
  // Kept in one variable because the reader records which screens were asked for. A fresh reader
  // for each screen would start with an empty record, and the check at the end would reject the
  // other screens.
  JsonObject labels = object.Object("labels");
  ReadLabels(labels, "home", hud.home);
  ReadLabels(labels, "play", hud.play);
  ReadLabels(labels, "panel", hud.panelLabels);
  ReadLabels(labels, "levelUp", hud.levelUp);
  ReadLabels(labels, "gameOver", hud.gameOver);
  ReadLabels(labels, "paused", hud.paused);
  labels.RejectUnknownKeys();
}

}  // namespace fc
