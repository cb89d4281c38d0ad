// Decoding of the image resource files into plain pixels.
#include "resources/bitmap_file.h"

namespace {

// Both readers take little-endian bytes. Read32 widens the top byte before shifting it by 24, so
// the value never lands in an int's sign bit.
std::uint32_t Read16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Read32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A BITMAPINFOHEADER with its palette and pixels at `dib`, `size` bytes in all. `rows` is the
// number of colour rows (a cursor's header counts its mask rows too).
bool DecodeDib(const std::uint8_t* dib, std::size_t size, int rows, DecodedImage& out, std::size_t* pixelEnd) {
  // The header must be the 40-byte kind, with 1 plane (offset 12) and compression 0 (offset 16).
  // The width is read from offset 4 and the bit depth from offset 14.
  if (size < 40 || Read32(dib) != 40) return false;
  const std::int32_t width = static_cast<std::int32_t>(Read32(dib + 4));
  const int bits = static_cast<int>(Read16(dib + 14));
  if (Read16(dib + 12) != 1 || Read32(dib + 16) != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8) return false;
  if (width <= 0 || width > 4096 || rows <= 0 || rows > 4096) return false;
  // A colour count of 0 means a full palette of 2^bits entries. A 4-bit image then has 16 entries,
  // and its palette ends at 40 + 64 = 104.
  std::uint32_t colours = Read32(dib + 32);
  if (colours == 0) colours = 1u << bits;
  if (colours > (1u << bits)) return false;
  const std::size_t paletteEnd = 40 + 4 * static_cast<std::size_t>(colours);
  // Each row is padded to a multiple of 4 bytes. A width of 10 at 4 bits is 40 bits, which gives
  // (40 + 31) / 32 = 2 words, so 8 bytes per row.
  const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  const std::size_t end = paletteEnd + rowBytes * rows;
  // With width and rows each capped at 4096, this end offset cannot overflow before it is compared
  // with `size`.
  if (end > size) return false;
  DecodedImage image;
  image.width = width;
  image.height = rows;
  image.bitsPerPixel = bits;
  image.pixels.resize(static_cast<std::size_t>(width) * rows);
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = dib + paletteEnd + rowBytes * (rows - 1 - y);  // bottom-up
    for (int x = 0; x < width; ++x) {
      const int bit = x * bits;
      // Pixels are packed from the high bits down. At 4 bits, x = 1 starts at bit 4; shifting by 8
      // − 4 − 4 = 0 and masking with 15 gives the low nibble of byte 0.
      const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      // An index past the palette rejects the whole image. `out` is written only at the end, so it
      // stays untouched.
      if (index >= colours) return false;
      const std::uint8_t* c = dib + 40 + 4 * index;
      // Palette entries are stored blue, green, red, so c[2] becomes the red byte. The alpha byte
      // is always set to opaque here.
      image.pixels[static_cast<std::size_t>(y) * width + x] =
          0xFF000000u | (static_cast<std::uint32_t>(c[2]) << 16) | (c[1] << 8) | c[0];
    }
  }
  out = std::move(image);
  *pixelEnd = end;
  return true;
}

}  // namespace

// The 14-byte file header comes first, and the info header's height sits 8 bytes into it. A
// negative (top-down) height is rejected.
bool DecodeBitmapFile(const std::uint8_t* data, std::size_t size, DecodedImage& out) {
  if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t offset = Read32(data + 10);
  const std::int32_t height = static_cast<std::int32_t>(Read32(data + 14 + 8));
  if (height <= 0) return false;  // only bottom-up images are drawn by brimet-resgen
  DecodedImage image;
  std::size_t end = 0;
  if (!DecodeDib(data + 14, size - 14, height, image, &end)) return false;
  // brimet's files keep the pixels right behind the palette.
  std::uint32_t colours = Read32(data + 14 + 32);
  if (colours == 0) colours = 1u << image.bitsPerPixel;
  // The pixel offset must fall right after the palette. For example, an 8-bit image with colour
  // count 0 needs 14 + 40 + 1024 = 1078.
  if (offset != 14 + 40 + 4 * colours) return false;
  out = std::move(image);
  return true;
}

bool DecodeCursorFile(const std::uint8_t* data, std::size_t size, DecodedImage& out) {
  // The file header must hold reserved 0, type 2 and exactly one image. The single 16-byte entry
  // at offset 6 holds the hotspot at 4 and 6, the data size at 8 and the data offset at 12.
  if (size < 6 + 16 || Read16(data) != 0 || Read16(data + 2) != 2 || Read16(data + 4) != 1) return false;
  const std::uint8_t* entry = data + 6;
  const std::uint32_t bytes = Read32(entry + 8);
  const std::uint32_t offset = Read32(entry + 12);
  // Comparing `bytes` with size − offset avoids adding the two, so a huge size cannot wrap around.
  if (offset > size || bytes > size - offset) return false;
  const std::uint8_t* dib = data + offset;
  if (bytes < 40) return false;
  // The DIB's height counts the colour rows and the mask rows together, so it must be even. A
  // height of 64 gives 32 rows.
  const std::int32_t doubledHeight = static_cast<std::int32_t>(Read32(dib + 8));
  if (doubledHeight <= 0 || doubledHeight % 2 != 0) return false;
  const int rows = doubledHeight / 2;
  DecodedImage image;
  std::size_t colourEnd = 0;
  if (!DecodeDib(dib, bytes, rows, image, &colourEnd) || image.bitsPerPixel != 1) return false;
  // The mask has 1 bit per pixel, each row padded to 4 bytes. A set bit clears the pixel's alpha
  // and keeps its colour, which makes that pixel transparent.
  const std::size_t maskRow = ((static_cast<std::size_t>(image.width) + 31) / 32) * 4;
  if (colourEnd + maskRow * rows > bytes) return false;
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = dib + colourEnd + maskRow * (rows - 1 - y);
    for (int x = 0; x < image.width; ++x)
      if ((row[x / 8] >> (7 - x % 8)) & 1) image.pixels[static_cast<std::size_t>(y) * image.width + x] &= 0x00FFFFFFu;
  }
  image.hotX = static_cast<int>(Read16(entry + 4));
  image.hotY = static_cast<int>(Read16(entry + 6));
  out = std::move(image);
  return true;
}
