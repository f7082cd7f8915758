#pragma once
// The shared full-screen effects by name (an effect asset's name is its
// file's stem). The registry owns them and outlives every scene, so an
// effect's values (ScreenCol's tints) persist across scene restarts.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gpu/post_processing_effect.h"

namespace fc {

class EffectRegistry {
 public:
  // Adds an effect under a new name. A name already held is refused
  // (false): scenes may point at the effect it names.
  bool Add(std::string name, std::unique_ptr<PostProcessingEffect> effect);
  PostProcessingEffect* Find(std::string_view name) const;
  // The effect of that name if it is of type T.
  template <class T>
  T* FindAs(std::string_view name) const {
    return dynamic_cast<T*>(Find(name));
  }
  std::vector<std::string> names() const;  // in the order added
  bool empty() const { return effects_.empty(); }

 private:
  std::vector<std::pair<std::string, std::unique_ptr<PostProcessingEffect>>> effects_;
};

}  // namespace fc
