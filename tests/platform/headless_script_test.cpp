// The headless machine: when scripted input arrives, how waits move the virtual clock, the
// time of day, the reset, and the recorded devices.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/mouse.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/run_error.h"
#include "platform/tone.h"
#include "platform/video.h"

namespace {

class HeadlessTest : public ::testing::Test {
 protected:
  // The machine's state is global, so each test starts from a reset rather than from what the last
  // one left.
  void SetUp() override { HeadlessReset(); }
};

std::vector<uint8_t> DrainKeys() {
  // Only the character is kept, not the scan code. The queue is empty afterwards, so the next call
  // shows just what has arrived since.
  std::vector<uint8_t> keys;
  while (!KeyQueueEmpty()) keys.push_back(KeyQueuePop().ch);
  return keys;
}

TEST_F(HeadlessTest, UntimedEventsArriveOnePerBlockingWait) {
  HeadlessScriptText("ab");
  PollInput(0);
  PollInput(500);
  EXPECT_TRUE(KeyQueueEmpty());  // only a blocking wait takes untimed events
  EXPECT_EQ(HeadlessNowMs(), 500);
  // A blocking wait takes one untimed event and costs no virtual time, so the clock still reads
  // 500 below.
  PollInput(-1);
  EXPECT_EQ(DrainKeys(), std::vector<uint8_t>{'a'});
  EXPECT_EQ(HeadlessPendingEvents(), 1);
  PollInput(-1);
  EXPECT_EQ(DrainKeys(), std::vector<uint8_t>{'b'});
  EXPECT_EQ(HeadlessNowMs(), 500);
  // With the script used up no input could ever come, so the wait throws instead of hanging.
  EXPECT_THROW(PollInput(-1), HeadlessScriptEnded);
}

TEST_F(HeadlessTest, MouseBatchArrivesInOneWait) {
  HeadlessScriptMouseBatch({MouseReport{MouseReportKind::Press, kMouseLeft, 10, 10},
                            MouseReport{MouseReportKind::Press, kMouseRight, 10, 10}});
  HeadlessScriptChar('k');
  // A batch counts each of its reports: two for the mouse and one for the key. One wait then takes
  // both reports and leaves the key.
  EXPECT_EQ(HeadlessPendingEvents(), 3);
  PollInput(-1);
  MouseStatus status = MouseGetStatus();
  EXPECT_TRUE(status.leftDown);
  EXPECT_TRUE(status.rightDown);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(HeadlessPendingEvents(), 1);
}

TEST_F(HeadlessTest, TimedEventsArriveWhenTheClockPassesThem) {
  // Scripted out of order on purpose: events must arrive by time, not in the order of these calls.
  HeadlessScriptKeyAt(300, PcKey{'c', 0});
  HeadlessScriptKeyAt(100, PcKey{'a', 0});
  HeadlessScriptKeyAt(100, PcKey{'b', 0});  // same time: in scripted order
  HeadlessScriptKeyAt(5000, PcKey{'d', 0});

  PollInput(0);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(HeadlessNowMs(), 0);

  PollInput(1000);  // returns as soon as the first event arrives
  EXPECT_EQ(HeadlessNowMs(), 100);
  EXPECT_EQ(DrainKeys(), (std::vector<uint8_t>{'a', 'b'}));

  // The clock goes from 100 to 1100 and passes the event at 300, which is queued without cutting
  // the wait short.
  ClockWaitMs(1000);  // a plain wait runs its whole time, taking in what comes due
  EXPECT_EQ(HeadlessNowMs(), 1100);
  EXPECT_EQ(DrainKeys(), std::vector<uint8_t>{'c'});

  PollInput(-1);  // only timed events left: the clock jumps to the next one
  EXPECT_EQ(HeadlessNowMs(), 5000);
  EXPECT_EQ(DrainKeys(), std::vector<uint8_t>{'d'});
  EXPECT_THROW(PollInput(-1), HeadlessScriptEnded);
}

TEST_F(HeadlessTest, BlockingWaitTakesDueTimedEventsBeforeUntimedOnes) {
  HeadlessScriptChar('u');
  // Time 0 is already due, so this key goes first although it was scripted second.
  HeadlessScriptKeyAt(0, PcKey{'t', 0});
  PollInput(-1);
  EXPECT_EQ(DrainKeys(), std::vector<uint8_t>{'t'});
  PollInput(-1);
  EXPECT_EQ(DrainKeys(), std::vector<uint8_t>{'u'});
}

TEST_F(HeadlessTest, PollWithTimeoutAndNothingDueRunsItsWholeTime) {
  PollInput(250);
  PollInput(250);
  EXPECT_EQ(HeadlessNowMs(), 500);
  // A wait of zero or less leaves the clock where it is.
  ClockWaitMs(0);
  ClockWaitMs(-5);
  EXPECT_EQ(HeadlessNowMs(), 500);
}

TEST_F(HeadlessTest, EveryWaitPresentsTheScreen) {
  HeadlessScriptChar('k');
  PollInput(0);
  PollInput(10);
  ClockWaitMs(10);
  PollInput(-1);
  // One for each of the four calls, including the poll that does not wait at all.
  EXPECT_EQ(HeadlessPresentCount(), 4);
}

TEST_F(HeadlessTest, TimeOfDayRunsWithTheVirtualClock) {
  TimeOfDay start = ClockTimeOfDay();
  EXPECT_EQ(start.hour, 12);
  EXPECT_EQ(start.minute, 0);
  EXPECT_EQ(start.second, 0);
  EXPECT_EQ(start.hundredths, 0);

  HeadlessSetTimeOfDay(23, 59, 59, 50);
  // 23:59:59.50 plus 0.73 s passes midnight and gives 0:00:00.23.
  ClockWaitMs(730);
  TimeOfDay later = ClockTimeOfDay();
  EXPECT_EQ(later.hour, 0);
  EXPECT_EQ(later.minute, 0);
  EXPECT_EQ(later.second, 0);
  EXPECT_EQ(later.hundredths, 23);

  uint64_t before = ClockMicroseconds();
  ClockWaitMs(1);
  EXPECT_EQ(ClockMicroseconds() - before, 1000u);
}

TEST_F(HeadlessTest, ResetRestoresTheStartState) {
  // Video memory is indexed [row][column] from 0, while the inspection functions take column, row
  // from 1: this is the cell read below as 5,4.
  videoMemory[3][4] = VideoCell{'x', 0x1F};
  videoCursorColumn = 9;
  videoCursorShape = CursorShape::Hidden;
  HeadlessTypeAhead(PcKey{'q', 0});
  HeadlessScriptChar('k');
  HeadlessScriptKeyAt(10, PcKey{'t', 0});
  HeadlessSetMousePresent(true);
  // Fed straight to the driver, so the button is down and its press counted without any wait.
  MouseDriverFeed(MouseReport{MouseReportKind::Press, kMouseLeft, 5, 5});
  HeadlessSetMonochrome(true);
  // This also brings in the key timed at 10, while the untimed one stays pending, so the reset has
  // to clear both the queue and the script.
  ClockWaitMs(100);
  ToneSound(220, 200);
  HeadlessSetPrinterStatus(0x28);
  PrinterWrite("abc");

  HeadlessReset();
  // Cleared cells hold character 0 and attribute 0, not blanks in a colour.
  EXPECT_EQ(HeadlessCharAt(5, 4), 0);
  EXPECT_EQ(HeadlessAttrAt(5, 4), 0);
  EXPECT_EQ(videoCursorColumn, 1);
  EXPECT_EQ(videoCursorRow, 1);
  EXPECT_EQ(videoCursorShape, CursorShape::Underline);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(HeadlessPendingEvents(), 0);
  EXPECT_EQ(HeadlessNowMs(), 0);
  EXPECT_FALSE(MousePresent());
  EXPECT_FALSE(MouseGetStatus().leftDown);
  // The press count is kept apart from the button's state, so it is checked by itself.
  EXPECT_EQ(MouseTakePressCount(kMouseLeft), 0);
  EXPECT_FALSE(VideoIsMonochrome());
  EXPECT_TRUE(HeadlessTones().empty());
  EXPECT_EQ(PrinterStatusByte(), 0x90);
  EXPECT_EQ(HeadlessPrinted(), "");
  EXPECT_EQ(HeadlessPresentCount(), 0);
}

TEST_F(HeadlessTest, ScreenInspection) {
  videoMemory[24][79] = VideoCell{219, 0x4E};
  EXPECT_EQ(HeadlessCharAt(80, 25), 219);
  EXPECT_EQ(HeadlessAttrAt(80, 25), 0x4E);
  EXPECT_EQ(HeadlessRowText(25).size(), 80u);
  EXPECT_EQ(static_cast<uint8_t>(HeadlessRowText(25)[79]), 219);
  EXPECT_EQ(HeadlessCharAt(81, 25), 0);  // off the screen: nothing, never out of bounds
  EXPECT_EQ(HeadlessRowText(26), "");
}

TEST_F(HeadlessTest, ToneTakesItsTimeAndLetsTimedInputIn) {
  HeadlessScriptKeyAt(150, PcKey{'k', 0});
  // The tone takes its 200 ms on the virtual clock, and the key due at 150 is queued meanwhile
  // without ending it early.
  ToneSound(220, 200);
  EXPECT_EQ(HeadlessNowMs(), 200);
  EXPECT_EQ(DrainKeys(), std::vector<uint8_t>{'k'});
  EXPECT_EQ(HeadlessTones(), (std::vector<std::pair<int, int>>{{220, 200}}));
}

TEST_F(HeadlessTest, PrinterRecordsBytesAndCanFailMidJob) {
  HeadlessSetPrinterStatus(0x10);
  EXPECT_EQ(PrinterStatusByte(), 0x10);
  // The limit counts calls, not bytes: the first write alone has eight. From the third on each
  // write fails and records nothing, so 8 + 2 = 10 bytes remain.
  HeadlessSetPrinterFailAfter(2);
  EXPECT_TRUE(PrinterWrite("line 1\r\n"));
  EXPECT_TRUE(PrinterWrite(std::string("\xC9\x0C", 2)));
  EXPECT_FALSE(PrinterWrite("lost"));
  EXPECT_FALSE(PrinterWrite("lost"));
  EXPECT_EQ(HeadlessPrinted(), std::string("line 1\r\n\xC9\x0C", 10));
}

TEST_F(HeadlessTest, RunErrorThrowsItsNumber) {
  try {
    RunError(kErrDiskWrite);
    // Reached only if RunError() comes back, which it must not: it leaves by throwing, with the
    // error number in the exception.
    FAIL() << "RunError returned";
  } catch (const RunErrorExit& e) {
    EXPECT_EQ(e.code, 101);
  }
}

}  // namespace
