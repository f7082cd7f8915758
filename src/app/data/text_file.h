#pragma once
// Reads a whole data file or input script as text. Only regular files are
// read, and only up to a size limit: a directory, a device such as
// /dev/zero or a FIFO is refused at once instead of reading as empty,
// filling memory or blocking forever.

#include <cstddef>
#include <filesystem>
#include <string>

namespace fc {

// Larger than any data file or input script the game needs by far.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{16} * 1024 * 1024;

// The file's text. Throws DataError naming displayName with field "(file)"
// when the file cannot be opened, is not a regular file, is larger than
// maxBytes or cannot be read.
std::string ReadTextFile(const std::filesystem::path& file, const std::string& displayName,
                         std::size_t maxBytes = kMaxTextFileBytes);

}  // namespace fc
