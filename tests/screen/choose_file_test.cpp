// The file chooser and the file-name helpers, each test in a fresh temporary directory: which
// names are offered, the list box, the empty case, the 200-name limit, and FileExists.
#include "screen/choose_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/files/dir_search.h"
#include "screen/file_name.h"
#include "screen/screen.h"
#include "test_support/temp_dir.h"
#include "test_support/widget_script.h"

namespace {

// Runs ChooseFile on scripted keys in a directory of small files, then looks at the name it
// returns or at the box it leaves on the screen. With a script that ends too early the chooser is
// still waiting for a key, and ListedNames can read the open box. A test that calls Choose again
// starts a new screen first, so that nothing of the abandoned box remains. The last two tests
// check FileExists and StripExtension directly, without the chooser.
class ChooseFileTest : public WidgetTest {
 protected:
  static void Touch(const std::string& name) { std::ofstream(name) << "x"; }

  ScopedTempDir dir_;
};

// The outcome of one run. When stillRunning is true the chooser never returned and name holds no
// answer.
struct Chosen {
  std::string name;
  bool stillRunning;
};

Chosen Choose(const std::string& pattern, const std::vector<uint8_t>& codes) {
  ScriptCodesAsMouseActions(codes);
  // The placeholder differs from the empty string, which is a real answer of the chooser (Esc
  // gives it).
  Chosen chosen{"<none>", false};
  chosen.stillRunning = RunsOutOfScript([&] { chosen.name = ChooseFile(pattern); });
  return chosen;
}

// The names shown in the list box (rows 6 on, from column 36), up to its bottom edge.
std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  // Code 200 is the bottom left corner of the double frame, so the loop stops there, or after row
  // 16 at the latest.
  for (int row = 6; row <= 16 && HeadlessCharAt(34, row) != 200; ++row) {
    std::string cells = HeadlessRowText(row).substr(35, 9);
    // For a row of spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the name comes
    // out empty.
    names.push_back(cells.substr(0, cells.find_last_not_of(' ') + 1));
  }
  return names;
}

TEST_F(ChooseFileTest, OffersOrdinaryFilesThatReopen) {
  Touch("ONE.GLP");
  Touch("two.glp");
  Touch("Mixed.GlP");
  Touch(".hidden.glp");
  Touch("my.puzzles.glp");  // "my" + ".GLP" names no file
  Touch("notes.txt");
  Touch("three.glp.bak");
  std::filesystem::create_directory("DIR.GLP");

  Chosen chosen = Choose("*.GLP", {});
  ASSERT_TRUE(chosen.stillRunning);
  std::vector<std::string> names = ListedNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"ONE", "two", "Mixed"}));
  // The sets above would hide a name listed twice; the count does not.
  EXPECT_EQ(names.size(), 3u);
  // Directory order, as the search gives it.
  std::vector<std::string> order;
  // The file system decides the order, so the expected list is taken from the same search and not
  // written out by hand.
  for (const DirMatch& m : SearchDirectory("*.GLP")) {
    if (m.name == "ONE.GLP" || m.name == "two.glp" || m.name == "Mixed.GlP") {
      order.push_back(StripExtension(m.name));
    }
  }
  EXPECT_EQ(names, order);

  // The box: columns 34-46, rows 5-9, titled "Files".
  EXPECT_EQ(HeadlessCharAt(34, 5), 201);
  EXPECT_EQ(HeadlessCharAt(46, 5), 187);
  // Three names fill rows 6 to 8, which puts the bottom edge on row 9.
  EXPECT_EQ(HeadlessCharAt(46, 9), 188);
  EXPECT_EQ(HeadlessRowText(5).substr(37, 5), "Files");

  StartHeadlessScreen();
  // The first name is selected at the start, so one Down reaches the second, order[1]. It is
  // returned without its extension.
  chosen = Choose("*.GLP", {KeyDown, KeyEnter});
  EXPECT_FALSE(chosen.stillRunning);
  EXPECT_EQ(chosen.name, order[1]);

  StartHeadlessScreen();
  EXPECT_EQ(Choose("*.glp", {KeyEsc}).name, "");
}

TEST_F(ChooseFileTest, NothingToOfferSaysSoAndAnswersEmpty) {
  Touch(".hidden.GLP");
  std::filesystem::create_directory("FOLDER.GLP");
  Touch("odd.name.glp");
  // FileExists counts these entries although the chooser offers none of them, so a caller that
  // asks it first can still meet the empty case.
  ASSERT_TRUE(FileExists("*.GLP"));
  FillArea(1, 1, 80, 25, Green, Magenta, '.');
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(HeadlessRowText(row));

  Chosen chosen = Choose("*.GLP", {});
  ASSERT_TRUE(chosen.stillRunning);
  EXPECT_NE(HeadlessRowText(6).find("No file can be offered"), std::string::npos);

  StartHeadlessScreen();
  // The same background as before, so that the rows saved above also serve as the expected screen
  // here.
  FillArea(1, 1, 80, 25, Green, Magenta, '.');
  chosen = Choose("*.GLP", {'x'});
  EXPECT_FALSE(chosen.stillRunning);
  EXPECT_EQ(chosen.name, "");
  // The key that dismisses the message must also bring back the characters that were under it.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(HeadlessRowText(row), before[row - 1]) << row;
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(ChooseFileTest, KeepsTheFirst200NamesInDirectoryOrder) {
  for (int n = 0; n < 205; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.GLP", n);
    Touch(name);
  }
  std::vector<std::string> order;
  for (const DirMatch& m : SearchDirectory("*.GLP")) order.push_back(StripExtension(m.name));
  ASSERT_EQ(order.size(), 205u);

  Chosen chosen = Choose("*.GLP", {KeyEnd, KeyEnter});
  // End stops on the 200th name, index 199, although 205 files match.
  EXPECT_EQ(chosen.name, order[199]);
  StartHeadlessScreen();
  chosen = Choose("*.GLP", {KeyEnd, KeyUp, KeyEnter});
  // One step up from there gives index 198, so End had selected a real entry in the list.
  EXPECT_EQ(chosen.name, order[198]);
}

TEST_F(ChooseFileTest, FileExistsCountsEveryKindOfEntry) {
  Touch("ONE.GLP");
  Touch(".secret.gsr");
  std::filesystem::create_directory("box.dat");
  struct Case {
    const char* pattern;
    bool exists;
  };
  // Case is ignored in patterns and in plain names. "*.gsr" is met by a hidden file and "*.DAT" by
  // a directory, and a directory that does not exist gives false and no error.
  const std::vector<Case> cases = {
      {"*.GLP", true},        {"*.glp", true},
      {"one.glp", true},      {"ONE.GLP", true},
      {"*.gsr", true},        {"*.DAT", true},
      {"*.txt", false},       {"two.glp", false},
      {"nodir/*.GLP", false}, {"missing/ONE.GLP", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExists(c.pattern), c.exists) << c.pattern;
}

TEST(StripExtensionTest, PartBeforeTheFirstFullStop) {
  struct Case {
    const char* name;
    const char* base;
  };
  // The cut is at the first full stop, not the last: "my.puzzles.glp" gives "my", and a name that
  // starts with a full stop gives nothing.
  const std::vector<Case> cases = {
      {"PUZZLES.GLP", "PUZZLES"}, {"PUZZLES", "PUZZLES"},
      {"my.puzzles.glp", "my"},   {".hidden", ""},
      {"trailing.", "trailing"},  {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripExtension(c.name), c.base) << c.name;
}

}  // namespace
