// A test fixture that starts every test on a fresh headless machine with the screen services
// prepared as the programs' start-up leaves them, helpers that script mouse actions, and the
// text of a row's cells.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/mouse.h"
#include "platform/headless/headless.h"
#include "screen/screen.h"

// The terminal cell where the scripted mouse reports left the pointer. The driver measures
// movement between successive reports, so each scripted action starts from there.
struct ScriptedMouseCell {
  int column = 40;
  int row = 13;
};
inline ScriptedMouseCell scriptedMouseCell;

// The start state: blank screen, underline cursor at (1, 1), empty script, clock at 0, a mouse
// or none, then InitScreen, InitInput and InitWindows, the whole screen as the text window,
// light grey on black.
inline void StartHeadlessScreen(bool withMouse = false) {
  HeadlessReset();
  HeadlessSetMousePresent(withMouse);
  InitScreen();
  InitInput();
  InitWindows();
  SetTextWindow(1, 1, 80, 25);
  SetColors(LightGrey, Black);
  scriptedMouseCell = ScriptedMouseCell{};
}

// The text of `length` cells of a row from `column` on.
inline std::string CellText(int column, int row, int length) {
  return HeadlessRowText(row).substr(column - 1, length);
}

class HeadlessScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadlessScreen(); }
};

// Same, with a mouse present.
class HeadlessMouseTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadlessScreen(true); }
};

// A click of one button (kMouseLeft or kMouseRight) where the pointer is: press and release
// arrive together in one wait.
inline void ScriptClick(int button) {
  const ScriptedMouseCell& p = scriptedMouseCell;
  HeadlessScriptMouseBatch({MouseReport{MouseReportKind::Press, button, p.column, p.row},
                            MouseReport{MouseReportKind::Release, button, p.column, p.row}});
}

// The terminal pointer moved by (dColumns, dRows) cells, in one wait.
inline void ScriptMouseMove(int dColumns, int dRows) {
  ScriptedMouseCell& p = scriptedMouseCell;
  const MouseReport from{MouseReportKind::Motion, -1, p.column, p.row};
  p.column += dColumns;
  p.row += dRows;
  HeadlessScriptMouseBatch({from, MouseReport{MouseReportKind::Motion, -1, p.column, p.row}});
}

// Runs the action; true when it stopped because the script ran out (the code under test still
// waiting for input), false when it returned by itself.
template <typename Action>
bool RunsOutOfScript(Action&& action) {
  try {
    action();
  } catch (const HeadlessScriptEnded&) {
    return true;
  }
  return false;
}
