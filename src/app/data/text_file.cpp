/*
 * Opens a file, checks its type and size through the open descriptor, then reads it in 64 KiB
 * pieces into one string. The limit is tested against the reported size and again while reading,
 * because the first figure can go out of date. Failed calls and refused files are thrown as
 * DataError, and the descriptor is closed by its holder's destructor in those cases too.
 */
#include "app/data/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "app/data/data_error.h"

namespace fc {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1024} * 1024;
  // Whole mebibytes print as such: 16777216 gives "16 MiB", while 1500000 gives "1500000 bytes".
  return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every way out.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string ReadTextFile(const std::filesystem::path& file, const std::string& displayName, std::size_t maxBytes) {
  // Non-blocking, so that opening a FIFO with no writer returns at once; the
  // type check right after refuses it.
  const FileDescriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) throw DataError(displayName, "(file)", "cannot be opened");
  struct stat status {};
  // Asks about the open descriptor, not the path, so the answer describes the very file that is
  // read below even if the name is reused meanwhile.
  if (::fstat(in.fd, &status) != 0) throw DataError(displayName, "(file)", "cannot be read: " + ErrnoText(errno));
  if (!S_ISREG(status.st_mode)) throw DataError(displayName, "(file)", "is not a regular file");
  if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > maxBytes) {
    throw DataError(displayName, "(file)", "is larger than " + SizeText(maxBytes));
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[64 * 1024];
  while (true) {
    const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the call before it moved any data, so trying again loses nothing.
      if (errno == EINTR) continue;
      throw DataError(displayName, "(file)", "cannot be read: " + ErrnoText(errno));
    }
    if (got == 0) break;
    // The file may grow while it is read.
    if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
      throw DataError(displayName, "(file)", "is larger than " + SizeText(maxBytes));
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace fc
