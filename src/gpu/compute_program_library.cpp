/*
 * Keeps compute programs in an ordered map under their own names; its transparent comparison lets
 * Find search by string view without building a string.
 */
#include "gpu/compute_program_library.h"

#include <utility>

namespace fc {

bool ComputeProgramLibrary::Add(ComputeProgramSource source) {
  // Copied before the call below moves source away, since the name is also the key.
  std::string name = source.name;
  return programs_.emplace(std::move(name), std::move(source)).second;
}

const ComputeProgramSource* ComputeProgramLibrary::Find(std::string_view name) const {
  const auto found = programs_.find(name);
  return found == programs_.end() ? nullptr : &found->second;
}

std::vector<std::string> ComputeProgramLibrary::names() const {
  std::vector<std::string> names;
  names.reserve(programs_.size());
  for (const auto& [name, source] : programs_) names.push_back(name);
  return names;
}

}  // namespace fc
