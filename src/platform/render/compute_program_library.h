#pragma once
// Compute programs by name, from a folder of program files
// (`<folder>/<Name>.compute.glsl`, see compute_program.h): the built-in
// resources the game loads its kernels from. Each file is read and parsed
// once; a name with no file, or a file with a fault, gives nothing and one
// logged line (once per name), and is looked for again at the next call.
//
//   ComputeProgramLibrary programs(assets / "shaders");
//   std::shared_ptr<const ComputeProgramSource> blur = programs.Find("Blur");

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/render/compute_program.h"

namespace fc {

class ComputeProgramLibrary {
 public:
  explicit ComputeProgramLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Names are letters, digits, _ and -; anything else is refused (logged).
  std::shared_ptr<const ComputeProgramSource> Find(std::string_view name);
  // The file a name stands for.
  std::filesystem::path FileOf(std::string_view name) const;

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<const ComputeProgramSource>, std::less<>> loaded_;
  std::set<std::string, std::less<>> reported_;
};

// The largest program file read: far past any kernel's text.
inline constexpr std::uintmax_t kMaxComputeProgramBytes = std::uintmax_t{1024} * 1024;

}  // namespace fc
