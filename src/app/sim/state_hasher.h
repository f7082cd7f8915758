#pragma once
// The pieces every scene's summary is made of: a hash of the game state fed
// value by value (FNV-1a over their bytes), shown as 16 hex digits, and
// floats written as the shortest decimal that reads back to them (2.1, not
// 2.0999999046325684), so the summary matches the data files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/core/vec.h"

namespace fc {

class Scene;

class StateHasher {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= bytes[i];
      hash_ *= 1099511628211ull;
    }
  }
  template <typename T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    // A size_t is 32 bits in the browser build: hashed as it is, the same run
    // would hash differently there. Counts go through AddCount.
    static_assert(!std::is_same_v<T, std::size_t> || sizeof(T) == sizeof(std::uint64_t), "hash a size_t with AddCount");
    Add(&value, sizeof(value));
  }
  // A count, as 64 bits on every build.
  void AddCount(std::size_t count) { Add(static_cast<std::uint64_t>(count)); }
  void Add(const std::string& text) { Add(text.data(), text.size()); }
  void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
  std::uint64_t value() const { return hash_; }
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Adds every object of the scene in order: its name, whether it is active,
// and its local position and rotation.
void AddObjectPoses(StateHasher& h, const Scene& scene);

inline double JsonFloat(float value) { return std::stod(FormatFloat(value)); }

}  // namespace fc
