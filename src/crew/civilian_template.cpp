/*
 * Makes a template whose function builds one civilian: a root with the main component, one body
 * per requested kind, then rings of fires with an optional crate, and a flame mesh. The
 * component's lists collect pointers to the parts as they are made. Bodies and rings are left
 * inactive, so a new civilian shows none of them until something switches them on.
 */
#include "crew/civilian_template.h"

#include <cmath>
#include <string>

#include "crew/enemy_object.h"
#include "fire/flame_object.h"
#include "platform/anim/animator.h"
#include "platform/core/vec.h"
#include "platform/physics/capsule_collider.h"
#include "util/scene_parts.h"

namespace fc {

namespace {

struct BodyKind {
  FriendType kind;
  const char* name;
  const char* mesh;
  float scale;
};

// The table is static, so the returned reference stays valid after the call. A kind without a row
// gets the first one.
const BodyKind& KindOf(FriendType kind) {
  static const BodyKind kinds[] = {{FriendType::female, "Woman", "civilian_woman", 1.0f},
                                   {FriendType::kids, "Child", "civilian_child", 0.7f},
                                   {FriendType::male, "Man", "civilian_man", 1.1f}};
  for (const BodyKind& entry : kinds) {
    if (entry.kind == kind) return entry;
  }
  return kinds[0];
}

}  // namespace

Template CivilianTemplate(const CivilianSettings& settings, const CivilianParts& parts) {
  // Settings and parts are captured by copy, because the function runs later, when the caller's
  // own may be gone.
  return Template("Civilian", [settings, parts](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& root = scene.CreateObject("Civilian", parent);
    root.setLayer(parts.civilianLayer);
    EnemyObject& civilian = root.AddComponent<EnemyObject>();
    for (FriendType kind : parts.kinds) {
      const BodyKind& look = KindOf(kind);
      GameObject& body = scene.CreateObject(look.name, &root.transform());
      body.setLayer(parts.civilianLayer);
      body.transform().setLocalScale({look.scale, look.scale, look.scale});
      MeshRenderer& renderer = body.AddComponent<MeshRenderer>();
      renderer.mesh = look.mesh;
      renderer.material = parts.bodyMaterial;
      CapsuleCollider& trigger = body.AddComponent<CapsuleCollider>();
      trigger.isTrigger = true;
      trigger.radius = settings.bodyRadius;
      // Down to the floor from the top of a crate: a body standing on its
      // crate is reached by walking into the crate.
      trigger.height = settings.bodyHeight + kCrateTop;
      // Half the difference puts the capsule's ends at -kCrateTop and bodyHeight. With a body of
      // 1.8 and a crate of 0.6, the height is 2.4 and the centre 0.6, spanning -0.6 to 1.8 in the
      // body's own units, before its scale.
      trigger.center = {0.0f, (settings.bodyHeight - kCrateTop) * 0.5f, 0.0f};
      Animator& animator = body.AddComponent<Animator>();
      animator.controller = parts.controller;
      body.AddComponent<FriendCollision>().friendObject = &civilian;
      body.SetActive(false);
      civilian.allCharacters.push_back({kind, &body, &trigger, &animator, "idle"});
    }
    const Template fire = FireTemplate(parts.fire, parts.fireLayer);
    for (size_t r = 0; r < settings.rings.size(); ++r) {
      const CivilianRing& ring = settings.rings[r];
      EnemyObject::FireFormatObject layout;
      layout.fireMainObject = &scene.CreateObject("Ring" + std::to_string(r), &root.transform());
      for (int i = 0; i < ring.fires; ++i) {
        // Spaces the fires evenly, starting on +z. With four fires at radius 2, the second has a
        // quarter turn and sits at x 2, z 0. A ring with no fires never gets here, so the division
        // is by at least 1.
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(ring.fires);
        GameObject& fireObject = scene.Instantiate(fire, &layout.fireMainObject->transform());
        fireObject.transform().setLocalPosition({ring.radius * std::sin(angle), 0.64f, ring.radius * std::cos(angle)});
        layout.associatedFires.push_back(fireObject.GetComponent<FlameObject>());
      }
      if (ring.crate) {
        layout.crateObject = &AddPart(scene, "Crate", layout.fireMainObject->transform(), {}, "crate").gameObject();
      }
      layout.fireMainObject->SetActive(false);
      civilian.allFireFormats.push_back(layout);
    }
    // Hangs on the root, not on a ring, so switching a ring off leaves it alone.
    civilian.flameMeshDisplay = &AddPart(scene, "FlameMesh", root.transform(), {}, "flame");
    return root;
  });
}

}  // namespace fc
