// Keys as the windows test them: the code a released key hands to a
// field's KeyUp handler.

#include "platform/keys.h"

#include <gtest/gtest.h>

#include <Qt>

namespace {

TEST(KeysTest, OnlyEitherEnterKeyReleasedGivesTheEnterCode) {
  struct Case {
    const char* name;
    int qtKey;
    int code;
  } cases[] = {{"Return", Qt::Key_Return, platform::key::kEnter}, {"keypad Enter", Qt::Key_Enter, platform::key::kEnter},
               {"Esc", Qt::Key_Escape, 0},        {"Backspace", Qt::Key_Backspace, 0},
               {"Tab", Qt::Key_Tab, 0},           {"a letter", Qt::Key_A, 0},
               {"a digit", Qt::Key_1, 0},         {"Delete", Qt::Key_Delete, 0}};
  for (const Case& c : cases) EXPECT_EQ(platform::KeyCodeOf(c.qtKey), c.code) << c.name;
}

}  // namespace
