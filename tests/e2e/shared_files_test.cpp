// End-to-end: programs that share a file, each a real process in its own pseudo-terminal. Two
// players saving different Glyphograms of one puzzle file both keep their positions; a rebuild
// (glyphomake) while a player has the file open is never undone by the player's F9, which saves
// into the new file only over the same Glyphogram and otherwise says why it saved nothing; a
// second editor on a source file that an editor has open is turned away.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/file_contents.h"
#include "test_support/fixture_files.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
constexpr size_t kRecord = kPuzzleRecordBytes;
constexpr size_t kEnteredOfKey1 = 873 + 4;
constexpr size_t kSolutionOfKey1 = 873 + 3;

const char* const kChangedMessage =
    "This Glyphogram was changed by another program. The position was not saved.";

// glyphoplay with the puzzle file `base` chosen and Glyphogram `n` (1 or 2) on the screen.
std::unique_ptr<PtyTerminal> PlayGlyphogram(const std::string& base, int n) {
  auto term = std::make_unique<PtyTerminal>(ProgramOptions("glyphoplay", {"/nl"}));
  EXPECT_TRUE(term->WaitForText(14, "F1 Play GLYPHO"));
  term->Send(kF1);  // F1: Play GLYPHO
  EXPECT_TRUE(term->WaitForTextAnywhere(base));
  term->Send("\r");
  EXPECT_TRUE(term->WaitForTextAnywhere("Glyphogram(s)."));
  term->Send("x");
  EXPECT_TRUE(term->WaitForText(3, "Choose a Glyphogram"));
  term->Settle();
  if (n == 2) term->Send(kDown);
  term->Send("\r");
  EXPECT_TRUE(term->WaitForText(25, "F10/Esc-Quit"));
  term->Settle();
  return term;
}

// F6 fills in the Hilite's letter (entry 1), F9 saves.
void CheatAndSave(PtyTerminal& term) {
  term.Send(kF6);
  term.Settle();
  term.Send(kF9);
  term.Settle(200);
}

void QuitPlayer(PtyTerminal& term) {
  term.Send("\x1b");  // back to the list
  ASSERT_TRUE(term.WaitForText(3, "Choose a Glyphogram"));
  term.Send("\x1b");  // back to the main menu
  ASSERT_TRUE(term.WaitForText(16, "F3 Quit"));
  term.Send(kF3);
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
}

bool EnteredKey1(const Bytes& file, int n) {
  return file.size() >= (n + 1) * kRecord &&
         file[n * kRecord + kEnteredOfKey1] == file[n * kRecord + kSolutionOfKey1];
}

// Runs glyphomake with a fixed seed on `quotes`, writing Q.gsr and Q.glp over any old ones.
void Make(const std::vector<std::string>& quotes) {
  std::ofstream text("quotes.txt", std::ios::trunc);
  for (const std::string& quote : quotes) text << quote << "\n-- Someone\n\n";
  text.close();
  const std::string program = BinaryPath("glyphomake");
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program.c_str(), "glyphomake", "-q", "-f", "-s", "7", "-a", "Maker", "-o", "Q",
          "quotes.txt", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(SharedFiles, TwoPlayersSavingDifferentGlyphogramsBothKeepTheirPositions) {
  ScopedTempDir dir;
  ASSERT_TRUE(CopyFixture("REFERENCE.GLP", "REFERENCE.GLP"));
  auto a = PlayGlyphogram("REFERENCE", 1);
  auto b = PlayGlyphogram("REFERENCE", 2);
  CheatAndSave(*a);
  CheatAndSave(*b);
  const Bytes file = ReadBytes("REFERENCE.GLP");
  EXPECT_EQ(file.size(), 3 * kRecord);
  EXPECT_TRUE(EnteredKey1(file, 1)) << "A's save is gone";
  EXPECT_TRUE(EnteredKey1(file, 2)) << "B's save is gone";
  QuitPlayer(*a);
  QuitPlayer(*b);
}

// The player has Glyphogram 1 of a one-Glyphogram file open when glyphomake rebuilds the file
// with two; then F9. When Glyphogram 1 is still the same, the position goes into the new file;
// when it is another, nothing is written and the player is told so, and play goes on.
TEST(SharedFiles, ARebuildWhileAPlayerHasTheFileOpenIsNeverUndone) {
  const std::string first = "Brevity is the soul of wit.";
  const std::string second = "The course of true love never did run smooth.";
  struct Case {
    const char* what;
    std::vector<std::string> rebuilt;
    bool saved;
  };
  const std::vector<Case> cases = {
      {"the same Glyphogram 1", {first, second}, true},
      {"another Glyphogram 1", {second, first}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    Make({first});
    auto player = PlayGlyphogram("Q", 1);
    Make(c.rebuilt);
    const Bytes rebuilt = ReadBytes("Q.glp");
    ASSERT_EQ(rebuilt.size(), 3 * kRecord);
    CheatAndSave(*player);
    const Bytes now = ReadBytes("Q.glp");
    ASSERT_EQ(now.size(), 3 * kRecord) << "an old file came back";
    if (c.saved) {
      EXPECT_TRUE(EnteredKey1(now, 1));
      EXPECT_EQ(Bytes(now.begin() + 2 * kRecord, now.end()),
                Bytes(rebuilt.begin() + 2 * kRecord, rebuilt.end()));
      EXPECT_FALSE(player->WaitForTextAnywhere(kChangedMessage, 300));
    } else {
      EXPECT_EQ(now, rebuilt);
      ASSERT_TRUE(player->WaitForText(6, kChangedMessage));
      player->Send(" ");  // the message goes at a key, and play goes on
      ASSERT_TRUE(player->WaitUntil(
          [&] { return player->RowText(6).find("changed") == std::string::npos; }));
      EXPECT_NE(player->RowText(25).find("F10/Esc-Quit"), std::string::npos);
    }
    QuitPlayer(*player);
  }
}

// glypho's editor on Q.gsr until it is told to quit.
std::unique_ptr<PtyTerminal> OpenEditor() {
  auto term = std::make_unique<PtyTerminal>(ProgramOptions("glypho", {"/nl"}));
  EXPECT_TRUE(term->WaitForText(14, "F1 Create Glyphograms"));
  term->Send(kF1);
  EXPECT_TRUE(term->WaitForText(11, "Enter filename :"));
  term->Send("Q\r");
  return term;
}

TEST(SharedFiles, ASecondEditorOnAnOpenSourceFileIsTurnedAway) {
  ScopedTempDir dir;
  Make({"Brevity is the soul of wit."});
  const Bytes source = ReadBytes("Q.gsr");
  auto first = OpenEditor();
  ASSERT_TRUE(first->WaitForText(13, "Author's Name :"));
  auto second = OpenEditor();
  ASSERT_TRUE(second->WaitForTextAnywhere("This file is in use by another program."));
  second->Send(" ");
  ASSERT_TRUE(second->WaitForText(17, "F4 Quit"));  // back at the main menu
  second->Send(kF4);
  ASSERT_TRUE(second->WaitForExit());
  EXPECT_EQ(WEXITSTATUS(second->Status()), 0);

  // The first editor goes on and holds the file until it ends; then a second one may open it.
  first->Send(kF10);  // F10: the author's name stands
  ASSERT_TRUE(first->WaitForText(13, "and contains 1 Glyphogram(s)."));
  auto third = OpenEditor();
  ASSERT_TRUE(third->WaitForTextAnywhere("This file is in use by another program."));
  third->Send(" ");
  ASSERT_TRUE(third->WaitForText(17, "F4 Quit"));
  first->Send("q");
  ASSERT_TRUE(first->WaitForText(17, "F4 Quit"));
  third->Send(kF1);
  ASSERT_TRUE(third->WaitForText(11, "Enter filename :"));
  third->Send("Q\r");
  ASSERT_TRUE(third->WaitForText(13, "Author's Name :"));
  EXPECT_EQ(ReadBytes("Q.gsr").size(), source.size());
  for (auto* term : {first.get(), third.get()}) term->Signal(SIGTERM);
  for (auto* term : {first.get(), third.get()}) term->WaitForExit();
}

}  // namespace
