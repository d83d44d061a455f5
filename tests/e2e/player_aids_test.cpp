// The solver's aids in a real pseudo-terminal: glyphoplay /nl --aids on the sample puzzle file,
// the counts beside the key boxes, the Glyphogram solved with F6 on every entry, the note on row
// 25 with the bell, one line in the record of solves, and the list's mark afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/player_steps.h"
#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The key entries on the screen: one "│" in the middle of each box, on rows 18, 20 and 22.
int KeyEntriesShown(PtyTerminal& term) {
  int n = 0;
  for (int row : {18, 20, 22}) {
    for (int column = 1; column <= 80; ++column) n += term.Cell(column, row).ch == U'│' ? 1 : 0;
  }
  return n;
}

TEST(PlayerAidsEndToEnd, GlyphoplayWithAidsSolvedWithF6ShowsTheNoteAndRecordsOneLine) {
  ScopedTempDir dir;
  const std::string make = BinaryPath("glyphomake") + " -q --seed 16 --author Glypho -o " +
                           (dir.path() / "SAMPLE").string() + " " + GLYPHO_SOURCE_DIR +
                           "/play/quotes.txt";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;

  PtyOptions options = ProgramOptions("glyphoplay", {"/nl", "--aids"});
  const fs::path state = dir.path() / "state";
  options.env = {{"XDG_STATE_HOME", state.string()},
                 {"HOME", (dir.path() / "home").string()},
                 {"GLYPHO_AIDS", ""}};
  PtyTerminal term(options);
  ASSERT_TRUE(term.Started());
  OpenGlyphogramList(term, "SAMPLE");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(term.WaitForText(6, "William Shakespeare"));
  EXPECT_EQ(term.Cell(15, 6).ch, U' ');  // not solved yet
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText(25, " F1- Help"));
  term.Settle();

  // "Brevity is the soul of wit.": 15 entries; the counts beside them, in whatever order the
  // key list has them, are those of the quotation's characters.
  const int entries = KeyEntriesShown(term);
  ASSERT_EQ(entries, 15);
  std::vector<int> shown;
  for (int k = 0; k < entries; ++k) {
    const int column = 7 + 7 * (k % 10) + 4, row = 18 + 2 * (k / 10);
    std::string digits;
    for (int c = column; c <= column + 1; ++c) {
      const char32_t ch = term.Cell(c, row).ch;
      if (ch >= U'0' && ch <= U'9') digits += static_cast<char>(ch);
    }
    ASSERT_FALSE(digits.empty()) << term.RowText(row);
    shown.push_back(std::stoi(digits));
  }
  std::map<char, int> occurrences;
  for (char ch : std::string("BREVITYISTHESOULOFWIT.")) ++occurrences[ch];
  std::vector<int> want;
  for (const auto& [ch, n] : occurrences) want.push_back(n);
  std::sort(shown.begin(), shown.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(shown, want) << term.RowText(18) << "\n" << term.RowText(20);

  // The help window lists the aids below the keys' lines, in the same colours.
  term.Send(kF1);
  ASSERT_TRUE(term.WaitForTextAnywhere("exits without saving."));
  term.Settle();
  EXPECT_NE(term.RowText(16).find("The number after each Symbol's box counts its cells."),
            std::string::npos);
  EXPECT_NE(term.RowText(17).find("A letter next to two Symbols or more shows in magenta."),
            std::string::npos);
  EXPECT_NE(term.RowText(18).find("A solved Glyphogram is noted, timed and recorded."),
            std::string::npos);
  EXPECT_EQ(term.Cell(13, 18).bg, kAnsiOfPc[3]);
  EXPECT_EQ(term.Cell(13, 18).fg, term.Cell(13, 15).fg);
  term.Send("x");  // closes the help, and is not entered
  ASSERT_TRUE(
      term.WaitUntil([&] { return term.RowText(16).find("Symbol's box") == std::string::npos; }));

  const int bells = term.Bells();
  for (int k = 1; k <= entries; ++k) {
    term.Send(kF6);
    if (k < entries) term.Send(kRight);
  }
  ASSERT_TRUE(term.WaitForText(25, " Solved in ")) << term.RowText(25);
  term.Settle();
  EXPECT_TRUE(std::regex_match(term.RowText(25),
                               std::regex(R"( Solved in 0:[0-5][0-9], 15 letters given)")))
      << term.RowText(25);
  EXPECT_EQ(term.Bells(), bells + 1);

  const std::vector<std::string> lines = LinesOf(state / "glypho" / "solved.tsv");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "date\tfile\tnumber\tdescription\tseconds\tgiven");
  const std::string tail =
      "\t" + (fs::canonical(dir.path()) / "SAMPLE.glp").string() + "\t1\tWilliam Shakespeare\t";
  EXPECT_NE(lines[1].find(tail), std::string::npos) << lines[1];
  EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "\t15") << lines[1];

  // The next key brings the legend back; the list marks the solved Glyphogram.
  term.Send(kRight);
  ASSERT_TRUE(term.WaitForText(25, " F1- Help"));
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText(6, "William Shakespeare"));
  term.Settle();
  EXPECT_EQ(term.Cell(15, 6).ch, U'√');
  EXPECT_EQ(term.Cell(15, 7).ch, U' ');
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText(14, "F1 Play GLYPHO"));
  term.Send(kF3);
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_TRUE(WIFEXITED(term.Status()) && WEXITSTATUS(term.Status()) == 0);
  EXPECT_EQ(LinesOf(state / "glypho" / "solved.tsv").size(), 2u);
}

}  // namespace
