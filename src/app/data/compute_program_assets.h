#pragma once
// Loader of the compute programs the game ships: every
// assets/shaders/NAME.compute.glsl is the program NAME (see
// ComputeProgramSource for its form), read and checked once at start so
// that game code finds each by name in the library when it first needs it.
// A file that does not parse is a DataError naming the file and the line.

#include <filesystem>

#include "gpu/compute_program_library.h"

namespace fc {

// Every compute program under assetsDirectory/shaders, in name order. No
// folder, or one without compute programs, gives an empty library.
ComputeProgramLibrary LoadComputePrograms(const std::filesystem::path& assetsDirectory);

}  // namespace fc
