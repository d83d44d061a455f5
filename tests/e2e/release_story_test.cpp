// The three programs and their manual pages tell one story: the same release of Glypho, the
// sample quotations where this build installs them, every setting the programs read.
#include <gtest/gtest.h>
#include <stdio.h>

#include <regex>
#include <string>

#include "e2e/pty_terminal.h"
#include "test_support/file_contents.h"

namespace {

// Runs the built programs, reads the generated manual pages and checks that they agree. The
// release number comes from the version line of glyphomake, and the other programs and the pages
// are compared with it; the install prefix comes from the CMake cache. Programs and pages must
// therefore be built before the test runs.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// A value of the build's CMakeCache.txt.
std::string CacheValue(const std::string& name) {
  const std::string cache = ReadText(std::string(GLYPHO_BIN_DIR) + "/CMakeCache.txt");
  std::smatch match;
  // The leading newline ties the name to the start of a line, so a longer name ending the same way
  // does not match. A line CMAKE_INSTALL_PREFIX:PATH=/usr/local gives "/usr/local"; a missing
  // entry gives an empty string.
  if (!std::regex_search(cache, match, std::regex("\n" + name + ":[A-Z]+=([^\n]*)"))) return "";
  return match[1];
}

TEST(ReleaseStory, VersionsManualPagesAndPathsAgree) {
  const std::string version = Output(BinaryPath("glyphomake") + " --version");
  std::smatch match;
  // regex_match must cover the whole output, so an extra line fails too.
  ASSERT_TRUE(std::regex_match(version, match, std::regex("glyphomake \\(Glypho\\) ([0-9.]+)\n")))
      << version;
  const std::string release = match[1];
  const std::string prefix = CacheValue("CMAKE_INSTALL_PREFIX");
  // With an empty prefix the search for the quotations' path below would succeed whatever
  // directory the page names.
  ASSERT_FALSE(prefix.empty());

  for (const char* program : {"glypho", "glyphoplay"}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(Output(BinaryPath(program) + " --version"),
              std::string(program) + " (Glypho) " + release + "\n");
    const std::string help = Output(BinaryPath(program) + " -h");
    EXPECT_EQ(help, Output(BinaryPath(program) + " --help"));
    // Two empty outputs would also be equal, so this shows that help was printed at all.
    EXPECT_NE(help.find("Usage: "), std::string::npos);
  }
  for (const char* page :
       {"glypho.6", "glyphoplay.6", "glyphomake.6", "glyphoprint.6", "xglypho.6"}) {
    SCOPED_TRACE(page);
    const std::string text = ReadText(std::string(GLYPHO_BIN_DIR) + "/man/" + page);
    ASSERT_FALSE(text.empty());
    // The quotes are part of the search, so release 1.2 is not found inside "Glypho 1.20".
    EXPECT_NE(text.find("\"Glypho " + release + "\""), std::string::npos);
    EXPECT_EQ(text.find('@'), std::string::npos) << "a placeholder was left";
  }
  const std::string make = ReadText(std::string(GLYPHO_BIN_DIR) + "/man/glyphomake.6");
  EXPECT_NE(make.find(prefix + "/share/glypho/quotes.txt"), std::string::npos);
  for (const char* page : {"glypho.6", "glyphoplay.6"}) {
    SCOPED_TRACE(page);
    const std::string text = ReadText(std::string(GLYPHO_BIN_DIR) + "/man/" + page);
    // Options are searched for in roff spelling, where a literal hyphen is written \-.
    for (const char* setting : {"TERM", "LC_ALL", "LC_CTYPE", "LANG", "NO_COLOR", "GLYPHO_MOUSE",
                                "GLYPHO_PRINTER", "\\-h", "\\-\\-help", "\\-\\-version", "/nl",
                                "GLYPHO_AIDS", "XDG_STATE_HOME", "\\-\\-aids", "\\-\\-solved"}) {
      EXPECT_NE(text.find(setting), std::string::npos) << setting;
    }
    // The bare word would turn up in ordinary prose, so the whole bold macro line is searched for.
    EXPECT_NE(text.find(".B on\n"), std::string::npos) << "GLYPHO_MOUSE=on";
  }
}

}  // namespace
