// Writing PNG files: a real PNG of the image's size, replacing what was
// there, and one-line errors naming the path for what cannot be written.

#include "platform/render/png_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/scratch_directory.h"

namespace fc {
namespace {

using testing::ScratchDirectory;

// Writes images to a scratch directory and judges the result from the raw bytes on disk, without
// decoding the picture. Gradient supplies an image with the right number of bytes, ReadBytes loads
// the written file whole, and BigEndianAt picks the sizes out of its header. The failure tests
// check the returned flag, the error text and that nothing was left on disk.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, most significant first, as PNG stores its integers: 00 00 00 07 gives 7. There
// is no bounds check, so offset + 3 must lie inside the vector.
std::uint32_t BigEndianAt(const std::vector<unsigned char>& bytes, size_t offset) {
  // Each byte is widened to unsigned 32 bits before the shift; a plain byte would be promoted to
  // int, where a large one shifted by 24 does not fit.
  return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
         (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

PixelImage Gradient(int width, int height) {
  PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // The cast keeps the low eight bits, so the values wrap: byte 36 is 252 and byte 37 is 259 - 256
  // = 3.
  for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7);
  return image;
}

TEST(PngFileTest, WritesAPngOfTheImagesSize) {
  ScratchDirectory dir("png");
  std::string error;
  ASSERT_TRUE(WritePng(dir / "shot.png", Gradient(7, 3), &error)) << error;
  const std::vector<unsigned char> bytes = ReadBytes(dir / "shot.png");
  // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4), 33
  // in all. Asserting more than that keeps the fixed offsets below within the vector.
  ASSERT_GT(bytes.size(), 33u);
  const std::vector<unsigned char> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8), signature);
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  EXPECT_EQ(BigEndianAt(bytes, 16), 7u) << "width";
  EXPECT_EQ(BigEndianAt(bytes, 20), 3u) << "height";
  EXPECT_EQ(bytes[24], 8) << "bits per channel";
  EXPECT_EQ(bytes[25], 6) << "colour type RGBA";
}

TEST(PngFileTest, ReplacesAFileThatIsThere) {
  ScratchDirectory dir("png");
  {
    // The enclosing block closes the stream, so the old contents are on disk before WritePng opens
    // the same path.
    std::ofstream old(dir / "shot.png");
    old << std::string(50000, 'x');
  }
  ASSERT_TRUE(WritePng(dir / "shot.png", Gradient(2, 2), nullptr));
  const std::vector<unsigned char> bytes = ReadBytes(dir / "shot.png");
  // Four pixels need very little room, so a size near 50000 would mean the old tail was still
  // there.
  EXPECT_LT(bytes.size(), 1000u);
  EXPECT_EQ(bytes[1], 'P');
}

TEST(PngFileTest, AMissingDirectoryIsAnErrorNamingThePath) {
  ScratchDirectory dir("png");
  const std::filesystem::path path = dir / "missing" / "shot.png";
  std::string error;
  EXPECT_FALSE(WritePng(path, Gradient(4, 4), &error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "missing")) << "no directory is made";
}

TEST(PngFileTest, AnImageWithoutItsPixelsIsAnErrorAndWritesNothing) {
  ScratchDirectory dir("png");
  PixelImage shortOfBytes = Gradient(4, 4);
  // A 4 x 4 image needs 64 bytes and now has 63.
  shortOfBytes.rgba.pop_back();
  const std::pair<const char*, PixelImage> cases[] = {{"no pixels", PixelImage{}}, {"too few bytes", shortOfBytes}};
  for (const auto& [name, image] : cases) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = dir / (std::string(name) + ".png");
    std::string error;
    EXPECT_FALSE(WritePng(path, image, &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace
}  // namespace fc
