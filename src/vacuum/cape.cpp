#include "vacuum/cape.h"

#include "platform/core/scene.h"
#include "platform/render/cloth_renderer.h"

namespace fc {

Cloth& AddCape(GameObject& character, const CapeSettings& settings) {
  Scene& scene = character.scene();
  // The cloth must have its settings before it joins the world.
  const Scene::BuildScope build(scene);
  GameObject& cape = scene.CreateObject("Cape", &character.transform());
  cape.setLayer(character.layer());
  cape.transform().setLocalPosition(settings.shoulders);
  Cloth& cloth = cape.AddComponent<Cloth>();
  cloth.settings = settings.cloth;
  cloth.randomAcceleration = settings.randomAcceleration;
  cape.AddComponent<ClothRenderer>().material = settings.material;
  return cloth;
}

}  // namespace fc
