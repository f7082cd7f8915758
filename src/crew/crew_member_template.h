#pragma once
// The crew member as the scene and the tests build it: its trigger volume
// (which meets only fires), its navigation agent and one model per kind,
// each with its controller, aim rigs (but the man's), points and stream
// heads.

#include <memory>

#include "platform/core/template.h"
#include "platform/nav/nav_mesh_agent.h"
#include "player/stream_head.h"

namespace fc {

struct AnimatorController;

struct CrewMemberSettings {
  float triggerRadius = 6.0f;  // the volume whose fires a crew member aims at
  float bodyRadius = 0.4f;
  float bodyHeight = 1.6f;
  NavMeshAgentSettings agent{.speed = 9.0f, .acceleration = 24.0f, .angularSpeed = 360.0f, .radius = 0.4f};
};

// What a crew member is built with besides its settings.
struct CrewMemberParts {
  int crewLayer = 0;
  StreamHeadSettings streamHead;                         // each model's two stream heads
  std::shared_ptr<const AnimatorController> controller;  // every model's
};

Template CrewMemberTemplate(const CrewMemberSettings& settings, const CrewMemberParts& parts);

}  // namespace fc
