// Decoding of the image resource files (uncompressed 1-, 4- and 8-bit BMP, and monochrome CUR)
// into plain pixels, for the backends that draw the menu themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
  int width = 0;
  int height = 0;
  // 0xAARRGGBB per pixel, rows from the top; alpha is 0xFF except for a cursor's transparent
  // pixels.
  std::vector<std::uint32_t> pixels;
  int bitsPerPixel = 0;
  int hotX = 0;  // cursors only
  int hotY = 0;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// False (and `out` untouched) for anything but a well-formed, uncompressed BMP of 1, 4 or
// 8 bits per pixel.
bool DecodeBitmapFile(const std::uint8_t* data, std::size_t size, DecodedImage& out);

// False for anything but a well-formed cursor file holding one monochrome image.
bool DecodeCursorFile(const std::uint8_t* data, std::size_t size, DecodedImage& out);
