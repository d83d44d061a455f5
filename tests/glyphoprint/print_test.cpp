// glyphoprint --print through the printer setting the programs share: a plain file receives the
// PDF, a printer that is not ready gets nothing and says so, and, on a CUPS scheduler of the
// test's own (where cupsd is installed), the raw test queue receives exactly one job, the PDF.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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
  // A printer device whose every write fails: the kernel's full device, as a node of our own.
  if (mknod("full", S_IFCHR | 0666, makedev(1, 7)) != 0) return;  // needs CAP_MKNOD
  const std::string device = (fs::current_path() / "full").string();
  const CommandRun full =
      RunGlyphoprint({"--print", "BOOK.glp"}, {"GLYPHO_PRINTER=device:" + device});
  EXPECT_EQ(full.status, kExitNoOutput);
  EXPECT_NE(full.errors.find("failed: Runtime error 160"), std::string::npos) << full.errors;
}

TEST_F(PrintTest, CupsTestQueueReceivesOneJobAndAStoppedQueueNone) {
  const TestCupsScheduler cups;
  if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups)";
  ASSERT_EQ(cups.why(), "");

  const CommandRun stopped = RunGlyphoprint(
      {"--print", "BOOK.glp"}, {cups.ServerSetting(), "GLYPHO_PRINTER=cups:glypho-test-stopped"});
  EXPECT_EQ(stopped.status, kExitNoOutput);
  EXPECT_NE(stopped.errors.find("cups:glypho-test-stopped) is not ready"), std::string::npos)
      << stopped.errors;

  const CommandRun printed =
      RunGlyphoprint({"--print", "--answers", "-p", "4", "BOOK.glp"},
                     {cups.ServerSetting(), "GLYPHO_PRINTER=cups:glypho-test"});
  ASSERT_EQ(printed.status, 0) << printed.errors;
  const std::set<fs::path> arrived = cups.NewJobs({}, 30000);
  ASSERT_EQ(arrived.size(), 1u) << "one job reaches the backend";
  const std::string job = arrived.begin()->string();
  EXPECT_EQ(ReadText(job).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(PdfPages(job), 3);
  // No second job follows.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(cups.Jobs(), arrived);
}

}  // namespace
