#pragma once
// The compute programs the game ships, by name: the parsed program files
// that code loads onto a compute device when it first needs them.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/compute_program.h"

namespace fc {

class ComputeProgramLibrary {
 public:
  // Adds a program under its own name; a name already held is refused
  // (false) and the first one kept.
  bool Add(ComputeProgramSource source);
  // The program of that name; null when the library has none.
  const ComputeProgramSource* Find(std::string_view name) const;
  std::vector<std::string> names() const;  // in name order

 private:
  std::map<std::string, ComputeProgramSource, std::less<>> programs_;
};

}  // namespace fc
