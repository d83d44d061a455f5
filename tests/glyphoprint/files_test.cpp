// glyphoprint's command line and files: a missing, empty, short, header-only or damaged puzzle
// file gives a clear message and leaves no PDF (an old one stays as it was); bad options are
// refused with a hint; the PDF goes to the named file, the default name or standard output;
// and the cipher symbols all have glyphs in the font the sheets use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "editor/editor.h"
#include "glyphoprint/glyphoprint_test_support.h"
#include "glyphoprint/sheet_fonts.h"
#include "platform/base/cp437_unicode.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 private:
  ScopedTempDir dir_;
};

// Names in the current directory other than the puzzle files and their text.
std::vector<std::string> StrayFiles() {
  std::vector<std::string> stray;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name != "BOOK.glp" && name != "BOOK.gsr" && name != "BOOK.txt" && name != "bad.glp") {
      stray.push_back(name);
    }
  }
  return stray;
}

// `bytes` with the 16-bit value at `offset` set.
std::string WithInt16(std::string bytes, size_t offset, int value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
  return bytes;
}

constexpr size_t kKeyCountOffset = 871;
constexpr size_t kFirstKeySymbolOffset = 873 + 2;

TEST_F(FilesTest, UnprintablePuzzleFilesAreReportedAndWriteNothing) {
  MakePuzzleFile("BOOK");
  const std::string good = ReadText("BOOK.glp");
  ASSERT_EQ(good.size(), static_cast<size_t>(kPuzzleRecordSize) * (kQuotationCount + 1));
  const size_t second = 2 * kPuzzleRecordSize;
  std::string otherSymbol = good;
  otherSymbol[second + kFirstKeySymbolOffset] = static_cast<char>(250);  // on no board cell
  std::string header = good;
  header = WithInt16(header, 0, 12);  // the header record with a board

  struct Case {
    const char* what;
    std::string bytes;  // the puzzle file bad.glp; "" with create false: none at all
    bool create;
    const char* message;
    mode_t type = S_IFREG;  // a folder or a FIFO of that name, where the case says so
  };
  const std::vector<Case> cases = {
      {"no file", "", false, "bad.glp: no such puzzle file"},
      {"an empty file", "", true, "bad.glp: the file is empty"},
      {"a text file", "Not a puzzle file at all.\n", true, "bad.glp: too short for a puzzle file"},
      {"only the header", good.substr(0, kPuzzleRecordSize), true,
       "bad.glp: the file holds no Glyphograms"},
      {"a header with a board", header, true, "bad.glp: damaged: its first record"},
      {"no key list", WithInt16(good, second + kKeyCountOffset, 0), true,
       "bad.glp: damaged: Glyphogram 2: its board or key list is empty"},
      {"a key symbol on no cell", otherSymbol, true, "bad.glp: damaged: Glyphogram 2:"},
      {"bytes of text", std::string(3 * kPuzzleRecordSize, 'x'), true, "bad.glp: damaged"},
      {"a folder", "", false, "bad.glp: not a puzzle file (not a plain file)", S_IFDIR},
      {"a FIFO", "", false, "bad.glp: not a puzzle file (not a plain file)", S_IFIFO},
  };
  for (const Case& c : cases) {
    fs::remove("bad.glp");
    if (c.create) WriteWholeFile("bad.glp", c.bytes);
    if (c.type == S_IFDIR) {
      ASSERT_EQ(mkdir("bad.glp", 0755), 0);
    }
    if (c.type == S_IFIFO) {
      ASSERT_EQ(mkfifo("bad.glp", 0644), 0);
    }
    WriteWholeFile("old.pdf", "the old PDF");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"bad.glp", "-o", "old.pdf"},
          std::vector<std::string>{"-a", "bad.glp"}}) {
      const CommandRun run = RunGlyphoprint(arguments);
      EXPECT_EQ(run.status, kExitUnprintable) << c.what;
      EXPECT_NE(run.errors.find(std::string("glyphoprint: ") + c.message), std::string::npos)
          << c.what << ": " << run.errors;
      EXPECT_EQ(run.errors.find("Runtime error"), std::string::npos) << c.what;
      EXPECT_EQ(ReadText("old.pdf"), "the old PDF") << c.what;
      EXPECT_FALSE(fs::exists("bad.pdf")) << c.what;
    }
    fs::remove("old.pdf");
    EXPECT_EQ(StrayFiles(), std::vector<std::string>()) << c.what;
  }
  // The file that was damaged above prints once it is whole again.
  fs::remove("bad.glp");
  WriteWholeFile("bad.glp", good);
  EXPECT_EQ(RunGlyphoprint({"bad.glp"}).status, 0);
  EXPECT_EQ(PdfPages("bad.pdf"), kQuotationCount);
}

TEST_F(FilesTest, CommandLineFaultsAndTheSelection) {
  MakePuzzleFile("BOOK");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{}, kExitUsage, "no puzzle file given"},
      {{"BOOK.glp", "BOOK.gsr"}, kExitUsage, "one puzzle file at a time"},
      {{"-p", "3", "BOOK.glp"}, kExitUsage, "--per-page takes 1, 2 or 4, not '3'"},
      {{"--paper", "legal", "BOOK.glp"}, kExitUsage, "--paper takes a4 or letter"},
      {{"--print", "-o", "x.pdf", "BOOK.glp"}, kExitUsage, "exclude each other"},
      {{"--frobnicate", "BOOK.glp"}, kExitUsage, "unknown option '--frobnicate'"},
      {{"BOOK.glp", "-o"}, kExitUsage, "needs a value"},
      // An unknown letter in a group is named by itself, wherever it stands in the group.
      {{"-xa", "BOOK.glp"}, kExitUsage, "unknown option '-x'"},
      {{"-ax", "BOOK.glp"}, kExitUsage, "unknown option '-x'"},
      {{"--answers=yes", "BOOK.glp"}, kExitUsage, "option '--answers' takes no value"},
      {{"-n", "6", "BOOK.glp"}, kExitUnprintable, "there is no Glyphogram 6; the file holds 5"},
      {{"-n", "2-9", "BOOK.glp"}, kExitUnprintable, "there is no Glyphogram 9"},
      {{"-n", "99999999999", "BOOK.glp"}, kExitUnprintable, "there is no Glyphogram 99999999999"},
      // A list that is not one of numbers and rising ranges is a bad command line, whatever
      // the file holds.
      {{"-n", "0", "BOOK.glp"}, kExitUsage, "'0' is not a Glyphogram number"},
      {{"-n", "4-2", "BOOK.glp"}, kExitUsage, "'4-2' is not a Glyphogram number"},
      {{"-n", "1,,2", "BOOK.glp"}, kExitUsage, "'' is not a Glyphogram number"},
      {{"--numbers=2-", "BOOK.glp"}, kExitUsage, "'2-' is not a Glyphogram number"},
      {{"-n", "1,x", "BOOK.glp"}, kExitUsage, "'x' is not a Glyphogram number"},
      {{"-n", "", "BOOK.glp"}, kExitUsage, "'' is not a Glyphogram number"},
      {{"-o", "no-such-folder/x.pdf", "BOOK.glp"},
       kExitNoOutput,
       "no-such-folder/x.pdf: No such file or directory"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunGlyphoprint(c.arguments);
    EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.arguments);
    EXPECT_NE(run.errors.find(c.message), std::string::npos)
        << ::testing::PrintToString(c.arguments) << ": " << run.errors;
    if (c.status == kExitUsage) {
      EXPECT_NE(run.errors.find("Try 'glyphoprint --help'"), std::string::npos) << run.errors;
    }
  }
  EXPECT_EQ(StrayFiles(), std::vector<std::string>());
}

TEST_F(FilesTest, HelpVersionAndWhereThePdfGoes) {
  const CommandRun help = RunGlyphoprint({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: glyphoprint [OPTION]... FILE.glp\n", 0), 0u) << help.output;
  for (const char* option : {"--output", "--print", "--numbers", "--per-page", "--paper",
                             "--answers", "--saved", "--version"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  const CommandRun version = RunGlyphoprint({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "glyphoprint (Glypho) " GLYPHO_VERSION "\n");

  MakePuzzleFile("BOOK");
  // Names are found without regard to letter case, as the player finds them; the default
  // output is the base name with .pdf, here.
  fs::create_directory("sub");
  fs::rename("BOOK.glp", "sub/Book.GLP");
  fs::current_path("sub");
  EXPECT_EQ(RunGlyphoprint({"book.glp", "-n", "1"}).status, 0);
  EXPECT_EQ(PdfPages("book.pdf"), 1);
  fs::current_path("..");
  ASSERT_EQ(RunGlyphoprint({"sub/Book.GLP", "-n", "1-2"}).status, 0);
  EXPECT_EQ(PdfPages("Book.pdf"), 2) << "written in the current folder";
  // Standard output.
  const CommandRun piped = RunGlyphoprint({"-o", "-", "-n", "3", "sub/Book.GLP"});
  ASSERT_EQ(piped.status, 0) << piped.errors;
  EXPECT_EQ(piped.output.rfind("%PDF-", 0), 0u);
  WriteWholeFile("piped.pdf", piped.output);
  EXPECT_EQ(PdfPages("piped.pdf"), 1);
}

TEST(SheetFonts, EveryCipherSymbolHasAGlyphInTheSymbolFont) {
  std::vector<char32_t> symbols;
  for (uint8_t symbol : symbolAlphabet) symbols.push_back(Cp437ToUnicode(symbol));
  ASSERT_EQ(symbols.size(), 30u);
  EXPECT_EQ(GlyphsMissingFrom(kSymbolFont, symbols), std::vector<char32_t>());
  // The check can fail: a private-use code point is in no DejaVu font.
  EXPECT_EQ(GlyphsMissingFrom(kSymbolFont, {U'\uE000', symbols[0]}),
            std::vector<char32_t>{U'\uE000'});
  std::string problem;
  EXPECT_NE(FontFileFor(kSymbolFont, problem).find("DejaVuSans"), std::string::npos) << problem;
  EXPECT_NE(FontFileFor(kMonoFont, problem).find("DejaVuSansMono"), std::string::npos) << problem;
  EXPECT_EQ(FontFileFor("Glypho No Such Font", problem), "");
  EXPECT_NE(problem.find("is not installed"), std::string::npos) << problem;
}

}  // namespace
