// The solving loop: moving the Hilite, entering and deleting letters, practice mode and its
// refusals, cheat, reset, help, leaving, and records with no keys or damaged counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/player.h"
#include "test_support/player_test_support.h"

namespace {

// Drives the solving loop with scripted keys and mouse reports on a headless screen with a virtual
// clock, then compares the record, the screen cells, the tones and the file with what play should
// have left. A test puts a Glyphogram on disk, opens it, queues its input and runs SolvePuzzle.
// The run ends either because the loop returned or because the script ran dry while it still
// waited, and the tests rely on that difference. Loops over cases reset the state and the screen
// first, so that no Hilite, practice mode or tone carries over from one case to the next.
constexpr uint8_t kHiliteAttr = 0x4E;  // yellow on red
constexpr uint8_t kLetterCellAttr = 0x4F;
constexpr std::pair<int, int> kErrorTone = {220, 200};

class SolveLoopTest : public PlayerTest {
 protected:
  // One Glyphogram in "PLAY.GLP", opened as the list leaves it.
  void OpenWith(const PuzzleRecord& r) {
    // The file holds a single Glyphogram, which is why the tests solve number 1.
    WritePuzzleFile("PLAY.GLP", "Tester", {r});
    OpenPuzzleFileNamed("PLAY.GLP");
  }
  // A fresh screen and state, with the same file opened again.
  void Restart(bool withMouse = false) {
    // The reset comes before the new screen and the reopening. PLAY.GLP must already have been
    // written, so OpenWith has to come first in a test.
    ResetState();
    StartHeadlessScreen(withMouse);
    OpenPuzzleFileNamed("PLAY.GLP");
  }
  // Solves Glyphogram 1 with the scripted codes; true when the loop was still waiting.
  bool Solve(const std::vector<uint8_t>& codes) {
    // The codes must be queued before the loop starts, because it reads them while it runs. A
    // false result means that the loop returned, as it does after Esc.
    ScriptCodesAsCharacters(codes);
    return RunsOutOfScript([] { SolvePuzzle(1); });
  }
};

std::vector<uint8_t> Rights(int n) {
  return std::vector<uint8_t>(n, KeyRight);
}

// Left and Right wrap round the ends of the list. Up and Down move by ten; if that leaves the list
// they go ten the other way, and if that fails too the Hilite stays. With 25 entries, Down from 22
// would be 32, so it lands on 12; with 12 entries, Up and Down from 5 would be -5 or 15, so it
// stays on 5.
TEST_F(SolveLoopTest, MovesFollowTheLinesOfTen) {
  struct Case {
    int count, from;
    uint8_t key;
    int to;
  };
  const std::vector<Case> cases = {
      {25, 22, KeyDown, 12}, {25, 5, KeyUp, 15},    {25, 5, KeyDown, 15}, {25, 15, KeyDown, 25},
      {25, 15, KeyUp, 5},    {25, 25, KeyRight, 1}, {25, 1, KeyLeft, 25}, {25, 10, KeyRight, 11},
      {12, 5, KeyUp, 5},     {12, 5, KeyDown, 5},   {12, 2, KeyDown, 12}, {12, 12, KeyUp, 2},
      {10, 3, KeyUp, 3},     {10, 3, KeyDown, 3},   {10, 1, KeyLeft, 10}, {10, 10, KeyRight, 1},
      {30, 30, KeyDown, 20}, {30, 1, KeyUp, 11},    {1, 1, KeyUp, 1},     {1, 1, KeyDown, 1},
      {1, 1, KeyLeft, 1},    {1, 1, KeyRight, 1},
  };
  for (const Case& c : cases) {
    ResetState();
    StartHeadlessScreen();
    OpenWith(GlyphogramWithKeys(c.count));
    // The Hilite starts on entry 1, so reaching entry 22 takes 21 presses of Right.
    std::vector<uint8_t> codes = Rights(c.from - 1);
    codes.push_back(c.key);
    const std::string where = std::to_string(c.count) + " entries, " + std::to_string(c.from) +
                              " key " + std::to_string(c.key);
    ASSERT_TRUE(Solve(codes)) << where;
    EXPECT_EQ(Hilites(currentRecord), std::vector<int>{c.to}) << where;
    // The same move is also asked of MoveHilite directly, so a failure here points at the rule
    // itself and not at the key handling.
    EXPECT_EQ(MoveHilite(static_cast<int16_t>(c.from), static_cast<int16_t>(c.count), c.key), c.to)
        << where;
    // Only the Hilite's entry is drawn yellow on red.
    for (int k = 1; k <= c.count; ++k) {
      const KeyEntry& e = currentRecord.keys[k - 1];
      // Comparing two truth values checks both directions: the target must have the colour, and
      // every other entry must lack it.
      EXPECT_EQ(HeadlessAttrAt(e.x, e.y) == kHiliteAttr, k == c.to) << where << " entry " << k;
    }
  }
}

// Three cells of movement make one step, not three. From entry 1 of 25, three rows down gives 11,
// and three rows up also gives 11 because there is no line above. Three columns left wraps to 25.
TEST_F(SolveLoopTest, MouseMovementMovesLikeTheArrows) {
  struct Case {
    int dColumns, dRows, to;
  };
  for (const Case& c : std::vector<Case>{{0, 3, 11}, {0, -3, 11}, {3, 0, 2}, {-3, 0, 25}}) {
    ResetState();
    StartHeadlessScreen(true);
    OpenWith(GlyphogramWithKeys(25));
    ScriptMouseMove(c.dColumns, c.dRows);
    ASSERT_TRUE(RunsOutOfScript([] { SolvePuzzle(1); }));
    EXPECT_EQ(Hilites(currentRecord), std::vector<int>{c.to}) << c.dColumns << "," << c.dRows;
  }
}

TEST_F(SolveLoopTest, LettersGoIntoEveryCellOfTheirSymbol) {
  // Entries follow the first appearance of each letter, so L, O, K and B are entries 1 to 4.
  // Typing a letter leaves the Hilite where it is, hence the KeyRight between letters.
  OpenWith(MakeGlyphogram({"LOOK BEFORE", "YOU LEAP"}, "Proverb"));
  // Entry 2 is O: "o" is stored as "O"; then the full stop on entry 3 (K), deleted again.
  ASSERT_TRUE(Solve({KeyRight, 'o', KeyRight, '.', KeySpace, KeyRight, '?'}));
  EXPECT_EQ(currentRecord.keys[1].entered, 'O');
  EXPECT_EQ(currentRecord.keys[2].entered, ' ');
  EXPECT_EQ(currentRecord.keys[3].entered, '?');
  EXPECT_TRUE(BoardAgreesWithKeys(currentRecord));
  int shownO = 0;
  for (int row = 1; row <= currentRecord.rows; ++row) {
    for (int column = 1; column <= currentRecord.columns; ++column) {
      // Cells are stored by column first and counted from 0, while the loops count from 1.
      const BoardCell& cell = currentRecord.cells[column - 1][row - 1];
      if (cell.symbol != ReferenceSymbol('O')) continue;
      ++shownO;
      EXPECT_EQ(HeadlessCharAt(cell.x, cell.y), 'O');
      EXPECT_EQ(HeadlessAttrAt(cell.x, cell.y), kLetterCellAttr);
    }
  }
  // Two in LOOK, one in BEFORE and one in YOU. The count also keeps the loop from passing without
  // having compared a single cell.
  EXPECT_EQ(shownO, 4);
  // The K cell went back to its symbol when its letter was deleted.
  const BoardCell& k = currentRecord.cells[3][0];
  EXPECT_EQ(HeadlessCharAt(k.x, k.y), ReferenceSymbol('K'));
  // The full stop and the question mark are wrong answers, yet outside practice mode they cause no
  // tone.
  EXPECT_TRUE(HeadlessTones().empty());
}

// In practice mode a key is refused if it would put in a wrong letter or delete a right one; the
// entry then keeps what it had and one tone sounds. Deleting a wrong letter is allowed.
TEST_F(SolveLoopTest, PracticeModeRefusesWrongLettersWithTheTone) {
  struct Case {
    const char* name;
    std::vector<uint8_t> codes;  // typed on entry 1, whose solution is L
    uint8_t entered;
    int tones;
  };
  const std::vector<Case> cases = {
      {"wrong letter, blank entry", {KeyF5, 'Z'}, ' ', 1},
      {"wrong letter keeps the earlier one", {'Q', KeyF5, 'Z'}, 'Q', 1},
      {"right letter, small", {KeyF5, 'l'}, 'L', 0},
      {"Space on the right letter", {'L', KeyF5, KeySpace}, 'L', 1},
      {"Space on a wrong letter", {'Q', KeyF5, KeySpace}, ' ', 0},
      {"letters are not checked on entering practice", {'Q', KeyF5}, 'Q', 0},
      {"off again accepts anything", {KeyF5, KeyF5, 'Z'}, 'Z', 0},
      {"outside practice mode", {'Z', '-', '\''}, '\'', 0},
  };
  for (const Case& c : cases) {
    ResetState();
    StartHeadlessScreen();
    OpenWith(MakeGlyphogram({"LOOK BEFORE YOU LEAP"}, "Proverb"));
    ASSERT_TRUE(Solve(c.codes)) << c.name;
    EXPECT_EQ(currentRecord.keys[0].entered, c.entered) << c.name;
    // This builds as many copies of the tone as the case expects, so 0 gives an empty list and the
    // comparison checks number and pitch together.
    const std::vector<std::pair<int, int>> tones(c.tones, kErrorTone);
    EXPECT_EQ(HeadlessTones(), tones) << c.name;
    EXPECT_TRUE(BoardAgreesWithKeys(currentRecord)) << c.name;
    const KeyEntry& e = currentRecord.keys[0];
    EXPECT_EQ(HeadlessCharAt(e.x + 2, e.y), c.entered) << c.name;
    EXPECT_EQ(HeadlessAttrAt(e.x, e.y), kHiliteAttr) << c.name;
  }
}

TEST_F(SolveLoopTest, StatusLineShowsPracticeMode) {
  OpenWith(GlyphogramWithKeys(3));
  ASSERT_TRUE(Solve({}));
  EXPECT_EQ(HeadlessRowText(25).substr(0, 78),
            " F1- Help     F2-Reset     F5-Train     F6-Cheat     F9-Save     F10/Esc-Quit ");
  // Columns count from 1, which puts the word Train of the legend in columns 31 to 35.
  EXPECT_EQ(HeadlessAttrAt(31, 25), 0x0F);
  EXPECT_EQ(HeadlessAttrAt(78, 25), 0x0F);
  Restart();
  ASSERT_TRUE(Solve({KeyF5}));
  EXPECT_EQ(HeadlessAttrAt(31, 25), 0x4E);
  EXPECT_EQ(HeadlessAttrAt(35, 25), 0x4E);
  // Column 36 is the first blank after Train, so the highlight must end exactly with the word.
  EXPECT_EQ(HeadlessAttrAt(36, 25), 0x0F);
}

TEST_F(SolveLoopTest, CheatFillsInTheSolutionInEitherMode) {
  for (bool practice : {false, true}) {
    ResetState();
    StartHeadlessScreen();
    OpenWith(MakeGlyphogram({"LOOK BEFORE YOU LEAP"}, "Proverb"));
    std::vector<uint8_t> codes;
    if (practice) codes.push_back(KeyF5);
    // In practice mode the Z is refused and entry 1 stays blank; otherwise it is accepted and the
    // later F6 has to overwrite it with L.
    codes.insert(codes.end(), {'Z', KeyRight, KeyF6, KeyLeft, KeyF6});
    ASSERT_TRUE(Solve(codes)) << practice;
    EXPECT_EQ(currentRecord.keys[0].entered, 'L') << practice;
    EXPECT_EQ(currentRecord.keys[1].entered, 'O') << practice;
    EXPECT_TRUE(BoardAgreesWithKeys(currentRecord)) << practice;
    EXPECT_EQ(HeadlessTones().size(), practice ? 1u : 0u);  // only the refused Z
  }
}

TEST_F(SolveLoopTest, ResetClearsEverythingAndKeepsPracticeMode) {
  PuzzleRecord r = MakeGlyphogram({"LOOK BEFORE YOU LEAP"}, "Proverb");
  OpenWith(r);
  // The Hilite is on entry 4 when F2 comes, so finding it on entry 1 afterwards shows that the
  // reset moved it.
  ASSERT_TRUE(Solve({'L', KeyRight, 'O', KeyRight, KeyRight, KeyF5, KeyF2}));
  for (int k = 1; k <= currentRecord.keyCount; ++k) {
    EXPECT_EQ(currentRecord.keys[k - 1].entered, ' ') << k;
    const KeyEntry& e = currentRecord.keys[k - 1];
    EXPECT_EQ(HeadlessCharAt(e.x + 2, e.y), ' ') << k;
  }
  for (int column = 1; column <= r.columns; ++column) {
    const BoardCell& cell = currentRecord.cells[column - 1][0];
    EXPECT_EQ(cell.shown, cell.symbol) << column;  // blank cells now hold a space
    // A blank cell holds a space in the record but is drawn with its own character, so the two
    // need different expectations.
    EXPECT_EQ(HeadlessCharAt(cell.x, cell.y), cell.symbol == ' ' ? kBlankCell : cell.symbol);
  }
  EXPECT_EQ(Hilites(currentRecord), std::vector<int>{1});
  EXPECT_EQ(HeadlessAttrAt(currentRecord.keys[0].x, currentRecord.keys[0].y), kHiliteAttr);
  EXPECT_EQ(HeadlessAttrAt(31, 25), 0x4E);  // practice still on
  // ... and still refusing.
  Restart();
  // The solution of entry 1 is L, so Z is refused only if practice mode survived the reset.
  ASSERT_TRUE(Solve({KeyF5, KeyF2, 'Z'}));
  EXPECT_EQ(currentRecord.keys[0].entered, ' ');
  EXPECT_EQ(HeadlessTones().size(), 1u);
}

TEST_F(SolveLoopTest, KeysOutsideTheTableChangeNothing) {
  OpenWith(MakeGlyphogram({"LOOK BEFORE YOU LEAP"}, "Proverb"));
  // The baseline has the Hilite on entry 2, so a Home key that wrongly jumped to the first entry
  // would show up.
  ASSERT_TRUE(Solve({KeyRight}));
  const ScreenSnapshot before = TakeSnapshot();
  const Bytes recordBefore = EncodeRecord(currentRecord);

  Restart(true);
  // Repeats the baseline's one step, so that any difference from the snapshot comes from the keys
  // that follow.
  ScriptCodeAsCharacter(KeyRight);
  // The characters just before 'a' and just after 'z' test the edges of the range of small
  // letters.
  ScriptCodesAsCharacters({KeyEnter, KeyTab,  KeyBackspace, '0',     '9',     '!',
                           ',',      '*',     'a' - 1,      'z' + 1, KeyHome, KeyEnd,
                           KeyPgUp,  KeyPgDn, KeyIns,       KeyDel,  KeyF3,   KeyF4,
                           KeyF7,    KeyF8,   220,          255});
  ScriptClick(kMouseLeft);
  ASSERT_TRUE(RunsOutOfScript([] { SolvePuzzle(1); }));
  EXPECT_EQ(EncodeRecord(currentRecord), recordBefore);
  EXPECT_TRUE(TakeSnapshot() == before);
  EXPECT_TRUE(HeadlessTones().empty());
}

TEST_F(SolveLoopTest, HelpStaysTwentySecondsOrUntilAKeyWhichItConsumes) {
  OpenWith(MakeGlyphogram({"LOOK BEFORE YOU LEAP"}, "Proverb"));
  ASSERT_TRUE(Solve({}));
  const ScreenSnapshot before = TakeSnapshot();

  // The key pressed while the help is up, as the scan code or character it sends; 0/0 for none.
  struct Case {
    const char* name;
    PcKey key;
    int64_t elapsedMs;
  };
  const std::vector<Case> cases = {
      {"no key", {0, 0}, 19900},
      {"F10 only closes help", {0, KeyF10 - 128}, 1000},
      {"Esc only closes help", {KeyEsc, 0}, 1000},
      {"a letter is not entered", {'L', 0}, 1000},
  };
  for (const Case& c : cases) {
    Restart();
    ScriptCodeAsCharacter(KeyF1);
    if (c.key.ch != 0 || c.key.scan != 0) HeadlessScriptKeyAt(1000, c.key);
    // Had Esc or F10 reached the loop as well as the help window, the loop would have returned and
    // this would be false.
    ASSERT_TRUE(RunsOutOfScript([] { SolvePuzzle(1); })) << c.name;  // still in the loop
    EXPECT_EQ(HeadlessNowMs(), c.elapsedMs) << c.name;
    EXPECT_TRUE(TakeSnapshot() == before) << c.name;
    EXPECT_EQ(OpenWindowCount(), 0) << c.name;
    EXPECT_EQ(currentRecord.keys[0].entered, ' ') << c.name;
  }
}

// The right button, like a key, only closes the help window: the press that ends its wait is
// consumed, whether the button was let go at once or is still held when the window closes (a
// held button counts again only after it has been let go and pressed anew).
TEST_F(SolveLoopTest, TheRightButtonOnlyClosesTheHelpWindow) {
  OpenWith(MakeGlyphogram({"LOOK BEFORE YOU LEAP"}, "Proverb"));
  ASSERT_TRUE(Solve({}));
  const ScreenSnapshot before = TakeSnapshot();
  auto right = [](MouseReportKind kind) { return MouseReport{kind, kMouseRight, 40, 13}; };
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, MouseReportKind>> reports;  // when, what
    bool leaves;
  };
  const std::vector<Case> cases = {
      {"a quick click", {{1000, MouseReportKind::Press}, {1030, MouseReportKind::Release}}, false},
      {"a click across the end of a pause",
       {{1090, MouseReportKind::Press}, {1150, MouseReportKind::Release}},
       false},
      {"a press still held",
       {{1000, MouseReportKind::Press}, {4000, MouseReportKind::Release}},
       false},
      {"held, let go, then a new click",
       {{1000, MouseReportKind::Press},
        {4000, MouseReportKind::Release},
        {6000, MouseReportKind::Press},
        {6030, MouseReportKind::Release}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(true);
    ScriptCodeAsCharacter(KeyF1);
    for (const auto& [at, kind] : c.reports) HeadlessScriptMouseAt(at, right(kind));
    // Only the last case has a second press after a release, and that one reaches the loop and
    // ends it.
    EXPECT_EQ(RunsOutOfScript([] { SolvePuzzle(1); }), !c.leaves);
    if (c.leaves) continue;
    // For the press held until 4000 ms the limit is 5000 ms, well short of the 19900 ms at which
    // an untouched help window closes.
    EXPECT_LT(HeadlessNowMs(), c.reports.back().first + 1000) << "the help did not close at once";
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_TRUE(TakeSnapshot() == before);
  }
}

TEST_F(SolveLoopTest, EscF10AndTheRightButtonLeaveWithoutSaving) {
  const Bytes reference = FixtureBytes("REFERENCE.GLP");
  for (int way = 0; way < 3; ++way) {
    ResetState();
    StartHeadlessScreen(way == 2);
    WriteBytes("REFERENCE.GLP", reference);
    OpenPuzzleFileNamed("REFERENCE.GLP");
    // Entries 1 and 2 of this position already hold L and O, so the two Qs change the record in
    // memory and a stray save would alter the file.
    ScriptCodesAsCharacters({'Q', KeyRight, 'Q'});
    if (way == 0) ScriptCodeAsCharacter(KeyEsc);
    if (way == 1) ScriptCodeAsCharacter(KeyF10);
    if (way == 2) ScriptClick(kMouseRight);
    EXPECT_FALSE(RunsOutOfScript([] { SolvePuzzle(1); })) << way;
    // The file is compared only after closing, so anything written on leaving or on closing would
    // be noticed.
    ClosePuzzleFile();
    EXPECT_EQ(ReadBytes("REFERENCE.GLP"), reference) << way;
  }
}

TEST_F(SolveLoopTest, RecordsWithoutKeysOrWithDamagedCountsStayInside) {
  // No key entries at all: shown and left, nothing highlighted, every key harmless.
  PuzzleRecord none = MakeGlyphogram({"AB"}, "No keys");
  // The board still has its symbols; only the count of entries is cleared, so the Hilite has no
  // entry to stand on.
  none.keyCount = 0;
  OpenWith(none);
  ScriptCodesAsCharacters(
      {KeyRight, KeyDown, 'A', KeySpace, KeyF6, KeyF5, 'B', KeyF2, KeyF9, KeyEsc});
  EXPECT_FALSE(RunsOutOfScript([] { SolvePuzzle(1); }));
  EXPECT_TRUE(Hilites(currentRecord).empty());
  EXPECT_EQ(HeadlessCharAt(37, 17), 178);  // no key box was drawn
  ClosePuzzleFile();
  // Record 0 of the file comes before the Glyphogram's own record, so a file with one Glyphogram
  // has two. F9 must not have added a third.
  EXPECT_EQ(ReadBytes("PLAY.GLP").size(), 2u * kPuzzleRecordSize);

  // Counts far outside the arrays: the record is played with what fits, and a save writes one
  // record in place.
  ResetState();
  StartHeadlessScreen();
  Bytes file = ReadBytes("PLAY.GLP");
  const Bytes good = EncodeRecord(GlyphogramWithKeys(30));
  std::copy(good.begin(), good.end(), file.begin() + kPuzzleRecordSize);
  // Writes a 16-bit field with its low byte first, at an offset within record 1: 300 becomes 44
  // and then 1.
  auto put16 = [&](int offset, int16_t v) {
    file[kPuzzleRecordSize + offset] = static_cast<uint8_t>(v & 0xFF);
    file[kPuzzleRecordSize + offset + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  };
  put16(0, 300);   // columns
  put16(2, 9);     // rows
  put16(871, 99);  // keyCount
  WriteBytes("PLAY.GLP", file);
  OpenPuzzleFileNamed("PLAY.GLP");
  // Left from entry 1 wraps to the last entry. With the damaged count of 99 that would be an entry
  // far outside the array; with the count cut to 30 it is entry 30, which F6 then fills.
  std::vector<uint8_t> codes = {KeyLeft, KeyF6, KeyUp, 'x', KeyF2, KeyF6, KeyF9, KeyEsc};
  ScriptCodesAsCharacters(codes);
  EXPECT_FALSE(RunsOutOfScript([] { SolvePuzzle(1); }));
  EXPECT_EQ(currentRecord.keyCount, 30);
  ClosePuzzleFile();
  EXPECT_EQ(ReadBytes("PLAY.GLP").size(), file.size());
  const Bytes after = ReadBytes("PLAY.GLP");
  // Record 0 must be unchanged byte for byte, since the save belongs to record 1 alone.
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + kPuzzleRecordSize, file.begin()));
}

}  // namespace
