/*
 * Builds a crew member as one root object that carries the trigger volume, the navigation agent
 * and the PositionTracker, with three bodies under it, one per kind. Each body's CharacterCollison
 * gathers that body's animator, rigs, points and stream heads and points back at the tracker. The
 * tracker lists the bodies in availableFriends, from which InitializePositionTracker later picks
 * the one to show.
 */
#include "crew/crew_member_template.h"

#include "crew/friend_type.h"
#include "crew/position_tracker.h"
#include "platform/anim/animator.h"
#include "platform/misc/aim_solver.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "player/character_collison.h"
#include "util/scene_parts.h"

namespace fc {

Template CrewMemberTemplate(const CrewMemberSettings& settings, const CrewMemberParts& parts) {
  // Settings and parts are captured by copy, so the template can build members after the caller's
  // own objects are gone.
  return Template("CrewMember", [settings, parts](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& root = scene.CreateObject("CrewMember", parent);
    root.setLayer(parts.crewLayer);
    PositionTracker& member = root.AddComponent<PositionTracker>();
    root.AddComponent<Rigidbody>().isKinematic = true;
    SphereCollider& volume = root.AddComponent<SphereCollider>();
    volume.isTrigger = true;
    volume.radius = settings.triggerRadius;
    member._agent = &root.AddComponent<NavMeshAgent>(settings.agent);
    const struct {
      FriendType kind;
      const char* name;
      const char* mesh;
      Rgba colour;
      bool aimRigs;
    } kinds[] = {{FriendType::female, "WomanModel", "crew_woman", Rgba{1.0f, 0.55f, 0.2f}, true},
                 {FriendType::kids, "ChildModel", "crew_child", Rgba{1.0f, 0.85f, 0.2f}, true},
                 {FriendType::male, "ManModel", "crew_man", Rgba{0.95f, 0.35f, 0.25f}, false}};
    for (const auto& kind : kinds) {
      GameObject& model = scene.CreateObject(kind.name, &root.transform());
      AddBodyTrigger(model, settings.bodyRadius, settings.bodyHeight);
      MeshRenderer& renderer = model.AddComponent<MeshRenderer>();
      renderer.mesh = kind.mesh;
      renderer.material.color = kind.colour;
      CharacterCollison& collision = model.AddComponent<CharacterCollison>();
      collision.pt = &member;
      Animator& animator = model.AddComponent<Animator>();
      animator.controller = parts.controller;
      // collision is a reference to the component, so the capture stays good after this pass of
      // the loop ends. It must not be called once the model is destroyed.
      animator.BindEvent("ShootCrowdFromAnimEvent", [&collision] { collision.ShootCrowdFromAnimEvent(); });
      collision.animator = &animator;
      // The spine sits at 60% of the body height: 1.6 gives 0.96.
      GameObject& spine = AddPoint(scene, "Spine", model.transform(), {0.0f, settings.bodyHeight * 0.6f, 0.0f});
      // The man gets no rigs, which is why the tracker tests both rig pointers before it uses
      // them.
      if (kind.aimRigs) {
        AimSolver& bodyRig = model.AddComponent<AimSolver>();
        bodyRig.bodyJoint = &spine.transform();
        AimSolver& headRig = model.AddComponent<AimSolver>();
        headRig.headJoint = &AddPoint(scene, "Head", spine.transform(), {0.0f, 0.4f, 0.0f}).transform();
        collision.aimC = &bodyRig;
        collision.aimCHead = &headRig;
      }
      collision.shootPoint = &AddPoint(scene, "ShootPoint", spine.transform(), {0.2f, 0.0f, 0.5f});
      collision.midDest = &AddPoint(scene, "MidDest", model.transform(), {0.0f, 2.0f, 3.0f});
      collision.finalDest = &AddPoint(scene, "FinalDest", model.transform(), {0.0f, 0.0f, 6.0f});
      for (int h = 0; h < 2; ++h) {
        collision.waterShootingPistols.push_back(&BuildStreamHead(scene, h == 0 ? "WaterHead0" : "WaterHead1",
                                                                  &model.transform(), h == 0, parts.streamHead));
      }
      // Every body starts hidden. Initialising the member switches on the one that matches its
      // kind, so two bodies never show together.
      model.SetActive(false);
      member.availableFriends.push_back({kind.kind, &collision});
    }
    return root;
  });
}

}  // namespace fc
