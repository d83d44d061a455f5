// The files glyphomake writes, used by the other programs on the headless machine: byte for byte
// what a person typing the same quotations into the editor gets with the same seed, and every
// Glyphogram opens and plays in the player until the quotation stands on the board.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "glyphomake_test_support.h"
#include "player/player.h"
#include "test_support/player_test_support.h"

namespace {

class GlyphomakePlayTest : public PlayerTest {
 protected:
  void TearDown() override {
    UseClockEncipherSeed();
    PlayerTest::TearDown();
  }
};

void Type(const std::string& text) {
  for (char c : text) ScriptCodeAsCharacter(static_cast<uint8_t>(c));
}

struct Typed {
  std::string row1, row2, description;
};

TEST_F(GlyphomakePlayTest, TheEditorWritesTheSameBytesWithTheSameSeed) {
  constexpr uint32_t kSeed = 2024;
  ASSERT_EQ(mkdir("made", 0755), 0);
  const MakeRun run = RunGlyphomake({"-a", "Tester", "-q", "--seed", std::to_string(kSeed), "-o",
                                     "made/MIXED", TestDataPath("mixed_quotes.txt")});
  ASSERT_EQ(run.status, 1) << run.err;
  const Bytes made = ReadBytes("made/MIXED.gsr");
  ASSERT_EQ(made.size() % kSourceRecordSize, 0u);

  // The same quotations typed into the editor, row by row, as glyphomake took them.
  std::vector<Typed> typed;
  for (size_t n = 1; n < made.size() / kSourceRecordSize; ++n) {
    const SourceRecord r = SourceRecordOf(made, static_cast<int>(n));
    typed.push_back({r.quoteRow1, r.quoteRow2, r.description});
  }
  ASSERT_EQ(typed.size(), 8u);
  Type("MIXED");
  ScriptCodeAsCharacter(KeyEnter);
  Type("Tester");
  ScriptCodeAsCharacter(KeyF10);
  for (const Typed& t : typed) {
    ScriptCodeAsCharacter('A');
    Type(t.row1);
    if (!t.row2.empty()) {
      ScriptCodeAsCharacter(KeyEnter);  // on to the second row
      Type(t.row2);
    }
    ScriptCodeAsCharacter(KeyF10);
    Type(t.description);
    ScriptCodeAsCharacter(KeyF10);
    ScriptCodeAsCharacter('S');
  }
  ScriptCodeAsCharacter('Q');
  UseFixedEncipherSeed(kSeed);
  RunEditor();
  EXPECT_EQ(HeadlessPendingEvents(), 0);

  EXPECT_EQ(ReadBytes("MIXED.gsr"), made);
  EXPECT_EQ(ReadBytes("MIXED.glp"), ReadBytes("made/MIXED.glp"));
}

// Each Glyphogram of a file: chosen in the player, every key filled in with the cheat (F6); the
// board then shows the quotation's letters on the screen, where the cells are.
void PlayEveryGlyphogramToTheEnd(const std::string& base, const std::string& creator) {
  const Bytes source = ReadBytes(base + ".gsr");
  OpenPuzzleFileNamed(base + ".glp");
  EXPECT_EQ(creatorName, creator);
  const int count = CountPuzzles();
  ASSERT_EQ(static_cast<size_t>(count), source.size() / kSourceRecordSize - 1);
  for (int n = 1; n <= count; ++n) {
    const SourceRecord stored = SourceRecordOf(source, n);
    const std::vector<std::string> plain = PlainLines(stored);
    std::vector<uint8_t> codes;
    for (int k = 0; k < stored.keyCount; ++k) {
      codes.push_back(KeyF6);
      codes.push_back(KeyRight);
    }
    codes.push_back(KeyEsc);
    ScriptCodesAsCharacters(codes);
    ASSERT_FALSE(RunsOutOfScript([n] { SolvePuzzle(static_cast<uint8_t>(n)); })) << n;

    EXPECT_EQ(currentRecord.description, stored.description) << n;
    for (int i = 0; i < currentRecord.rows; ++i) {
      const std::string line =
          PadToWidth(plain[static_cast<size_t>(i)], currentRecord.columns, ' ');
      for (int j = 0; j < currentRecord.columns; ++j) {
        const BoardCell& cell = currentRecord.cells[j][i];
        const uint8_t want = line[static_cast<size_t>(j)] == ' '
                                 ? kBlankCell
                                 : static_cast<uint8_t>(line[static_cast<size_t>(j)]);
        EXPECT_EQ(cell.shown, want) << n << " cell " << j + 1 << "," << i + 1;
        if (want != kBlankCell) {
          EXPECT_EQ(HeadlessCharAt(cell.x, cell.y), want) << n << " cell " << j + 1 << "," << i + 1;
        }
      }
    }
  }
  ClosePuzzleFile();
}

TEST_F(GlyphomakePlayTest, EverySampleGlyphogramPlaysToTheQuotation) {
  const MakeRun run = RunGlyphomake({"-a", "Glypho", "-q", "-o", "SAMPLE", SampleQuotesPath()});
  ASSERT_EQ(run.status, 0) << run.err;
  PlayEveryGlyphogramToTheEnd("SAMPLE", "Glypho");
}

// The README's fortune-file example, as it stands there, from the folder of the source tree.
TEST_F(GlyphomakePlayTest, TheReadmeFortuneExamplePlaysToTheEnd) {
  ASSERT_EQ(mkdir("play", 0755), 0);
  const std::string proverbs = std::string(GLYPHO_SOURCE_DIR) + "/play/proverbs";
  const MakeRun run = RunGlyphomake({"--author", "Jo March", "--fortune", "--fold", "--sort",
                                     "easy", "-q", "-o", "play/PROVERBS", proverbs});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes("play/PROVERBS.gsr").size(), 19u * kSourceRecordSize);
  ASSERT_EQ(chdir("play"), 0);
  PlayEveryGlyphogramToTheEnd("PROVERBS", "Jo March");
  ASSERT_EQ(chdir(".."), 0);
}

}  // namespace
