// glyphomake --fortune: entries between % lines, attributions as descriptions, skipped entries
// counted and listed with -v, --max and --shuffle; --rate and --sort: the difficulty of each
// quotation, easier for short common proverbs than for long texts of rare letters, the same
// whatever the substitution.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "glyphomake/glyphomake.h"
#include "glyphomake_test_support.h"

namespace {

class GlyphomakeFortuneTest : public PuzzleDataTest {};

std::string ProverbsPath() {
  return std::string(GLYPHO_SOURCE_DIR) + "/play/proverbs";
}

std::vector<SourceRecord> Glyphograms(const std::string& name) {
  const Bytes source = ReadBytes(name);
  std::vector<SourceRecord> records;
  for (size_t n = 1; n < source.size() / kSourceRecordSize; ++n) {
    records.push_back(SourceRecordOf(source, static_cast<int>(n)));
  }
  return records;
}

TEST_F(GlyphomakeFortuneTest, EntriesBecomeGlyphogramsWithTheirAttributions) {
  const MakeRun run = RunGlyphomake(
      {"-a", "Tester", "--fortune", "--fold", "-q", "--seed", "5", "-o", "P", ProverbsPath()});
  ASSERT_EQ(run.status, 0) << run.err;  // skipped entries are no fault in a fortune file
  EXPECT_EQ(run.err, "");
  const std::vector<SourceRecord> records = Glyphograms("P.gsr");
  ASSERT_EQ(records.size(), 18u);
  struct Expected {
    size_t n;
    std::string row1, description;
  };
  const std::vector<Expected> table = {
      {0, "LOOK BEFORE YOU LEAP.", "Aesop"},
      {1, "SLOW AND STEADY WINS THE RACE.", "Aesop"},            // cut before the title
      {2, "AN APPLE A DAY KEEPS THE DOCTOR AWAY.", "Proverbs"},  // none: the file's name
      {4, "FORTUNE FAVOURS THE BOLD.", "Terence"},               // an em dash, ! folded
      {8, "EARLY TO BED AND EARLY TO RISE MAKES A MAN HEALTHY", "Benjamin Franklin"},
      {16, "I THINK THEREFORE I AM.", "Rene Descartes"},
  };
  for (const Expected& e : table) {
    EXPECT_EQ(records[e.n].quoteRow1, e.row1) << e.n;
    EXPECT_EQ(records[e.n].description, e.description) << e.n;
  }

  // -v lists the two entries that do not fit, with their reasons; the count is in the summary.
  const MakeRun verbose = RunGlyphomake(
      {"-a", "Tester", "--fortune", "--fold", "-v", "-d", "A saying", "-o", "V", ProverbsPath()});
  ASSERT_EQ(verbose.status, 0);
  EXPECT_EQ(verbose.out,
            "V.gsr and V.glp: 18 Glyphograms by Tester (20 entries read, 2 skipped)\n");
  const std::string label = ProverbsPath();
  EXPECT_NE(verbose.err.find("glyphomake: " + label + ":45: entry skipped (1 reason):\n  " + label +
                             ":45: the quotation has 115 characters"),
            std::string::npos)
      << verbose.err;
  EXPECT_NE(verbose.err.find("glyphomake: " + label + ":55: entry skipped (4 reasons):\n  " +
                             label + ":55:52: \"1\" (U+0031) has no symbol\n"),
            std::string::npos)
      << verbose.err;
  EXPECT_EQ(Glyphograms("V.gsr")[2].description, "A saying");

  // Without --fold, every entry with a comma or a curly quote is skipped.
  const MakeRun unfolded = RunGlyphomake({"-a", "Tester", "--fortune", "-n", ProverbsPath()});
  EXPECT_EQ(unfolded.status, 0);
  EXPECT_EQ(unfolded.out, label + ": 10 of 20 entries accepted, 10 skipped\n");
  EXPECT_EQ(unfolded.err, "");
}

TEST_F(GlyphomakeFortuneTest, MaxAndShuffleChooseASubset) {
  WriteBytes("extra", Bytes{'O', 'n', 'e', '.', '\n', '%', '\n', 'T', 'w', 'o', '.', '\n'});
  auto rows = [](const std::string& name) {
    std::vector<std::string> r;
    for (const SourceRecord& g : Glyphograms(name)) r.push_back(g.quoteRow1 + "|" + g.description);
    return r;
  };
  // Several files, read in turn.
  ASSERT_EQ(
      RunGlyphomake({"-a", "T", "--fortune", "--fold", "-q", "-o", "ALL", ProverbsPath(), "extra"})
          .status,
      0);
  const std::vector<std::string> all = rows("ALL.gsr");
  ASSERT_EQ(all.size(), 20u);
  EXPECT_EQ(all[18], "ONE.|Extra");
  EXPECT_EQ(all[19], "TWO.|Extra");

  ASSERT_EQ(RunGlyphomake({"-a", "T", "--fortune", "--fold", "-q", "--max", "5", "-o", "FIRST",
                           ProverbsPath()})
                .status,
            0);
  EXPECT_EQ(rows("FIRST.gsr"), std::vector<std::string>(all.begin(), all.begin() + 5));

  auto shuffled = [&](const std::string& name, const std::string& seed) {
    const MakeRun run = RunGlyphomake({"-a", "T", "--fortune", "--fold", "-q", "--shuffle", "--max",
                                       "5", "--seed", seed, "-o", name, ProverbsPath(), "extra"});
    EXPECT_EQ(run.status, 0) << run.err;
    return rows(name + ".gsr");
  };
  const std::vector<std::string> a = shuffled("A", "7");
  EXPECT_EQ(shuffled("B", "7"), a);  // the seed reproduces the choice and the order
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), 5u);
  for (const std::string& r : a) EXPECT_NE(std::find(all.begin(), all.end(), r), all.end()) << r;
  std::set<std::vector<std::string>> draws;
  for (const std::string seed : {"1", "2", "3", "4"}) draws.insert(shuffled("S" + seed, seed));
  EXPECT_GT(draws.size(), 2u);
}

SourceRecord LaidOut(const std::string& text) {
  SourceRecord r;
  std::string row1, row2;
  EXPECT_TRUE(SplitIntoRows(text, row1, row2)) << text;
  bool refused = false;
  int16_t code = 0;
  AcceptQuotationRows(r, row1, row2, refused, code);
  EXPECT_FALSE(refused) << text;
  return r;
}

// Short common proverbs rate easier than long texts full of rare letters; every score is the
// same after any substitution.
TEST(GlyphomakeRatingTest, ProverbsAreEasierThanLongTextsOfRareLetters) {
  const std::vector<std::string> proverbs = {
      "HASTE MAKES WASTE.",      "LOOK BEFORE YOU LEAP.",
      "BETTER LATE THAN NEVER.", "ALL THAT GLITTERS IS NOT GOLD.",
      "TIME IS MONEY.",          "PRACTICE MAKES PERFECT.",
  };
  const std::vector<std::string> hard = {
      "JACKDAWS LOVE MY BIG SPHINX OF QUARTZ",
      "QUIXOTIC ZEALOTS JUXTAPOSE BIZARRE KUMQUATS WITH FUZZY JAZZ VINYL",
      "PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS",
      "ZEPHYRS BLOW VEXING DAFT JIM",
      "SYMPATHIZING WOULD FIX QUAKER OBJECTIVES",
  };
  int hardest = 0;
  for (const std::string& p : proverbs) {
    SourceRecord r = LaidOut(p);
    const DifficultyFigures plain = RateGlyphogram(r);
    hardest = std::max(hardest, plain.score);
    for (uint32_t seed : {1u, 2u, 3u}) {
      UseFixedEncipherSeed(seed);
      SourceRecord enciphered = r;
      EncipherAndPlace(enciphered);
      const DifficultyFigures f = RateGlyphogram(enciphered);
      EXPECT_EQ(f.score, plain.score) << p << " " << seed;
      EXPECT_DOUBLE_EQ(f.raw, plain.raw) << p << " " << seed;
    }
  }
  UseClockEncipherSeed();
  for (const std::string& h : hard) {
    const DifficultyFigures f = RateGlyphogram(LaidOut(h));
    EXPECT_GT(f.score, hardest) << h;
    EXPECT_LE(f.score, 10) << h;
  }
  const DifficultyFigures look = RateGlyphogram(LaidOut("LOOK BEFORE YOU LEAP."));
  EXPECT_EQ(look.symbols, 12);  // L O K B E F R Y U A P .
  EXPECT_EQ(look.once, 9);
  EXPECT_EQ(look.shortWords, 1);
  EXPECT_EQ(look.patternWords, 2);  // LOOK, BEFORE
}

// The difficulty's figures and score against the formula worked by hand, for texts chosen so
// that each term counts: x = 0.6 min(1, max(0, (S - 6) / 20)) + 0.2 O / S
// + 0.2 min(1, max(0, (d - 0.2) / 0.4)) - 0.05 min(w, 3) - 0.03 min(p, 3), raw = 1 + 9 x (x
// held to 0..1), the score raw rounded. d is half the sum over A to Z of |share - English|.
TEST(GlyphomakeRatingTest, FiguresAndScoreFollowTheFormula) {
  struct Case {
    const char* text;
    int symbols, once, shortWords, patternWords;
    double distance, raw;
    int score;
  };
  const Case cases[] = {
      // 0.6 * 6/20 + 0.2 * 9/12 + 0.2 * 0.82388 - 0.05 - 0.06 = 0.38478: 4.46 rounds down.
      {"LOOK BEFORE YOU LEAP.", 12, 9, 1, 2, 0.529552941176, 4.462988235294, 4},
      // 0.6 * 3/20 + 0.2 * 6/9 + 0.2 * 0.65525 - 0.05 = 0.30438: 3.74 rounds up.
      {"TIME IS MONEY.", 9, 6, 1, 0, 0.4621, 3.73945, 4},
      // 0 + 0 + 0.2 * 0.9035 - 0.15 - 0.06 < 0: held to 1 (w = 4 counts as 3).
      {"SEE AT AS TOO", 5, 0, 4, 2, 0.5614, 1.0, 1},
      // One letter: d = (100 - 12.70 + the other letters' 87.12) / 200, far from English: the
      // share term held to 1, the symbol term to 0. x = 0.2 - 0.03.
      {"EEEE", 1, 0, 0, 1, 0.8721, 2.53, 3},
      // Four short words count as three: 0.6 * 7/20 + 0.2 * 3/13 + 0.2 * 0.39089 - 0.15 - 0.03.
      {"THE RAIN IN SPAIN STAYS MAINLY ON THE PLAIN", 13, 3, 4, 1, 0.356357142857, 2.388991758242,
       2},
      // Five pattern words count as three: 0.6 * 8/20 + 0.2 * 9/14 + 0.2 * 0.49967 - 0.1 - 0.09.
      {"ALL TOO OFTEN BOOKS SEEM GOOD.", 14, 9, 2, 5, 0.399866666667, 3.506542857143, 4},
      // 27 symbols: the symbol term held to 0.6. 0.6 + 0.2 * 23/27 + 0.2 * 0.19890 - 0.15 - 0.03.
      {"JACKDAWS LOVE MY BIG SPHINX OF QUARTZ.", 27, 23, 3, 1, 0.279561290323, 6.671359139785, 7},
  };
  for (const Case& c : cases) {
    const DifficultyFigures f = RateGlyphogram(LaidOut(c.text));
    EXPECT_EQ(f.symbols, c.symbols) << c.text;
    EXPECT_EQ(f.once, c.once) << c.text;
    EXPECT_EQ(f.shortWords, c.shortWords) << c.text;
    EXPECT_EQ(f.patternWords, c.patternWords) << c.text;
    EXPECT_NEAR(f.distance, c.distance, 1e-9) << c.text;
    EXPECT_NEAR(f.raw, c.raw, 1e-9) << c.text;
    EXPECT_EQ(f.score, c.score) << c.text;
  }
}

// With the solver's verdict: x' = 0.6 min(1, max(0, x)) + 0.2 min(1, ln(1 + n) / ln N)
// + 0.2 min(1, ln r / ln R), r = R when not decidable; here N = 100 and R = 16, so that 9 nodes
// and 4 readings each make a half (N = 1 once).
TEST(GlyphomakeRatingTest, TheSolversFiguresCountAFifthEach) {
  struct Case {
    const char* text;
    VerdictKind kind;
    uint64_t nodes;
    size_t readings;
    double raw;
    int score;
    uint64_t nodeBound = 100;
  };
  const Case cases[] = {
      // 0.6 * 0.38478 + 0.1 + 0.1.
      {"LOOK BEFORE YOU LEAP.", VerdictKind::Several, 9, 4, 4.877792941176, 5},
      // Past the node bound, and not decidable: both held to 0.2.
      {"LOOK BEFORE YOU LEAP.", VerdictKind::Undecidable, 1000, 1, 6.677792941176, 7},
      // No search, one reading: 0.6 * 0.38478 alone.
      {"LOOK BEFORE YOU LEAP.", VerdictKind::Unique, 0, 1, 3.077792941176, 3},
      // x below 0 counts as 0: 0.1 + 0.1.
      {"SEE AT AS TOO", VerdictKind::Several, 9, 4, 2.8, 3},
      // The least node bound --nodes takes, and no search made (words outside the dictionary):
      // no effort, not a division by ln 1 = 0.
      {"LOOK BEFORE YOU LEAP.", VerdictKind::Undecidable, 0, 0, 4.877792941176, 5, 1},
  };
  SolverLimits limits;
  limits.readings = 16;
  for (const Case& c : cases) {
    limits.nodes = c.nodeBound;
    Verdict verdict;
    verdict.kind = c.kind;
    verdict.readings = c.readings;
    verdict.solved.nodes = c.nodes;
    const DifficultyFigures f = RateGlyphogram(LaidOut(c.text), &verdict, &limits);
    EXPECT_TRUE(f.solved) << c.text;
    EXPECT_NEAR(f.raw, c.raw, 1e-9) << c.text << " " << c.nodes;
    EXPECT_EQ(f.score, c.score) << c.text << " " << c.nodes;
  }
}

// --rate prints the same figures whatever the seed; --sort writes them in that order.
TEST_F(GlyphomakeFortuneTest, RateAndSortByDifficulty) {
  auto rate = [](const std::string& seed, const std::string& order, const std::string& name) {
    // The solver's time bound out of the way, so that only its node bound ends a search on a
    // slow machine too (a sanitizer build).
    std::vector<std::string> arguments = {"-a", "T",      "--fortune",    "--fold",
                                          "-q", "--rate", "--seed",       seed,
                                          "-o", name,     "--time-limit", "3600000"};
    if (!order.empty()) {
      arguments.push_back("--sort");
      arguments.push_back(order);
    }
    arguments.push_back(ProverbsPath());
    const MakeRun run = RunGlyphomake(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  const std::string one = rate("1", "", "ONE");
  EXPECT_EQ(rate("2", "", "TWO"), one);
  EXPECT_EQ(Lines(one).size(), 18u);
  EXPECT_EQ(Lines(one)[0].rfind(ProverbsPath() + ":1: difficulty ", 0), 0u) << one;

  for (const std::string order : {"easy", "hard"}) {
    rate("3", order, order);
    double last = order == "easy" ? 0 : 11;
    for (const SourceRecord& r : Glyphograms(order + ".gsr")) {
      // Rated as --sort rates: with the solver's verdict on the quotation's words.
      SourceRecord plain = r;
      const std::vector<std::string> lines = PlainLines(r);
      for (size_t i = 0; i < lines.size(); ++i) plain.lines[i] = lines[i];
      SolverLimits limits;
      limits.milliseconds = 3600000;
      const Verdict verdict = VerifyQuotation(QuotationWords(plain), "", limits);
      const double raw = RateGlyphogram(r, &verdict, &limits).raw;
      if (order == "easy") {
        EXPECT_GE(raw, last) << r.quoteRow1;
      } else {
        EXPECT_LE(raw, last) << r.quoteRow1;
      }
      last = raw;
    }
  }
}

}  // namespace
