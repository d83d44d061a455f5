// The start-up operations: what each one finds out and resets.
#include <gtest/gtest.h>

#include "test_support/headless_fixture.h"

namespace {

TEST(StartUp, InitOperationsTakeThePlatformsAnswersAndReset) {
  struct Case {
    bool mouse, monochrome;
  };
  for (Case c : {Case{false, false}, Case{true, true}, Case{true, false}}) {
    HeadlessReset();
    HeadlessSetMousePresent(c.mouse);
    HeadlessSetMonochrome(c.monochrome);
    horizontalDeadZone = 2;  // as the pop-up menu leaves it
    OpenWindow(5, 5, 20, 10, Black, LightGrey, 7);
    InitScreen();
    InitInput();
    InitWindows();
    EXPECT_EQ(monochromeDisplay, c.monochrome);
    EXPECT_EQ(mousePresent, c.mouse);
    EXPECT_EQ(horizontalDeadZone, 1);
    EXPECT_EQ(OpenWindowCount(), 0);
  }
}

}  // namespace
