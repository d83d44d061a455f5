// glyphoplay as a whole on the headless machine: its three-item main menu, quitting with F3 or
// 3, the menu reopening on the last item, --version, and the screen at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "shell/shell.h"
#include "test_support/program_run.h"

namespace {

constexpr int kMarkerColumn = 31;  // the menu box spans columns 27-52

using GlyphoplayProgramTest = ProgramTest;

TEST_F(GlyphoplayProgramTest, QuitIsTheThirdItem) {
  struct QuitCase {
    const char* name;
    std::vector<PcKey> keys;
    bool ends;
  };
  const std::vector<QuitCase> cases = {
      {"F3", {{0, kScanF1 + 2}}, true},
      {"digit 3", {{'3', 0}}, true},
      {"Esc then Enter", {{27, 0}, {13, 0}}, true},
      {"Up wraps to Quit", {{0, kScanUp}, {13, 0}}, true},
      {"F4 is no item", {{0, kScanF1 + 3}}, false},
      {"digit 4 is no item", {{'4', 0}}, false},
  };
  for (const QuitCase& c : cases) {
    HeadlessReset();
    for (PcKey k : c.keys) HeadlessScriptKey(k);
    if (c.ends) {
      EXPECT_EQ(RunWithArguments({"/nl"}), 0) << c.name;
      EXPECT_EQ(videoCursorShape, CursorShape::Underline) << c.name;
      ExpectClearedEndScreen();
    } else {
      EXPECT_THROW(RunWithArguments({"/nl"}), HeadlessScriptEnded) << c.name;
      EXPECT_EQ(HighlightedMainMenuItem(3, kMarkerColumn), 1) << c.name;
    }
  }
}

TEST_F(GlyphoplayProgramTest, TitlesRunUnlessSlashNlAndTheMenuReopensOnTheLastItem) {
  HeadlessScriptExtended(kScanF1 + 2);
  EXPECT_EQ(RunWithArguments({"/NL"}), 0);
  EXPECT_EQ(HeadlessNowMs(), kFullTitleSequenceMs);

  // Play GLYPHO (item 1) returns after its "no files" message, dismissed by Esc; Down then
  // moves on from the reopened item.
  HeadlessReset();
  HeadlessScriptExtended(kScanF1);
  HeadlessScriptChar(27);
  HeadlessScriptExtended(kScanDown);
  EXPECT_THROW(RunWithArguments({"/nl"}), HeadlessScriptEnded);
  EXPECT_EQ(HighlightedMainMenuItem(3, kMarkerColumn), 2);
}

TEST_F(GlyphoplayProgramTest, MainMenuShowsThePlayersItemsAndVersion) {
  EXPECT_THROW(RunWithArguments({"/nl"}), HeadlessScriptEnded);
  EXPECT_EQ(HeadlessCharAt(27, 10), 201);
  EXPECT_EQ(HeadlessCharAt(52, 18), 188);
  EXPECT_EQ(HeadlessCharAt(53, 18), 178);  // the box ends at column 52 and row 18
  EXPECT_EQ(HeadlessCharAt(40, 19), ' ');  // shadow row
  EXPECT_EQ(HeadlessAttrAt(40, 19), 0x00);
  struct TextAt {
    int column;
    int row;
    std::string text;
  };
  const std::vector<TextAt> texts = {
      {34, 11, "G L Y P H O"},     {34, 12, "Version 1.1"}, {32, 14, "F1 Play GLYPHO"},
      {32, 15, "F2 Announcement"}, {32, 16, "F3 Quit"},
  };
  for (const TextAt& t : texts) {
    EXPECT_EQ(HeadlessRowText(t.row).substr(t.column - 1, t.text.size()), t.text) << t.text;
  }
  EXPECT_EQ(HeadlessRowText(17).find("Quit"), std::string::npos);
  EXPECT_EQ(HeadlessRowText(2).substr(27, 25), "* * *  BRINDLEWOOD  * * *");
}

TEST_F(GlyphoplayProgramTest, VersionNamesThisProgram) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunWithArguments({"--version"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "glyphoplay (Glypho) 1.1\n");
  EXPECT_EQ(HeadlessPresentCount(), 0);
}

}  // namespace
