// Tests of the X11 backend's title images, which a later run of the program reads back from the
// title journal: both properties come back as they were packed, and bytes that are not a whole
// image are refused rather than written into a window's title.
#include <gtest/gtest.h>

#include <string>

#include "platform/x11/x11_state.h"

namespace {

// Builds a present property from a type name, a format and the raw item bytes; absent properties
// in the cases come from the default constructor instead.
x11::PortableProperty Property(std::string type, int format, std::string items) {
  x11::PortableProperty property;
  property.present = true;
  property.typeName = std::move(type);
  property.format = format;
  property.items = std::move(items);
  return property;
}

// Compares all four fields that a title image carries, so a round trip counts only when presence,
// type name, format and items each match.
bool Same(const x11::PortableProperty& a, const x11::PortableProperty& b) {
  return a.present == b.present && a.typeName == b.typeName && a.format == b.format && a.items == b.items;
}

TEST(X11TitleImage, BothPropertiesComeBackAsPacked) {
  // The cases cover both properties present, either or both absent, an empty item string beside
  // 32-bit items, and a 300 KB title beside 16-bit items.
  const struct {
    const char* name;
    x11::PortableProperty netName, wmName;
  } cases[] = {
      {"UTF-8 and compound text", Property("UTF8_STRING", 8, "\xE4\xB8\x8A \xF0\x9F\x98\x80"),
       Property("COMPOUND_TEXT", 8, "\x1B$)B\xBE\xE5")},
      {"no _NET_WM_NAME", x11::PortableProperty{}, Property("STRING", 8, "xterm")},
      {"neither", x11::PortableProperty{}, x11::PortableProperty{}},
      {"an empty title and odd formats", Property("UTF8_STRING", 8, ""), Property("CARDINAL", 32, std::string(8, 'c'))},
      {"a title of 300 KB", Property("UTF8_STRING", 8, std::string(300 * 1024, 'x')), Property("STRING", 16, "abcd")},
  };
  for (const auto& c : cases) {
    const std::string image = x11::PackTitleImage(c.netName, c.wmName);
    // Fresh properties for each case, so values left from an earlier case cannot make the
    // comparison pass.
    x11::PortableProperty netName, wmName;
    ASSERT_TRUE(x11::UnpackTitleImage(image, netName, wmName)) << c.name;
    EXPECT_TRUE(Same(netName, c.netName)) << c.name;
    EXPECT_TRUE(Same(wmName, c.wmName)) << c.name;
  }
}

TEST(X11TitleImage, OnlyAWholeImageIsTaken) {
  const std::string image = x11::PackTitleImage(Property("UTF8_STRING", 8, "top"), Property("STRING", 8, "bottom"));
  x11::PortableProperty netName, wmName;
  // Every strict prefix of a valid image, from zero bytes to one short of the whole, is refused,
  // and so is the image with one extra byte.
  for (std::size_t size = 0; size < image.size(); ++size) {
    EXPECT_FALSE(x11::UnpackTitleImage(image.substr(0, size), netName, wmName)) << "cut to " << size;
  }
  EXPECT_FALSE(x11::UnpackTitleImage(image + "x", netName, wmName));
  EXPECT_FALSE(x11::UnpackTitleImage("", netName, wmName)) << "the image of a desktop that keeps none";
  // A format of 12, unlike the 8, 16 and 32 that round-trip above, is refused.
  const std::string wrongFormat = x11::PackTitleImage(Property("STRING", 12, "ab"), x11::PortableProperty{});
  EXPECT_FALSE(x11::UnpackTitleImage(wrongFormat, netName, wmName));
  const std::string brokenItems = x11::PackTitleImage(Property("CARDINAL", 32, "abc"), x11::PortableProperty{});
  EXPECT_FALSE(x11::UnpackTitleImage(brokenItems, netName, wmName)) << "three bytes of 32-bit items";
  // An empty type name is refused even with well-formed 8-bit items.
  const std::string noType = x11::PackTitleImage(Property("", 8, "ab"), x11::PortableProperty{});
  EXPECT_FALSE(x11::UnpackTitleImage(noType, netName, wmName));
}

}  // namespace
