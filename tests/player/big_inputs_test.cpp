// Big and odd inputs: a puzzle file of 100 000 Glyphograms opens, lists and saves quickly and
// within bounded memory; a directory of thousands of puzzle files; file names with spaces and
// bytes outside ASCII; and a directory that may not be written, where the editor ends with a
// clear run-time error and leaves nothing half-written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/files/file_faults.h"
#include "player/player.h"
#include "test_support/player_test_support.h"

namespace {

class BigInputTest : public PlayerTest {};

double SecondsOf(const std::function<void()>& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A puzzle file of `count` Glyphograms, all alike but for their descriptions' numbers, written
// in one go.
void WriteManyGlyphograms(const std::string& name, int count) {
  FILE* out = std::fopen(name.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  PuzzleRecord header;
  header.description = "Many";
  Bytes bytes = EncodeRecord(header);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  PuzzleRecord record = MakeGlyphogram({"LOOK BEFORE YOU LEAP"}, "");
  for (int n = 1; n <= count; ++n) {
    record.description = "Glyphogram " + std::to_string(n);
    bytes = EncodeRecord(record);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
  }
  ASSERT_EQ(std::fclose(out), 0);
}

TEST_F(BigInputTest, AHundredThousandGlyphogramsOpenListAndSaveQuickly) {
  constexpr int kCount = 100000;
  WriteManyGlyphograms("MANY.GLP", kCount);
  const long peakBefore = PeakKilobytes();

  OpenPuzzleFileNamed("MANY.GLP");
  EXPECT_EQ(CountPuzzles(), kCount);
  // The list reads only the records it shows: the header and the first 200.
  ClearFileFaults();
  HeadlessScriptKey(PcKey{13, 28});  // Enter: the first Glyphogram
  const double listing = SecondsOf([] { ListPuzzleTitles(); });
  EXPECT_EQ(chosenPuzzle, 1);
  EXPECT_LE(FileOperationCount(), 2 + 201 + 2);
  EXPECT_LT(listing, 1.0);
  EXPECT_NE(HeadlessRowText(19).find("The first 200 of 100000 Glyphograms are listed."),
            std::string::npos);

  // A save rewrites its one record and keeps the file's size and every other record.
  LoadPuzzle(kCount);
  currentRecord.keys[0].entered = currentRecord.keys[0].solution;
  const double saving = SecondsOf([] {
    SavePuzzle(kCount);
    ReopenPuzzleFile();
  });
  EXPECT_LT(saving, 10.0);  // a copy of 105 MB, flushed to the disk
  LoadPuzzle(kCount);
  EXPECT_EQ(currentRecord.keys[0].entered, currentRecord.keys[0].solution);
  LoadPuzzle(kCount - 1);
  EXPECT_EQ(currentRecord.description, "Glyphogram 99999");
  EXPECT_EQ(currentRecord.keys[0].entered, ' ');
  ClosePuzzleFile();
  struct stat info {};
  ASSERT_EQ(stat("MANY.GLP", &info), 0);
  EXPECT_EQ(info.st_size, static_cast<off_t>(kCount + 1) * kPuzzleRecordSize);

  // Nothing holds the file in memory: the peak grew by far less than its 105 MB.
  EXPECT_LT(PeakKilobytes() - peakBefore, 16 * 1024);
}

TEST_F(BigInputTest, ThousandsOfPuzzleFilesAreOfferedAtOnce) {
  constexpr int kFiles = 3000;
  PuzzleRecord header;
  header.description = "Someone";
  const Bytes bytes = EncodeRecord(header);
  for (int n = 0; n < kFiles; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "F%04d.GLP", n);
    WriteBytes(name, bytes);
  }
  // End, then Enter: the last name the list offers.
  HeadlessScriptExtended(79);
  HeadlessScriptKey(PcKey{13, 28});
  std::string chosen;
  const double seconds = SecondsOf([&] { chosen = ChoosePuzzleFile("*.GLP"); });
  EXPECT_LT(seconds, 2.0);
  ASSERT_EQ(chosen.size(), 5u);
  EXPECT_EQ(chosen[0], 'F');
  EXPECT_TRUE(Exists(chosen + ".GLP"));
}

// Spaces and bytes outside ASCII (UTF-8 and a Latin-1 byte that is no UTF-8) in a file name:
// offered, opened and saved under the very same name.
TEST_F(BigInputTest, OddFileNamesAreChosenOpenedAndSaved) {
  const std::vector<std::string> names = {"my puzzles", "caf\xC3\xA9 cr\xC3\xA8me", "na\xEFve",
                                          " lead"};
  for (const std::string& base : names) {
    SCOPED_TRACE(base);
    ResetState();
    StartHeadlessScreen();
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove(entry.path());
    }
    WritePuzzleFile(base + ".GLP", "Odd", {MakeGlyphogram({"LOOK BEFORE YOU LEAP"}, "Proverb")});
    // Enter on the file, a key on the panel, Enter on the Glyphogram, a letter, F9, Esc, Esc.
    HeadlessScriptKey(PcKey{13, 28});
    HeadlessScriptChar(' ');
    HeadlessScriptKey(PcKey{13, 28});
    ScriptCodesAsCharacters({'l', KeyF9, KeyEsc, KeyEsc});
    ASSERT_FALSE(RunsOutOfScript([] { PlayGlyphograms(); }));
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{base + ".GLP"});
    const PuzzleRecord saved = DecodeRecord(ReadBytes(base + ".GLP"), 1);
    EXPECT_EQ(saved.keys[0].entered, 'L');
  }
}

// The reference files are read before the test gives up root's rights: the user it becomes may
// not enter the folders above the source tree (a clone in a home of mode 0700).
class ReadOnlyDirectoryTest : public BigInputTest {
 protected:
  void SetUp() override {
    BigInputTest::SetUp();
    referenceSource_ = FixtureBytes("REFERENCE.gsr");
    referencePuzzle_ = FixtureBytes("REFERENCE.GLP");
    WriteBytes("Q.gsr", referenceSource_);
    WriteBytes("Q.glp", referencePuzzle_);
    chmod("Q.gsr", 0666);
    chmod("Q.glp", 0666);
    chmod(".", 0555);
    BecomeUnprivileged();
  }
  void TearDown() override {
    if (geteuid() != getuid()) seteuid(getuid());
    chmod(".", 0777);
    BigInputTest::TearDown();
  }

  Bytes referenceSource_;
  Bytes referencePuzzle_;
};

// Each of the editor's ways of making a file in a directory that may not be written: the
// access-denied error, and no file changed or added.
TEST_F(ReadOnlyDirectoryTest, TheEditorEndsWithAClearErrorAndWritesNothingHalf) {
  struct Case {
    const char* what;
    std::function<void()> action;
  };
  const std::vector<Case> cases = {
      {"a new source file", [] { OpenSourceFile("NEW.gsr"); }},
      {"rebuilding the puzzle file",
       [] {
         OpenSourceFile("Q.gsr");
         BuildPuzzleFile("Q.gsr");
       }},
      {"compacting the source file",
       [] {
         OpenSourceFile("Q.gsr");
         CompactSourceFile("Q.gsr");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    EXPECT_EQ(RunErrorOf(c.action), kErrAccessDenied);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"Q.glp", "Q.gsr"}));
    EXPECT_EQ(ReadBytes("Q.gsr"), referenceSource_);
    EXPECT_EQ(ReadBytes("Q.glp"), referencePuzzle_);
  }
}

// A writable source file in a directory that may not be written still takes a new Glyphogram,
// written in place, as there is nowhere to put a copy.
TEST_F(ReadOnlyDirectoryTest, AWritableSourceFileStillTakesAGlyphogram) {
  OpenSourceFile("Q.gsr");
  ReadSource(1);
  workRecord.description = "Added";
  EXPECT_EQ(RunErrorOf([] { WriteSource(3); }), 0);
  CloseSourceFile();
  const Bytes after = ReadBytes("Q.gsr");
  ASSERT_EQ(after.size(), 4u * kSourceRecordSize);
  EXPECT_EQ(Bytes(after.begin(), after.begin() + 3 * kSourceRecordSize), referenceSource_);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"Q.glp", "Q.gsr"}));
}

}  // namespace
