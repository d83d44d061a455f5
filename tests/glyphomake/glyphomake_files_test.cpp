// glyphomake run as a program: the files it writes hold what the editor would have written (the
// layout, the positions, the puzzle records copied from the source records), refused quotations
// are reported with their line numbers, --seed reproduces, and existing files are kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "glyphomake_test_support.h"

namespace {

class GlyphomakeTest : public PuzzleDataTest {};

struct ExpectedGlyphogram {
  std::string row1, row2;
  std::vector<std::string> lines;
  std::string description;
};

// What the editor makes of the quotations of tests/data/mixed_quotes.txt that it takes, in order.
const std::vector<ExpectedGlyphogram> kMixedAccepted = {
    {"LOOK BEFORE YOU LEAP", "", {"LOOK BEFORE YOU LEAP"}, "Proverb"},
    {"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
     "",
     {"THE QUICK BROWN FOX", "JUMPS OVER THE LAZY DOG"},
     "A typing exercise"},
    {"WHY? BECAUSE IT'S WELL-KNOWN.", "", {"WHY? BECAUSE IT'S WELL-KNOWN."}, "Anonymous"},
    {"A STITCH IN TIME SAVES NINE TODAY",
     "",
     {"A STITCH IN TIME SAVES NINE TODAY"},
     "Thirty-three"},
    {"A STITCH IN TIME SAVES NINE TODAYS",
     "",
     {"A STITCH IN TIME", "SAVES NINE TODAYS"},
     "Thirty-four"},
    {"WHAT'S IN A NAME? THAT WHICH WE CALL A ROSE BY ANY",
     "OTHER NAME WOULD SMELL AS SWEET.",
     {"WHAT'S IN A NAME? THAT", "WHICH WE CALL A ROSE BY", "ANY OTHER NAME WOULD",
      "SMELL AS SWEET."},
     "William Shakespeare"},
    {"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG. WHY?",
     "IT'S A WELL-KNOWN PANGRAM FOR ALL TYPISTS",
     {"THE QUICK BROWN FOX JUMPS", "OVER THE LAZY DOG. WHY?", "IT'S A WELL-KNOWN PANGRAM",
      "FOR ALL TYPISTS"},
     "A typing exercise"},
    // A description of exactly the 50 characters that its field holds.
    {"WISDOM BEGINS IN WONDER.",
     "",
     {"WISDOM BEGINS IN WONDER."},
     "Exactly fifty characters in this description line."},
};

// Each refused block, reported once: where it starts, every reason (after "FILE:") and the hints.
struct RefusedBlock {
  int line;
  std::vector<std::string> reasons;
  std::vector<std::string> hints;
};
const char kQuotationTakes[] = "a quotation holds only the letters A to Z, the space and ' . ? -";
const char kFoldHint[] =
    "--fold turns curly quotes, dashes, accented letters and ! into what the editor takes and "
    "drops , ; : \" ( )";
const std::vector<RefusedBlock> kMixedRefused = {
    {16, {"16:5: \",\" (U+002C) has no symbol"}, {kQuotationTakes, kFoldHint}},
    {19,
     {"19: the quotation has 124 characters and does not fit in the editor's two rows of 50, "
      "broken at a space (101 at most)"},
     {"shorten the quotation, or make two of it"}},
    {23,
     {"23: the word \"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ\" has 36 characters, more than the 34 "
      "of a display line"},
     {"break the word with a hyphen and a space, or shorten it"}},
    {26,
     {"26: the quotation has no description line"},
     {"end the quotation with a line such as \"-- Author\""}},
    {28,
     {"29: the description has 55 characters, more than the 50 that its field holds"},
     {"shorten the description to 50 characters"}},
    {31,
     {"32:9: \"1\" (U+0031) cannot be typed in the description",
      "32:10: \"7\" (U+0037) cannot be typed in the description",
      "32:11: \"0\" (U+0030) cannot be typed in the description",
      "32:12: \"0\" (U+0030) cannot be typed in the description"},
     {"a description takes only letters, the space and ! ' - . ?",
      "write numbers and signs as words, or leave them out"}},
    {34,
     {"35: the description is blank"},
     {"write the author's name or a clue for the player after the dashes"}},
    {37, {"37:3: \"\u2019\" (U+2019) has no symbol"}, {kQuotationTakes, kFoldHint}},
    // One character more than the description's field holds.
    {51,
     {"52: the description has 51 characters, more than the 50 that its field holds"},
     {"shorten the description to 50 characters"}},
    // Only a byte order mark that opens the file is dropped; the file starts with one, so its
    // first line is a comment.
    {54, {"54:1: the invisible character U+FEFF has no symbol"}, {kQuotationTakes, kFoldHint}},
};

// The report of refused blocks as glyphomake prints it for the input `label`.
std::string RefusalReport(const std::string& label, const std::vector<RefusedBlock>& blocks,
                          const char* what = "quotation refused, skipped") {
  std::string text;
  for (const RefusedBlock& b : blocks) {
    text += "glyphomake: " + label + ":" + std::to_string(b.line) + ": " + what + " (" +
            std::to_string(b.reasons.size()) +
            (b.reasons.size() == 1 ? " reason):\n" : " reasons):\n");
    for (const std::string& r : b.reasons) text += "  " + label + ":" + r + "\n";
    for (const std::string& h : b.hints) text += "  hint: " + h + "\n";
  }
  return text;
}

// Everything the editor guarantees of a pair of files it wrote: whole records, a header with only
// the author's name, each puzzle record the bytes 258 to 1310 of its source record, and every
// Glyphogram's board and key list laid out and filled in as the editor does.
void ExpectEditorFiles(const Bytes& source, const Bytes& puzzle, const std::string& author) {
  ASSERT_EQ(source.size() % kSourceRecordSize, 0u);
  const size_t records = source.size() / kSourceRecordSize;
  ASSERT_GE(records, 1u);
  ASSERT_EQ(puzzle.size(), records * kPuzzleRecordSize);
  for (size_t k = 0; k < records; ++k) {
    const Bytes s = RecordBytes(source, static_cast<int>(k), kSourceRecordSize);
    ASSERT_EQ(Bytes(s.begin() + 258, s.begin() + 1311),
              RecordBytes(puzzle, static_cast<int>(k), kPuzzleRecordSize))
        << "record " << k;
  }
  for (size_t i = 0; i < static_cast<size_t>(kSourceRecordSize); ++i) {
    if (i == 262) {
      EXPECT_EQ(source[i], author.size());
    } else if (i > 262 && i <= 262 + author.size()) {
      EXPECT_EQ(source[i], static_cast<uint8_t>(author[i - 263]));
    } else {
      EXPECT_EQ(source[i], 0) << "header byte " << i;
    }
  }

  const std::set<uint8_t> alphabet(std::begin(symbolAlphabet), std::end(symbolAlphabet));
  for (size_t n = 1; n < records; ++n) {
    const SourceRecord r = SourceRecordOf(source, static_cast<int>(n));
    const std::string where = "Glyphogram " + std::to_string(n);
    EXPECT_EQ(source[n * kSourceRecordSize + 1311], 0) << where;  // not marked
    ASSERT_GE(r.columns, 1) << where;
    ASSERT_LE(r.columns, 34) << where;
    ASSERT_GE(r.rows, 1) << where;
    ASSERT_LE(r.rows, 4) << where;
    ASSERT_GE(r.keyCount, 1) << where;
    ASSERT_LE(r.keyCount, 30) << where;

    std::set<uint8_t> keySymbols, solutions;
    const int count = r.keyCount;
    const int left = count <= 10 ? (82 - 7 * count) / 2 : 6;
    for (int k = 1; k <= count; ++k) {
      const KeyEntry& e = r.keys[k - 1];
      EXPECT_TRUE(keySymbols.insert(e.symbol).second) << where << " key " << k;
      EXPECT_TRUE(solutions.insert(e.solution).second) << where << " key " << k;
      EXPECT_TRUE(alphabet.count(e.symbol) == 1) << where << " key " << k;
      EXPECT_TRUE(IsAcceptedCharacter(e.solution)) << where << " key " << k;
      EXPECT_EQ(e.x, left + 1 + 7 * ((k - 1) % 10)) << where << " key " << k;
      EXPECT_EQ(e.y, 18 + 2 * ((k - 1) / 10)) << where << " key " << k;
      EXPECT_EQ(e.entered, ' ') << where;
      EXPECT_EQ(e.highlight, 0) << where;
    }

    std::set<uint8_t> onBoard;
    const int x0 = (80 - 2 * r.columns) / 2;
    for (int i = 1; i <= r.rows; ++i) {
      ASSERT_EQ(r.lines[i - 1].size(), static_cast<size_t>(r.columns)) << where << " line " << i;
      for (int j = 1; j <= r.columns; ++j) {
        const BoardCell& cell = r.cells[j - 1][i - 1];
        EXPECT_EQ(cell.x, x0 + 2 * j - 1) << where;
        EXPECT_EQ(cell.y, 5 + 2 * (i - 1)) << where;
        EXPECT_EQ(cell.symbol, static_cast<uint8_t>(r.lines[i - 1][j - 1])) << where;
        if (cell.symbol == ' ') {
          EXPECT_EQ(cell.shown, kBlankCell) << where;
        } else {
          EXPECT_EQ(cell.shown, cell.symbol) << where;
          EXPECT_TRUE(keySymbols.count(cell.symbol) == 1) << where << " cell " << j << "," << i;
          onBoard.insert(cell.symbol);
        }
      }
    }
    EXPECT_EQ(onBoard, keySymbols) << where;
    for (int i = r.rows; i < 4; ++i) EXPECT_TRUE(r.lines[i].empty()) << where;
  }
}

TEST_F(GlyphomakeTest, WritesWhatTheEditorWouldAndReportsTheRefusals) {
  const MakeRun run =
      RunGlyphomake({"--author", "Tester", "--seed", "11", TestDataPath("mixed_quotes.txt")});
  EXPECT_EQ(run.status, 1);  // some were refused; the others are written
  EXPECT_EQ(run.out,
            "mixed_quotes.gsr and mixed_quotes.glp: 8 Glyphograms by Tester (18 quotations read, "
            "10 refused)\n");
  EXPECT_EQ(run.err, RefusalReport(TestDataPath("mixed_quotes.txt"), kMixedRefused));

  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"mixed_quotes.glp", "mixed_quotes.gsr"}));
  const Bytes source = ReadBytes("mixed_quotes.gsr");
  const Bytes puzzle = ReadBytes("mixed_quotes.glp");
  ASSERT_EQ(source.size(), (kMixedAccepted.size() + 1) * kSourceRecordSize);
  ExpectEditorFiles(source, puzzle, "Tester");

  for (size_t n = 1; n <= kMixedAccepted.size(); ++n) {
    const ExpectedGlyphogram& e = kMixedAccepted[n - 1];
    const SourceRecord r = SourceRecordOf(source, static_cast<int>(n));
    EXPECT_EQ(r.quoteRow1, e.row1) << n;
    EXPECT_EQ(r.quoteRow2, e.row2) << n;
    EXPECT_EQ(r.description, e.description) << n;
    EXPECT_EQ(PlainLines(r), e.lines) << n;
    size_t width = 0;
    for (const std::string& line : e.lines) width = std::max(width, line.size());
    EXPECT_EQ(r.columns, static_cast<int16_t>(width)) << n;
  }
}

// The reference files were written from the formats' tables alone: the quotations they share
// with the fixture must come out with the same typed rows, geometry and positions, and differ
// only in the symbols and the order of the keys.
TEST_F(GlyphomakeTest, LayoutAndPositionsMatchTheReferenceFile) {
  ASSERT_EQ(
      RunGlyphomake({"-a", "Tester", "-s", "3", "-q", TestDataPath("mixed_quotes.txt")}).status, 1);
  const Bytes made = ReadBytes("mixed_quotes.gsr");
  const Bytes reference = FixtureBytes("REFERENCE.gsr");
  struct Pair {
    int made, reference;
  };
  for (const Pair p : {Pair{1, 1}, Pair{7, 2}}) {
    const SourceRecord m = SourceRecordOf(made, p.made);
    const SourceRecord r = SourceRecordOf(reference, p.reference);
    const std::string where = "record " + std::to_string(p.made);
    EXPECT_EQ(m.quoteRow1, r.quoteRow1) << where;
    EXPECT_EQ(m.quoteRow2, r.quoteRow2) << where;
    EXPECT_EQ(m.columns, r.columns) << where;
    EXPECT_EQ(m.rows, r.rows) << where;
    EXPECT_EQ(m.keyCount, r.keyCount) << where;
    EXPECT_EQ(PlainLines(m), PlainLines(r)) << where;
    for (int j = 0; j < r.columns; ++j) {
      for (int i = 0; i < r.rows; ++i) {
        EXPECT_EQ(m.cells[j][i].x, r.cells[j][i].x) << where;
        EXPECT_EQ(m.cells[j][i].y, r.cells[j][i].y) << where;
        EXPECT_EQ(m.cells[j][i].symbol == ' ', r.cells[j][i].symbol == ' ') << where;
      }
    }
    for (int k = 0; k < r.keyCount; ++k) {
      EXPECT_EQ(m.keys[k].x, r.keys[k].x) << where;
      EXPECT_EQ(m.keys[k].y, r.keys[k].y) << where;
    }
  }
}

TEST_F(GlyphomakeTest, TheSeedReproducesTheFilesAndAnotherSeedDrawsAnew) {
  struct Case {
    std::string folder;
    std::vector<std::string> seed;
  };
  const std::vector<Case> cases = {{"a", {"--seed", "42"}},
                                   {"b", {"--seed", "42"}},
                                   {"c", {"--seed", "43"}},
                                   {"d", {}},
                                   {"e", {}}};
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"-a", "Tester", "-q", "-o", c.folder + "/SAMPLE"};
    arguments.insert(arguments.end(), c.seed.begin(), c.seed.end());
    arguments.push_back(SampleQuotesPath());
    ASSERT_EQ(mkdir(c.folder.c_str(), 0755), 0);
    const MakeRun run = RunGlyphomake(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  auto source = [](const std::string& folder) { return ReadBytes(folder + "/SAMPLE.gsr"); };
  auto puzzle = [](const std::string& folder) { return ReadBytes(folder + "/SAMPLE.glp"); };
  EXPECT_EQ(source("a"), source("b"));
  EXPECT_EQ(puzzle("a"), puzzle("b"));

  // Another seed, or none, gives each Glyphogram another substitution of the same layout.
  for (const std::string other : {"c", "d", "e"}) {
    const Bytes a = source("a");
    const Bytes b = source(other);
    ASSERT_EQ(a.size(), b.size()) << other;
    EXPECT_NE(puzzle("a"), puzzle(other)) << other;
    for (size_t n = 1; n < a.size() / kSourceRecordSize; ++n) {
      const SourceRecord ra = SourceRecordOf(a, static_cast<int>(n));
      const SourceRecord rb = SourceRecordOf(b, static_cast<int>(n));
      EXPECT_EQ(PlainLines(ra), PlainLines(rb)) << other << " " << n;
      if (ra.keyCount > 3) {
        EXPECT_NE(SubstitutionOf(ra), SubstitutionOf(rb)) << other << " " << n;
      }
    }
  }
  EXPECT_NE(source("d"), source("e"));  // without a seed, every run is fresh
}

TEST_F(GlyphomakeTest, TheShippedSampleBuildsWithoutARefusal) {
  const MakeRun run = RunGlyphomake({"--author", "Glypho", "-o", "SAMPLE", SampleQuotesPath()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const Bytes source = ReadBytes("SAMPLE.gsr");
  const size_t glyphograms = source.size() / kSourceRecordSize - 1;
  EXPECT_GE(glyphograms, 20u);
  EXPECT_LE(glyphograms, 30u);
  ExpectEditorFiles(source, ReadBytes("SAMPLE.glp"), "Glypho");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"SAMPLE.glp", "SAMPLE.gsr"}));
}

// A pair of files holds at most 10 000 Glyphograms (the rest are counted and left out) and the
// player lists the first 200: on both sides of each, the warnings and the Glyphograms written.
TEST_F(GlyphomakeTest, TheFileAndListBoundsWarnFromOnePastThem) {
  const std::string listed =
      "glyphomake: warning: the player lists only the first 200 of the 10000 Glyphograms\n";
  struct Case {
    int quotations;
    size_t written;
    std::string err;
  };
  const Case cases[] = {
      {200, 200, ""},
      {201, 201,
       "glyphomake: warning: the player lists only the first 200 of the 201 Glyphograms\n"},
      {10000, 10000, listed},
      {10001, 10000,
       "glyphomake: warning: 10000 of the 10001 accepted quotations kept (the first): a file holds "
       "at most 10000\n" +
           listed},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < c.quotations; ++i) text += "Look before you leap.\n-- Aesop\n\n";
    WriteBytes("many.txt", Bytes(text.begin(), text.end()));
    const MakeRun run =
        RunGlyphomake({"-a", "T", "-q", "-f", "--seed", "1", "-o", "M", "many.txt"});
    EXPECT_EQ(run.status, 0) << c.quotations << "\n" << run.err;
    EXPECT_EQ(run.err, c.err) << c.quotations;
    // A header record, then one record per Glyphogram.
    EXPECT_EQ(ReadBytes("M.gsr").size(), (c.written + 1) * kSourceRecordSize) << c.quotations;
    EXPECT_EQ(ReadBytes("M.glp").size(), (c.written + 1) * kPuzzleRecordSize) << c.quotations;
  }
}

// --shuffle chooses among all the accepted quotations, not the first 10 000: one past the bound,
// the last one is written with every seed tried here (a uniform choice leaves it out once in
// 10 001 draws).
TEST_F(GlyphomakeTest, ShuffleChoosesAmongMoreThanAFileHolds) {
  auto word = [](int n) {
    std::string w;
    for (int i = 0; i < 3; ++i, n /= 26) w += static_cast<char>('A' + n % 26);
    return w;
  };
  std::string text;
  for (int i = 0; i <= 10000; ++i) text += "Look before you leap " + word(i) + ".\n-- Aesop\n\n";
  WriteBytes("many.txt", Bytes(text.begin(), text.end()));
  const std::string last = "LOOK BEFORE YOU LEAP " + word(10000) + ".";
  for (const char* seed : {"1", "2", "3"}) {
    const MakeRun run =
        RunGlyphomake({"-a", "T", "-q", "-f", "--shuffle", "--seed", seed, "-o", "M", "many.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes source = ReadBytes("M.gsr");
    ASSERT_EQ(source.size(), 10001 * kSourceRecordSize);
    bool written = false;
    for (int n = 1; n <= 10000 && !written; ++n) {
      written = SourceRecordOf(source, n).quoteRow1 == last;
    }
    EXPECT_TRUE(written) << "seed " << seed;
  }
}

// Files of the output's name, in any letter case, stay untouched unless --force replaces them;
// --strict and --check write nothing.
TEST_F(GlyphomakeTest, ExistingFilesAreKeptUnlessForced) {
  const Bytes old(kPuzzleRecordSize, 0x55);
  struct Case {
    std::string existing;
    std::vector<std::string> options;
    int status;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"quotes.GLP", {}, 73, false},
      {"QUOTES.gsr", {}, 73, false},
      {"quotes.GLP", {"--force"}, 0, true},
      {"QUOTES.gsr", {"-f"}, 0, true},
  };
  const std::string text = "Look before you leap.\n-- Aesop\n";
  for (const Case& c : cases) {
    for (const std::string& name : DirectoryNames()) std::filesystem::remove(name);
    WriteBytes("quotes.txt", Bytes(text.begin(), text.end()));
    WriteBytes(c.existing, old);
    std::vector<std::string> arguments = {"-a", "Tester", "-q"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back("quotes.txt");
    const MakeRun run = RunGlyphomake(arguments);
    EXPECT_EQ(run.status, c.status) << c.existing;
    EXPECT_EQ(ReadBytes(c.existing) != old, c.replaced) << c.existing;
    if (c.replaced) {
      // The file keeps its name and the other one is added beside it.
      EXPECT_EQ(DirectoryNames().size(), 3u) << c.existing;
    } else {
      EXPECT_EQ(run.err,
                "glyphomake: " + c.existing + " exists already; use --force to replace it\n");
      EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{c.existing, "quotes.txt"}));
    }
  }

  for (const std::string& name : DirectoryNames()) std::filesystem::remove(name);
  for (const std::string option : {"--strict", "--check"}) {
    const MakeRun run = RunGlyphomake({"-a", "T", option, TestDataPath("mixed_quotes.txt")});
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_TRUE(DirectoryNames().empty()) << option;
  }
}

// An output name that is one of the inputs (in any letter case, or through a link) is refused
// with status 73 even with --force, and the input is left as it was with nothing written beside.
TEST_F(GlyphomakeTest, AnInputFileIsNeverReplaced) {
  const std::string text = "Look before you leap.\n-- Aesop\n";
  struct Case {
    const char* input;     // the text file, under a name of the output's
    const char* named;     // the input as named on the command line
    const char* output;    // -o
    const char* existing;  // the name the refusal shows
  };
  const std::vector<Case> cases = {
      {"Q.gsr", "Q.gsr", "Q", "Q.gsr"},
      {"Q.glp", "Q.glp", "q", "Q.glp"},
      {"Q.gsr", "LINK", "Q", "Q.gsr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    for (const std::string& name : DirectoryNames()) std::filesystem::remove(name);
    WriteBytes(c.input, Bytes(text.begin(), text.end()));
    if (std::string(c.named) == "LINK") {
      ASSERT_EQ(symlink(c.input, "LINK"), 0);
    }
    const std::vector<std::string> before = DirectoryNames();
    const MakeRun run = RunGlyphomake({"-a", "Tester", "-q", "--force", "-o", c.output, c.named});
    EXPECT_EQ(run.status, 73);
    EXPECT_EQ(run.err, std::string("glyphomake: ") + c.existing +
                           " is an input file itself; choose another --output\n");
    EXPECT_EQ(ReadBytes(c.input), Bytes(text.begin(), text.end()));
    EXPECT_EQ(DirectoryNames(), before);
  }
}

TEST_F(GlyphomakeTest, BadCommandLinesWriteNothing) {
  const std::string quotes = SampleQuotesPath();
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, "no quotation file given"},
      {{quotes}, "the author's name is missing"},
      {{"-a", "T", quotes, quotes}, "only one quotation file"},
      {{"-a", "T", "--seed", "x", quotes}, "the seed must be a number"},
      {{"-a", "T", "--seed", "4294967296", quotes}, "the seed must be a number"},
      {{"-a", "T", "--seed", "-1", quotes}, "the seed must be a number"},
      {{"-a", "T", "--bogus", quotes}, "unknown option '--bogus'"},
      {{"-a", "T", "-Z", quotes}, "unknown option '-Z'"},
      {{quotes, "-a"}, "needs a value"},
      // A value given to an option that takes none is named as such, not as a stray letter.
      {{"-a", "T", "--fold=x", quotes}, "option '--fold' takes no value"},
      {{"-a", "T", "--force=yes", quotes}, "option '--force' takes no value"},
      {{"-a", "   ", quotes}, "the author's name is blank"},
      {{"-a", "Ada 2", quotes}, "\"2\" (U+0032) cannot be typed in the author's name"},
      {{"-a", "Twenty-six letters exactly", quotes}, "more than the 25"},
      {{"-a", "T", "-"}, "give the files' name with --output"},
      {{"-a", "T", "-o", ".hidden", quotes}, "gives no base name"},
      {{"-a", "T", "--max", "0", quotes}, "--max takes a number"},
      {{"-a", "T", "--sort", "medium", quotes}, "--sort takes easy or hard"},
      {{"-a", "T", "-d", "Anno 1700", "--fortune", quotes},
       "\"1\" (U+0031) cannot be typed in a description"},
      {{"-a", "T", "-d", "Proverb", quotes}, "--description is for the entries of fortune"},
  };
  for (const Case& c : cases) {
    const MakeRun run = RunGlyphomake(c.arguments);
    std::string where;
    for (const std::string& a : c.arguments) where += a + " ";
    EXPECT_EQ(run.status, 64) << where;
    EXPECT_EQ(run.err.rfind("glyphomake: ", 0), 0u) << where << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << where << run.err;
    EXPECT_TRUE(DirectoryNames().empty()) << where;
  }
  const MakeRun help = RunGlyphomake({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("-- Benjamin Franklin"), std::string::npos);  // the example block
  for (const std::string option :
       {"--fold", "--fortune", "--description", "--max", "--shuffle", "--rate", "--sort",
        "--verbose", "\\- and so on", " 64 ", " 65 ", "66", "73"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

TEST_F(GlyphomakeTest, ReadsStandardInputAndNamesItInMessages) {
  const MakeRun run =
      RunGlyphomake({"-a", "T", "-q", "-o", "IN", "-"},
                    "Haste makes waste.\n-- Benjamin Franklin\n\nWell, no.\n-- X\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("glyphomake: <stdin>:4: quotation refused", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("  <stdin>:4:5: \",\" (U+002C) has no symbol\n"), std::string::npos);
  EXPECT_EQ(ReadBytes("IN.gsr").size(), 2u * kSourceRecordSize);

  const MakeRun none = RunGlyphomake({"-a", "T", "-o", "NONE", "-"}, "# nothing but a comment\n");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no quotations found"), std::string::npos);
  EXPECT_FALSE(Exists("NONE.gsr"));
}

// A file operation that fails while writing ends glyphomake as it ends the other programs, with
// the run-time error; it never took the terminal, so there is nothing to give back, and the
// files are not left half-written under their names.
TEST_F(GlyphomakeTest, AFailedWriteEndsWithTheRunTimeError) {
  ASSERT_EQ(mkdir("SAMPLE.gsr", 0755), 0);  // the source file's name is taken by a directory
  const MakeRun run = RunGlyphomake({"-a", "T", "-o", "SAMPLE", "--force", SampleQuotesPath()});
  EXPECT_GE(run.status, 2);
  EXPECT_LE(run.status, 160);
  EXPECT_EQ(run.err, "Runtime error " + std::to_string(run.status) + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"SAMPLE.gsr"}));
}

// --force over links: each link stays, and the files it leads to take the new pair, in step.
TEST_F(GlyphomakeTest, ForceReplacesTheFilesThatLinksLeadTo) {
  const std::string text = "Look before you leap.\n-- Aesop\n\nWho knows?\n-- Nobody\n";
  WriteBytes("quotes.txt", Bytes(text.begin(), text.end()));
  ASSERT_EQ(mkdir("real", 0755), 0);
  ASSERT_EQ(mkdir("play", 0755), 0);
  ASSERT_EQ(RunGlyphomake({"-a", "Old", "-q", "-o", "real/X", "quotes.txt"}).status, 0);
  ASSERT_EQ(symlink("../real/X.gsr", "play/X.gsr"), 0);
  ASSERT_EQ(symlink("../real/X.glp", "play/X.glp"), 0);

  const MakeRun run = RunGlyphomake({"-a", "New", "-q", "-f", "-o", "play/X", "quotes.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* name : {"X.gsr", "X.glp"}) {
    const std::string link = std::string("play/") + name;
    struct stat info {};
    ASSERT_EQ(lstat(link.c_str(), &info), 0) << link;
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), std::string("../real/") + name);
  }
  const Bytes source = ReadBytes("real/X.gsr");
  ASSERT_EQ(source.size(), 3u * kSourceRecordSize);
  ExpectEditorFiles(source, ReadBytes("real/X.glp"), "New");
  EXPECT_EQ(ReadBytes("play/X.gsr"), source);
  for (const std::string folder : {"real", "play"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "X.gsr" || name == "X.glp") << folder << "/" << name;
    }
  }
}

// A puzzle file's name that cannot be written ends the run with its run-time error before the
// source file is written: an old source file stays as it was, and none is made.
TEST_F(GlyphomakeTest, AnUnusablePuzzleFileNameWritesNoSourceFile) {
  const std::string text = "Look before you leap.\n-- Aesop\n";
  const Bytes oldSource(2 * kSourceRecordSize, 0x11);
  struct Case {
    const char* what;
    std::function<bool()> make;  // makes what stands at X.glp; false when this system cannot
    int status;
    bool unprivileged = false;  // run as a user who may not write a write-protected file
  };
  const std::vector<Case> cases = {
      {"a FIFO", [] { return mkfifo("X.glp", 0666) == 0; }, 5},
      {"a device node", [] { return mknod("X.glp", S_IFCHR | 0666, makedev(1, 3)) == 0; }, 5},
      {"a folder", [] { return mkdir("X.glp", 0755) == 0; }, 5},
      {"a link that leads nowhere", [] { return symlink("gone/X.glp", "X.glp") == 0; }, 2},
      {"a write-protected file",
       [] {
         WriteBytes("X.glp", Bytes(kPuzzleRecordSize, 0x22));
         return chmod("X.glp", 0444) == 0;
       },
       5, true},
  };
  for (const Case& c : cases) {
    for (const bool withOldSource : {true, false}) {
      const std::string where = std::string(c.what) + (withOldSource ? ", old X.gsr" : "");
      for (const std::string& name : DirectoryNames()) std::filesystem::remove_all(name);
      WriteBytes("quotes.txt", Bytes(text.begin(), text.end()));
      if (withOldSource) {
        WriteBytes("X.gsr", oldSource);
        ASSERT_EQ(chmod("X.gsr", 0666), 0);
      }
      if (!c.make()) continue;  // mknod needs a privilege a container may not give
      const std::vector<std::string> before = DirectoryNames();
      const MakeRun run = RunGlyphomake({"-a", "T", "-q", "-f", "-o", "X", "quotes.txt"}, "",
                                        RLIM_INFINITY, c.unprivileged);
      EXPECT_EQ(run.status, c.status) << where << ": " << run.err;
      EXPECT_EQ(run.err, "Runtime error " + std::to_string(c.status) + "\n") << where;
      EXPECT_EQ(DirectoryNames(), before) << where;
      if (withOldSource) {
        EXPECT_EQ(ReadBytes("X.gsr"), oldSource) << where;
      }
    }
  }
}

}  // namespace
