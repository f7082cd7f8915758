/*
 * Looks up four collision layers in the scene's table and registers the first instance on the
 * thread.
 */
#include "game/layer_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fc {

void LayerManager::Awake() {
  const LayerTable& layers = scene().layers();
  enemyLayer2 = layers.NameToLayer("enemy2");
  enemyLayer = layers.NameToLayer("enemy");
  playerLayer = layers.NameToLayer("player");
  bulletLayer = layers.NameToLayer("bullet");
  if (instance_ != nullptr) {
    scene().Destroy(gameObject());
    return;
  }
  instance_ = this;
}

void LayerManager::OnDestroy() {
  // Only the registered instance clears the pointer, so destroying a duplicate leaves it intact.
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace fc
