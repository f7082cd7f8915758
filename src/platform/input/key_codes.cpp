/*
 * Turns a key's name into its code by a linear search of a fixed table built at compile time.
 */
#include "platform/input/key_codes.h"

#include <array>
#include <utility>

namespace fc {

std::optional<int> KeyCodeByName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, int>, 11> kNames{{
      {"space", key::kSpace},
      {"lshift", key::kLeftShift},
      {"w", key::kW},
      {"a", key::kA},
      {"s", key::kS},
      {"d", key::kD},
      {"up", key::kUp},
      {"down", key::kDown},
      {"left", key::kLeft},
      {"right", key::kRight},
      {"escape", key::kEscape},
  }};
  for (const auto& [keyName, code] : kNames) {
    // The comparison is exact and case-sensitive, so "w" matches but "W" gives nullopt.
    if (keyName == name) return code;
  }
  return std::nullopt;
}

}  // namespace fc
