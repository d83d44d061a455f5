// Whole runs of the editor on the headless machine in a scratch directory: the files that
// adding, marking, editing, viewing and renaming leave behind, and the screens on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "test_support/puzzle_test_support.h"
#include "test_support/widget_script.h"

namespace {

void Type(const std::string& text) {
  for (char c : text) ScriptCodeAsMouseAction(static_cast<uint8_t>(c));
}

void ScriptName(const std::string& name) {
  Type(name);
  ScriptCodeAsMouseAction(KeyEnter);
}

// Keeps the author's name as it stands (or types one into an empty field) and goes on.
void ScriptAuthor(const std::string& typed) {
  Type(typed);
  ScriptCodeAsMouseAction(KeyF10);
}

void ScriptAdd(const std::string& quotation, const std::string& description) {
  ScriptCodeAsMouseAction('A');
  Type(quotation);
  ScriptCodeAsMouseAction(KeyF10);
  Type(description);
  ScriptCodeAsMouseAction(KeyF10);
  ScriptCodeAsMouseAction('S');
}

// Views Glyphogram n, presses Delete (mark or unmark) and leaves the view.
void ScriptToggleMark(int n) {
  ScriptCodeAsMouseAction('V');
  for (int i = 1; i < n; ++i) ScriptCodeAsMouseAction(KeyDown);
  ScriptCodeAsMouseAction(KeyEnter);
  ScriptCodeAsMouseAction('D');
  ScriptCodeAsMouseAction('Q');
}

class EditorSessionTest : public PuzzleDataTest {
 protected:
  void SetUp() override {
    PuzzleDataTest::SetUp();
    StartHeadlessScreen();
  }

  // Runs the editor once over the scripted keys; it must end by itself.
  static void RunSession() {
    RunEditor();
    EXPECT_EQ(HeadlessPendingEvents(), 0);
    EXPECT_FALSE(RecordFileIsOpen(sourceFile));
    EXPECT_FALSE(RecordFileIsOpen(puzzleFile));
  }

  // A source file MYQ.gsr by "Ada" with the given Glyphograms, and its puzzle file.
  static void MakeFile(const std::vector<std::string>& quotations) {
    ScriptName("MYQ");
    ScriptAuthor("Ada");
    for (const std::string& q : quotations) ScriptAdd(q, "About " + q);
    ScriptCodeAsMouseAction('Q');
    RunSession();
  }

  static std::string DescriptionOf(const Bytes& file, int n) {
    const size_t at = static_cast<size_t>(n) * kSourceRecordSize + 262;
    return std::string(file.begin() + at + 1, file.begin() + at + 1 + file[at]);
  }

  // Every puzzle record k is bytes 258 to 1310 of source record k.
  static void ExpectPuzzleFileMatchesSource(const Bytes& source, const Bytes& puzzle) {
    ASSERT_EQ(source.size() % kSourceRecordSize, 0u);
    const size_t records = source.size() / kSourceRecordSize;
    ASSERT_EQ(puzzle.size(), records * kPuzzleRecordSize);
    for (size_t k = 0; k < records; ++k) {
      const Bytes s = RecordBytes(source, static_cast<int>(k), kSourceRecordSize);
      const Bytes p = RecordBytes(puzzle, static_cast<int>(k), kPuzzleRecordSize);
      EXPECT_EQ(Bytes(s.begin() + 258, s.begin() + 1311), p) << "record " << k;
    }
  }
};

TEST_F(EditorSessionTest, AddThreeMarkOneAndQuit) {
  ScriptName("myq.txt");
  ScriptAuthor("Ada Lovelace");
  ScriptAdd("look before you leap", "Proverb");
  ScriptAdd("a stitch in time saves nine", "Another");
  ScriptAdd("who knows?", "Third");
  ScriptToggleMark(2);
  ScriptCodeAsMouseAction('Q');
  RunSession();

  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"myq.glp", "myq.gsr"}));
  const Bytes source = ReadBytes("myq.gsr");
  ASSERT_EQ(source.size(), 3u * kSourceRecordSize);
  EXPECT_EQ(DescriptionOf(source, 0), "Ada Lovelace");
  EXPECT_EQ(DescriptionOf(source, 1), "Proverb");
  EXPECT_EQ(DescriptionOf(source, 2), "Third");
  EXPECT_EQ(source[kSourceRecordSize + 1311], 0);
  EXPECT_EQ(source[2 * kSourceRecordSize + 1311], 0);
  // Only the header's description is set in record 0.
  const Bytes header = RecordBytes(source, 0, kSourceRecordSize);
  for (size_t i = 0; i < header.size(); ++i) {
    if (i < 262 || i > 262 + 12) {
      EXPECT_EQ(header[i], 0) << i;
    }
  }
  ExpectPuzzleFileMatchesSource(source, ReadBytes("myq.glp"));

  // The stored Glyphogram: typed rows in upper case, enciphered line, key list.
  SourceRecord stored;
  DecodeSourceRecord(std::span<const uint8_t, kSourceRecordSize>(source.data() + kSourceRecordSize,
                                                                 kSourceRecordSize),
                     stored);
  EXPECT_EQ(stored.quoteRow1, "LOOK BEFORE YOU LEAP");
  EXPECT_EQ(stored.columns, 20);
  EXPECT_EQ(stored.rows, 1);
  EXPECT_EQ(stored.keyCount, 11);
  EXPECT_EQ(stored.lines[0].size(), 20u);
  EXPECT_EQ(stored.cells[4][0].symbol, ' ');
  EXPECT_EQ(stored.cells[4][0].shown, kBlankCell);
}

TEST_F(EditorSessionTest, ViewingOnlyLeavesBothFilesUntouched) {
  MakeFile({"one", "two"});
  const Bytes source = ReadBytes("MYQ.gsr");
  const Bytes puzzle = ReadBytes("MYQ.glp");

  StartHeadlessScreen();
  ScriptName("MYQ");
  ScriptAuthor("");
  ScriptCodeAsMouseAction('V');
  ScriptCodeAsMouseAction(KeyDown);
  ScriptCodeAsMouseAction(KeyEnter);
  ScriptCodeAsMouseAction('Q');
  ScriptCodeAsMouseAction('Q');
  RunSession();
  EXPECT_EQ(ReadBytes("MYQ.gsr"), source);
  EXPECT_EQ(ReadBytes("MYQ.glp"), puzzle);
}

TEST_F(EditorSessionTest, OnlyTheAuthorChangedWritesTheHeaderButNoPuzzleFile) {
  MakeFile({"one"});
  const Bytes source = ReadBytes("MYQ.gsr");
  const Bytes puzzle = ReadBytes("MYQ.glp");

  StartHeadlessScreen();
  ScriptName("MYQ");
  ScriptCodeAsMouseAction(KeyEnd);
  ScriptAuthor(" Byron");
  ScriptCodeAsMouseAction('Q');
  RunSession();
  const Bytes newSource = ReadBytes("MYQ.gsr");
  EXPECT_EQ(DescriptionOf(newSource, 0), "Ada Byron");
  EXPECT_EQ(RecordBytes(newSource, 1, kSourceRecordSize),
            RecordBytes(source, 1, kSourceRecordSize));
  EXPECT_EQ(ReadBytes("MYQ.glp"), puzzle);
  EXPECT_EQ(creatorName, "Ada Byron");
}

TEST_F(EditorSessionTest, MarkingEveryGlyphogramRemovesBothFiles) {
  MakeFile({"one", "two"});
  StartHeadlessScreen();
  ScriptName("MYQ");
  ScriptAuthor("");
  ScriptToggleMark(1);
  ScriptToggleMark(2);
  ScriptCodeAsMouseAction('Q');
  RunSession();
  EXPECT_TRUE(DirectoryNames().empty());
}

// Unmarking one Glyphogram keeps the compaction for another that is still marked.
TEST_F(EditorSessionTest, UnmarkingOneKeepsTheCompactionForAnotherMarked) {
  ScriptName("MYQ");
  ScriptAuthor("Ada");
  ScriptAdd("one", "First");
  ScriptAdd("two", "Second");
  ScriptToggleMark(1);
  ScriptToggleMark(2);
  ScriptToggleMark(2);
  ScriptCodeAsMouseAction('Q');
  RunSession();
  const Bytes source = ReadBytes("MYQ.gsr");
  ASSERT_EQ(source.size(), 2u * kSourceRecordSize);
  EXPECT_EQ(DescriptionOf(source, 1), "Second");
  ExpectPuzzleFileMatchesSource(source, ReadBytes("MYQ.glp"));
}

// A run that only views leaves a mark from an earlier run, and both files, as they were: the
// reference pair holds a marked Glyphogram and a saved position.
TEST_F(EditorSessionTest, AViewOnlyRunLeavesAnEarlierMarkAndBothFilesAsTheyWere) {
  WriteBytes("REFERENCE.gsr", FixtureBytes("REFERENCE.gsr"));
  WriteBytes("REFERENCE.GLP", FixtureBytes("REFERENCE.GLP"));
  ScriptName("reference");  // names are matched without regard to letter case
  ScriptAuthor("");
  ScriptCodeAsMouseAction('V');
  ScriptCodeAsMouseAction(KeyDown);
  ScriptCodeAsMouseAction(KeyEnter);  // the marked Glyphogram
  ScriptCodeAsMouseAction('Q');
  ScriptCodeAsMouseAction('Q');
  RunSession();
  EXPECT_EQ(ReadBytes("REFERENCE.gsr"), FixtureBytes("REFERENCE.gsr"));
  EXPECT_EQ(ReadBytes("REFERENCE.GLP"), FixtureBytes("REFERENCE.GLP"));
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"REFERENCE.GLP", "REFERENCE.gsr"}));
}

// A Glyphogram marked and unmarked again in the same run leaves the records as they were: no
// compaction of the earlier mark and no rebuild, so the saved position stays.
TEST_F(EditorSessionTest, AMarkSetAndClearedInOneRunChangesNothing) {
  WriteBytes("REFERENCE.gsr", FixtureBytes("REFERENCE.gsr"));
  WriteBytes("REFERENCE.GLP", FixtureBytes("REFERENCE.GLP"));
  ScriptName("REFERENCE");
  ScriptAuthor("");
  ScriptToggleMark(1);
  ScriptToggleMark(2);  // the earlier mark cleared ...
  ScriptToggleMark(1);
  ScriptToggleMark(2);  // ... and set again
  ScriptCodeAsMouseAction('Q');
  RunSession();
  EXPECT_EQ(ReadBytes("REFERENCE.gsr"), FixtureBytes("REFERENCE.gsr"));
  EXPECT_EQ(ReadBytes("REFERENCE.GLP"), FixtureBytes("REFERENCE.GLP"));
}

// The next run that changes the file compacts the earlier mark with it: here the only change
// is the mark of Glyphogram 1, toggled once, and so both Glyphograms go.
TEST_F(EditorSessionTest, AMarkFromAnEarlierRunIsCompactedByTheNextChange) {
  struct Case {
    const char* what;
    std::function<void()> script;
    size_t wantRecords;
  };
  const std::vector<Case> cases = {
      {"a Glyphogram added", [] { ScriptAdd("new one", "New"); }, 3},
      {"another Glyphogram marked", [] { ScriptToggleMark(1); }, 0},
      {"the earlier mark cleared", [] { ScriptToggleMark(2); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    StartHeadlessScreen();
    for (const std::string& name : DirectoryNames()) std::filesystem::remove(name);
    WriteBytes("REFERENCE.gsr", FixtureBytes("REFERENCE.gsr"));
    WriteBytes("REFERENCE.GLP", FixtureBytes("REFERENCE.GLP"));
    ScriptName("REFERENCE");
    ScriptAuthor("");
    c.script();
    ScriptCodeAsMouseAction('Q');
    RunSession();
    if (c.wantRecords == 0) {
      EXPECT_TRUE(DirectoryNames().empty());
      continue;
    }
    const Bytes source = ReadBytes("REFERENCE.gsr");
    ASSERT_EQ(source.size(), c.wantRecords * kSourceRecordSize);
    EXPECT_EQ(RecordBytes(source, 1, kSourceRecordSize),
              RecordBytes(FixtureBytes("REFERENCE.gsr"), 1, kSourceRecordSize));
    for (size_t k = 1; k < c.wantRecords; ++k) EXPECT_EQ(source[k * kSourceRecordSize + 1311], 0);
    const std::vector<std::string> names = DirectoryNames();
    ASSERT_EQ(names.size(), 2u);
    ExpectPuzzleFileMatchesSource(source, ReadBytes(names[0]));
  }
}

// A run that ended between the compaction and the rebuild left the source file compacted and
// the old puzzle file beside it, with as many records; a run that only views rebuilds it.
TEST_F(EditorSessionTest, AViewOnlyRunRebuildsAPuzzleFileOutOfStep) {
  MakeFile({"one", "two"});
  const Bytes before = ReadBytes("MYQ.glp");
  // The source file as the interrupted run left it: Glyphogram 1 dropped, a new one added.
  Bytes source = ReadBytes("MYQ.gsr");
  Bytes added = RecordBytes(source, 1, kSourceRecordSize);
  added[262 + 1] = 'X';  // another description
  source.erase(source.begin() + kSourceRecordSize, source.begin() + 2 * kSourceRecordSize);
  source.insert(source.end(), added.begin(), added.end());
  WriteBytes("MYQ.gsr", source);
  ASSERT_EQ(source.size() / kSourceRecordSize, before.size() / kPuzzleRecordSize);

  StartHeadlessScreen();
  ScriptName("MYQ");
  ScriptAuthor("");
  ScriptCodeAsMouseAction('V');
  ScriptCodeAsMouseAction(KeyEnter);
  ScriptCodeAsMouseAction('Q');
  ScriptCodeAsMouseAction('Q');
  RunSession();
  EXPECT_EQ(ReadBytes("MYQ.gsr"), source);
  ExpectPuzzleFileMatchesSource(source, ReadBytes("MYQ.glp"));
}

// Out of step with a Glyphogram still marked (the run ended before or during its compaction):
// the work that run would have done on leaving is done, the compaction as well as the rebuild.
TEST_F(EditorSessionTest, AnOutOfStepPairIsCompactedAndRebuilt) {
  WriteBytes("REFERENCE.gsr", FixtureBytes("REFERENCE.gsr"));
  const Bytes glp = FixtureBytes("REFERENCE.GLP");
  WriteBytes("REFERENCE.GLP", Bytes(glp.begin(), glp.begin() + 2 * kPuzzleRecordSize));
  ScriptName("REFERENCE");
  ScriptAuthor("");
  ScriptCodeAsMouseAction('Q');
  RunSession();
  const Bytes source = ReadBytes("REFERENCE.gsr");
  ASSERT_EQ(source.size(), 2u * kSourceRecordSize);
  EXPECT_EQ(RecordBytes(source, 1, kSourceRecordSize),
            RecordBytes(FixtureBytes("REFERENCE.gsr"), 1, kSourceRecordSize));
  ExpectPuzzleFileMatchesSource(source, ReadBytes("REFERENCE.GLP"));
}

// Over links into another folder (play/MYQ.gsr -> ../real/MYQ.gsr and the same for the puzzle
// file): the add and the mark go through the links, and so do the compaction and the rebuild on
// leaving, so the links stay and real/ holds the compacted source file and its puzzle file.
TEST_F(EditorSessionTest, LinkedFilesAreCompactedAndRebuiltWhereTheyLead) {
  namespace fs = std::filesystem;
  ASSERT_EQ(mkdir("real", 0777), 0);
  ASSERT_EQ(mkdir("play", 0777), 0);
  fs::current_path("real");
  MakeFile({"one", "two", "three"});
  fs::current_path("../play");
  ASSERT_EQ(symlink("../real/MYQ.gsr", "MYQ.gsr"), 0);
  ASSERT_EQ(symlink("../real/MYQ.glp", "MYQ.glp"), 0);

  StartHeadlessScreen();
  ScriptName("MYQ");
  ScriptAuthor("");
  ScriptAdd("four", "Fourth");
  ScriptToggleMark(2);
  ScriptCodeAsMouseAction('Q');
  RunSession();

  for (const std::string name : {"MYQ.glp", "MYQ.gsr"}) {
    EXPECT_TRUE(fs::is_symlink(name)) << name;
    EXPECT_EQ(fs::read_symlink(name).string(), "../real/" + name);
  }
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"MYQ.glp", "MYQ.gsr"}));
  fs::current_path("../real");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"MYQ.glp", "MYQ.gsr"}));
  const Bytes source = ReadBytes("MYQ.gsr");
  ASSERT_EQ(source.size(), 4u * kSourceRecordSize);
  EXPECT_EQ(DescriptionOf(source, 1), "About one");
  EXPECT_EQ(DescriptionOf(source, 2), "About three");
  EXPECT_EQ(DescriptionOf(source, 3), "Fourth");
  ExpectPuzzleFileMatchesSource(source, ReadBytes("MYQ.glp"));
  fs::current_path("..");
}

TEST_F(EditorSessionTest, EditingRewritesTheGlyphogramWithANewSubstitution) {
  MakeFile({"one", "two"});
  const Bytes before = ReadBytes("MYQ.gsr");
  StartHeadlessScreen();
  ScriptName("MYQ");
  ScriptAuthor("");
  ScriptCodeAsMouseAction('V');
  ScriptCodeAsMouseAction(KeyDown);
  ScriptCodeAsMouseAction(KeyEnter);
  ScriptCodeAsMouseAction('E');
  Type("ABC");  // over "TWO" in the first row
  ScriptCodeAsMouseAction(KeyF10);
  ScriptCodeAsMouseAction(KeyF10);  // the description as it was
  ScriptCodeAsMouseAction('S');
  ScriptCodeAsMouseAction('Q');
  ScriptCodeAsMouseAction('Q');
  RunSession();
  const Bytes source = ReadBytes("MYQ.gsr");
  ASSERT_EQ(source.size(), before.size());
  EXPECT_EQ(RecordBytes(source, 1, kSourceRecordSize), RecordBytes(before, 1, kSourceRecordSize));
  SourceRecord edited;
  DecodeSourceRecord(std::span<const uint8_t, kSourceRecordSize>(
                         source.data() + 2 * kSourceRecordSize, kSourceRecordSize),
                     edited);
  EXPECT_EQ(edited.quoteRow1, "ABC");
  EXPECT_EQ(edited.description, "About two");
  EXPECT_EQ(edited.keyCount, 3);
  ExpectPuzzleFileMatchesSource(source, ReadBytes("MYQ.glp"));
}

TEST_F(EditorSessionTest, AbandonAndEscWriteNothing) {
  MakeFile({"one"});
  const Bytes source = ReadBytes("MYQ.gsr");
  const Bytes puzzle = ReadBytes("MYQ.glp");
  StartHeadlessScreen();
  ScriptName("MYQ");
  ScriptAuthor("");
  ScriptCodeAsMouseAction('A');  // Add, then Abandon
  Type("new");
  ScriptCodeAsMouseAction(KeyF10);
  Type("x");
  ScriptCodeAsMouseAction(KeyF10);
  ScriptCodeAsMouseAction('A');
  ScriptCodeAsMouseAction('A');  // Add, then Esc in the quotation
  ScriptCodeAsMouseAction(KeyEsc);
  ScriptCodeAsMouseAction('V');  // Edit, then Esc in the description
  ScriptCodeAsMouseAction(KeyEnter);
  ScriptCodeAsMouseAction('E');
  ScriptCodeAsMouseAction(KeyF10);
  ScriptCodeAsMouseAction(KeyEsc);
  ScriptCodeAsMouseAction('Q');
  RunSession();
  EXPECT_EQ(ReadBytes("MYQ.gsr"), source);
  EXPECT_EQ(ReadBytes("MYQ.glp"), puzzle);
}

TEST_F(EditorSessionTest, EscAtTheAuthorLeavesANewFileWithItsZeroHeader) {
  ScriptName("NEW");
  ScriptCodeAsMouseAction(KeyEsc);
  RunSession();
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"NEW.gsr"});
  EXPECT_EQ(ReadBytes("NEW.gsr"), Bytes(kSourceRecordSize, 0));
}

TEST_F(EditorSessionTest, ABlankAuthorIsRefused) {
  ScriptName("NEW");
  ScriptCodeAsMouseAction(KeyF10);  // blank: warning 2
  ScriptCodeAsMouseAction('z');     // closes the warning
  ScriptAuthor("Me");
  ScriptCodeAsMouseAction('Q');
  RunSession();
  EXPECT_EQ(DescriptionOf(ReadBytes("NEW.gsr"), 0), "Me");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"NEW.gsr"});  // nothing added: no puzzle
}

TEST_F(EditorSessionTest, AnEmptyNameWithNoSourceFilesReturnsAtOnce) {
  ScriptName("   ");
  RunSession();
  EXPECT_TRUE(DirectoryNames().empty());

  StartHeadlessScreen();
  Type("AB");
  EXPECT_TRUE(RunsOutOfScript([] { RunEditor(); }));
  EXPECT_EQ(HeadlessRowText(13).substr(22, 30), "    or press <ENTER> to Return");
  EXPECT_EQ(HeadlessRowText(11).substr(20, 21), "  Enter filename : AB");
}

// The name line: at most 15 characters (more sound the error tone), Backspace and Esc take
// characters back, and a name cannot lead out of the current directory.
TEST_F(EditorSessionTest, TheNameLine) {
  struct NameCase {
    std::vector<uint8_t> codes;  // before Enter
    std::vector<std::string> wantFiles;
    size_t wantTones;
  };
  auto typed = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  std::vector<uint8_t> tooLong = typed("ABCDEFGHIJKLMNOPQR");
  tooLong.push_back(KeyBackspace);
  tooLong.push_back('Z');
  std::vector<uint8_t> retyped = typed("XY");
  retyped.push_back(KeyEsc);
  retyped.push_back('A');
  retyped.push_back(KeyBackspace);
  retyped.push_back(KeyBackspace);  // nothing left to take back
  retyped.push_back('b');
  const std::vector<NameCase> cases = {
      {tooLong, {"ABCDEFGHIJKLMNZ.gsr"}, 3},
      {retyped, {"b.gsr"}, 0},
      {typed("my/q.txt"), {"myq.gsr"}, 0},
      {typed("  spaced  "), {"spaced.gsr"}, 0},
      {typed("../up"), {}, 0},  // nothing before the full stop: no name
  };
  for (const NameCase& c : cases) {
    ResetState();
    StartHeadlessScreen();
    for (const std::string& name : DirectoryNames()) std::filesystem::remove(name);
    ScriptCodesAsMouseActions(c.codes);
    ScriptCodeAsMouseAction(KeyEnter);
    if (!c.wantFiles.empty()) ScriptCodeAsMouseAction(KeyEsc);  // at the author's name
    RunSession();
    EXPECT_EQ(DirectoryNames(), c.wantFiles) << c.wantFiles.size();
    EXPECT_EQ(HeadlessTones().size(), c.wantTones);
  }
}

TEST_F(EditorSessionTest, AnEmptyNameOffersTheSourceFiles) {
  MakeFile({"one"});
  StartHeadlessScreen();
  ScriptCodeAsMouseAction(KeyEnter);  // empty name: the list of files
  EXPECT_TRUE(RunsOutOfScript([] { RunEditor(); }));
  EXPECT_NE(HeadlessRowText(5).find("Files"), std::string::npos);
  EXPECT_NE(HeadlessRowText(6).find("MYQ"), std::string::npos);

  StartHeadlessScreen();
  ScriptCodeAsMouseAction(KeyEnter);
  ScriptCodeAsMouseAction(KeyEnter);  // MYQ
  ScriptAuthor("");
  ScriptCodeAsMouseAction('Q');
  RunSession();
  EXPECT_EQ(creatorName, "Ada");
}

TEST_F(EditorSessionTest, ViewWithNoGlyphogramsWaitsAndKeepsTheHighlight) {
  ScriptName("NEW");
  ScriptAuthor("Me");
  ScriptCodeAsMouseAction('V');
  EXPECT_TRUE(RunsOutOfScript([] { RunEditor(); }));
  EXPECT_GE(HeadlessNowMs(), 1900);
  EXPECT_EQ(HeadlessAttrAt(37, 24), 0x4F);  // View highlighted again
  EXPECT_EQ(HeadlessAttrAt(17, 24), 0x0F);
  EXPECT_NE(HeadlessRowText(13).find("and contains 0 Glyphogram(s)."), std::string::npos);
}

TEST_F(EditorSessionTest, TheMarkShowsWhenViewedAndTheCountAfterSave) {
  ScriptName("NEW");
  ScriptAuthor("Me");
  ScriptAdd("one", "First");
  EXPECT_TRUE(RunsOutOfScript([] { RunEditor(); }));
  EXPECT_NE(HeadlessRowText(13).find("and contains 1 Glyphogram(s)."), std::string::npos);

  ResetState();
  StartHeadlessScreen();
  ScriptName("NEW");
  ScriptAuthor("");
  ScriptToggleMark(1);
  ScriptCodeAsMouseAction('V');
  ScriptCodeAsMouseAction(KeyEnter);
  EXPECT_TRUE(RunsOutOfScript([] { RunEditor(); }));
  EXPECT_EQ(HeadlessRowText(23).substr(1, 3), "DEL");
  EXPECT_EQ(HeadlessAttrAt(2, 23), 0x4E);

  ResetState();
  StartHeadlessScreen();
  ScriptName("NEW");
  ScriptAuthor("");
  ScriptCodeAsMouseAction('V');
  ScriptCodeAsMouseAction(KeyEnter);
  ScriptCodeAsMouseAction('D');  // unmarked: the shade comes back
  EXPECT_TRUE(RunsOutOfScript([] { RunEditor(); }));
  EXPECT_EQ(HeadlessCharAt(2, 23), 178);
  EXPECT_EQ(HeadlessAttrAt(2, 23), 0x01);
}

// The list offers the first 200 Glyphograms; later ones stay in the files.
TEST_F(EditorSessionTest, TheListOffersTwoHundredTitles) {
  Bytes file(kSourceRecordSize, 0);
  for (int n = 1; n <= 205; ++n) {
    SourceRecord record;
    record.description = "D" + std::to_string(n);
    record.columns = 1;
    record.rows = 1;
    Bytes bytes(kSourceRecordSize);
    EncodeSourceRecord(record, std::span<uint8_t, kSourceRecordSize>(bytes.data(), bytes.size()));
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  file[262] = 1;
  file[263] = 'X';
  WriteBytes("BIG.gsr", file);
  ScriptName("BIG");
  ScriptAuthor("");
  ScriptCodeAsMouseAction('V');
  ScriptCodeAsMouseAction(KeyEnd);
  ScriptCodeAsMouseAction(KeyEnter);
  EXPECT_TRUE(RunsOutOfScript([] { RunEditor(); }));
  EXPECT_NE(HeadlessRowText(3).find("D200"), std::string::npos) << HeadlessRowText(3);
}

}  // namespace
