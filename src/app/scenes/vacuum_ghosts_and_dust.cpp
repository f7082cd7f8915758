/*
 * Sets up the ghosts, the dust and the display of the vacuum scene. Each builder creates an
 * object, configures its component from the scene data and stores a pointer to it in the shared
 * VacuumScene. The display's builder also reads the dust and the player back from there, so both
 * must be stored before it runs. No ghost is created here: the spawner only receives the template
 * for making them.
 */
#include "app/scenes/vacuum_ghosts_and_dust.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "vacuum/dust_manager.h"
#include "vacuum/ghost.h"
#include "vacuum/ghost_spawner.h"
#include "vacuum/vacuum_hud.h"

namespace fc {

namespace {

// A see-through colour draws see-through; ghosts glow rather than take the
// light, grains lie lit on the floor.
Material ParticleLook(const char* name, Rgba color, bool lit) {
  Material look;
  look.name = name;
  look.color = color;
  look.lit = lit;
  look.transparent = color.a < 1.0f;
  return look;
}

// One line of the display in the top left corner, `row` lines down.
TextLabel& HudLine(Scene& scene, GameObject& canvas, const char* name, int row) {
  constexpr float kMargin = 30.0f;
  constexpr float kLineHeight = 56.0f;
  GameObject& object = scene.CreateObject(name, &canvas.transform());
  RectTransform& rect = object.AddComponent<RectTransform>();
  // Canvas y grows downwards: (0, 0) is the top left corner.
  rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
  // With the pivot in the label's own top left corner, the position below places that corner.
  rect.pivot = {0.0f, 0.0f};
  // Row 0 starts 30 down from the top and row 1 at 30 + 56 = 86, so lines stack without
  // overlapping.
  rect.anchoredPosition = {kMargin, kMargin + static_cast<float>(row) * kLineHeight};
  rect.sizeDelta = {400.0f, kLineHeight};
  TextLabel& label = object.AddComponent<TextLabel>();
  label.fontSize = 40.0f;
  label.alignment = TextAlign::Left;
  label.outlineWidth = 2.0f;
  return label;
}

}  // namespace

Template MakeGhostTemplate(const VacuumSceneData::GhostSpawnerData::GhostData& data) {
  // The template is kept by the spawner and can run long after this call, so it holds its own copy
  // of the settings.
  return Template("Ghost", [data](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject("Ghost", parent);
    Ghost& ghost = object.AddComponent<Ghost>(data);
    ghost.mesh = data.mesh;
    ghost.material = ParticleLook("GhostLook", data.color, false);
    return object;
  });
}

void BuildGhostSpawner(Scene& scene, const VacuumSceneData::GhostSpawnerData& data, VacuumScene& built) {
  GameObject& object = scene.CreateObject("GhostSpawner");
  object.transform().setPosition(data.position);
  GhostSpawner& spawner = object.AddComponent<GhostSpawner>(data);
  spawner.ghostTemplate = MakeGhostTemplate(data.ghost);
  built.ghostSpawner = &spawner;
}

void BuildDust(Scene& scene, const VacuumSceneData::DustData& data, VacuumScene& built) {
  GameObject& object = scene.CreateObject("Dust");
  DustManager& dust = object.AddComponent<DustManager>(data);
  dust.mesh = data.mesh;
  dust.instancedMaterial = ParticleLook("DustLook", data.color, true);
  built.dust = &dust;
}

void BuildHud(Scene& scene, VacuumScene& built) {
  GameObject& canvas = scene.CreateObject("Hud");
  canvas.AddComponent<Canvas>();
  VacuumHud& hud = canvas.AddComponent<VacuumHud>();
  hud.dustLabel = &HudLine(scene, canvas, "DustLabel", 0);
  hud.livesLabel = &HudLine(scene, canvas, "LivesLabel", 1);
  // These pointers are copied once, as they stand now; a dust field or player stored in `built`
  // afterwards would not reach the display.
  hud.dust = built.dust;
  hud.player = built.player;
  built.hud = &hud;
}

}  // namespace fc
