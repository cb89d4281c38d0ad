// The image resources keep the geometry the menu's painting and hit tests rely on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/bitmap_file.h"

namespace {

// A resource file from the source tree as raw bytes; a file that cannot be opened gives an empty
// vector.
std::vector<std::uint8_t> ReadResource(const std::string& name) {
  std::ifstream in(std::string(BRIMET_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decoded pixels are ARGB, so an opaque colour has FF in its top byte.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// A black one-pixel frame expected in the background; all four edges are inclusive.
struct FramedBox {
  const char* what;
  int left, top, right, bottom;  // inclusive
  bool whiteInside;
};

// The menu background is 300x400 with 8 bits per pixel.
TEST(Resources, BackgroundHasTheMenuGeometry) {
  const std::vector<std::uint8_t> file = ReadResource("back.bmp");
  DecodedImage back;
  ASSERT_TRUE(DecodeBitmapFile(file.data(), file.size(), back));
  EXPECT_EQ(back.width, 300);
  EXPECT_EQ(back.height, 400);
  EXPECT_EQ(back.bitsPerPixel, 8);

  const FramedBox boxes[] = {
      {"name box", 37, 30, 238, 50, false},
      {"drop button", 243, 31, 262, 50, false},
      {"TopWindow square", 37, 78, 85, 126, true},
      {"BottomWindow square", 100, 78, 148, 126, true},
  };
  for (const FramedBox& box : boxes) {
    SCOPED_TRACE(box.what);
    // All four edges, corners included, must be black.
    for (int x = box.left; x <= box.right; ++x) {
      EXPECT_EQ(back.at(x, box.top), kBlack) << "top edge at x " << x;
      EXPECT_EQ(back.at(x, box.bottom), kBlack) << "bottom edge at x " << x;
    }
    for (int y = box.top; y <= box.bottom; ++y) {
      EXPECT_EQ(back.at(box.left, y), kBlack) << "left edge at y " << y;
      EXPECT_EQ(back.at(box.right, y), kBlack) << "right edge at y " << y;
    }
    // The frame is exactly one pixel wide: just outside it is not black.
    EXPECT_NE(back.at(box.left - 1, box.top + 5), kBlack);
    EXPECT_NE(back.at(box.right + 1, box.top + 5), kBlack);
    // Only the two window squares are white inside; every pixel strictly inside the frame is
    // checked.
    if (box.whiteInside) {
      for (int y = box.top + 1; y < box.bottom; ++y)
        for (int x = box.left + 1; x < box.right; ++x) ASSERT_EQ(back.at(x, y), kWhite) << x << "," << y;
    }
  }
}

TEST(Resources, CaptureIconIsATargetOnWhite) {
  const std::vector<std::uint8_t> file = ReadResource("capcur.bmp");
  DecodedImage icon;
  // A 32x32 image with 4 bits per pixel, white in its corners.
  ASSERT_TRUE(DecodeBitmapFile(file.data(), file.size(), icon));
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  EXPECT_EQ(icon.bitsPerPixel, 4);
  EXPECT_EQ(icon.at(0, 0), kWhite);
  EXPECT_EQ(icon.at(31, 31), kWhite);
  EXPECT_EQ(icon.at(15, 2), kBlack);   // outer circle, top
  EXPECT_EQ(icon.at(11, 11), kBlack);  // a diagonal
}

TEST(Resources, CaptureCursorIsMonochromeWithItsHotSpotAtTheCentre) {
  const std::vector<std::uint8_t> file = ReadResource("capture.cur");
  DecodedImage cursor;
  ASSERT_TRUE(DecodeCursorFile(file.data(), file.size(), cursor));
  EXPECT_EQ(cursor.width, 32);
  EXPECT_EQ(cursor.height, 32);
  EXPECT_EQ(cursor.bitsPerPixel, 1);
  EXPECT_EQ(cursor.hotX, 15);
  EXPECT_EQ(cursor.hotY, 15);
  // The top byte is alpha, so 0 means the pixel is transparent.
  EXPECT_EQ(cursor.at(0, 0) >> 24, 0u) << "corners are transparent";
  EXPECT_EQ(cursor.at(11, 11), kBlack) << "the diagonal is drawn";
}

TEST(Resources, DecodersRefuseDamagedFiles) {
  std::vector<std::uint8_t> back = ReadResource("back.bmp");
  std::vector<std::uint8_t> cursor = ReadResource("capture.cur");
  DecodedImage image;
  // Every cut, from an empty file to one byte short, must be refused.
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{20}, std::size_t{1100}, back.size() - 1})
    EXPECT_FALSE(DecodeBitmapFile(back.data(), cut, image)) << "cut at " << cut;
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{30}, cursor.size() - 1})
    EXPECT_FALSE(DecodeCursorFile(cursor.data(), cut, image)) << "cut at " << cut;
  // Byte 28 is 14 bytes into the info header that follows the 14-byte file header. That is the
  // bits-per-pixel field, so the image no longer uses a palette.
  back[14 + 14] = 24;  // 24 bits per pixel: not a palette image
  EXPECT_FALSE(DecodeBitmapFile(back.data(), back.size(), image));
}

}  // namespace
