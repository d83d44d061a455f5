// Typing ahead in a real pseudo-terminal: a paste far longer than the key queue reaches the
// editor's quotation field whole and in order, and emptying the type-ahead drops what the
// terminal has already sent, also what the program has not read yet.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/temp_dir.h"

namespace {

class TypeAheadEndToEnd : public ::testing::Test {
 protected:
  ScopedTempDir dir_;
};

constexpr int kFieldColumn = 19;
constexpr int kFieldWidth = 50;
constexpr int kRow1 = 10;
constexpr int kRow2 = 12;
constexpr int kDescriptionRow = 17;
constexpr int kPromptColumn = 28;  // the P of the warning's centred "Press any key to continue."

// Starts glypho without titles and goes to the quotation screen of a new Glyphogram.
bool OpenQuotationScreen(PtyTerminal& term) {
  if (!term.Started() || !term.WaitForText(14, "F1 Create Glyphograms")) return false;
  term.Send(kF1);
  if (!term.WaitForText(13, "or press <ENTER> to Return")) return false;
  term.Send("paste\r");
  if (!term.WaitForText(13, "Author's Name :")) return false;
  term.Send(std::string("Tester") + kF10);
  if (!term.WaitForText(24, "Add")) return false;
  term.Send("a");
  return term.WaitForText(10, "Quotation :") &&
         term.WaitUntil([&] { return term.CursorColumn() == kFieldColumn; });
}

// The 50 cells of a field as the screen shows them.
std::string FieldText(PtyTerminal& term, int row) {
  std::string text;
  for (int c = 0; c < kFieldWidth; ++c) {
    char32_t ch = term.Cell(kFieldColumn + c, row).ch;
    text += ch == 0 ? ' ' : static_cast<char>(ch);
  }
  return text;
}

// The two quotation rows after typing `keys` into empty fields: each field is entered at its
// first cell; a character replaces the one under the cursor, which then moves right up to the
// last cell (so what passes the field's end keeps replacing its last character); Enter goes to
// the other row.
void TypeIntoQuotationRows(const std::string& keys, std::string rows[2]) {
  rows[0] = rows[1] = std::string(kFieldWidth, ' ');
  int row = 0;
  int at = 0;
  for (char k : keys) {
    if (k == '\r') {
      row = 1 - row;
      at = 0;
      continue;
    }
    rows[row][at] = k;
    if (at < kFieldWidth - 1) ++at;
  }
}

// Lines of changing lengths (some longer than a row) of letters that never repeat the one before,
// each followed by Enter, 4 000 characters or more in all: the rows end up holding the tails of
// many lines, so a key lost or out of order anywhere near the end shows.
std::string PasteText() {
  std::string text;
  unsigned seed = 12345;
  int letter = 0;
  while (text.size() < 4000) {
    seed = seed * 1103515245u + 12345u;
    int length = 1 + static_cast<int>((seed >> 16) % 64);
    for (int i = 0; i < length; ++i) {
      text += static_cast<char>('A' + letter);
      letter = (letter + 1 + static_cast<int>((seed >> (i % 16)) % 3)) % 26;
    }
    text += '\r';
  }
  return text;
}

TEST_F(TypeAheadEndToEnd, APasteOf4000CharactersReachesTheQuotationFieldWhole) {
  PtyTerminal term(ProgramOptions("glypho", {"/nl"}));
  ASSERT_TRUE(OpenQuotationScreen(term));
  const std::string paste = PasteText();
  ASSERT_GE(paste.size(), 4000u);
  std::string want[2];
  TypeIntoQuotationRows(paste, want);

  term.Send(paste);  // in one go, as a terminal sends a paste
  bool arrived = term.WaitUntil(
      [&] { return FieldText(term, kRow1) == want[0] && FieldText(term, kRow2) == want[1]; },
      30000);
  term.Settle();
  EXPECT_TRUE(arrived);
  EXPECT_EQ(FieldText(term, kRow1), want[0]);
  EXPECT_EQ(FieldText(term, kRow2), want[1]);
}

// Whether the process is stopped (state T in /proc).
bool Stopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

TEST_F(TypeAheadEndToEnd, EmptyingTheTypeAheadDropsWhatTheTerminalHasSent) {
  PtyTerminal term(ProgramOptions("glypho", {"/nl"}));
  ASSERT_TRUE(OpenQuotationScreen(term));
  term.Send(std::string("Look before you leap.") + kF10);
  ASSERT_TRUE(term.WaitForText(kDescriptionRow, "Description :"));
  term.Send(kF10);  // a blank description: the warning, which waits for a key
  ASSERT_TRUE(term.WaitForText(22, "Press any key to continue."));

  // The program is held while a key and far more than the terminal's input buffer holds are
  // typed, so that all of it has been sent before the program looks again.
  term.Signal(SIGSTOP);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Stopped(term.Pid()) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(Stopped(term.Pid()));
  term.Send("k" + std::string(12000, 'x'));
  term.Signal(SIGCONT);

  // The key closes the warning (its prompt goes blue on blue); the x's typed with it are
  // dropped and the field stays empty.
  ASSERT_TRUE(term.WaitUntil([&] { return term.Cell(kPromptColumn, 22).bg == kAnsiOfPc[1]; }));
  term.Send("Q");
  bool typed = term.WaitUntil([&] { return term.Cell(kFieldColumn, kDescriptionRow).ch == 'Q'; });
  term.Settle(200);
  EXPECT_TRUE(typed);
  EXPECT_EQ(FieldText(term, kDescriptionRow), "Q" + std::string(kFieldWidth - 1, ' '));
}

}  // namespace
