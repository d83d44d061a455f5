// glypho as a whole on the headless machine: the "/nl" switch, --help and --version, the main
// screen and menu, quitting, the menu reopening on the last item, and the screen at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "shell/shell.h"
#include "test_support/program_run.h"

namespace {

constexpr int kMarkerColumn = 28;  // the menu box spans columns 24-55

using GlyphoProgramTest = ProgramTest;

struct SwitchCase {
  std::vector<std::string> arguments;
  bool titlesShown;
};

TEST_F(GlyphoProgramTest, OnlyAnExactFirstArgumentSlashNlSkipsTheTitles) {
  const std::vector<SwitchCase> cases = {
      {{}, true},      {{"/nl"}, false},         {{"/nl", "extra"}, false}, {{"/NL"}, true},
      {{"/Nl"}, true}, {{"-nl"}, true},          {{"/nl2"}, true},          {{" /nl"}, true},
      {{""}, true},    {{"extra", "/nl"}, true}, {{"x", "--help"}, true},   {{"x", "-h"}, true},
  };
  for (const SwitchCase& c : cases) {
    const std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
    HeadlessReset();
    HeadlessScriptExtended(kScanF1 + 3);  // F4: Quit
    EXPECT_EQ(RunWithArguments(c.arguments), 0) << label;
    EXPECT_EQ(HeadlessNowMs(), c.titlesShown ? kFullTitleSequenceMs : 0) << label;
    EXPECT_EQ(HeadlessPendingEvents(), 0) << label;
  }
}

TEST_F(GlyphoProgramTest, HelpAndVersionPrintWithoutTakingTheScreen) {
  struct OptionCase {
    std::string option;
    std::string expected;  // a text the output must contain
  };
  const std::vector<OptionCase> cases = {
      {"--help", "Usage: glypho [/nl]\n"},
      {"-h", "Usage: glypho [/nl]\n"},
      {"--version", "glypho (Glypho) 1.1\n"},
  };
  for (const OptionCase& c : cases) {
    HeadlessReset();
    testing::internal::CaptureStdout();
    const int status = RunWithArguments({c.option});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << c.option;
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    EXPECT_EQ(HeadlessPresentCount(), 0) << c.option;
    EXPECT_EQ(HeadlessCharAt(1, 1), 0) << c.option;  // video memory untouched
  }
}

TEST_F(GlyphoProgramTest, EveryWayOfChoosingQuitEndsOnAClearedGreyScreen) {
  struct QuitCase {
    const char* name;
    std::vector<PcKey> keys;
  };
  const std::vector<QuitCase> cases = {
      {"F4", {{0, kScanF1 + 3}}},
      {"digit 4", {{'4', 0}}},
      {"Esc then Enter", {{27, 0}, {13, 0}}},
      {"Up wraps to Quit", {{0, kScanUp}, {13, 0}}},
      {"three Downs", {{0, kScanDown}, {0, kScanDown}, {0, kScanDown}, {13, 0}}},
  };
  for (const QuitCase& c : cases) {
    HeadlessReset();
    for (PcKey k : c.keys) HeadlessScriptKey(k);
    EXPECT_EQ(RunWithArguments({"/nl"}), 0) << c.name;
    EXPECT_EQ(HeadlessPendingEvents(), 0) << c.name;
    EXPECT_EQ(videoCursorShape, CursorShape::Underline) << c.name;
    EXPECT_EQ(videoCursorColumn, 1) << c.name;
    EXPECT_EQ(videoCursorRow, 1) << c.name;
    ExpectClearedEndScreen();
  }
}

TEST_F(GlyphoProgramTest, EscNeverEndsTheProgramButMovesToQuit) {
  HeadlessScriptText("\x1b\x1b");
  EXPECT_THROW(RunWithArguments({"/nl"}), HeadlessScriptEnded);
  EXPECT_EQ(HighlightedMainMenuItem(4, kMarkerColumn), 4);
}

TEST_F(GlyphoProgramTest, TheMenuReopensOnTheItemChosenLast) {
  struct ReopenCase {
    std::vector<PcKey> keys;
    int reopenedOn;
  };
  // Play GLYPHO (item 2) returns after its "no files" message, dismissed by Esc.
  const std::vector<ReopenCase> cases = {
      {{}, 1},
      {{{0, kScanF1 + 1}, {27, 0}}, 2},
      {{{'2', 0}, {27, 0}}, 2},
      {{{0, kScanDown}, {13, 0}, {27, 0}}, 2},
      {{{0, kScanF1 + 1}, {27, 0}, {0, kScanDown}}, 3},  // moved on from the reopened item
      {{{0, kScanF1 + 1}, {27, 0}, {0, kScanUp}}, 1},
  };
  for (const ReopenCase& c : cases) {
    HeadlessReset();
    for (PcKey k : c.keys) HeadlessScriptKey(k);
    EXPECT_THROW(RunWithArguments({"/nl"}), HeadlessScriptEnded);
    EXPECT_EQ(HighlightedMainMenuItem(4, kMarkerColumn), c.reopenedOn) << c.keys.size();
    // The main screen was drawn again over what the action left.
    EXPECT_EQ(HeadlessRowText(2).substr(27, 25), "* * *  BRINDLEWOOD  * * *") << c.keys.size();
    EXPECT_EQ(HeadlessRowText(24), footerText) << c.keys.size();
  }
}

TEST_F(GlyphoProgramTest, KeysTypedAheadNeverChooseFromTheMenu) {
  // Typed before the menu first opens: thrown away, so the program still waits.
  HeadlessTypeAhead(PcKey{0, kScanF1 + 3});
  HeadlessTypeAhead(PcKey{'4', 0});
  EXPECT_THROW(RunWithArguments({"/nl"}), HeadlessScriptEnded);

  // Typed during the title animation: the first ends the title's last wait, the rest are
  // thrown away before the menu opens.
  HeadlessReset();
  for (int64_t at : {11000, 12000, 13000}) HeadlessScriptKeyAt(at, PcKey{'4', 0});
  EXPECT_THROW(RunWithArguments({}), HeadlessScriptEnded);
  EXPECT_EQ(HeadlessNowMs(), 9900 + 4800 + 100);
  EXPECT_EQ(HighlightedMainMenuItem(4, kMarkerColumn), 1);
}

struct CellProbe {
  int column;
  int row;
  uint8_t ch;
  uint8_t attr;
};

TEST_F(GlyphoProgramTest, MainScreenShowsBannerBackdropMenuAndFootLines) {
  EXPECT_THROW(RunWithArguments({"/nl"}), HeadlessScriptEnded);

  const std::vector<CellProbe> probes = {
      {1, 1, 201, 0x0F},
      {80, 1, 187, 0x0F},
      {40, 1, 205, 0x0F},
      {1, 2, 186, 0x0F},
      {80, 2, 186, 0x0F},
      {1, 3, 200, 0x0F},
      {80, 3, 188, 0x0F},
      {2, 2, ' ', 0x4F},
      {27, 2, ' ', 0x4F},
      {28, 2, '*', 0x4F},
      {79, 2, ' ', 0x4F},
      {1, 4, 178, 0x01},
      {80, 23, 178, 0x01},
      {22, 15, 178, 0x01},
      {56, 11, 178, 0x01},
      {54, 20, 178, 0x01},
      // The menu box (24-55, 10-19) and its black shadow on the left and below.
      {24, 10, 201, 0x31},
      {55, 10, 187, 0x31},
      {24, 19, 200, 0x31},
      {55, 19, 188, 0x31},
      {23, 11, ' ', 0x00},
      {23, 20, ' ', 0x00},
      {53, 20, ' ', 0x00},
      {23, 10, 178, 0x01},
      {28, 14, 16, 0x41},
      {29, 14, 'F', 0x4F},
      {29, 15, 'F', 0x30},
      {28, 15, ' ', 0x30},
  };
  for (const CellProbe& p : probes) {
    EXPECT_EQ(HeadlessCharAt(p.column, p.row), p.ch) << p.column << "," << p.row;
    EXPECT_EQ(HeadlessAttrAt(p.column, p.row), p.attr) << p.column << "," << p.row;
  }
  EXPECT_EQ(HeadlessRowText(2).substr(27, 25), "* * *  BRINDLEWOOD  * * *");
  const std::vector<std::pair<int, std::string>> texts = {
      {11, "G L Y P H O"},    {12, "Version 1.0"},     {14, "F1 Create Glyphograms"},
      {15, "F2 Play GLYPHO"}, {16, "F3 Announcement"}, {17, "F4 Quit"},
  };
  for (const auto& [row, text] : texts) {
    EXPECT_NE(HeadlessRowText(row).find(text), std::string::npos) << text;
  }
  EXPECT_EQ(HeadlessRowText(24), footerText);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(HeadlessAttrAt(column, 24), 0x07) << column;
    EXPECT_EQ(HeadlessAttrAt(column, 25), 0x07) << column;
  }
}

}  // namespace
