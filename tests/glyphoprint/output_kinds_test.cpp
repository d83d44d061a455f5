// What glyphoprint does with each kind of thing that -o names: a device node or a FIFO gets the
// PDF as a stream and stays what it was, a link stays and the file it leads to is replaced, and
// a folder, a socket, a link that leads nowhere, the puzzle file itself and the names of puzzle
// and source files are refused with nothing written.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <filesystem>
#include <functional>

#include "glyphoprint/glyphoprint_test_support.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class OutputKindsTest : public ::testing::Test {
 private:
  ScopedTempDir dir_;
};

// The kind of thing at `path`, not following a link: "file", "link", "char", "fifo", "folder",
// "socket" or "none".
std::string KindAt(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return "none";
  if (S_ISREG(info.st_mode)) return "file";
  if (S_ISLNK(info.st_mode)) return "link";
  if (S_ISCHR(info.st_mode)) return "char";
  if (S_ISFIFO(info.st_mode)) return "fifo";
  if (S_ISDIR(info.st_mode)) return "folder";
  if (S_ISSOCK(info.st_mode)) return "socket";
  return "other";
}

std::string LinkTarget(const std::string& path) {
  std::error_code error;
  return fs::read_symlink(path, error).string();
}

// Names in `folder` that none of the cases made: the hidden file of an unfinished replacement.
std::vector<std::string> HiddenNames(const std::string& folder) {
  std::vector<std::string> hidden;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.') hidden.push_back(name);
  }
  return hidden;
}

void MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

TEST_F(OutputKindsTest, EachKindOfOutputIsWrittenIntoReplacedOrRefused) {
  MakePuzzleFile("BOOK");
  const std::string book = ReadText("BOOK.glp");
  ASSERT_FALSE(book.empty());
  ASSERT_EQ(mkdir("real", 0755), 0);
  ASSERT_EQ(mkdir("folder", 0755), 0);
  WriteWholeFile("real/target.pdf", "the old PDF");
  WriteWholeFile("kept.gsr", "a source file's bytes");
  // A node with the numbers of a null device, made here: it takes every byte and stays a node.
  // (mknod needs a privilege that a container may not give; then that case is left out.)
  const bool madeNode = mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0;
  ASSERT_EQ(mkfifo("fifo", 0666), 0);
  ASSERT_EQ(mkfifo("unread", 0666), 0);
  ASSERT_EQ(symlink("real/target.pdf", "link.pdf"), 0);
  ASSERT_EQ(symlink("real/none.pdf", "dangling.pdf"), 0);
  ASSERT_EQ(symlink("BOOK.glp", "book-link.pdf"), 0);
  ASSERT_EQ(link("BOOK.glp", "book-hard.pdf"), 0);
  MakeSocket("socket");

  struct Case {
    const char* out;
    int status;
    const char* message;  // in standard error; "" for none
    const char* kind;     // what -o names afterwards
    std::function<void()> check = [] {};
  };
  const std::vector<Case> cases = {
      {"null", 0, "", "char"},
      {"link.pdf", 0, "", "link",
       [] {
         EXPECT_EQ(LinkTarget("link.pdf"), "real/target.pdf");
         EXPECT_EQ(KindAt("real/target.pdf"), "file");
         EXPECT_EQ(PdfPages("real/target.pdf"), kQuotationCount);
       }},
      {"dangling.pdf", kExitNoOutput, "dangling.pdf: No such file or directory", "link",
       [] { EXPECT_EQ(KindAt("real/none.pdf"), "none"); }},
      {"folder", kExitNoOutput, "folder: is a folder", "folder",
       [] { EXPECT_TRUE(fs::is_empty("folder")); }},
      {"socket", kExitNoOutput, "socket: is a socket", "socket"},
      {"BOOK.glp", kExitNoOutput, "BOOK.glp: a name for a puzzle file (.glp)", "file"},
      {"book-hard.pdf", kExitNoOutput, "book-hard.pdf: is the puzzle file being printed", "file"},
      {"book-link.pdf", kExitNoOutput, "book-link.pdf: is the puzzle file being printed", "link"},
      {"NEW.GLP", kExitNoOutput, "NEW.GLP: a name for a puzzle file (.glp)", "none"},
      {"kept.gsr", kExitNoOutput, "kept.gsr: a name for a quotation source file (.gsr)", "file",
       [] { EXPECT_EQ(ReadText("kept.gsr"), "a source file's bytes"); }},
      // Nobody reads it: glyphoprint waits a bounded time for a reader, then gives up.
      {"unread", kExitNoOutput, "unread: a FIFO that no program reads", "fifo"},
  };
  for (const Case& c : cases) {
    if (std::string(c.out) == "null" && !madeNode) continue;
    const CommandRun run = RunGlyphoprint({"-o", c.out, "BOOK.glp"});
    EXPECT_EQ(run.status, c.status) << c.out << ": " << run.errors;
    if (*c.message != '\0') {
      EXPECT_NE(run.errors.find(std::string("glyphoprint: ") + c.message), std::string::npos)
          << c.out << ": " << run.errors;
    } else {
      EXPECT_EQ(run.errors, "") << c.out;
    }
    EXPECT_EQ(KindAt(c.out), c.kind) << c.out;
    c.check();
    EXPECT_EQ(ReadText("BOOK.glp"), book) << c.out;
  }
  EXPECT_EQ(HiddenNames("."), std::vector<std::string>());
  EXPECT_EQ(HiddenNames("real"), std::vector<std::string>());
}

// A FIFO with a reader gets the whole PDF, and stays a FIFO.
TEST_F(OutputKindsTest, AFifoWithAReaderGetsThePdf) {
  MakePuzzleFile("BOOK");
  ASSERT_EQ(mkfifo("fifo", 0666), 0);
  // The reader is bounded, so that a glyphoprint that never opens the FIFO cannot hang the test.
  const CommandRun run =
      RunCommand("{ timeout 20 cat fifo > read.pdf & " + ShellQuoted(BinPath("glyphoprint")) +
                 " -o fifo BOOK.glp; status=$?; wait; exit $status; }");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(KindAt("fifo"), "fifo");
  EXPECT_EQ(PdfPages("read.pdf"), kQuotationCount);
}

}  // namespace
