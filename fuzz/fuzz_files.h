#pragma once
// Scratch files for the fuzz targets whose readers take a path: one folder
// per process, in memory where the system offers it.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fc::fuzz {

// The folder, created on first use.
const std::filesystem::path& ScratchFolder();

// Writes the bytes to name in the scratch folder and returns its path.
std::filesystem::path WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size);

// Removes everything in the scratch folder.
void ClearScratchFolder();

}  // namespace fc::fuzz
