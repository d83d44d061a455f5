// The key reader: the mapping of keys to key codes, swallowed extended keys, the mouse rules,
// the type-ahead queries, and that waiting always blocks in the platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/mouse.h"
#include "platform/keyboard.h"
#include "test_support/headless_fixture.h"

namespace {

using KeyReadTest = HeadlessScreenTest;
using MouseReadTest = HeadlessMouseTest;

struct KeyCase {
  PcKey key;
  uint8_t code;
};

TEST_F(KeyReadTest, KeysMapToKeyCodes) {
  // A key with a nonzero character mostly gives that character and its scan code is ignored, as
  // {0xE0, 72} shows. With character 0 the scan code decides: 30 gives 30 + 128 = 158 and 127
  // gives 255, while 128 to 140 would overflow a byte that way and get 6 added instead, so 133
  // gives 139.
  const std::vector<KeyCase> cases = {
      {{'a', 30}, 'a'},   {{'A', 30}, 'A'},        {{13, 28}, KeyEnter},
      {{27, 1}, KeyEsc},  {{8, 14}, KeyBackspace}, {{127, 14}, KeyCtrlBackspace},
      {{9, 15}, KeyTab},  {{0xE0, 72}, 0xE0},      {{0, 59}, KeyF1},
      {{0, 68}, KeyF10},  {{0, 60}, KeyF2},        {{0, 15}, KeyShiftTab},
      {{0, 30}, 158},     {{0, 115}, 243},         {{0, 82}, KeyIns},
      {{0, 83}, KeyDel},  {{0, 71}, KeyHome},      {{0, 72}, KeyUp},
      {{0, 73}, KeyPgUp}, {{0, 75}, KeyLeft},      {{0, 77}, KeyRight},
      {{0, 79}, KeyEnd},  {{0, 80}, KeyDown},      {{0, 81}, KeyPgDn},
      {{0, 16}, 144},     {{0, 25}, 153},          {{0, 38}, 166},
      {{0, 44}, 172},     {{0, 50}, 178},          {{0, 127}, 255},
      {{0, 128}, 134},    {{0, 133}, 139},         {{0, 140}, 146},
  };
  // The whole table is scripted before the first read, so the second loop also checks that keys
  // come back in order and none is lost.
  for (const auto& c : cases) HeadlessScriptKey(c.key);
  for (const auto& c : cases)
    EXPECT_EQ(ReadKeyCode(), c.code) << int(c.key.ch) << "/" << int(c.key.scan);
}

TEST_F(KeyReadTest, UnmappedExtendedKeysAreSwallowed) {
  const std::vector<uint8_t> unmapped = {76, 1,  14, 26, 29, 39,  43,  51, 58,
                                         69, 70, 74, 78, 0,  141, 152, 255};
  for (uint8_t scan : unmapped) {
    StartHeadlessScreen();
    HeadlessScriptExtended(scan);
    // ReadKeyCode must go on to this key within the same call. The empty event queue afterwards
    // shows that the extended key was consumed rather than left for a later call.
    HeadlessScriptChar('k');
    EXPECT_EQ(ReadKeyCode(), 'k') << int(scan);
    EXPECT_EQ(HeadlessPendingEvents(), 0);
  }
}

TEST_F(KeyReadTest, SwallowedKeyThenNothingBlocksUntilTheScriptEnds) {
  HeadlessScriptExtended(76);
  // A swallowed key gives the caller nothing, not even a zero, so the reader blocks again and the
  // headless platform throws because its script is empty.
  EXPECT_THROW(ReadKeyCode(), HeadlessScriptEnded);
}

TEST_F(KeyReadTest, TypedAheadKeysComeInOrderWithoutWaiting) {
  HeadlessTypeAhead(PcKey{'x', 0});
  HeadlessTypeAhead(PcKey{0, 59});
  // Keys typed ahead are there before the read starts, so the count of presented frames must not
  // move; it serves here as the sign that the reader never went into a wait.
  int presented = HeadlessPresentCount();
  EXPECT_EQ(ReadKeyCode(), 'x');
  EXPECT_EQ(ReadKeyCode(), KeyF1);
  EXPECT_EQ(HeadlessPresentCount(), presented);  // no wait was needed
  EXPECT_THROW(ReadKeyCode(), HeadlessScriptEnded);
}

TEST_F(KeyReadTest, ReadKeyCodeBlocksForEachScriptedKey) {
  HeadlessScriptText("ab");
  EXPECT_EQ(ReadKeyCode(), 'a');
  // One event is still pending, so the first read took only the key it returned.
  EXPECT_EQ(HeadlessPendingEvents(), 1);
  EXPECT_EQ(ReadKeyCode(), 'b');
  EXPECT_EQ(HeadlessNowMs(), 0);  // blocking on untimed keys costs no time
}

TEST_F(KeyReadTest, ReadKeyCodeWaitsForATimedKey) {
  HeadlessScriptKeyAt(1500, PcKey{'z', 44});
  EXPECT_EQ(ReadKeyCode(), 'z');
  EXPECT_EQ(HeadlessNowMs(), 1500);
}

TEST_F(KeyReadTest, KeyWaitingLeavesTheKeyAndFlushDropsAll) {
  EXPECT_FALSE(KeyWaiting());
  HeadlessTypeAhead(PcKey{'q', 0});
  EXPECT_TRUE(KeyWaiting());
  // Asking twice shows that the query only looks: the key is still there for the read that
  // follows.
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 'q');

  HeadlessTypeAhead(PcKey{'1', 0});
  HeadlessTypeAhead(PcKey{'2', 0});
  HeadlessScriptKeyAt(0, PcKey{'3', 0});  // already due: taken in by the flush
  HeadlessScriptChar('4');                // typed later
  FlushKeyboard();
  // The '4' has no time of its own and arrives only when a read blocks, so neither the flush nor
  // this query sees it.
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), '4');
  EXPECT_EQ(HeadlessNowMs(), 0);
}

TEST_F(KeyReadTest, KeyWaitingDoesNotConsultTheMouse) {
  HeadlessSetMousePresent(true);
  InitInput();
  // The button is held down, which would make ReadKeyCode return a code at once, yet KeyWaiting
  // answers for the keyboard alone.
  MouseDriverFeed(MouseReport{MouseReportKind::Press, kMouseLeft, 40, 13});
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyReadTest, WithoutAMouseMouseReportsGiveNothing) {
  // The fixture has no mouse, so the click and the move are taken from the script without giving a
  // code or ending the read.
  ScriptClick(kMouseLeft);
  ScriptMouseMove(0, 5);
  HeadlessScriptChar('k');
  EXPECT_EQ(ReadKeyCode(), 'k');
}

TEST_F(MouseReadTest, ClicksGiveButtonCodesAfterTheSettleWait) {
  ScriptClick(kMouseLeft);
  EXPECT_EQ(ReadKeyCode(), MouseLeftButton);
  // Each button code costs a settle wait of 200 ms of virtual time, so the second click ends at
  // 400.
  EXPECT_EQ(HeadlessNowMs(), 200);
  ScriptClick(kMouseRight);
  EXPECT_EQ(ReadKeyCode(), MouseRightButton);
  EXPECT_EQ(HeadlessNowMs(), 400);
}

TEST_F(MouseReadTest, PressesDuringTheSettleWaitAreDiscarded) {
  // A double click: the second press comes 100 ms after the first and gives no second code.
  HeadlessScriptMouse(MouseReport{MouseReportKind::Press, kMouseLeft, 40, 13});
  HeadlessScriptMouseAt(50, MouseReport{MouseReportKind::Release, kMouseLeft, 40, 13});
  // Both this press and its release fall inside the 200 ms settle wait of the first press. When
  // the next read starts, at 200 ms, no button is down and the press is forgotten, so 'k' comes
  // next.
  HeadlessScriptMouseAt(100, MouseReport{MouseReportKind::Press, kMouseLeft, 40, 13});
  HeadlessScriptMouseAt(150, MouseReport{MouseReportKind::Release, kMouseLeft, 40, 13});
  HeadlessScriptChar('k');
  EXPECT_EQ(ReadKeyCode(), MouseLeftButton);
  EXPECT_EQ(ReadKeyCode(), 'k');
}

TEST_F(MouseReadTest, AHeldButtonRepeatsAtEachCall) {
  HeadlessScriptMouse(MouseReport{MouseReportKind::Press, kMouseRight, 40, 13});
  // The calls start at 0, 200 and 400 ms, each time with the button still down, and each returns a
  // code after its settle wait. The fourth starts at 600 ms, after the release, and gets the key.
  HeadlessScriptMouseAt(450, MouseReport{MouseReportKind::Release, kMouseRight, 40, 13});
  HeadlessScriptChar('k');
  EXPECT_EQ(ReadKeyCode(), MouseRightButton);  // released at 450: held through two calls
  EXPECT_EQ(ReadKeyCode(), MouseRightButton);
  EXPECT_EQ(ReadKeyCode(), MouseRightButton);
  EXPECT_EQ(ReadKeyCode(), 'k');
}

// A press whose release does not come (lost by the terminal, or the button held while typing):
// the button's code repeats at every call, but a key typed meanwhile comes before the next
// repeat. Keys at -1 ms are typed ahead before the press; the press is there when the reading
// starts.
struct HeldCase {
  const char* name;
  int button;
  std::vector<std::pair<int64_t, uint8_t>> keys;  // (ms, character)
  int64_t releaseAtMs;                            // -1: never
  std::vector<uint8_t> codes;
};

TEST_F(MouseReadTest, AHeldButtonLetsKeysThrough) {
  // Button codes take 200 ms each and keys take no time, which fixes the order. In the second case
  // the calls run from 0 to 200 and from 200 to 400; both keys arrive during the second, so they
  // follow it before the next repeat. In the last case the button is still down at 400, so one
  // more repeat ends at 600, when 'b' is due.
  const std::vector<HeldCase> cases = {
      {"a key typed during every repeat",
       kMouseLeft,
       {{100, 'a'}, {300, 'b'}, {500, 'c'}},
       -1,
       {MouseLeftButton, 'a', MouseLeftButton, 'b', MouseLeftButton, 'c', MouseLeftButton}},
      {"two keys typed during one repeat",
       kMouseLeft,
       {{250, 'a'}, {260, 'b'}},
       -1,
       {MouseLeftButton, MouseLeftButton, 'a', 'b', MouseLeftButton}},
      {"a key typed before the press waits for the press's own code",
       kMouseRight,
       {{-1, 'k'}},
       -1,
       {MouseRightButton, 'k', MouseRightButton, MouseRightButton}},
      {"the release comes late",
       kMouseLeft,
       {{250, 'a'}, {600, 'b'}},
       500,
       {MouseLeftButton, MouseLeftButton, 'a', MouseLeftButton, 'b'}},
  };
  for (const HeldCase& c : cases) {
    StartHeadlessScreen(true);
    for (const auto& [at, ch] : c.keys) {
      if (at < 0) {
        HeadlessTypeAhead(PcKey{ch, 0});
      } else {
        HeadlessScriptKeyAt(at, PcKey{ch, 0});
      }
    }
    // Feeding the driver directly puts the button down before the first read, where a scripted
    // press would arrive only during it.
    MouseDriverFeed(MouseReport{MouseReportKind::Press, c.button, 40, 13});
    if (c.releaseAtMs >= 0)
      HeadlessScriptMouseAt(c.releaseAtMs, MouseReport{MouseReportKind::Release, c.button, 40, 13});
    std::vector<uint8_t> got;
    // The number of reads is fixed by the expected codes. A button that is never released gives
    // codes without end, so reading until the script runs out would not stop.
    for (size_t i = 0; i < c.codes.size(); ++i) got.push_back(ReadKeyCode());
    EXPECT_EQ(got, c.codes) << c.name;
  }
}

TEST_F(MouseReadTest, BothButtonsGiveNoCode) {
  // The batch delivers both presses together; sent one by one, the first would be seen alone and
  // give its own code.
  HeadlessScriptMouseBatch({MouseReport{MouseReportKind::Press, kMouseLeft, 40, 13},
                            MouseReport{MouseReportKind::Press, kMouseRight, 40, 13}});
  // Button -1 names no single button. Both must count as released, or the one still down would
  // give a code before 'k'.
  HeadlessScriptMouse(MouseReport{MouseReportKind::Release, -1, 40, 13});
  HeadlessScriptChar('k');
  EXPECT_EQ(ReadKeyCode(), 'k');
  EXPECT_EQ(HeadlessNowMs(), 0);  // no settle wait either
}

TEST_F(MouseReadTest, AKeyWaitingWinsOverNothingButLosesToAMouseCode) {
  HeadlessTypeAhead(PcKey{'k', 0});
  MouseDriverFeed(MouseReport{MouseReportKind::Press, kMouseLeft, 40, 13});  // held
  EXPECT_EQ(ReadKeyCode(), MouseLeftButton);
  MouseDriverFeed(MouseReport{MouseReportKind::Release, kMouseLeft, 40, 13});
  EXPECT_EQ(ReadKeyCode(), 'k');  // the key stayed waiting
}

TEST_F(MouseReadTest, PressesBeforeTheCallAreForgotten) {
  MouseDriverFeed(MouseReport{MouseReportKind::Press, kMouseLeft, 40, 13});
  MouseDriverFeed(MouseReport{MouseReportKind::Release, kMouseLeft, 40, 13});
  // Only a button that is down during the call, or a press arriving in it, counts. This click was
  // over before the read began.
  HeadlessScriptChar('k');
  EXPECT_EQ(ReadKeyCode(), 'k');
}

struct MoveCase {
  int dColumns, dRows;
  int deadZone;
  uint8_t code;  // 0: no code, the key behind it is read
};

TEST_F(MouseReadTest, MovementCodesAndTheDeadZone) {
  // Horizontal movement must exceed the dead zone: two columns count in zone 1 but not in zone 2,
  // where three are needed. Vertical movement needs two rows here and is judged first, so (5, 3)
  // gives MouseDown, while in (3, 1) the single row is too little and the columns decide.
  const std::vector<MoveCase> cases = {
      {0, 2, 1, MouseDown},  {0, 1, 1, 0},          {0, -2, 1, MouseUp},   {0, -1, 1, 0},
      {2, 0, 1, MouseRight}, {1, 0, 1, 0},          {-2, 0, 1, MouseLeft}, {-1, 0, 1, 0},
      {2, 0, 2, 0},          {3, 0, 2, MouseRight}, {-2, 0, 2, 0},         {-3, 0, 2, MouseLeft},
      {5, 3, 1, MouseDown},  {-5, -3, 1, MouseUp},  {3, 1, 1, MouseRight}, {0, 12, 1, MouseDown},
  };
  for (const auto& c : cases) {
    StartHeadlessScreen(true);
    horizontalDeadZone = c.deadZone;
    ScriptMouseMove(c.dColumns, c.dRows);
    HeadlessScriptChar('k');
    SCOPED_TRACE(testing::Message() << c.dColumns << "," << c.dRows << " zone " << c.deadZone);
    EXPECT_EQ(ReadKeyCode(), c.code ? c.code : 'k');
  }
}

TEST_F(MouseReadTest, MovementReplacesAButtonCodeOfTheSamePoll) {
  // The motion report sits at the starting cell and the press comes two rows lower, so one poll
  // sees both a movement and a click. The movement is returned, and the click does not come back
  // later.
  HeadlessScriptMouseBatch({MouseReport{MouseReportKind::Motion, -1, 40, 13},
                            MouseReport{MouseReportKind::Press, kMouseLeft, 40, 15},
                            MouseReport{MouseReportKind::Release, kMouseLeft, 40, 15}});
  HeadlessScriptChar('k');
  EXPECT_EQ(ReadKeyCode(), MouseDown);
  EXPECT_EQ(ReadKeyCode(), 'k');  // the click was used up
}

TEST_F(MouseReadTest, EachCallMeasuresFromTheParkedPointer) {
  ScriptMouseMove(0, 3);
  ScriptMouseMove(3, 0);
  ScriptClick(kMouseLeft);
  ScriptMouseMove(-1, 0);  // within the dead zone: nothing
  HeadlessScriptChar('k');
  EXPECT_EQ(ReadKeyCode(), MouseDown);
  // The pointer stays where the movement left it, row 13 + 3 = 16, until the next call parks it at
  // column 40, row 13 again. Without that parking the three rows would count a second time.
  EXPECT_EQ(MouseGetStatus().row, 16);
  EXPECT_EQ(ReadKeyCode(), MouseRight);  // parked again: the old movement no longer counts
  EXPECT_EQ(ReadKeyCode(), MouseLeftButton);
  EXPECT_EQ(ReadKeyCode(), 'k');
  EXPECT_EQ(MouseGetStatus().column, 39);
  EXPECT_EQ(MouseGetStatus().row, 13);
}

TEST_F(MouseReadTest, WheelGivesUpAndDown) {
  // The wheel reports carry the parked position, so these codes come from the wheel itself and not
  // from any distance moved.
  HeadlessScriptMouse(MouseReport{MouseReportKind::WheelDown, -1, 40, 13});
  HeadlessScriptMouse(MouseReport{MouseReportKind::WheelUp, -1, 40, 13});
  EXPECT_EQ(ReadKeyCode(), MouseDown);
  EXPECT_EQ(ReadKeyCode(), MouseUp);
}

TEST_F(KeyReadTest, ErrorToneAndWaitTakeVirtualTime) {
  ErrorTone();
  ASSERT_EQ(HeadlessTones().size(), 1u);
  // The second number is the duration in milliseconds: the clock stands at 200 after the tone, and
  // the wait then adds its 20000.
  EXPECT_EQ(HeadlessTones()[0], std::make_pair(220, 200));
  EXPECT_EQ(HeadlessNowMs(), 200);
  WaitMs(20000);
  EXPECT_EQ(HeadlessNowMs(), 20200);
}

}  // namespace
