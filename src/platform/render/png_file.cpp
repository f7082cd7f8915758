/*
 * Checks that a picture's size and byte count agree, then has stb_image_write encode it, turning
 * each failure into one line of text.
 */
#include "platform/render/png_file.h"

#include <stb_image_write.h>

#include <cerrno>
#include <system_error>

namespace fc {

bool WritePng(const std::filesystem::path& path, const PixelImage& image, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write PNG " + path.string() + ": " + why;
    return false;
  };
  if (image.width <= 0 || image.height <= 0) return fail("the image has no pixels");
  // The writer gets only a pointer and the dimensions, so a short buffer would be read past its
  // end.
  if (image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return fail("the image has " + std::to_string(image.rgba.size()) + " bytes, not width x height x 4");
  }
  // Cleared so that an error left by an earlier call isn't reported as this one's.
  errno = 0;
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    // The writer reports no reason; the failed open or write left one in errno.
    return fail(errno != 0 ? std::generic_category().message(errno) : "the file could not be written");
  }
  return true;
}

}  // namespace fc
