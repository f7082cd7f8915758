#pragma once
// The collision-layer numbers the game uses, resolved once by name at
// creation. One per scene, reached through Instance().

#include "platform/core/component.h"

namespace fc {

class LayerManager : public Component {
 public:
  static constexpr const char* kTypeName = "LayerManager";

  static LayerManager* Instance() { return instance_; }

  int enemyLayer2 = -1;  // "enemy2": trapped civilians and their bodies
  int enemyLayer = -1;   // "enemy": fires
  int playerLayer = -1;  // "player"
  int bulletLayer = -1;  // "bullet": water

  void Awake() override;
  void OnDestroy() override;

 private:
  // One per thread: headless runs of the game may play side by side.
  static inline thread_local LayerManager* instance_ = nullptr;
};

}  // namespace fc
