/*
 * Builds the scene objects of the fire subsystem from settings and wires their parts together.
 * Each template holds a build function that creates the object, adds its component and emitters,
 * and stores their addresses in the component's fields, so that the component need not search for
 * them. The settings are captured by value, so a template does not depend on the caller's copy
 * staying alive.
 */
#include "fire/fire_template.h"

#include "fire/black_skid_mark.h"
#include "fire/flame_object.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/sphere_collider.h"

namespace fc {

namespace {

ParticleSystem& AddEmitter(Scene& scene, const char* name, Transform& parent, const EmitterSettings& settings) {
  return scene.CreateObject(name, &parent).AddComponent<ParticleSystem>(settings);
}

}  // namespace

Template FireTemplate(const FireSettings& settings, int fireLayer) {
  return Template("Fire", [settings, fireLayer](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject("Fire", parent);
    object.setLayer(fireLayer);
    FlameObject& fire = object.AddComponent<FlameObject>();
    SphereCollider& trigger = object.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = settings.triggerRadius;
    fire.collider = &trigger;
    fire.flameParticleSystem = &AddEmitter(scene, "Flame", object.transform(), settings.flame);
    // The fire keeps both the splash object and its emitter, because a hit moves and switches the
    // object, then plays the emitter.
    GameObject& splash = scene.CreateObject("HitSplash", &object.transform());
    fire.collisionFx = &splash;
    fire.collisionFxParticleSystem = &splash.AddComponent<ParticleSystem>(settings.splash);
    fire.collisionSmokeFx = &AddEmitter(scene, "Smoke", object.transform(), settings.smoke);
    return object;
  });
}

Template BurnMarkTemplate(const EmitterSettings& cycle) {
  return Template("BurnMark", [cycle](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject("BurnMark", parent);
    BlackSkidMark& mark = object.AddComponent<BlackSkidMark>();
    mark.particleBlack = &object.AddComponent<ParticleSystem>(cycle);
    return object;
  });
}

}  // namespace fc
