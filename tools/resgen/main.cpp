// Draws brimet's three image resources from the menu geometry: the background "IDB_BACK"
// (300 by 400, 256 colours), the capture icon "IDB_CAPCUR" (32 by 32, 16 colours) and the
// capture cursor "IDC_CAPTURE" (32 by 32 monochrome, hot spot at its centre).
// Usage: brimet-resgen OUTPUT_FOLDER   (writes back.bmp, capcur.bmp, capture.cur)
#include <cmath>
#include <cstdint>
#include <cstdio>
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
std::vector<std::uint8_t> CurFile(const Indexed& image, const std::vector<bool>& opaque, int hotX,
                                  int hotY) {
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

  Framed(image, 37, 78, 85, 126, 1);   // TopWindow icon square
  Framed(image, 100, 78, 148, 126, 1); // BottomWindow icon square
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

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: brimet-resgen OUTPUT_FOLDER\n");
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
