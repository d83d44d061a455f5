// The solver's aids in the solving loop: each entry's cell count beside its box on every
// geometry of the key list, duplicate letters marked and unmarked, the solved note with the
// virtual clock's time, its line in the record of solves, and the list's mark of solved ones.
#include "player/solving_aids.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "player/player.h"
#include "player/solve_record.h"
#include "test_support/player_test_support.h"

namespace {

constexpr uint8_t kBoxAttr = 0x70;        // black on light grey
constexpr uint8_t kDuplicateAttr = 0x57;  // light grey on magenta
constexpr uint8_t kSingleLetterAttr = 0x1F;
constexpr uint8_t kHiliteAttr = 0x4E;
constexpr std::pair<int, int> kTone = {220, 200};
const std::string kLegend =
    " F1- Help     F2-Reset     F5-Train     F6-Cheat     F9-Save     F10/Esc-Quit ";

// Every test with the aids on and the record in its own folder: XDG_STATE_HOME and HOME point
// into the test's scratch folder, never at the real home.
class SolvingAidsTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    SaveSetting("XDG_STATE_HOME");
    SaveSetting("HOME");
    state_ = (dir_.path() / "state").string();
    home_ = (dir_.path() / "home").string();
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
    setenv("HOME", home_.c_str(), 1);
    SetSolverAids(true);
  }
  void TearDown() override {
    SetSolverAids(false);
    for (const auto& [name, value] : saved_) {
      if (value.has_value()) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    PlayerTest::TearDown();
  }
  void SaveSetting(const char* name) {
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  void OpenWith(const PuzzleRecord& r) {
    WritePuzzleFile("PLAY.GLP", "Tester", {r});
    OpenPuzzleFileNamed("PLAY.GLP");
  }
  bool Solve(const std::vector<uint8_t>& codes) {
    ScriptCodesAsCharacters(codes);
    return RunsOutOfScript([] { SolvePuzzle(1); });
  }
  std::string RecordPath() const { return state_ + "/glypho/solved.tsv"; }

  std::string state_;
  std::string home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A key code as the key that gives it: characters as typed, the others as extended keys.
PcKey KeyOf(uint8_t code) {
  return code < 128 ? PcKey{code, 0} : PcKey{0, static_cast<uint8_t>(code - 128)};
}

// Keys at given times on the virtual clock (ms).
void ScriptTimed(const std::vector<std::pair<int64_t, uint8_t>>& keys) {
  for (const auto& [atMs, code] : keys) HeadlessScriptKeyAt(atMs, KeyOf(code));
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// How often `plain` stands in the lines: the model of a count, from the text, not the cells.
int Occurrences(const std::vector<std::string>& lines, char plain) {
  int n = 0;
  for (const std::string& line : lines) {
    for (char ch : line) n += ch == plain ? 1 : 0;
  }
  return n;
}

TEST_F(SolvingAidsTest, EachEntryShowsHowManyCellsCarryItsSymbol) {
  const std::string all(kAcceptedCharacters);
  const std::vector<std::vector<std::string>> boards = {
      {"EEE", "E"},                           // 1 key
      {"ABCDEFGHIJ", "AAB CCC", "JJJJ"},      // 10 keys: one centred line
      {"LOOK BEFORE", "YOU LEAP"},            // 11 keys: the second line starts under the first
      {all, "EEEEEEEEEEEE", "SSSS TT", "Q"},  // 30 keys: three lines
      {std::string(34, 'E'), std::string(34, 'E'), std::string(34, 'E'), std::string(34, 'E')},
  };
  for (const auto& lines : boards) {
    ResetState();
    StartHeadlessScreen();
    OpenWith(MakeGlyphogram(lines, "Counts"));
    ASSERT_TRUE(Solve({}));
    const int n = currentRecord.keyCount;
    for (int k = 1; k <= n; ++k) {
      const KeyEntry& e = currentRecord.keys[k - 1];
      const int want = Occurrences(lines, static_cast<char>(e.solution));
      const std::string wantText =
          want > 99 ? "++" : (want < 10 ? std::to_string(want) + " " : std::to_string(want));
      const std::string where = std::to_string(n) + " keys, entry " + std::to_string(k);
      EXPECT_EQ(CellText(e.x + 4, e.y, 2), wantText) << where;
      EXPECT_EQ(HeadlessAttrAt(e.x + 4, e.y), kBoxAttr) << where;
      EXPECT_EQ(HeadlessAttrAt(e.x + 5, e.y), kBoxAttr) << where;
      // The box and the next one stay whole: the count sits between them.
      EXPECT_EQ(HeadlessCharAt(e.x + 3, e.y), 186) << where;
      if (k % 10 != 0 && k < n) {
        EXPECT_EQ(HeadlessCharAt(e.x + 6, e.y), 186) << where;
      }
    }
  }
}

TEST_F(SolvingAidsTest, ALetterBesideTwoSymbolsMarksBothUntilOneIsCleared) {
  struct Case {
    const char* name;
    std::vector<uint8_t> undo;  // from the Hilite on entry 4, after X went into entries 1 and 3
    bool firstStillMarked;
  };
  const std::vector<Case> cases = {
      {"Space on entry 3", {KeyLeft, KeySpace, KeyRight}, false},
      {"another letter over entry 3", {KeyLeft, 'Y', KeyRight}, false},
      {"F6 on entry 3 (its solution is C)", {KeyLeft, KeyF6, KeyRight}, false},
      {"F2 clears all", {KeyF2, KeyRight, KeyRight, KeyRight}, false},
      {"a third X keeps the marks", {'X', KeyRight}, true},
  };
  for (const Case& c : cases) {
    ResetState();
    StartHeadlessScreen();
    OpenWith(GlyphogramWithKeys(6));
    std::vector<uint8_t> codes = {'x', KeyRight, KeyRight, 'X', KeyRight};
    ASSERT_TRUE(Solve(codes)) << c.name;
    const KeyEntry* keys = currentRecord.keys;
    EXPECT_EQ(HeadlessAttrAt(keys[0].x, keys[0].y), kDuplicateAttr) << c.name;
    EXPECT_EQ(HeadlessAttrAt(keys[0].x + 2, keys[0].y), kDuplicateAttr) << c.name;
    EXPECT_EQ(HeadlessAttrAt(keys[2].x, keys[2].y), kDuplicateAttr) << c.name;
    EXPECT_EQ(HeadlessAttrAt(keys[1].x, keys[1].y), kBoxAttr) << c.name;  // no letter
    EXPECT_EQ(HeadlessAttrAt(keys[3].x, keys[3].y), kHiliteAttr) << c.name;

    ResetState();
    StartHeadlessScreen();
    OpenPuzzleFileNamed("PLAY.GLP");
    codes.insert(codes.end(), c.undo.begin(), c.undo.end());
    ASSERT_TRUE(Solve(codes)) << c.name;
    const bool firstHasLetter = currentRecord.keys[0].entered != ' ';
    const uint8_t want =
        c.firstStillMarked ? kDuplicateAttr : (firstHasLetter ? kSingleLetterAttr : kBoxAttr);
    EXPECT_EQ(HeadlessAttrAt(keys[0].x, keys[0].y), want) << c.name;
    EXPECT_EQ(HeadlessAttrAt(keys[2].x, keys[2].y) == kDuplicateAttr, c.firstStillMarked) << c.name;
  }
}

TEST_F(SolvingAidsTest, TheLastRightLetterShowsTheNoteWithTheTimeAndTheTone) {
  // "ABBA": entries A and B. Keys at virtual times; the board opens at 0 ms.
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, uint8_t>> keys;
    std::string note;  // empty: no note
  };
  const std::vector<Case> cases = {
      {"typed",
       {{60000, 'a'}, {61000, KeyRight}, {247400, 'b'}},
       "Solved in 4:07, 0 letters given"},
      {"one given",
       {{5000, KeyF6}, {6000, KeyRight}, {9000, 'B'}},
       "Solved in 0:09, 1 letter given"},
      {"both given, one twice",
       {{1000, KeyF6}, {1500, KeyF6}, {2000, KeyRight}, {3723000, KeyF6}},
       "Solved in 1:02:03, 2 letters given"},
      {"typed over a given letter still counts it",
       {{1000, KeyF6}, {2000, KeySpace}, {3000, 'A'}, {4000, KeyRight}, {70000, 'B'}},
       "Solved in 1:10, 1 letter given"},
      {"last letter wrong", {{1000, 'A'}, {2000, KeyRight}, {3000, 'C'}}, ""},
      {"right letters on a wrong board", {{1000, 'B'}, {2000, KeyRight}, {3000, 'A'}}, ""},
  };
  for (const Case& c : cases) {
    ResetState();
    StartHeadlessScreen();
    OpenWith(MakeGlyphogram({"ABBA"}, "Pair"));
    ScriptTimed(c.keys);
    ASSERT_TRUE(RunsOutOfScript([] { SolvePuzzle(1); })) << c.name;
    if (c.note.empty()) {
      EXPECT_EQ(HeadlessRowText(25).substr(0, 78), kLegend) << c.name;
      EXPECT_TRUE(HeadlessTones().empty()) << c.name;
      EXPECT_FALSE(Exists(RecordPath())) << c.name;
    } else {
      EXPECT_EQ(HeadlessRowText(25).substr(0, 78), PadToWidth(" " + c.note, 78, ' ')) << c.name;
      EXPECT_EQ(HeadlessAttrAt(2, 25), 0x0E) << c.name;
      EXPECT_EQ(HeadlessTones(), (std::vector<std::pair<int, int>>{kTone})) << c.name;
      EXPECT_EQ(Lines(ReadWhole(RecordPath())).size(), 2u) << c.name;
    }
    std::remove(RecordPath().c_str());
  }

  // A position saved solved is no new solve when opened: not before F2.
  ResetState();
  StartHeadlessScreen();
  PuzzleRecord saved = MakeGlyphogram({"ABBA"}, "Pair");
  saved.keys[0].entered = 'A';
  saved.keys[1].entered = 'B';
  OpenWith(saved);
  ASSERT_TRUE(Solve({KeyF6, KeyRight, 'B'}));
  EXPECT_EQ(HeadlessRowText(25).substr(0, 78), kLegend);
  EXPECT_TRUE(HeadlessTones().empty());
  EXPECT_FALSE(Exists(RecordPath()));

  // The next key brings the legend back; play goes on, and a deletion and the same letter
  // again are no second solve.
  WritePuzzleFile("PLAY.GLP", "Tester", {MakeGlyphogram({"ABBA"}, "Pair")});
  ResetState();
  StartHeadlessScreen();
  OpenPuzzleFileNamed("PLAY.GLP");
  ASSERT_TRUE(Solve({KeyF6, KeyRight, KeyF6, KeyLeft, KeySpace, 'A'}));
  EXPECT_EQ(HeadlessRowText(25).substr(0, 78), kLegend);
  EXPECT_EQ(HeadlessTones().size(), 1u);
  EXPECT_EQ(Lines(ReadWhole(RecordPath())).size(), 2u);
}

TEST_F(SolvingAidsTest, EachSolveAppendsOneLineAndASecondSolveAfterF2IsAnother) {
  // A tab in the file's name is escaped; the description's code page 437 bytes become UTF-8
  // (byte 9 is the PC's ring glyph, as the screen shows it).
  PuzzleRecord r = MakeGlyphogram({"ABBA"}, std::string("Caf\x82\tring \\ end"));
  WritePuzzleFile("A\tB.GLP", "Tester", {r});
  OpenPuzzleFileNamed("A\tB.GLP");
  ScriptTimed({{1000, KeyF6},
               {2000, KeyRight},
               {62000, 'B'},  // 1:02, 1 given
               {63000, KeyF2},
               {64000, 'A'},
               {65000, KeyRight},
               {70000, 'B'}});  // 0:07, 0
  ASSERT_TRUE(RunsOutOfScript([] { SolvePuzzle(1); }));

  struct stat info {};
  ASSERT_EQ(stat((state_ + "/glypho").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(RecordPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const std::vector<std::string> lines = Lines(ReadWhole(RecordPath()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], kSolveRecordHeader);
  char real[PATH_MAX];
  ASSERT_NE(realpath(".", real), nullptr);
  const std::string rest =
      std::string("\t") + real + "/A\\tB.GLP\t1\tCaf\xC3\xA9\xE2\x97\x8Bring \\\\ end\t";
  const std::regex date(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d{4})");
  for (const auto& [line, tail] :
       {std::pair{lines[1], rest + "62\t1"}, {lines[2], rest + "7\t0"}}) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_TRUE(std::regex_match(line.substr(0, tab), date)) << line;
    EXPECT_EQ(line.substr(tab), tail);
  }
  // Read back: both solves, no warning.
  const SolveRecord record = ReadSolveRecord();
  EXPECT_EQ(record.entries.size(), 2u);
  EXPECT_TRUE(record.warnings.empty());
  EXPECT_TRUE(RecordHoldsSolve(record, "A\tB.GLP", 1, r.description));
  EXPECT_FALSE(RecordHoldsSolve(record, "A\tB.GLP", 2, r.description));
}

TEST_F(SolvingAidsTest, TheRecordGoesWhereTheSettingsSayAndIsNeverReplaced) {
  // Without XDG_STATE_HOME (or with a relative one) the record is under HOME.
  for (const char* state : {static_cast<const char*>(nullptr), "relative/state"}) {
    ResetState();
    StartHeadlessScreen();
    if (state == nullptr) {
      unsetenv("XDG_STATE_HOME");
    } else {
      setenv("XDG_STATE_HOME", state, 1);
    }
    OpenWith(MakeGlyphogram({"AB"}, "Two"));
    ASSERT_TRUE(Solve({KeyF6, KeyRight, KeyF6}));
    EXPECT_EQ(Lines(ReadWhole(home_ + "/.local/state/glypho/solved.tsv")).size(), 2u);
    EXPECT_FALSE(Exists("relative"));
    std::filesystem::remove_all(home_);
  }
  setenv("XDG_STATE_HOME", state_.c_str(), 1);

  // A record cut short in its last line keeps every byte; the new line starts on a line of
  // its own, and the damaged one is skipped on reading with a warning.
  std::filesystem::create_directories(state_ + "/glypho");
  const std::string old = std::string(kSolveRecordHeader) +
                          "\n2026-01-01T10:00:00+0000\t/x/A.glp\t2\tOld\t30\t0\n"
                          "2026-01-01T10:00:00+0000\t/x/A.glp\t3\tbad\tlong\t0\n"
                          "2026-01-02T10:00:00+0000\t/x/A.glp\t1\tcut";
  std::ofstream(RecordPath(), std::ios::binary) << old;
  ResetState();
  StartHeadlessScreen();
  OpenWith(MakeGlyphogram({"AB"}, "Two"));
  ASSERT_TRUE(Solve({KeyF6, KeyRight, KeyF6}));
  const std::string now = ReadWhole(RecordPath());
  ASSERT_EQ(now.substr(0, old.size()), old);
  EXPECT_EQ(now[old.size()], '\n');
  const SolveRecord record = ReadSolveRecord();
  ASSERT_EQ(record.entries.size(), 2u);
  EXPECT_EQ(record.entries[0].description, "Old");
  EXPECT_EQ(record.entries[1].description, "Two");
  ASSERT_EQ(record.warnings.size(), 2u);
  EXPECT_NE(record.warnings[0].find("line 3"), std::string::npos) << record.warnings[0];
  EXPECT_NE(record.warnings[1].find("line 4"), std::string::npos) << record.warnings[1];
}

TEST_F(SolvingAidsTest, ARecordThatCannotBeWrittenIsSaidSoAndPlayGoesOn) {
  struct Case {
    const char* name;
    void (*make)(const std::string& record);
  };
  const std::vector<Case> cases = {
      {"a FIFO at the name", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a folder at the name", [](const std::string& p) { std::filesystem::create_directory(p); }},
  };
  for (const Case& c : cases) {
    ResetState();
    StartHeadlessScreen();
    std::filesystem::remove_all(state_);
    std::filesystem::create_directories(state_ + "/glypho");
    c.make(RecordPath());
    OpenWith(MakeGlyphogram({"AB"}, "Two"));
    ASSERT_TRUE(Solve({KeyF6, KeyRight, KeyF6})) << c.name;
    const std::string row = HeadlessRowText(25);
    EXPECT_EQ(row.substr(0, 31), " Solved in 0:00, 2 letters give") << c.name;
    EXPECT_NE(row.find("not recorded"), std::string::npos) << c.name << ": " << row;
    EXPECT_EQ(HeadlessTones().size(), 1u) << c.name;
  }
}

TEST_F(SolvingAidsTest, TheListMarksGlyphogramsTheRecordHoldsASolveOf) {
  WritePuzzleFile("PLAY.GLP", "Tester",
                  {MakeGlyphogram({"AB"}, "First"), MakeGlyphogram({"CD"}, "Second"),
                   MakeGlyphogram({"EF"}, "Third")});
  char real[PATH_MAX];
  ASSERT_NE(realpath("PLAY.GLP", real), nullptr);
  // 2 solved; 1 solved under another description (the file was rebuilt); 3 in another file.
  std::string why;
  for (const SolveEntry& e :
       {SolveEntry{"2026-01-01T10:00:00+0000", real, 2, "Second", 5, 0},
        SolveEntry{"2026-01-01T10:00:00+0000", real, 1, "Firstly", 5, 0},
        SolveEntry{"2026-01-01T10:00:00+0000", "PLAY.GLP", 1, "First", 5, 0},
        SolveEntry{"2026-01-01T10:00:00+0000", "/else/PLAY.GLP", 3, "Third", 5, 0}}) {
    ASSERT_TRUE(AppendSolve(e, why)) << why;
  }
  for (bool aids : {true, false}) {
    ResetState();
    StartHeadlessScreen();
    SetSolverAids(aids);
    OpenPuzzleFileNamed("PLAY.GLP");
    ASSERT_TRUE(RunsOutOfScript([] { ListPuzzleTitles(); }));
    // The list's rows start at row 6; its free first column is column 15.
    for (int i = 1; i <= 3; ++i) {
      const bool marked = aids && i == 2;
      EXPECT_EQ(HeadlessCharAt(15, 5 + i), marked ? 251 : ' ') << aids << " row " << i;
      EXPECT_EQ(HeadlessAttrAt(15, 5 + i), kBoxAttr) << aids << " row " << i;
    }
  }
}

}  // namespace
