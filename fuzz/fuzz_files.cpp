/*
 * Gives each process its own folder, named by process id, where input bytes become files that
 * path-based loaders can open.
 */
#include "fuzz_files.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace fc::fuzz {

namespace fs = std::filesystem;

const fs::path& ScratchFolder() {
  static const fs::path folder = [] {
    // With an error code, a failed look at /dev/shm selects the temporary directory instead of
    // throwing.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path made = base / ("firecrew-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

fs::path WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const fs::path file = ScratchFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Returning destroys the stream, which flushes and closes the file before the caller opens it.
  return file;
}

void ClearScratchFolder() {
  std::error_code ec;
  // Only the contents go: ScratchFolder creates the folder just once.
  for (const auto& entry : fs::directory_iterator(ScratchFolder(), ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace fc::fuzz
