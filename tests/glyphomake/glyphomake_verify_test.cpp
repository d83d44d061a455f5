// glyphomake --verify, --strict and --give: the verdict on quotations whose readings are known,
// the refusal to write an ambiguous one, and the given letters in the puzzle file's saved
// position, which the player shows on opening.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "glyphomake/glyphomake.h"
#include "glyphomake_test_support.h"
#include "player/player.h"
#include "test_support/player_test_support.h"
#include "test_support/scratch_dir.h"

namespace {

const std::string kQuotes = "verify_quotes.txt";

class GlyphomakeVerifyTest : public ScratchDirTest {};

bool Exists(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0;
}

TEST_F(GlyphomakeVerifyTest, EachQuotationGetsItsVerdict) {
  const MakeRun run = RunGlyphomake({"--check", "--verify", TestDataPath(kQuotes)});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 6u) << run.out;
  const std::string at = TestDataPath(kQuotes) + ":";
  EXPECT_EQ(lines[0].rfind(at + "3: unique (", 0), 0u) << lines[0];
  EXPECT_NE(lines[1].find(at + "6: "), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(" readings (its own "), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("): best rival \""), std::string::npos) << lines[1];
  // The rivals differ from it only in GOD.
  const size_t differ = lines[2].find("differing on the symbols of ");
  ASSERT_NE(differ, std::string::npos) << lines[2];
  const std::string symbols =
      lines[2].substr(differ + 28, lines[2].find(" (", differ) - differ - 28);
  EXPECT_EQ(symbols.find_first_not_of("GOD "), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3],
            at + "12: not decidable: GLORBNIX is not in the dictionary (medium word lists)");
  EXPECT_EQ(lines[4], "verify: 1 unique, 2 with several readings, 1 not decidable");
}

TEST_F(GlyphomakeVerifyTest, StrictVerifyWritesNothingAmbiguous) {
  const MakeRun run =
      RunGlyphomake({"-a", "Tester", "--strict", "--verify", "-o", "FAIR", TestDataPath(kQuotes)});
  EXPECT_EQ(run.status, kExitRefused);
  EXPECT_NE(run.err.find("--strict --verify: 3 of 4 Glyphograms have more than one reading or are "
                         "not decidable; nothing written"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(Exists("FAIR.gsr"));
  EXPECT_FALSE(Exists("FAIR.glp"));

  // With the letters that make each one unique, the same run writes both files.
  const MakeRun given = RunGlyphomake({"-a", "Tester", "--strict", "--verify", "--give", "auto",
                                       "-o", "FAIR", TestDataPath(kQuotes)});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_NE(given.out.find("verify: 4 unique, 0 with several readings, 0 not decidable"),
            std::string::npos)
      << given.out;
  EXPECT_TRUE(Exists("FAIR.glp"));
}

// --check writes nothing in any case, but strict verification of a collection still fails
// when a quotation is not unique, and says why as a run that would write does.
TEST_F(GlyphomakeVerifyTest, CheckStrictVerifyFailsOnAnAmbiguousQuotation) {
  const MakeRun run = RunGlyphomake({"--check", "--strict", "--verify", TestDataPath(kQuotes)});
  EXPECT_EQ(run.status, kExitRefused);
  EXPECT_NE(run.err.find("--strict --verify: 3 of 4 Glyphograms have more than one reading or are "
                         "not decidable; nothing written"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("verify: 1 unique, 2 with several readings, 1 not decidable"),
            std::string::npos)
      << run.out;

  const MakeRun given =
      RunGlyphomake({"--check", "--strict", "--verify", "--give", "auto", TestDataPath(kQuotes)});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.err.find("--strict"), std::string::npos) << given.err;
}

TEST_F(GlyphomakeVerifyTest, BadSolverOptionsAreUsageErrors) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--give", "0"},
                                               {"--give", "31"},
                                               {"--give", "some"},
                                               {"--words", "tiny"},
                                               {"--nodes", "0"},
                                               {"--time-limit", "x"}}) {
    std::vector<std::string> all = {"--check"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back(TestDataPath(kQuotes));
    const MakeRun run = RunGlyphomake(all);
    EXPECT_EQ(run.status, kExitUsage) << args[0] << " " << args[1];
    EXPECT_NE(run.err.find(args[0]), std::string::npos) << run.err;
  }
}

// --give auto on each ambiguous quotation leaves exactly one reading: a second solver run with
// only those letters fixed finds the quotation's own and nothing else, and every rival of the
// run without them reads some given letter otherwise.
TEST(GlyphomakeGivensTest, AutoGivensLeaveOneReading) {
  const SolverLimits limits;
  for (const std::string text :
       {"HASTE MAKES WASTE.", "GOD HELPS THEM THAT HELP THEMSELVES.", "THE GLORBNIX IS HERE.",
        "A HORSE DIVIDED AGAINST ITSELF CANNOT STAND."}) {
    SourceRecord record;
    record.rows = 1;
    record.lines[0] = text;
    const std::vector<std::string> words = QuotationWords(record);
    Verdict verdict;
    const std::string givens = ChooseGivens(words, 0, true, limits, verdict);
    EXPECT_EQ(verdict.kind, VerdictKind::Unique) << text;
    EXPECT_FALSE(givens.empty()) << text;

    Givens fixed{};
    for (const char c : givens) fixed[static_cast<uint8_t>(c)] = static_cast<uint8_t>(c);
    const SolveResult again = SolveGlyphogram(words, fixed, limits);
    EXPECT_EQ(again.bound, SolveBound::None) << text;
    ASSERT_EQ(again.readings.size(), 1u) << text << " given " << givens;
    EXPECT_EQ(RankOfPlainReading(again), 0) << text;

    const SolveResult before = SolveGlyphogram(words, Givens{}, limits);
    for (const Reading& r : before.readings) {
      bool split = false;
      for (const char c : givens) split = split || r.plain[static_cast<uint8_t>(c)] != c;
      const bool own =
          &r == &before.readings[static_cast<size_t>(std::max(0, RankOfPlainReading(before)))];
      EXPECT_TRUE(split || own) << text;
    }
  }
}

TEST(GlyphomakeGivensTest, GiveNGivesThatManyOrAll) {
  SourceRecord record;
  record.rows = 1;
  record.lines[0] = "HASTE MAKES WASTE.";
  Verdict verdict;
  EXPECT_EQ(ChooseGivens(QuotationWords(record), 2, false, SolverLimits{}, verdict).size(), 2u);
  EXPECT_EQ(ChooseGivens(QuotationWords(record), 30, false, SolverLimits{}, verdict).size(), 9u);
  EXPECT_EQ(verdict.kind, VerdictKind::Unique);
}

class GlyphomakeGivePlayTest : public PlayerTest {};

// The givens stand in the puzzle file as entered letters, the source file keeps none, and the
// player opens the Glyphogram with them on the board and in the key list.
TEST_F(GlyphomakeGivePlayTest, ThePlayerShowsTheGivenLetters) {
  const MakeRun run = RunGlyphomake(
      {"-a", "Tester", "--give", "auto", "--verify", "-o", "GIVEN", TestDataPath(kQuotes)});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  const Bytes source = ReadBytes("GIVEN.gsr");
  OpenPuzzleFileNamed("GIVEN.glp");
  ASSERT_EQ(CountPuzzles(), 4);
  for (int n = 1; n <= 4; ++n) {
    const std::string& line = lines[static_cast<size_t>(n - 1)];
    // The first has one reading as it stands: nothing given.
    const size_t at = line.find("; given: ");
    ASSERT_EQ(at == std::string::npos, n == 1) << line;
    std::string givens;
    for (size_t i = at + 9; at != std::string::npos && i < line.size(); i += 2) givens += line[i];

    const SourceRecord stored = SourceRecordOf(source, n);
    for (int k = 0; k < stored.keyCount; ++k) EXPECT_EQ(stored.keys[k].entered, ' ');

    ScriptCodesAsCharacters({KeyEsc});
    ASSERT_FALSE(RunsOutOfScript([n] { SolvePuzzle(static_cast<uint8_t>(n)); })) << n;
    int entered = 0;
    for (int k = 0; k < currentRecord.keyCount; ++k) {
      const KeyEntry& key = currentRecord.keys[k];
      const bool given = givens.find(static_cast<char>(key.solution)) != std::string::npos;
      EXPECT_EQ(key.entered, given ? key.solution : ' ') << n << " " << key.solution;
      if (given) {
        ++entered;
        EXPECT_EQ(HeadlessCharAt(key.x + 2, key.y), key.solution) << n;
      }
    }
    EXPECT_EQ(static_cast<size_t>(entered), givens.size()) << line;
    EXPECT_TRUE(BoardAgreesWithKeys(currentRecord)) << n;
    for (int c = 0; c < currentRecord.columns; ++c) {
      const BoardCell& cell = currentRecord.cells[c][0];
      if (cell.shown >= 'A' && cell.shown <= 'Z') {
        EXPECT_EQ(HeadlessCharAt(cell.x, cell.y), cell.shown);
      }
    }
  }
  ClosePuzzleFile();
}

}  // namespace
