#pragma once
// Base of objects that a pool hands out again and again: reuse is a hook
// for derived kinds, and giving the object back deactivates it.

#include "platform/core/component.h"

namespace fc {

class MeshRenderer;

class PoolObject : public Component {
 public:
  static constexpr const char* kTypeName = "PoolObject";

  MeshRenderer* mesh = nullptr;  // scene data; nothing reads it

  // Called when the pool hands the object out again; nothing by default.
  virtual void OnObjectReuse() {}

 protected:
  // Gives the object back: deactivates it.
  void Destroy();
};

}  // namespace fc
