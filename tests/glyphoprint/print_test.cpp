// glyphoprint --print through the printer setting the programs share: a plain file receives the
// PDF, a printer that is not ready gets nothing and says so, and, where a CUPS scheduler can be
// started here (as root, with cupsd), the raw test queue receives exactly one job, the PDF.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "glyphoprint/glyphoprint_test_support.h"
#include "test_support/cups_queues.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override { MakePuzzleFile("BOOK"); }

 private:
  ScopedTempDir dir_;
};

TEST_F(PrintTest, FilePrinterGetsThePdfAndANotReadyPrinterNothing) {
  const std::string file = (fs::current_path() / "printed.prn").string();
  const CommandRun printed =
      RunGlyphoprint({"--print", "-p", "2", "BOOK.glp"}, {"GLYPHO_PRINTER=file:" + file});
  ASSERT_EQ(printed.status, 0) << printed.errors;
  EXPECT_EQ(ReadText(file).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(PdfPages(file), 3);
  EXPECT_FALSE(fs::exists("BOOK.pdf")) << "--print writes no file of its own";

  struct Case {
    const char* printer;
    const char* message;
  };
  for (const Case& c : {Case{"device:/dev/glypho-no-such-printer", "is not ready: it is off line"},
                        Case{"lpt1", "the printer (none ("}}) {
    const CommandRun run =
        RunGlyphoprint({"--print", "BOOK.glp"}, {std::string("GLYPHO_PRINTER=") + c.printer});
    EXPECT_EQ(run.status, kExitNoOutput) << c.printer;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.printer << ": " << run.errors;
  }
  const CommandRun full = RunGlyphoprint({"--print", "BOOK.glp"}, {"GLYPHO_PRINTER=/dev/full"});
  EXPECT_EQ(full.status, kExitNoOutput);
  EXPECT_NE(full.errors.find("failed: Runtime error 160"), std::string::npos) << full.errors;
}

// The PDF jobs that arrived since `before`, waiting up to 30 s for the first.
std::vector<fs::path> NewPdfJobs(const std::set<fs::path>& before, int waitMs) {
  std::vector<fs::path> arrived;
  for (int waited = 0; waited <= waitMs; waited += 100) {
    for (const fs::path& job : CupsJobs()) {
      if (before.count(job) == 0 && ReadText(job.string()).rfind("%PDF-", 0) == 0) {
        arrived.push_back(job);
      }
    }
    if (!arrived.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return arrived;
}

TEST_F(PrintTest, CupsTestQueueReceivesOneJobAndAStoppedQueueNone) {
  const std::string why = SetUpCupsQueues();
  if (!why.empty()) GTEST_SKIP() << why;

  const std::set<fs::path> before = CupsJobs();
  const CommandRun stopped =
      RunGlyphoprint({"--print", "BOOK.glp"}, {"GLYPHO_PRINTER=cups:glypho-test-stopped"});
  EXPECT_EQ(stopped.status, kExitNoOutput);
  EXPECT_NE(stopped.errors.find("cups:glypho-test-stopped) is not ready"), std::string::npos)
      << stopped.errors;

  const CommandRun printed = RunGlyphoprint({"--print", "--answers", "-p", "4", "BOOK.glp"},
                                            {"GLYPHO_PRINTER=cups:glypho-test"});
  ASSERT_EQ(printed.status, 0) << printed.errors;
  std::vector<fs::path> arrived = NewPdfJobs(before, 30000);
  ASSERT_EQ(arrived.size(), 1u) << "one job reaches the backend within 30 s";
  EXPECT_EQ(PdfPages(arrived[0].string()), 3);
  // No second job follows.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::set<fs::path> seen = before;
  seen.insert(arrived[0]);
  EXPECT_TRUE(NewPdfJobs(seen, 0).empty());
  std::error_code ignored;
  fs::remove(arrived[0], ignored);
}

}  // namespace
