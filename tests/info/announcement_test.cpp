// The announcement page and the request form on the headless machine: the page's layout, the
// keys that print and those that leave, the exact bytes of the form, the not-ready message and
// the screen under it, and a printer that fails in the middle of the form.
#include "info/announcement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/printer.h"
#include "platform/run_error.h"
#include "platform/video.h"
#include "screen/key_codes.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "test_support/headless_fixture.h"

namespace {

std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// The form lines whose text is fixed to the character; the maker's own lines (2, 4, 32, 34)
// are checked by their shape in ExpectRequestForm.
struct FixedLine {
  int line;
  std::string text;
};

const std::vector<FixedLine>& FixedFormLines() {
  static const std::vector<FixedLine> lines = {
      {7, "            NAME : _______________________________________"},
      {10, "         ADDRESS : _______________________________________"},
      {13, "            CITY : _______________________________________"},
      {16, "           STATE : ______           ZIPCODE : _____________"},
      {19, "  -------------------------  first  fold  here -------------------------"},
      {21, Blanks(64) + "\xA9" + Blanks(7) + "\xAA"},
      {22, Blanks(67) + "fix"},
      {23, Blanks(66) + "stamp"},
      {24, Blanks(67) + "here"},
      {30, Blanks(22) + "BRINDLEWOOD"},
      {41, "     -------------------------  second fold here -----------------------"},
      {42, "\f"},
  };
  return lines;
}

// Splits printed bytes at every carriage return and line feed; the text after the last line
// end is kept as a last element (empty when the bytes end with a line end).
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  lines.push_back(bytes.substr(start));
  return lines;
}

bool HasShape(const std::string& line, int blanks) {
  return line.size() > static_cast<size_t>(blanks) &&
         line.compare(0, blanks, Blanks(blanks)) == 0 && line[blanks] != ' ' && line.back() != ' ';
}

void ExpectRequestForm(const std::string& bytes) {
  const std::vector<std::string> lines = SplitLines(bytes);
  ASSERT_EQ(lines.size(), 43u) << "42 lines, each ended with CR LF";
  EXPECT_EQ(lines[42], "") << "nothing after the last line end";
  std::vector<bool> checked(43, false);
  for (const FixedLine& fixed : FixedFormLines()) {
    EXPECT_EQ(lines[fixed.line - 1], fixed.text) << "line " << fixed.line;
    checked[fixed.line] = true;
  }
  const std::string yes = Blanks(8) + "Yes -  send me FREE DEMO DISKS for ";
  EXPECT_EQ(lines[1].substr(0, yes.size()), yes);
  EXPECT_GT(lines[1].size(), yes.size());
  EXPECT_TRUE(HasShape(lines[3], 8));
  EXPECT_EQ(lines[3].back(), '.');
  EXPECT_TRUE(HasShape(lines[31], 29));
  EXPECT_TRUE(HasShape(lines[33], 27));
  for (int line : {2, 4, 32, 34}) {
    EXPECT_LE(lines[line - 1].size(), 80u) << "line " << line;
    checked[line] = true;
  }
  for (int line = 1; line <= 42; ++line) {
    if (!checked[line]) {
      EXPECT_EQ(lines[line - 1], "") << "line " << line << " is blank";
    }
  }
}

// One key of the page, as a script event.
struct PageKey {
  const char* name;
  PcKey key;
  bool prints;
};

const std::vector<PageKey>& PageKeys() {
  static const std::vector<PageKey> keys = {
      {"Y", {'Y', 0x15}, true},
      {"y", {'y', 0x15}, true},
      {"n", {'n', 0x31}, false},
      {"Esc", {27, 0x01}, false},
      {"Enter", {13, 0x1C}, false},
      {"F1", {0, 59}, false},
      {"Alt+Y (no char)", {0, 0x15}, false},
  };
  return keys;
}

class AnnouncementTest : public HeadlessScreenTest {};

TEST_F(AnnouncementTest, PageStandsInItsFrameWithEveryLineAtColumnThree) {
  EXPECT_THROW(ShowAnnouncement(), HeadlessScriptEnded);
  EXPECT_EQ(videoCursorShape, CursorShape::Hidden) << "no cursor while the page waits";
  StartHeadlessScreen();
  HeadlessScriptChar('n');
  ShowAnnouncement();
  EXPECT_EQ(HeadlessCharAt(1, 1), 201);
  EXPECT_EQ(HeadlessCharAt(80, 24), 188);
  EXPECT_EQ(HeadlessAttrAt(1, 1), 0x1F);
  const std::string title = " FREE  DEMO  PROGRAMS ";
  EXPECT_EQ(HeadlessRowText(1).substr(29, title.size()), title);
  EXPECT_EQ(HeadlessRowText(23).substr(2, 75),
            "If you would like FREE demos of these programs, print the form by typing Y.");
  for (int row = kPageFirstRow; row <= kPageLastRow; ++row) {
    const std::string text = AnnouncementRow(row);
    EXPECT_LE(text.size(), 75u) << "row " << row;
    EXPECT_EQ(HeadlessRowText(row).substr(2, text.size()), text) << "row " << row;
    EXPECT_EQ(HeadlessRowText(row).substr(1, 1), " ") << "row " << row;
    for (size_t i = 0; i < text.size(); ++i) {
      ASSERT_EQ(HeadlessAttrAt(3 + static_cast<int>(i), row), 0x1F) << "row " << row;
    }
    // Nothing of the text reaches the frame, and the interior stays blue.
    EXPECT_EQ(HeadlessCharAt(80, row), 186) << "row " << row;
    EXPECT_EQ(HeadlessAttrAt(79, row) >> 4, 1) << "row " << row;
  }
  // The blocks of the page: blank separator rows, text on every other row.
  for (int row : {4, 10, 15, 18, 22}) EXPECT_TRUE(AnnouncementRow(row).empty()) << row;
  for (int row : {2, 3, 5, 9, 11, 14, 16, 17, 19, 21, 23}) {
    EXPECT_FALSE(AnnouncementRow(row).empty()) << row;
  }
  // Row 25 is the bottom line, below the frame.
  const std::string page25 = HeadlessRowText(25);
  DrawBottomLine();
  EXPECT_EQ(page25, HeadlessRowText(25));
  EXPECT_EQ(HeadlessAttrAt(2, 25), 0x07);
  EXPECT_EQ(videoCursorShape, CursorShape::Underline) << "the cursor is given back";
}

TEST_F(AnnouncementTest, OnlyYAndLowerYPrintTheFormAndEveryOtherKeyLeaves) {
  for (const PageKey& k : PageKeys()) {
    StartHeadlessScreen();
    HeadlessScriptKey(k.key);
    ShowAnnouncement();
    EXPECT_EQ(HeadlessPendingEvents(), 0) << k.name;
    EXPECT_EQ(OpenWindowCount(), 0) << k.name << ": no message";
    if (k.prints) {
      ExpectRequestForm(HeadlessPrinted());
      EXPECT_EQ(HeadlessPrinterJobs(), 1) << k.name << ": one job, ended after the form";
    } else {
      EXPECT_EQ(HeadlessPrinted(), "") << k.name;
      EXPECT_EQ(HeadlessPrinterJobs(), 0) << k.name;
    }
  }
}

TEST_F(AnnouncementTest, MouseCodesLeaveWithoutPrinting) {
  for (int button : {kMouseLeft, kMouseRight}) {
    StartHeadlessScreen(true);
    ScriptClick(button);
    ShowAnnouncement();
    EXPECT_EQ(HeadlessPrinted(), "") << button;
    EXPECT_EQ(OpenWindowCount(), 0) << button;
  }
}

TEST_F(AnnouncementTest, PrinterNotReadyShowsTheMessageAndPrintsNothing) {
  // Out of paper, off line, busy, I/O error: each shows the message.
  for (uint8_t status : {0xB0, 0x80, 0x10, 0x98, 0x00}) {
    // The page as a key that leaves at once shows it.
    StartHeadlessScreen();
    HeadlessScriptChar('q');
    ShowAnnouncement();
    std::vector<std::pair<uint8_t, uint8_t>> page;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        page.emplace_back(HeadlessCharAt(column, row), HeadlessAttrAt(column, row));
      }
    }

    // Y with the printer not ready, the message still waiting for its key.
    StartHeadlessScreen();
    HeadlessSetPrinterStatus(status);
    HeadlessScriptChar('Y');
    EXPECT_THROW(ShowAnnouncement(), HeadlessScriptEnded) << int(status);
    EXPECT_EQ(HeadlessCharAt(25, 12), 201) << int(status);
    EXPECT_EQ(HeadlessCharAt(52, 12), 187) << int(status);
    EXPECT_EQ(HeadlessCharAt(25, 14), 200) << int(status);
    EXPECT_EQ(HeadlessCharAt(52, 14), 188) << int(status);
    EXPECT_EQ(HeadlessCharAt(53, 13), ' ') << "the frame ends at column 52";
    EXPECT_EQ(HeadlessRowText(13).substr(25, 26), " The printer is not ready ") << int(status);
    EXPECT_EQ(HeadlessAttrAt(26, 13), 0x4E) << int(status);
    EXPECT_EQ(HeadlessAttrAt(25, 12), 0x4E) << int(status);
    EXPECT_EQ(HeadlessPrinted(), "") << int(status);

    // A key closes it, and the page under it is back as it was.
    StartHeadlessScreen();
    HeadlessSetPrinterStatus(status);
    HeadlessScriptChar('y');
    HeadlessScriptKey({27, 0x01});
    ShowAnnouncement();
    EXPECT_EQ(HeadlessPendingEvents(), 0);
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(HeadlessPrinted(), "") << int(status);
    size_t i = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column, ++i) {
        ASSERT_EQ(HeadlessCharAt(column, row), page[i].first) << column << "," << row;
        ASSERT_EQ(HeadlessAttrAt(column, row), page[i].second) << column << "," << row;
      }
    }
  }
}

TEST_F(AnnouncementTest, PrinterFailureDuringTheFormEndsWithItsRunTimeError) {
  struct Failure {
    int writesBefore;  // lines that reach the printer
    int code;          // what the printer reports
    bool endJobFails;
  };
  const std::vector<Failure> failures = {
      {0, kErrDeviceWriteFault, false}, {1, kErrDeviceWriteFault, false},
      {20, kErrDiskWrite, false},       {41, kErrDeviceWriteFault, false},
      {-1, kErrDeviceWriteFault, true},
  };
  for (const Failure& f : failures) {
    StartHeadlessScreen();
    HeadlessSetPrinterFailAfter(f.writesBefore);
    HeadlessSetPrinterFailureCode(f.code);
    HeadlessSetPrinterEndJobFails(f.endJobFails);
    HeadlessScriptChar('Y');
    int code = 0;
    try {
      ShowAnnouncement();
    } catch (const RunErrorExit& e) {
      code = e.code;
    }
    EXPECT_EQ(code, f.code) << f.writesBefore;
    const std::vector<std::string> lines = SplitLines(HeadlessPrinted());
    const size_t reached = f.writesBefore < 0 ? 42u : static_cast<size_t>(f.writesBefore);
    EXPECT_EQ(lines.size(), reached + 1) << "nothing after the failed line";
    EXPECT_EQ(HeadlessPrinterJobs(), 0) << f.writesBefore;
  }
}

}  // namespace
