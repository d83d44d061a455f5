// glyphomake's input: each refused block reported once with every reason and a hint, the
// folding of typographic characters, the escape for a quotation line that starts with a dash,
// the exit statuses, input that is no text or never ends, and no temporary file after a failed
// write; the stream reader over endless and hostile sources.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "glyphomake/glyphomake.h"
#include "glyphomake_test_support.h"

namespace {

class GlyphomakeInputTest : public PuzzleDataTest {};

const char kQuotationTakes[] =
    "  hint: a quotation holds only the letters A to Z, the space and ' . ? -\n";
const char kDescriptionTakes[] =
    "  hint: a description takes only letters, the space and ! ' - . ?\n";
const char kFoldHint[] =
    "  hint: --fold turns curly quotes, dashes, accented letters and ! into what the editor "
    "takes and drops , ; : \" ( )\n";
const char kNumbersHint[] = "  hint: write numbers and signs as words, or leave them out\n";

// Texts checked with --check from standard input: the whole report, the summary, the status.
TEST_F(GlyphomakeInputTest, EachRefusedBlockIsReportedOnceWithEveryReason) {
  struct Case {
    std::string name, input, err, out;
    int status;
  };
  const std::vector<Case> cases = {
      {"quotation and description both at fault: one block, one refusal",
       "Don\u2019t panic, 2day!\n-- Anno 1700\n",
       std::string("glyphomake: <stdin>:1: quotation refused, skipped (8 reasons):\n"
                   "  <stdin>:1:4: \"\u2019\" (U+2019) has no symbol\n"
                   "  <stdin>:1:12: \",\" (U+002C) has no symbol\n"
                   "  <stdin>:1:14: \"2\" (U+0032) has no symbol\n"
                   "  <stdin>:1:18: \"!\" (U+0021) has no symbol\n"
                   "  <stdin>:2:9: \"1\" (U+0031) cannot be typed in the description\n"
                   "  <stdin>:2:10: \"7\" (U+0037) cannot be typed in the description\n"
                   "  <stdin>:2:11: \"0\" (U+0030) cannot be typed in the description\n"
                   "  <stdin>:2:12: \"0\" (U+0030) cannot be typed in the description\n") +
           kQuotationTakes + kFoldHint + kNumbersHint + kDescriptionTakes,
       "<stdin>: 0 of 1 quotation accepted, 1 refused\n", 1},
      {"a display line too wide, named with its length and the limit",
       "A bbbbbbbbbbbbbbbbbbbbbbbbb cccccccccc\n-- Wide\n",
       "glyphomake: <stdin>:1: quotation refused, skipped (1 reason):\n"
       "  <stdin>:1: display line 2 of 2, \"bbbbbbbbbbbbbbbbbbbbbbbbb cccccccccc\", would have 36 "
       "characters, more than the 34 that line up\n"
       "  hint: the 38 characters are cut into 2 lines, each at the last space within the first 23 "
       "characters of the rest; shorten the quotation or use shorter words near the cuts\n",
       "<stdin>: 0 of 1 quotation accepted, 1 refused\n", 1},
      {"a line far longer than any quotation: refused once, its length counted",
       std::string(5000, 'a') + "\n-- Long\n",
       "glyphomake: <stdin>:1: quotation refused, skipped (1 reason):\n"
       "  <stdin>:1: the quotation has 5000 characters and does not fit in the editor's two rows "
       "of 50, broken at a space (101 at most)\n"
       "  hint: shorten the quotation, or make two of it\n",
       "<stdin>: 0 of 1 quotation accepted, 1 refused\n", 1},
      {"more than ten characters without a symbol: ten listed, the rest counted",
       "1 2 3 4 5 6 7 8 9 10 11\n-- Count\n",
       [] {
         std::string err = "glyphomake: <stdin>:1: quotation refused, skipped (11 reasons):\n";
         const int columns[] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19};
         const char* digits = "1234567891";
         for (int i = 0; i < 10; ++i) {
           char code[8];
           std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(digits[i]));
           err += "  <stdin>:1:" + std::to_string(columns[i]) + ": \"" + digits[i] + "\" (U+" +
                  code + ") has no symbol\n";
         }
         return err + "  <stdin>:and 3 more characters that cannot be taken\n" + kQuotationTakes +
                kNumbersHint;
       }(),
       "<stdin>: 0 of 1 quotation accepted, 1 refused\n", 1},
      {"a quotation line that starts with a dash, escaped with a backslash",
       "\\- and so on - as they say.\n  \\-- or so.\n-- Anonymous\n", "",
       "<stdin>: 1 of 1 quotation accepted, 0 refused\n", 0},
      {"the same lines without the escape are descriptions and a comment",
       "- and so on - as they say.\n  -- or so.\n-- Anonymous\n",
       "glyphomake: <stdin>:1: quotation refused, skipped (1 reason):\n"
       "  <stdin>:1: a description line with no quotation before it\n"
       "  hint: put the quotation on the lines above its description; start a quotation line that "
       "begins with a dash with a backslash: \\-\n"
       "glyphomake: <stdin>:2: quotation refused, skipped (1 reason):\n"
       "  <stdin>:2: a description line with no quotation before it\n"
       "  hint: put the quotation on the lines above its description; start a quotation line that "
       "begins with a dash with a backslash: \\-\n"
       "glyphomake: <stdin>:3: quotation refused, skipped (1 reason):\n"
       "  <stdin>:3: a description line with no quotation before it\n"
       "  hint: put the quotation on the lines above its description; start a quotation line that "
       "begins with a dash with a backslash: \\-\n",
       "<stdin>: 0 of 3 quotations accepted, 3 refused\n", 1},
      {"bytes that are no UTF-8 and control characters named by their codes",
       "Caf\xE9 \x1A\n-- X\n",
       std::string("glyphomake: <stdin>:1: quotation refused, skipped (2 reasons):\n"
                   "  <stdin>:1:4: byte 0xE9 (not UTF-8) has no symbol\n"
                   "  <stdin>:1:6: the control character U+001A has no symbol\n") +
           kQuotationTakes + kNumbersHint,
       "<stdin>: 0 of 1 quotation accepted, 1 refused\n", 1},
  };
  for (const Case& c : cases) {
    const MakeRun run = RunGlyphomake({"--check", "-"}, c.input);
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.status, c.status) << c.name;
  }
}

TEST_F(GlyphomakeInputTest, StrictCountsRefusedBlocksNotReasons) {
  const MakeRun run =
      RunGlyphomake({"-a", "T", "--strict", "-o", "X", "-"}, "Fine.\n-- A\n\nBad, 1.\n-- Anno 2\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      run.err.ends_with("glyphomake: --strict: 1 of 2 quotations refused; nothing "
                        "written\n"))
      << run.err;
  EXPECT_TRUE(DirectoryNames().empty());
}

// --fold: each kind of the table, in the quotation and the description; without it the same
// text is refused and nothing is changed.
TEST_F(GlyphomakeInputTest, FoldTurnsTypographicTextIntoWhatTheEditorTakes) {
  struct Case {
    std::string quotation, description;
    std::string row1, wantDescription;
  };
  const std::vector<Case> cases = {
      {"It\u2019s \u2018quoted\u2019 \u2014 isn\u2019t it\u2026", "Anon \u2013 or not",
       "IT'S 'QUOTED' - ISN'T IT...", "Anon - or not"},
      {"Caf\u00e9, cr\u00e8me br\u00fbl\u00e9e; \u0153uvre!", "Moli\u00e8re, \u201cTartuffe\u201d!",
       "CAFE CREME BRULEE OEUVRE.", "Moliere Tartuffe!"},
      {"\u201cFine\u201d (said he): done", "Stra\u00dfe \ufb01ne", "FINE SAID HE DONE",
       "Strasse fine"},
      {"and,or [so]on", "\u00c6sop", "AND OR SO ON", "AEsop"},
  };
  std::string text;
  for (const Case& c : cases) text += c.quotation + "\n-- " + c.description + "\n\n";

  const MakeRun plain = RunGlyphomake({"-a", "T", "-q", "-o", "PLAIN", "-"}, text);
  EXPECT_EQ(plain.status, 1);
  EXPECT_FALSE(Exists("PLAIN.gsr"));  // every one refused: nothing to write

  const MakeRun run = RunGlyphomake({"-a", "T", "--fold", "-o", "FOLD", "-"}, text);
  ASSERT_EQ(run.status, 0) << run.err;
  const Bytes source = ReadBytes("FOLD.gsr");
  ASSERT_EQ(source.size(), (cases.size() + 1) * kSourceRecordSize);
  for (size_t n = 1; n <= cases.size(); ++n) {
    const SourceRecord r = SourceRecordOf(source, static_cast<int>(n));
    EXPECT_EQ(r.quoteRow1, cases[n - 1].row1) << n;
    EXPECT_EQ(r.description, cases[n - 1].wantDescription) << n;
  }
  // Every change is reported where it stands.
  const std::vector<std::string> warnings = Lines(run.err);
  EXPECT_EQ(warnings.size(), 30u) << run.err;
  EXPECT_EQ(warnings[0],
            "glyphomake: <stdin>:1:3: \"\u2019\" (U+2019) folded to \"'\" (warning: --fold)");
  EXPECT_NE(run.err.find("glyphomake: <stdin>:4:26: \"!\" (U+0021) folded to \".\" (warning: "
                         "--fold)\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("glyphomake: <stdin>:10:4: \",\" (U+002C) replaced by a space "
                         "(warning: --fold)\n"),
            std::string::npos)
      << run.err;

  const MakeRun quiet = RunGlyphomake({"-a", "T", "--fold", "-q", "-f", "-o", "FOLD", "-"}, text);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out, "");
}

// What UTF-8 is, with --fold: overlong forms (of 2, 3 and 4 bytes), surrogates, code points past
// U+10FFFF and a sequence cut by the line's end are no UTF-8, each of their bytes a character of
// its own that has no symbol, never folded; the shortest forms on either side of each bound are
// characters (without a symbol unless the table folds them).
TEST_F(GlyphomakeInputTest, FoldTakesOnlyWellFormedUtf8) {
  auto notUtf8 = [](int column, const std::vector<std::string>& bytes) {
    std::vector<std::string> reasons;
    for (const std::string& b : bytes) {
      reasons.push_back("<stdin>:1:" + std::to_string(column++) + ": byte 0x" + b +
                        " (not UTF-8) has no symbol");
    }
    return reasons;
  };
  auto character = [](const std::string& bytes, const std::string& code) {
    return std::vector<std::string>{"<stdin>:1:4: \"" + bytes + "\" (U+" + code +
                                    ") has no symbol"};
  };
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> reasons;  // none: accepted
  };
  const Case cases[] = {
      {"e acute", "Caf\xC3\xA9 noir", {}},
      {"e acute at the line's end", "Cafe\xC3\xA9", {}},
      {"a lead byte at the line's end", "Cafe\xC3", notUtf8(5, {"C3"})},
      {"! in two bytes", "Caf\xC0\xA1 noir", notUtf8(4, {"C0", "A1"})},
      {"U+0080, the first of two bytes",
       "Caf\xC2\x80 noir",
       {"<stdin>:1:4: the control character U+0080 has no symbol"}},
      {"e acute in three bytes", "Caf\xE0\x83\xA9 noir", notUtf8(4, {"E0", "83", "A9"})},
      {"U+07FF in three bytes", "Caf\xE0\x9F\xBF noir", notUtf8(4, {"E0", "9F", "BF"})},
      {"U+0800, the first of three bytes", "Caf\xE0\xA0\x80 noir",
       character("\xE0\xA0\x80", "0800")},
      {"e acute in four bytes", "Caf\xF0\x80\x83\xA9 noir", notUtf8(4, {"F0", "80", "83", "A9"})},
      {"U+FFFF in four bytes", "Caf\xF0\x8F\xBF\xBF noir", notUtf8(4, {"F0", "8F", "BF", "BF"})},
      {"U+10000, the first of four bytes", "Caf\xF0\x90\x80\x80 noir",
       character("\xF0\x90\x80\x80", "10000")},
      {"the right quote in four bytes", "It\xF0\x82\x80\x99s",
       notUtf8(3, {"F0", "82", "80", "99"})},
      {"U+D7FF", "Caf\xED\x9F\xBF noir", character("\xED\x9F\xBF", "D7FF")},
      {"the surrogate U+D800", "Caf\xED\xA0\x80 noir", notUtf8(4, {"ED", "A0", "80"})},
      {"the surrogate U+DFFF", "Caf\xED\xBF\xBF noir", notUtf8(4, {"ED", "BF", "BF"})},
      {"U+E000", "Caf\xEE\x80\x80 noir", character("\xEE\x80\x80", "E000")},
      {"U+10FFFF, the last", "Caf\xF4\x8F\xBF\xBF noir", character("\xF4\x8F\xBF\xBF", "10FFFF")},
      {"past U+10FFFF", "Caf\xF4\x90\x80\x80 noir", notUtf8(4, {"F4", "90", "80", "80"})},
  };
  for (const Case& c : cases) {
    const MakeRun run = RunGlyphomake({"--check", "--fold", "-q", "-"}, c.line + "\n-- X\n");
    std::vector<std::string> reasons;
    for (const std::string& line : Lines(run.err)) {
      if (line.rfind("  <stdin>:1:", 0) == 0) reasons.push_back(line.substr(2));
    }
    EXPECT_EQ(reasons, c.reasons) << c.name << "\n" << run.err;
    EXPECT_EQ(run.status, c.reasons.empty() ? 0 : 1) << c.name << "\n" << run.err;
  }
}

// Exit statuses: a bad command line (64), input that is not text (65), input that cannot be read
// or is no file (66), files that cannot be written there (73); nothing is written.
TEST_F(GlyphomakeInputTest, InputThatCannotBeReadGivesItsOwnStatus) {
  ASSERT_EQ(mkdir("folder", 0755), 0);
  struct Case {
    std::vector<std::string> arguments;
    std::string input, message;
    int status;
  };
  const std::vector<Case> cases = {
      {{"folder"}, "", "glyphomake: folder: is a folder, not a file of quotations\n", 66},
      {{"/dev/zero"}, "", "glyphomake: /dev/zero: is a device, not a file of quotations\n", 66},
      {{"no-such-file.txt"}, "", "glyphomake: no-such-file.txt: No such file or directory\n", 66},
      {{"-o", "X", "-"},
       "Look before you leap.\n-- Aesop\n" + std::string(100, '\0'),
       "glyphomake: <stdin>: not a text file (a control byte at offset 31); nothing written\n",
       65},
      {{"-o", "nowhere/X", "-"},
       "Look.\n-- A\n",
       "glyphomake: nowhere/: No such file or directory\n",
       73},
      {{"--bogus", "-"},
       "",
       "glyphomake: unknown option '--bogus'\n"
       "Try 'glyphomake --help' for more information.\n",
       64},
  };
  // Standard input from a device that never ends.
  const std::string command = GlyphomakePath() + " -n - </dev/zero 2>err.txt";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 66) << status;
  const Bytes err = ReadBytes("err.txt");
  EXPECT_EQ(std::string(err.begin(), err.end()),
            "glyphomake: <stdin>: is a device, not a file of quotations\n");
  std::filesystem::remove("err.txt");

  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"-a", "T"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const MakeRun run = RunGlyphomake(arguments, c.input);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"folder"})) << c.message;
  }
}

// Control characters make the input binary only past 256 of them, and then only while they are
// more than one byte in 16: on both sides of each bound. Below them the block is a quotation
// with characters that have no symbol (refused, status 1); past them the input is not text.
TEST_F(GlyphomakeInputTest, ControlCharactersAreTextUpToTheirBounds) {
  const std::string controls(256, '\x01');
  const std::string end = "\n-- A\n";
  auto notText = [](int offset) {
    return "glyphomake: <stdin>: not a text file (a control byte at offset " +
           std::to_string(offset) + "); nothing written\n";
  };
  struct Case {
    const char* name;
    std::string input;
    int status;
    std::string message;  // the whole standard error when not text
  };
  const Case cases[] = {
      {"256 control bytes", controls + end, 1, ""},
      {"257 control bytes", controls + '\x01' + end, 65, notText(256)},
      // The 257th at offset 4112: 257 in 4113 bytes, less than one in 16.
      {"the 257th after 4112 bytes", controls + std::string(3856, 'a') + '\x01' + end, 1, ""},
      // At offset 4111: 257 in 4112 bytes, exactly one in 16, not more.
      {"the 257th after 4111 bytes", controls + std::string(3855, 'a') + '\x01' + end, 1, ""},
      // At offset 4110: 257 in 4111 bytes, more than one in 16.
      {"the 257th after 4110 bytes", controls + std::string(3854, 'a') + '\x01' + end, 65,
       notText(4110)},
  };
  for (const Case& c : cases) {
    const MakeRun run = RunGlyphomake({"--check", "-"}, c.input);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
    if (c.status == 65) {
      EXPECT_EQ(run.err, c.message) << c.name;
    } else {
      EXPECT_EQ(run.err.find("not a text file"), std::string::npos) << c.name << "\n" << run.err;
      EXPECT_TRUE(run.out.ends_with("0 of 1 quotation accepted, 1 refused\n")) << c.name << "\n"
                                                                               << run.out;
    }
  }
}

// A disk that fills up while the files are written: the run-time error, and neither a
// temporary file nor a part of a file is left; a file that stood there is kept whole.
TEST_F(GlyphomakeInputTest, AFullDiskLeavesNoTemporaryFile) {
  const Bytes old(kPuzzleRecordSize, 0x55);
  for (const bool existing : {false, true}) {
    for (const std::string& name : DirectoryNames()) std::filesystem::remove(name);
    if (existing) WriteBytes("SAMPLE.glp", old);
    // Room for three source records of the sample's twenty and more.
    const MakeRun run = RunGlyphomake({"-a", "T", "-f", "-o", "SAMPLE", SampleQuotesPath()}, "",
                                      rlim_t{3 * kSourceRecordSize});
    EXPECT_EQ(run.status, 101) << existing;
    EXPECT_EQ(run.err, "Runtime error 101\n") << existing;
    EXPECT_EQ(run.out, "") << existing;
    if (existing) {
      EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"SAMPLE.glp"}));
      EXPECT_EQ(ReadBytes("SAMPLE.glp"), old);
    } else {
      EXPECT_TRUE(DirectoryNames().empty());
    }
  }
}

// --- The stream reader, in the process.

// A child process that writes `chunk` to the returned descriptor's other end, `times` times
// (forever when 0), then `tail`.
struct Writer {
  pid_t pid = -1;
  int fd = -1;
};
Writer StartWriter(const std::string& chunk, size_t times, const std::string& tail) {
  int p[2];
  if (pipe(p) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    for (size_t n = 0; times == 0 || n < times; ++n) {
      if (write(p[1], chunk.data(), chunk.size()) < 0) _exit(0);
    }
    if (write(p[1], tail.data(), tail.size()) < 0) _exit(0);
    _exit(0);
  }
  close(p[1]);
  return {pid, p[0]};
}

void StopWriter(Writer& w) {
  close(w.fd);
  kill(w.pid, SIGKILL);
  waitpid(w.pid, nullptr, 0);
}

// Blocks come one at a time from a source that never ends: the reader never waits for the end.
// Runs that keep no quotation they will not write: --check keeps none (unless --rate), --max N
// without --shuffle or --sort only its first N. Their peak memory over 12 000 quotations is
// within a small margin of the same run over 20; keeping the 10 000 a file holds would take
// some 20 MiB more.
TEST_F(GlyphomakeInputTest, RunsKeepNoQuotationTheyWillNotWrite) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds freed memory back, so its peak grows with any work";
#endif
  auto writeQuotations = [](const std::string& name, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += "The quick brown fox jumps over the lazy dog.\n-- Anon\n\n";
    WriteBytes(name, Bytes(text.begin(), text.end()));
  };
  writeQuotations("few.txt", 20);
  writeQuotations("many.txt", 12000);
  constexpr long kMarginKb = 4096;
  const struct {
    std::vector<std::string> options;
  } cases[] = {
      {{"-n"}},
      {{"--check", "--max", "3"}},
      {{"-a", "Me", "--force", "--max", "5"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> few = c.options, many = c.options;
    few.push_back("few.txt");
    many.push_back("many.txt");
    const MakeRun small = RunGlyphomake(few);
    const MakeRun large = RunGlyphomake(many);
    ASSERT_NE(large.status, -1) << c.options[0];
    EXPECT_EQ(large.status, 0) << large.err;
    EXPECT_LE(large.peakKb, small.peakKb + kMarginKb)
        << c.options[0] << ": " << small.peakKb << " KiB for 20, " << large.peakKb << " for 12000";
  }
}

TEST(GlyphomakeStreamTest, BlocksAreReadOneAtATimeFromAnEndlessSource) {
  Writer w = StartWriter("Look before you leap.\n-- Aesop\n\n", 0, "");
  ASSERT_GE(w.fd, 0);
  BlockReader reader;
  reader.lines.fd = w.fd;
  QuotationBlock block;
  for (int n = 1; n <= 3000; ++n) {
    ASSERT_EQ(ReadBlock(reader, block), BlockResult::Block) << n;
    EXPECT_EQ(block.firstLine, 3 * n - 2);
    SourceRecord record;
    const BlockVerdict v = CheckBlock(block, false, false, record);
    ASSERT_TRUE(v.accepted) << n;
    EXPECT_EQ(record.quoteRow1, "LOOK BEFORE YOU LEAP.");
  }
  StopWriter(w);
}

// A line of a megabyte keeps only its first kLineKeepMax bytes and counts the rest; so does a
// quotation block of many lines, which keeps only its first lines.
TEST(GlyphomakeStreamTest, LongLinesAndBlocksAreCutAndCounted) {
  Writer w = StartWriter(std::string(4096, 'a'), 256, "\nnext\n");
  ASSERT_GE(w.fd, 0);
  LineReader reader;
  reader.fd = w.fd;
  std::string line;
  size_t length = 0;
  ASSERT_EQ(ReadTextLine(reader, line, length), LineResult::Line);
  EXPECT_EQ(line, std::string(kLineKeepMax, 'a'));
  EXPECT_EQ(length, 4096u * 256u);
  ASSERT_EQ(ReadTextLine(reader, line, length), LineResult::Line);
  EXPECT_EQ(line, "next");
  EXPECT_EQ(reader.lineNumber, 2);
  EXPECT_EQ(ReadTextLine(reader, line, length), LineResult::End);
  StopWriter(w);

  Writer many = StartWriter("word word word\n", 100000, "-- Many\n");
  BlockReader blocks;
  blocks.lines.fd = many.fd;
  QuotationBlock block;
  ASSERT_EQ(ReadBlock(blocks, block), BlockResult::Block);
  EXPECT_EQ(block.quotation.size(), kBlockLinesMax);
  EXPECT_EQ(block.quotationLines, 100000);
  EXPECT_EQ(block.quotationLength, 1400000u);
  SourceRecord record;
  const BlockVerdict v = CheckBlock(block, false, false, record);
  EXPECT_FALSE(v.accepted);
  ASSERT_EQ(v.reasons.size(), 1u);
  EXPECT_EQ(v.reasons[0].rfind("1: the quotation has 1400000 characters", 0), 0u) << v.reasons[0];
  StopWriter(many);
}

// Devices that never end and binary data stop the reader within its first buffer.
TEST(GlyphomakeStreamTest, EndlessBinarySourcesAreNotText) {
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    LineReader reader;
    reader.fd = open(device, O_RDONLY);
    ASSERT_GE(reader.fd, 0) << device;
    std::string line;
    size_t length = 0;
    LineResult result = LineResult::Line;
    for (int n = 0; n < 100 && result == LineResult::Line; ++n) {
      result = ReadTextLine(reader, line, length);
    }
    EXPECT_EQ(result, LineResult::NotText) << device;
    EXPECT_LT(reader.offset, reader.buffer.size()) << device;
    close(reader.fd);
  }
}

// Control characters: a few (the backspaces of overstruck letters in old text files) are
// characters of the text; many are binary input, found within a bounded count of them.
TEST(GlyphomakeStreamTest, ManyControlCharactersAreNotText) {
  Writer few = StartWriter("It's a very _\b_\bUN\b\bunlucky week.\n", 20, "");
  LineReader text;
  text.fd = few.fd;
  std::string line;
  size_t length = 0;
  int lines = 0;
  LineResult result;
  while ((result = ReadTextLine(text, line, length)) == LineResult::Line) ++lines;
  EXPECT_EQ(result, LineResult::End);
  EXPECT_EQ(lines, 20);
  StopWriter(few);

  Writer many = StartWriter("ab\x01\x02\x03\n", 0, "");
  LineReader binary;
  binary.fd = many.fd;
  while ((result = ReadTextLine(binary, line, length)) == LineResult::Line) {
  }
  EXPECT_EQ(result, LineResult::NotText);
  EXPECT_LT(binary.badByteAt, 1000u);
  StopWriter(many);
}

// Only a byte order mark that opens the input is dropped.
TEST(GlyphomakeStreamTest, AByteOrderMarkIsDroppedOnlyAtTheStart) {
  Writer w = StartWriter(
      "\xEF\xBB\xBF"
      "ab\n\xEF\xBB\xBF"
      "cd\n",
      1, "");
  LineReader reader;
  reader.fd = w.fd;
  std::string line;
  size_t length = 0;
  ASSERT_EQ(ReadTextLine(reader, line, length), LineResult::Line);
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(length, 2u);
  ASSERT_EQ(ReadTextLine(reader, line, length), LineResult::Line);
  EXPECT_EQ(line,
            "\xEF\xBB\xBF"
            "cd");
  StopWriter(w);
}

}  // namespace
