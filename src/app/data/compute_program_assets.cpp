/*
 * Collects the compute program files directly inside the shaders folder, parses them and returns
 * them as a library keyed by name. Files are gathered and sorted first, then loaded one by one;
 * the first that fails to parse ends the load with a DataError.
 */
#include "app/data/compute_program_assets.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "app/data/data_error.h"
#include "app/data/text_file.h"

namespace fc {

namespace {

constexpr std::string_view kEnding = ".compute.glsl";

bool IsComputeProgramFile(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // The name must be longer than the ending, so a file called just ".compute.glsl" is passed over.
  // For "blur.compute.glsl" the last 13 characters match and the program's name is "blur".
  return name.size() > kEnding.size() && name.compare(name.size() - kEnding.size(), kEnding.size(), kEnding) == 0;
}

}  // namespace

ComputeProgramLibrary LoadComputePrograms(const std::filesystem::path& assetsDirectory) {
  ComputeProgramLibrary library;
  const std::filesystem::path folder = assetsDirectory / "shaders";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return library;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (IsComputeProgramFile(entry.path())) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes the load order, and which faulty
  // file is reported first, repeatable.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    const std::string fileName = file.filename().string();
    const std::string name = fileName.substr(0, fileName.size() - kEnding.size());
    std::string problem;
    std::optional<ComputeProgramSource> source = ParseComputeProgram(name, ReadTextFile(file, file.string()), &problem);
    if (!source) throw DataError(file.string(), "(program)", problem);
    library.Add(std::move(*source));
  }
  return library;
}

}  // namespace fc
