// Choosing in the player: the file chooser and its messages, the file panel, the list of
// descriptions, the road back to the list after solving, and the file closed on leaving.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "player/player.h"
#include "test_support/player_test_support.h"

namespace {

class PlayChooseTest : public PlayerTest {
 protected:
  void CopyReference(const std::string& name = "REFERENCE.GLP") {
    WriteBytes(name, FixtureBytes("REFERENCE.GLP"));
  }
  static bool Play() {
    return RunsOutOfScript([] { PlayGlyphograms(); });
  }
  // Row `row` of the list box (width 50: columns 14-66, entries from column 16, row 6).
  static std::string ListRow(int row) { return CellText(16, 5 + row, 49); }
};

TEST_F(PlayChooseTest, NothingToPlayIsSaidAndNothingIsOpened) {
  struct Case {
    const char* name;
    std::vector<std::string> directories;
    std::vector<std::string> files;
    std::string message;  // on row 6
  };
  const std::vector<Case> cases = {
      {"empty directory", {}, {"NOTES.TXT"}, "No Glyphogram Files were found."},
      {"only a folder and a hidden file", {"OLD.GLP"}, {".secret.glp"}, "No file can be offered"},
  };
  for (const Case& c : cases) {
    for (const std::string& d : c.directories) mkdir(d.c_str(), 0755);
    for (const std::string& f : c.files) WriteBytes(f, FixtureBytes("REFERENCE.GLP"));
    StartHeadlessScreen();
    ASSERT_TRUE(Play()) << c.name;  // the message waits for a key
    EXPECT_EQ(CellText(29, 3, 24), "Choose a Glyphogram file") << c.name;
    EXPECT_NE(HeadlessRowText(6).find(c.message), std::string::npos) << c.name;
    EXPECT_EQ(HeadlessAttrAt(40, 6), 0x4E) << c.name;

    StartHeadlessScreen();
    HeadlessScriptChar('x');
    EXPECT_FALSE(Play()) << c.name;
    EXPECT_FALSE(RecordFileIsOpen(puzzleFile)) << c.name;
    EXPECT_EQ(OpenWindowCount(), 0) << c.name;
    EXPECT_TRUE(creatorName.empty()) << c.name;
  }
}

TEST_F(PlayChooseTest, EscInTheChooserOpensNothing) {
  CopyReference();
  HeadlessScriptChar(KeyEsc);
  EXPECT_FALSE(Play());
  EXPECT_FALSE(RecordFileIsOpen(puzzleFile));
  EXPECT_TRUE(creatorName.empty());
}

TEST_F(PlayChooseTest, PanelShowsCreatorAndCountThenTheList) {
  struct Case {
    int glyphograms;
    std::string countLine;
  };
  for (const Case& c : std::vector<Case>{{1, "and contains 1 Glyphogram(s)."},
                                         {2, "and contains 2 Glyphogram(s)."}}) {
    ResetState();
    StartHeadlessScreen();
    Bytes file = FixtureBytes("REFERENCE.GLP");
    file.resize((c.glyphograms + 1) * kPuzzleRecordSize);
    WriteBytes("small.glp", file);
    HeadlessScriptChar(KeyEnter);  // the only file
    ASSERT_TRUE(Play());
    EXPECT_EQ(CellText(25, 13, c.countLine.size()), c.countLine);
    EXPECT_EQ(CellText(20, 11, 40), CentreInWidth("Ada Lovelace", 40, ' '));
    EXPECT_NE(HeadlessRowText(1).find(" G L Y P H O  - Version 1.1 "), std::string::npos);
    EXPECT_EQ(HeadlessCharAt(1, 23), 200);  // the frame ends on row 23, the foot lines below

    ResetState();
    StartHeadlessScreen();
    HeadlessScriptChar(KeyEnter);
    HeadlessScriptChar('x');  // any key leaves the panel
    ASSERT_TRUE(Play());
    EXPECT_NE(HeadlessRowText(1).find(" This GLYPHOGRAM was created by Ada Lovelace "),
              std::string::npos);
    EXPECT_EQ(CellText(32, 3, 19), "Choose a Glyphogram");
    EXPECT_NE(HeadlessRowText(5).find("Glyphograms"), std::string::npos);
    EXPECT_EQ(ListRow(1).substr(0, 7), "Proverb");
    if (c.glyphograms == 2) {
      EXPECT_EQ(ListRow(2).substr(0, 17), "A typing exercise");
      EXPECT_EQ(HeadlessCharAt(14, 8), 200);  // two lines, then the box's bottom
    } else {
      EXPECT_EQ(HeadlessCharAt(14, 7), 200);
    }
  }
}

TEST_F(PlayChooseTest, SolvingReturnsToTheListAndEscClosesTheFile) {
  CopyReference();
  ScriptCodesAsCharacters({KeyEnter, 'x', KeyDown, KeyEnter});  // file, panel, Glyphogram 2
  ScriptCodesAsCharacters({KeyRight, KeyEsc});                  // leave it unsaved
  ScriptCodesAsCharacters({KeyEnter});  // Glyphogram 1 from the list drawn again
  ASSERT_TRUE(Play());
  EXPECT_EQ(currentRecord.description, "Proverb");
  EXPECT_EQ(Hilites(currentRecord), std::vector<int>{1});

  ResetState();
  StartHeadlessScreen();
  ScriptCodesAsCharacters({KeyEnter, 'x', KeyEnter, KeyF10, KeyEsc});
  EXPECT_FALSE(Play());
  EXPECT_FALSE(RecordFileIsOpen(puzzleFile));
  EXPECT_EQ(ReadBytes("REFERENCE.GLP"), FixtureBytes("REFERENCE.GLP"));
}

TEST_F(PlayChooseTest, KeysTypedWhileLeavingAreDiscardedBeforeTheList) {
  CopyReference();
  StartHeadlessScreen(true);
  ScriptCodesAsCharacters({KeyEnter, 'x', KeyEnter});
  // The right button leaves the Glyphogram; an Enter typed while the click settles must not
  // choose from the list, so Esc then leaves the list and the player.
  ScriptClick(kMouseRight);
  HeadlessScriptKeyAt(100, PcKey{KeyEnter, 0});
  ScriptCodesAsCharacters({KeyEsc});
  EXPECT_FALSE(Play());
  EXPECT_FALSE(RecordFileIsOpen(puzzleFile));
}

TEST_F(PlayChooseTest, FileWithoutGlyphogramsSaysSoAndLoadsNothing) {
  Bytes file = FixtureBytes("REFERENCE.GLP");
  file.resize(kPuzzleRecordSize + 40);  // the header and a few stray bytes
  WriteBytes("EMPTY.GLP", file);
  ScriptCodesAsCharacters({KeyEnter, 'x'});
  ASSERT_TRUE(Play());
  EXPECT_NE(HeadlessRowText(6).find("This file holds no Glyphograms."), std::string::npos);
  EXPECT_EQ(HeadlessRowText(13).find("and contains"), std::string::npos);  // the panel is gone
  ResetState();
  StartHeadlessScreen();
  ScriptCodesAsCharacters({KeyEnter, 'x', KeyEnter});
  EXPECT_FALSE(Play());
  EXPECT_FALSE(RecordFileIsOpen(puzzleFile));
  EXPECT_EQ(currentRecord.description, "Ada Lovelace");  // only the header was ever read
}

TEST_F(PlayChooseTest, MoreThanTwoHundredGlyphogramsListTheFirstTwoHundred) {
  std::vector<PuzzleRecord> records;
  for (int n = 1; n <= 205; ++n) {
    records.push_back(MakeGlyphogram({"ABC"}, "Glyphogram " + std::to_string(n)));
  }
  WritePuzzleFile("MANY.GLP", "Prolific", records);
  ScriptCodesAsCharacters({KeyEnter});
  ASSERT_TRUE(Play());
  EXPECT_EQ(CellText(25, 13, 31), "and contains 205 Glyphogram(s).");

  ResetState();
  StartHeadlessScreen();
  ScriptCodesAsCharacters({KeyEnter, 'x', KeyEnd});
  ASSERT_TRUE(Play());
  EXPECT_NE(HeadlessRowText(19).find(" The first 200 of 205 Glyphograms are listed. "),
            std::string::npos);
  EXPECT_EQ(ListRow(11).substr(0, 14), "Glyphogram 200");

  ResetState();
  StartHeadlessScreen();
  ScriptCodesAsCharacters({KeyEnter, 'x', KeyEnd, KeyEnter});
  ASSERT_TRUE(Play());
  EXPECT_EQ(currentRecord.description, "Glyphogram 200");
  EXPECT_EQ(HeadlessRowText(3).find("Glyphogram 200"), 39u - 7u);  // centred description
}

}  // namespace
