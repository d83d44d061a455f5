// Timed waits on the virtual clock: the number of 100 ms pauses, the early end by a key (which
// is consumed) or the right button, and the left button that does not end it.
#include "screen/timed_wait.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "screen/screen.h"
#include "test_support/widget_script.h"

namespace {

using TimedWaitTest = WidgetTest;
using TimedWaitMouseTest = WidgetMouseTest;

// The time is cut down to whole tenths and one pause fewer is made: 250 ms is two tenths, so one
// pause of 100 ms. Below 200 ms, and for negative times, nothing is waited.
TEST_F(TimedWaitTest, MakesOneFewerPauseThanTenthsOfASecond) {
  struct Case {
    int32_t ms;
    int64_t waited;
  };
  const std::vector<Case> cases = {
      {10000, 9900}, {3000, 2900}, {60000, 59900}, {250, 100}, {200, 100},
      {199, 0},      {150, 0},     {0, 0},         {-500, 0},
  };
  for (const Case& c : cases) {
    // The fresh machine restarts the virtual clock, so its reading afterwards is the time waited.
    StartHeadlessScreen();
    TimedWait(c.ms);
    EXPECT_EQ(HeadlessNowMs(), c.waited) << c.ms;
  }
}

// Input is noticed only between pauses: a key at 450 ends the wait at 500, while one at exactly
// 300 ends it at 300.
TEST_F(TimedWaitMouseTest, KeyOrRightButtonEndsItAfterThePauseInProgress) {
  struct Case {
    const char* name;
    int32_t ms;
    bool key;
    int button;  // -1 none
    int64_t at;
    int64_t waited;
  };
  const std::vector<Case> cases = {
      {"key", 10000, true, -1, 450, 500},
      {"key on a pause boundary", 10000, true, -1, 300, 300},
      {"right button", 10000, false, kMouseRight, 450, 500},
      {"left button does not end it", 10000, false, kMouseLeft, 450, 9900},
      {"key after the end", 1000, true, -1, 5000, 900},
      {"key in a very long wait", 4000000, true, -1, 1250, 1300},
  };
  for (const Case& c : cases) {
    StartHeadlessScreen(true);
    if (c.key) HeadlessScriptKeyAt(c.at, PcKey{'k', 0x25});
    if (c.button >= 0) {
      HeadlessScriptMouseAt(c.at, MouseReport{MouseReportKind::Press, c.button, 40, 13});
    }
    TimedWait(c.ms);
    EXPECT_EQ(HeadlessNowMs(), c.waited) << c.name;
    // A key scripted for later than the end has not been reached by the clock, so there is nothing
    // to have consumed.
    if (c.key && c.at <= c.waited) {
      EXPECT_FALSE(KeyWaiting()) << c.name;  // consumed
    }
  }
}

// Even a key already waiting costs one full pause, because the keyboard is looked at after a pause
// and not before the first.
TEST_F(TimedWaitTest, KeyTypedAheadEndsItAfterTheFirstPause) {
  HeadlessTypeAhead(PcKey{'a', 0x1E});
  HeadlessTypeAhead(PcKey{'b', 0x30});
  TimedWait(3000);
  EXPECT_EQ(HeadlessNowMs(), 100);
  ASSERT_TRUE(KeyWaiting());  // only one key is taken
  EXPECT_EQ(ReadKeyCode(), 'b');
}

// This fixture starts without a mouse, so the press at 250 is ignored and all nine pauses run.
TEST_F(TimedWaitTest, RightButtonIgnoredWithoutAMouse) {
  HeadlessScriptMouseAt(250, MouseReport{MouseReportKind::Press, kMouseRight, 40, 13});
  TimedWait(1000);
  EXPECT_EQ(HeadlessNowMs(), 900);
}

}  // namespace
