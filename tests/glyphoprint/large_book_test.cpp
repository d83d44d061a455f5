// glyphoprint on large puzzle files: every Glyphogram number of the file can be chosen, however
// many digits it has, and the memory a run needs does not grow with the number printed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "glyphoprint/glyphoprint_test_support.h"
#include "puzzle/puzzle_record.h"
#include "test_support/temp_dir.h"

namespace {

class LargeBookTest : public ::testing::Test {
 protected:
  void SetUp() override { MakePuzzleFile("BOOK"); }

  // NAME.glp with BOOK.glp's header and `count` Glyphograms, BOOK's five over and over.
  static void MakeLargeFile(const std::string& name, int count) {
    const std::string book = ReadText("BOOK.glp");
    ASSERT_EQ(book.size(), static_cast<size_t>((kQuotationCount + 1) * kPuzzleRecordSize));
    std::string bytes = book.substr(0, kPuzzleRecordSize);
    bytes.reserve(static_cast<size_t>(count + 1) * kPuzzleRecordSize);
    for (int n = 0; n < count; ++n) {
      bytes += book.substr(static_cast<size_t>(1 + n % kQuotationCount) * kPuzzleRecordSize,
                           kPuzzleRecordSize);
    }
    WriteWholeFile(name, bytes);
  }

 private:
  ScopedTempDir dir_;
};

TEST_F(LargeBookTest, EveryNumberOfTheFileCanBeChosen) {
  MakeLargeFile("big.glp", 12000);
  struct Case {
    const char* numbers;
    int status;
    int pages;
    const char* found;  // in the errors, or in the text of the last page
  };
  const std::vector<Case> cases = {
      {"10000", 0, 1, "10000."},
      {"9999-10001", 0, 3, "10001."},
      {"12000", 0, 1, "12000."},
      {"3,11999", 0, 2, "11999."},
      {"12001", kExitUnprintable, 0, "there is no Glyphogram 12001; the file holds 12000"},
      {"11000-99999", kExitUnprintable, 0, "there is no Glyphogram 99999"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunGlyphoprint({"-n", c.numbers, "big.glp", "-o", "out.pdf"});
    EXPECT_EQ(run.status, c.status) << c.numbers << ": " << run.errors;
    if (c.status != 0) {
      EXPECT_NE(run.errors.find(c.found), std::string::npos) << c.numbers << ": " << run.errors;
      continue;
    }
    EXPECT_EQ(PdfPages("out.pdf"), c.pages) << c.numbers;
    EXPECT_NE(PdfText("out.pdf", c.pages, c.pages).find(c.found), std::string::npos) << c.numbers;
  }
}

// The largest resident size, in KiB, of a glyphoprint run with these arguments.
long PeakKib(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {BinPath("glyphoprint")};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss;
}

// The pages and the PDF are made and handed on one by one: 25 times the Glyphograms, with their
// answers, need hardly more memory. Keeping the book or its PDF would need megabytes more.
TEST_F(LargeBookTest, PeakMemoryDoesNotGrowWithTheBook) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds freed memory back, so its peak grows with any work";
#endif
  constexpr int kSmall = 200;
  constexpr int kLarge = 5000;
  constexpr long kSlackKib = 4096;
  MakeLargeFile("small.glp", kSmall);
  MakeLargeFile("large.glp", kLarge);
  const long small = PeakKib({"-a", "small.glp", "-o", "small.pdf"});
  const long large = PeakKib({"-a", "large.glp", "-o", "large.pdf"});
  ASSERT_GT(small, 0);
  ASSERT_GT(large, 0);
  EXPECT_LE(large, small + kSlackKib) << "200: " << small << " KiB, 5000: " << large << " KiB";
  EXPECT_GT(PdfPages("large.pdf"), kLarge);
}

}  // namespace
