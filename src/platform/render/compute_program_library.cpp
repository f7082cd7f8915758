/*
 * Finds compute programs by name, loading each from its file on first use and sharing the parsed
 * result afterwards. Find tries the cache, then checks the name, reads the file and parses it; a
 * failure at any stage ends in one logged line per name and a null result. Only successes are
 * cached. Nothing locks the containers, so calls on one library must not overlap.
 */
#include "platform/render/compute_program_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace fc {

namespace {

// Without dots or slashes in it, a name cannot lead FileOf out of the folder.
bool IsProgramName(std::string_view name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// The file's text, or nothing with the reason.
std::optional<std::string> ReadProgramFile(const std::filesystem::path& file, std::string* why) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    *why = "there is no program file " + file.string();
    return std::nullopt;
  }
  if (std::filesystem::file_size(file, error) > kMaxComputeProgramBytes || error) {
    *why = file.string() + " is larger than a program file may be";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that did not open is caught here; an empty one gives an empty text, which the parser
  // refuses for having no kernel.
  if (!in && !in.eof()) {
    *why = file.string() + " cannot be read";
    return std::nullopt;
  }
  return text.str();
}

}  // namespace

std::filesystem::path ComputeProgramLibrary::FileOf(std::string_view name) const {
  std::string file(name);
  file += ".compute.glsl";
  return folder_ / file;
}

std::shared_ptr<const ComputeProgramSource> ComputeProgramLibrary::Find(std::string_view name) {
  if (const auto found = loaded_.find(name); found != loaded_.end()) return found->second;
  std::string why;
  std::optional<ComputeProgramSource> source;
  if (!IsProgramName(name)) {
    why = "a program name is letters, digits, _ and -";
  } else if (std::optional<std::string> text = ReadProgramFile(FileOf(name), &why)) {
    std::string fault;
    source = ParseComputeProgram(std::string(name), *text, &fault);
    if (!source) why = FileOf(name).string() + ": " + fault;
  }
  if (!source) {
    // emplace reports an insertion only the first time, which keeps repeated calls from filling
    // the log.
    if (reported_.emplace(name).second) {
      LogError("compute program \"" + OneLineText(name) + "\" cannot be loaded: " + OneLineText(why));
    }
    return nullptr;
  }
  auto program = std::make_shared<const ComputeProgramSource>(std::move(*source));
  loaded_.emplace(std::string(name), program);
  return program;
}

}  // namespace fc
