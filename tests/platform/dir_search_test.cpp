// Directory search: DOS wildcards without regard to case, hidden files and directories marked
// not ordinary, directory order, and the case-insensitive lookup of one name.
#include "platform/files/dir_search.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_support/scratch_dir.h"

namespace {

// The tests use bare names and read ".", so they need the scratch folder to be the current one and
// to start empty.
class DirSearchTest : public ScratchDirTest {};

std::vector<std::string> MatchedNames(const std::string& pattern) {
  std::vector<std::string> names;
  for (const DirMatch& match : SearchDirectory(pattern)) names.push_back(match.name);
  // Directory order depends on the file system, so the names are sorted to be comparable. The sort
  // is by byte value, capitals first, and the expected lists must be written in that order.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DirSearchTest, WildcardsMatchWithoutRegardToCase) {
  for (const char* name : {"quotes.glp", "OTHER.GLP", "Mixed.Glp", "quotes.gsr", "old.glp.bak",
                           "README", "FILE.TXT", "FILE1.TXT", "FILE12.TXT"}) {
    WriteBytes(name, {});
  }
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // The DOS rules differ from a shell's: '?' before the dot may also stand for nothing, so
  // FILE?.TXT takes FILE.TXT but not FILE12.TXT, and *.* takes README, which has no dot. The last
  // extension has to match in full, so *.GLP leaves out old.glp.bak.
  const std::vector<Case> cases = {
      {"*.GLP", {"Mixed.Glp", "OTHER.GLP", "quotes.glp"}},
      {"*.gsr", {"quotes.gsr"}},
      {"QUOTES.*", {"quotes.glp", "quotes.gsr"}},
      {"FILE?.TXT", {"FILE.TXT", "FILE1.TXT"}},
      {"readme", {"README"}},
      {"*.XYZ", {}},
      {"*.*",
       {"FILE.TXT", "FILE1.TXT", "FILE12.TXT", "Mixed.Glp", "OTHER.GLP", "README", "old.glp.bak",
        "quotes.glp", "quotes.gsr"}},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchedNames(c.pattern), c.names) << c.pattern;
}

TEST_F(DirSearchTest, HiddenFilesAndDirectoriesAreListedButNotOrdinary) {
  WriteBytes("play.glp", {});
  WriteBytes(".hidden.GLP", {});
  ASSERT_EQ(mkdir("folder.GLP", 0755), 0);
  std::vector<DirMatch> matches = SearchDirectory("*.GLP");
  ASSERT_EQ(matches.size(), 3u);
  for (const DirMatch& match : matches) {
    // All three match the pattern; the leading dot and the directory type only clear the flag.
    EXPECT_EQ(match.ordinary, match.name == "play.glp") << match.name;
  }
  // "*" never gives the "." and ".." entries.
  EXPECT_EQ(MatchedNames("*"), (std::vector<std::string>{".hidden.GLP", "folder.GLP", "play.glp"}));
}

TEST_F(DirSearchTest, MatchesComeInDirectoryOrder) {
  for (int i = 0; i < 20; ++i) WriteBytes("f" + std::to_string(i) + ".glp", {});
  std::vector<std::string> readdirOrder;
  DIR* dir = opendir(".");
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // The search leaves these two entries out, so they must not count here either.
    if (name != "." && name != "..") readdirOrder.push_back(name);
  }
  closedir(dir);
  std::vector<std::string> searched;
  // MatchedNames() would sort the names and hide the very order under test.
  for (const DirMatch& match : SearchDirectory("*.GLP")) searched.push_back(match.name);
  EXPECT_EQ(searched, readdirOrder);
}

TEST_F(DirSearchTest, FindExistingNameIgnoresCaseAndPrefersTheExactName) {
  WriteBytes("name.glp", {});
  // The result is the name as spelled on disk, not as asked for. A name that is not found gives an
  // empty string, and so does an empty name.
  EXPECT_EQ(FindExistingName("NAME.GLP"), "name.glp");
  EXPECT_EQ(FindExistingName("name.glp"), "name.glp");
  EXPECT_EQ(FindExistingName("other.glp"), "");
  EXPECT_EQ(FindExistingName(""), "");
  // Now both spellings exist, which takes a file system that tells case apart, and each lookup
  // must give its exact match.
  WriteBytes("NAME.GLP", {});
  EXPECT_EQ(FindExistingName("NAME.GLP"), "NAME.GLP");
  EXPECT_EQ(FindExistingName("name.glp"), "name.glp");
}

}  // namespace
