#pragma once
// Writing a picture to disk as a PNG file (screenshots, test artefacts).

#include <filesystem>
#include <string>

#include "platform/render/render_device.h"

namespace fc {

// Writes image (RGBA8, rows from the top) to path, replacing any file
// there. Creates no directories. False, with one line naming the path in
// *error (when error is not null), for an image with no pixels or the wrong
// number of bytes, or a file that cannot be written.
bool WritePng(const std::filesystem::path& path, const PixelImage& image, std::string* error);

}  // namespace fc
