// Tests of the X11 backend's text edge: the virtual-key codes of X keysyms.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/x11/x11_state.h"

namespace {

TEST(X11Text, KeysymsGiveWin32VirtualKeys) {
  // clang-format off
  const std::pair<unsigned long, int> cases[] = {
      {XK_a, 'A'},           {XK_z, 'Z'},          {XK_Q, 'Q'},           {XK_0, '0'},
      {XK_9, '9'},           {XK_minus, 189},      {XK_Return, 13},       {XK_KP_Enter, 13},
      {XK_Escape, 27},       {XK_space, 32},       {XK_Left, 37},         {XK_Down, 40},
      {XK_Shift_L, 16},      {XK_Shift_R, 16},     {XK_F1, 0x70},         {XK_comma, 0xBC},
      {XK_Tab, 9},           {XK_BackSpace, 8},    {XK_Multi_key, 0},
  };
  // clang-format on
  for (const auto& [keysym, vk] : cases) EXPECT_EQ(x11::VirtualKeyOf(keysym), vk) << keysym;
}

}  // namespace
