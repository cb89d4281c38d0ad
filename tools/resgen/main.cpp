// Draws brimet's three image resources from the menu geometry: the background "IDB_BACK"
// (300 by 400, 256 colours), the capture icon "IDB_CAPCUR" (32 by 32, 16 colours) and the
// capture cursor "IDC_CAPTURE" (32 by 32 monochrome, hot spot at its centre); and the program's
// icon for desktop menus from the same art: the night sky of the background, a title bar, the
// capture target, as PNG files at the sizes of the hicolor icon theme.
// Usage: brimet-resgen OUTPUT_FOLDER          (writes back.bmp, capcur.bmp, capture.cur)
//        brimet-resgen --icons OUTPUT_FOLDER  (writes NxN/apps/brimet.png for each size)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// An indexed image with its palette; pixel (0, 0) is the top-left corner.
struct Indexed {
  int width, height;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> pixels;
  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

// BITMAPINFOHEADER, palette and bottom-up rows padded to 4 bytes, at `bits` per pixel.
std::vector<std::uint8_t> DibOf(const Indexed& image, int bits, int headerHeight) {
  std::vector<std::uint8_t> dib;
  const int rowBytes = ((image.width * bits + 31) / 32) * 4;
  Put32(dib, 40);
  Put32(dib, image.width);
  Put32(dib, headerHeight);
  Put16(dib, 1);
  Put16(dib, bits);
  Put32(dib, 0);  // BI_RGB
  Put32(dib, rowBytes * image.height);
  Put32(dib, 2835);
  Put32(dib, 2835);
  Put32(dib, 1u << bits);
  Put32(dib, 0);
  for (int i = 0; i < (1 << bits); ++i) {
    const Rgb c = i < static_cast<int>(image.palette.size()) ? image.palette[i] : Rgb{0, 0, 0};
    dib.push_back(c.b);
    dib.push_back(c.g);
    dib.push_back(c.r);
    dib.push_back(0);
  }
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int x = 0; x < image.width; ++x) {
      const unsigned index = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      const int bit = x * bits;
      row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bits - bit % 8));
    }
    dib.insert(dib.end(), row.begin(), row.end());
  }
  return dib;
}

std::vector<std::uint8_t> BmpFile(const Indexed& image, int bits) {
  const std::vector<std::uint8_t> dib = DibOf(image, bits, image.height);
  const std::uint32_t offset = 14 + 40 + 4 * (1u << bits);
  std::vector<std::uint8_t> file = {'B', 'M'};
  Put32(file, 14 + static_cast<std::uint32_t>(dib.size()));
  Put32(file, 0);
  Put32(file, offset);
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

// A monochrome cursor: XOR mask from `image` (index 1 = white), AND mask 1 where transparent.
std::vector<std::uint8_t> CurFile(const Indexed& image, const std::vector<bool>& opaque, int hotX, int hotY) {
  std::vector<std::uint8_t> image1 = DibOf(image, 1, image.height * 2);
  for (int y = image.height - 1; y >= 0; --y) {
    std::uint8_t row[4] = {0, 0, 0, 0};
    for (int x = 0; x < image.width; ++x) {
      if (!opaque[static_cast<std::size_t>(y) * image.width + x]) row[x / 8] |= 0x80 >> (x % 8);
    }
    image1.insert(image1.end(), row, row + 4);
  }
  std::vector<std::uint8_t> file;
  Put16(file, 0);
  Put16(file, 2);  // cursor
  Put16(file, 1);
  file.push_back(static_cast<std::uint8_t>(image.width));
  file.push_back(static_cast<std::uint8_t>(image.height));
  file.push_back(0);
  file.push_back(0);
  Put16(file, hotX);
  Put16(file, hotY);
  Put32(file, static_cast<std::uint32_t>(image1.size()));
  Put32(file, 6 + 16);
  file.insert(file.end(), image1.begin(), image1.end());
  return file;
}

// A 5 by 7 capital-letter font, just for the labels of the background.
const char* Glyph(char c) {
  switch (c) {
    case 'A': return " ### #   ##   #######   ##   ##   #";
    case 'B': return "#### #   ##   ##### #   ##   ##### ";
    case 'E': return "######    #    #### #    #    #####";
    case 'I': return " ###   #    #    #    #    #   ### ";
    case 'L': return "#    #    #    #    #    #    #####";
    case 'M': return "#   ### ### # ##   ##   ##   ##   #";
    case 'O': return " ### #   ##   ##   ##   ##   # ### ";
    case 'P': return "#### #   ##   ##### #    #    #    ";
    case 'R': return "#### #   ##   ##### # #  #  # #   #";
    case 'T': return "#####  #    #    #    #    #    #  ";
    case 'Y': return "#   ##   # # #   #    #    #    #  ";
    case 'W': return "#   ##   ##   ## # ## # ## # # # # ";
    case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
    default: return "                                   ";
  }
}

void DrawLabel(Indexed& image, int x, int y, const std::string& text, std::uint8_t colour, int scale) {
  for (char c : text) {
    const char* g = Glyph(c);
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx)
        if (g[gy * 5 + gx] == '#')
          for (int sy = 0; sy < scale; ++sy)
            for (int sx = 0; sx < scale; ++sx) image.at(x + gx * scale + sx, y + gy * scale + sy) = colour;
    x += 6 * scale;
  }
}

void FillRect(Indexed& image, int left, int top, int right, int bottom, std::uint8_t colour) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) image.at(x, y) = colour;
}

// A black frame on the inclusive rectangle, filled with `fill`.
void Framed(Indexed& image, int left, int top, int right, int bottom, std::uint8_t fill) {
  FillRect(image, left, top, right, bottom, 0);
  FillRect(image, left + 1, top + 1, right - 1, bottom - 1, fill);
}

// Palette of the background: 0 black, 1 white, 2 name box, 3-4 button faces, 5 label,
// 6 accent, 16-255 the night-sky gradient.
Indexed Background() {
  Indexed image{300, 400, std::vector<Rgb>(256), std::vector<std::uint8_t>(300 * 400)};
  image.palette[0] = {0, 0, 0};
  image.palette[1] = {255, 255, 255};
  image.palette[2] = {24, 32, 64};
  image.palette[3] = {200, 204, 214};
  image.palette[4] = {120, 126, 140};
  image.palette[5] = {176, 196, 232};
  image.palette[6] = {255, 196, 64};
  for (int i = 16; i < 256; ++i) {
    const double t = (i - 16) / 239.0;
    image.palette[i] = {static_cast<std::uint8_t>(20 + 40 * t), static_cast<std::uint8_t>(40 + 80 * t),
                        static_cast<std::uint8_t>(90 + 90 * t)};
  }
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 300; ++x) {
      // A gentle diagonal gradient, dithered across two neighbouring shades.
      const double t = (y * 0.8 + x * 0.2) / (399 * 0.8 + 299 * 0.2);
      const int shade = 16 + static_cast<int>(t * 238) + (((x + y) & 1) && t * 238 - std::floor(t * 238) > 0.5);
      image.at(x, y) = static_cast<std::uint8_t>(shade > 255 ? 255 : shade);
    }
  // A band behind the menu texts at (40, 220) and (40, 250).
  FillRect(image, 30, 212, 200, 270, 2);
  FillRect(image, 30, 212, 200, 212, 6);
  FillRect(image, 30, 270, 200, 270, 6);

  DrawLabel(image, 40, 14, "PLAYER", 5, 1);
  Framed(image, 37, 30, 238, 50, 2);  // the name box
  // The drop button, with a small down-pointing triangle.
  Framed(image, 243, 31, 262, 50, 3);
  FillRect(image, 244, 49, 261, 49, 4);
  FillRect(image, 261, 32, 261, 49, 4);
  for (int row = 0; row < 4; ++row) FillRect(image, 248 + row, 38 + row, 256 - row, 38 + row, 0);

  Framed(image, 37, 78, 85, 126, 1);    // TopWindow icon square
  Framed(image, 100, 78, 148, 126, 1);  // BottomWindow icon square
  DrawLabel(image, 52, 131, "TOP", 5, 1);
  DrawLabel(image, 106, 131, "BOTTOM", 5, 1);
  DrawLabel(image, 40, 330, "BRIMET", 6, 3);
  FillRect(image, 40, 356, 141, 357, 6);
  return image;
}

// The crosshair target: two concentric circles crossed by both diagonals, around (15, 15).
std::vector<bool> Target(int strokeOuter, int strokeInner) {
  std::vector<bool> on(32 * 32, false);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double d = std::hypot(x - 15.0, y - 15.0);
      const bool outer = std::fabs(d - 13.0) < strokeOuter * 0.5 + 0.25;
      const bool inner = std::fabs(d - 7.0) < strokeInner * 0.5 + 0.25;
      const bool diagonal = (x - y == 0 || x + y == 30) && d <= 14.5;
      on[y * 32 + x] = outer || inner || diagonal;
    }
  return on;
}

Indexed CaptureIcon() {
  Indexed image{32, 32, std::vector<Rgb>(16), std::vector<std::uint8_t>(32 * 32, 1)};
  image.palette[0] = {0, 0, 0};
  image.palette[1] = {255, 255, 255};
  image.palette[2] = {200, 32, 32};
  const std::vector<bool> on = Target(2, 1);
  for (int i = 0; i < 32 * 32; ++i)
    if (on[i]) image.pixels[i] = 0;
  image.at(15, 15) = 2;
  return image;
}

// ---------------------------------------------------------------------------------------------
// The program's icon

// The night-sky colour of the background at the relative height t (0 top, 1 bottom).
Rgb SkyAt(double t) {
  return {static_cast<std::uint8_t>(20 + 40 * t), static_cast<std::uint8_t>(40 + 80 * t),
          static_cast<std::uint8_t>(90 + 90 * t)};
}

// What the icon shows at (u, v) of the unit square: false outside its rounded tile.
bool IconPoint(double u, double v, Rgb& colour) {
  // The tile: a square with rounded corners, a small margin all round.
  const double margin = 1.0 / 16, radius = 0.16;
  const double cu = std::clamp(u, margin + radius, 1 - margin - radius);
  const double cv = std::clamp(v, margin + radius, 1 - margin - radius);
  if (u < margin || u > 1 - margin || v < margin || v > 1 - margin) return false;
  if (std::hypot(u - cu, v - cv) > radius) return false;
  colour = SkyAt(std::clamp((v - margin) / (1 - 2 * margin), 0.0, 1.0));
  // A title bar across the top, as on the windows the game plays in, with the accent under it.
  if (v < 0.27) {
    colour = {200, 204, 214};
    return true;
  }
  if (v < 0.30) {
    colour = {255, 196, 64};
    return true;
  }
  // The capture target below it: two rings crossed by both diagonals, a red centre.
  const double x = u - 0.5, y = v - 0.635, d = std::hypot(x, y);
  if (d < 0.04) {
    colour = {200, 32, 32};
    return true;
  }
  const bool outer = std::fabs(d - 0.255) < 0.03;
  const bool inner = std::fabs(d - 0.135) < 0.024;
  const bool diagonal = d < 0.29 && (std::fabs(x - y) < 0.028 || std::fabs(x + y) < 0.028);
  if (outer || inner || diagonal) colour = {255, 255, 255};
  return true;
}

// The icon at size by size pixels, RGBA rows, each pixel the average of 8 by 8 samples.
std::vector<std::uint8_t> IconPixels(int size) {
  constexpr int kSamples = 8;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          Rgb c{};
          if (!IconPoint((px + (sx + 0.5) / kSamples) / size, (py + (sy + 0.5) / kSamples) / size, c)) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          ++covered;
        }
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
      if (covered > 0) {
        out[0] = static_cast<std::uint8_t>(std::lround(r / covered));
        out[1] = static_cast<std::uint8_t>(std::lround(g / covered));
        out[2] = static_cast<std::uint8_t>(std::lround(b / covered));
      }
      out[3] = static_cast<std::uint8_t>((covered * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    }
  return rgba;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back((v >> (8 * i)) & 0xFF);
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  PutBig32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBig32(png, Crc32(&png[start], png.size() - start));
}

// A PNG of 8-bit RGBA rows; the image data is a zlib stream of stored (uncompressed) blocks,
// which every PNG reader takes and needs no compressor here.
std::vector<std::uint8_t> PngFile(int size, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> raw;
  const std::size_t rowBytes = static_cast<std::size_t>(size) * 4;
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
               rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
  }
  std::vector<std::uint8_t> zlib = {0x78, 0x01};
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
    zlib.push_back(at + length == raw.size() ? 1 : 0);
    Put16(zlib, static_cast<unsigned>(length));
    Put16(zlib, static_cast<unsigned>(~length & 0xFFFF));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(zlib, (b << 16) | a);

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(size));
  PutBig32(header, static_cast<std::uint32_t>(size));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter 0, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", {});
  return png;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

// The icons at the sizes of the hicolor theme, each in folder/NxN/apps/brimet.png.
int WriteIcons(const std::string& folder) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string apps = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ignored;
    std::filesystem::create_directories(apps, ignored);
    const std::string path = apps + "/brimet.png";
    if (!Write(path, PngFile(size, IconPixels(size)))) {
      std::fprintf(stderr, "brimet-resgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icons") return WriteIcons(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: brimet-resgen OUTPUT_FOLDER\n       brimet-resgen --icons OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The cursor: the target in black with a white outline, so that it shows on any background.
  const std::vector<bool> line = Target(2, 1);
  std::vector<bool> opaque(32 * 32, false);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && nx < 32 && ny >= 0 && ny < 32 && line[ny * 32 + nx]) opaque[y * 32 + x] = true;
        }
  Indexed cursor{32, 32, {{0, 0, 0}, {255, 255, 255}}, std::vector<std::uint8_t>(32 * 32, 0)};
  for (int i = 0; i < 32 * 32; ++i) cursor.pixels[i] = opaque[i] && !line[i] ? 1 : 0;
  bool ok = Write(folder + "/back.bmp", BmpFile(Background(), 8)) &&
            Write(folder + "/capcur.bmp", BmpFile(CaptureIcon(), 4)) &&
            Write(folder + "/capture.cur", CurFile(cursor, opaque, 15, 15));
  if (!ok) {
    std::fprintf(stderr, "brimet-resgen: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
