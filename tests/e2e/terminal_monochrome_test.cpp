// End-to-end: without colour (NO_COLOR, or a terminal type that has none) every difference the
// screens make with colour must stay visible. The programs run on the reference files; at each
// screen the test takes two cells that differ only by colour (the highlighted and a plain menu
// item, list row and command; the Hilite, a filled and an empty key entry; the practice mark on
// and off; "DEL"; a warning shown and taken away) and compares their attributes as the
// terminal received them.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/fixture_files.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// What a monochrome terminal can show of a cell.
struct Look {
  bool shown;  // a character other than a blank
  bool bold;
  bool reverse;
  bool underline;
  bool operator==(const Look&) const = default;
};

Look LookOf(const PtyCell& cell) {
  return Look{cell.ch != 0 && cell.ch != U' ', cell.bold, cell.reverse, cell.underline};
}

std::string Describe(const PtyCell& cell) {
  Look look = LookOf(cell);
  std::string text = look.shown ? "shown" : "blank";
  if (look.bold) text += " bold";
  if (look.reverse) text += " reverse";
  if (look.underline) text += " underline";
  return text + " (fg " + std::to_string(cell.fg) + ", bg " + std::to_string(cell.bg) + ")";
}

// The column where `text` begins on `row`, read cell by cell; 0 when it is not there.
int ColumnOf(PtyTerminal& term, int row, std::u32string_view text) {
  std::u32string line;
  for (int column = 1; column <= 80; ++column) line += term.Cell(column, row).ch;
  const size_t at = line.find(text);
  return at == std::u32string::npos ? 0 : static_cast<int>(at) + 1;
}

struct Difference {
  std::string what;
  PtyCell first;
  PtyCell second;
};

class Monochrome : public ::testing::TestWithParam<std::pair<std::string, std::string>> {
 protected:
  PtyOptions Options(const char* program) const {
    PtyOptions options = ProgramOptions(program, {"/nl"});
    options.term = GetParam().second;
    if (GetParam().first == "NO_COLOR") options.env = {{"NO_COLOR", "1"}};
    return options;
  }
  // Cell (column, row) now, as one side of a difference.
  static PtyCell At(PtyTerminal& term, int column, int row) { return term.Cell(column, row); }

  void Record(const std::string& what, const PtyCell& first, const PtyCell& second) {
    differences_.push_back({what, first, second});
  }

  void PlayerScreens() {
    PtyTerminal term(Options("glyphoplay"));
    ASSERT_TRUE(term.WaitForText(14, "F1 Play GLYPHO"));
    const int play = ColumnOf(term, 14, U"Play GLYPHO");
    const int announcement = ColumnOf(term, 15, U"Announcement");
    ASSERT_GT(play, 0);
    ASSERT_GT(announcement, 0);
    Record("main menu: highlighted and plain item", At(term, play + 1, 14),
           At(term, announcement + 1, 15));

    term.Send("\r");
    ASSERT_TRUE(term.WaitForText(5, "Files"));
    Record("file list: highlighted and plain row", At(term, 37, 6), At(term, 37, 7));
    term.Send("\r");
    ASSERT_TRUE(term.WaitForText(13, "Glyphogram(s)."));
    term.Send("x");
    ASSERT_TRUE(term.WaitForText(6, "Proverb"));
    Record("Glyphogram list: highlighted and plain row", At(term, ColumnOf(term, 6, U"Proverb"), 6),
           At(term, ColumnOf(term, 7, U"A typing"), 7));

    term.Send("\r");
    ASSERT_TRUE(term.WaitForText(25, "F10/Esc-Quit"));
    // "LOOK BEFORE YOU LEAP", O and L entered: cell 1 shows L, cell 6 the symbol of B. Keys:
    // Y (the Hilite, empty) at column 7, O (filled) at 14, U (empty) at 21, L (filled) at 28.
    Record("board: entered letter and symbol", At(term, 21, 5), At(term, 31, 5));
    Record("key list: the Hilite and an empty entry", At(term, 7, 18), At(term, 21, 18));
    Record("key list: a filled and an empty entry", At(term, 14, 18), At(term, 21, 18));
    const PtyCell trainOff = At(term, 31, 25);
    const PtyCell filled = At(term, 14, 18);
    term.Send(kF5);
    term.Settle(200);
    Record("status line: practice on and off", At(term, 31, 25), trainOff);
    term.Send(kRight);
    term.Settle(200);
    Record("key list: the Hilite on a filled entry and a filled entry", At(term, 14, 18), filled);
    Record("key list: the Hilite on a filled entry and another filled entry", At(term, 14, 18),
           At(term, 28, 18));

    term.Send(kF10);
    ASSERT_TRUE(term.WaitForText(6, "Proverb"));
    term.Send("\x1b");
    ASSERT_TRUE(term.WaitForText(16, "F3 Quit"));
    term.Send(kF3);
    ASSERT_TRUE(term.WaitForExit());
  }

  void EditorScreens() {
    PtyTerminal term(Options("glypho"));
    ASSERT_TRUE(term.WaitForText(14, "F1 Create Glyphograms"));
    term.Send(kF1);
    ASSERT_TRUE(term.WaitForText(11, "Enter filename :"));
    term.Send("REFERENCE\r");
    ASSERT_TRUE(term.WaitForText(13, "Author's Name :"));
    term.Send(kF10);
    ASSERT_TRUE(term.WaitForText(13, "and contains 2 Glyphogram(s)."));
    Record("command bar: highlighted and plain command", At(term, 17, 24), At(term, 37, 24));

    term.Send("v");
    ASSERT_TRUE(term.WaitForText(7, "A typing exercise"));
    term.Send(kDown);
    term.Send("\r");
    ASSERT_TRUE(term.WaitForText(24, "Delete"));
    ASSERT_TRUE(term.WaitForText(23, "DEL"));
    Record("the DEL mark and the shade beside it", At(term, 3, 23), At(term, 6, 23));
    term.Send("q");
    ASSERT_TRUE(term.WaitForText(13, "and contains 2 Glyphogram(s)."));

    term.Send("a");
    ASSERT_TRUE(term.WaitForText(1, "ENTER THE QUOTATION"));
    term.Send(kF10);  // nothing typed: the warning
    ASSERT_TRUE(term.WaitForText(22, "Press any key to continue."));
    const int column = ColumnOf(term, 22, U"Press");
    const PtyCell shown = At(term, column, 22);
    term.Send(" ");
    term.Settle(200);
    Record("a warning shown and taken away", shown, At(term, column, 22));
    EXPECT_FALSE(LookOf(At(term, column, 22)).shown) << "the warning's text is still readable";

    term.Send("\x1b");
    ASSERT_TRUE(term.WaitForText(13, "and contains 2 Glyphogram(s)."));
    term.Send("q");
    ASSERT_TRUE(term.WaitForText(17, "F4 Quit"));
    term.Send(kF4);
    ASSERT_TRUE(term.WaitForExit());
  }

  ScopedTempDir dir_;
  std::vector<Difference> differences_;
};

TEST_P(Monochrome, EveryColourDifferenceStaysVisible) {
  ASSERT_TRUE(CopyFixture("REFERENCE.GLP", "REFERENCE.GLP"));
  ASSERT_TRUE(CopyFixture("REFERENCE.GLP", "SECOND.GLP"));
  ASSERT_TRUE(CopyFixture("REFERENCE.gsr", "REFERENCE.gsr"));
  PlayerScreens();
  EditorScreens();
  ASSERT_EQ(differences_.size(), 12u);
  for (const Difference& d : differences_) {
    SCOPED_TRACE(d.what);
    EXPECT_EQ(d.first.fg, -1) << "a colour was sent";
    EXPECT_EQ(d.first.bg, -1) << "a colour was sent";
    EXPECT_FALSE(LookOf(d.first) == LookOf(d.second))
        << "both are " << Describe(d.first) << " and " << Describe(d.second);
  }
}

// The test's name: the terminal type, with "NoColor" in front when NO_COLOR is set.
std::string CaseName(const ::testing::TestParamInfo<std::pair<std::string, std::string>>& info) {
  std::string name = info.param.first == "NO_COLOR" ? "NoColor" : "";
  for (char c : info.param.second) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Monochrome,
    ::testing::Values(std::make_pair(std::string("NO_COLOR"), std::string("xterm-256color")),
                      std::make_pair(std::string("no colours"), std::string("vt220")),
                      std::make_pair(std::string("no colours"), std::string("vt100"))),
    CaseName);

}  // namespace
