// The build's word-list tool on small lists of its own: which words the dictionary holds at
// which rank, and each word's cost from its frequency, worked out by hand from the stated rule
// (hundredths of minus the log of the add-one smoothed relative frequency).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "test_support/temp_dir.h"

namespace {

void Write(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

std::string Read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the tool on the four tiers and `frequencies`; its status.
int MakeWordList(const std::string& frequencies) {
  const std::string command = std::string("'") + GLYPHO_BIN_DIR +
                              "/make_word_list' small medium large huge '" + frequencies +
                              "' words.txt 2> err.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MakeWordListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("small", "the\nwill\nhill\ndon't\nx\nJohn\nsauna\ncafe\n");
    Write("medium", "fiction\nthe\n");
    Write("large", "diction\n");
    Write("huge", "zymurgy\nBob\n");
  }

 private:
  ScopedTempDir dir_;
};

// The counts add up to 1989 over 11 folded words: N + V = 2000.
const char kFrequencies[] = R"([
  {"word": "the", "count": 1000}, {"word": "will", "count": 100},
  {"word": "hill", "count": 9}, {"word": "don", "count": 40}, {"word": "t", "count": 500},
  {"word": "x", "count": 280}, {"word": "John", "count": 19},
  {"word": "fiction", "count": 4}, {"word": "diction", "count": 4},
  {"word": "Bob", "count": 4}, {"word": "cafe", "count": 20}, {"word": "café", "count": 9}
])";

TEST_F(MakeWordListTest, EachWordGetsItsRankAndItsFrequencysCost) {
  Write("frequencies.json", kFrequencies);
  ASSERT_EQ(MakeWordList("frequencies.json"), 0) << Read("err.txt");
  std::map<std::string, std::pair<int, int>> got;  // word: rank, cost
  std::istringstream lines(Read("words.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    ASSERT_GT(line.size(), 5u) << line;
    got[line.substr(5)] = {line[0] - '0', std::stoi(line.substr(1, 4))};
  }
  struct Case {
    const char* word;
    int rank;
    int cost;
  };
  const Case cases[] = {
      {"THE", 0, 69},        // 100 ln(2000 / 1001); the smallest tier that holds it
      {"WILL", 0, 299},      // 100 ln(2000 / 101)
      {"HILL", 0, 530},      // 100 ln(2000 / 10)
      {"FICTION", 1, 599},   // 100 ln(2000 / 5)
      {"DICTION", 2, 599},   // the same count, whatever its tier
      {"DON'T", 0, 520},     // a quarter of its rarer piece (DON): 100 ln(2000 / 11)
      {"CAFE", 0, 420},      // cafe and café counted together: 100 ln(2000 / 30)
      {"JOHN", 1, 570},      // a name: 100 (ln(2000 / 20) + ln 3), a tier rarer
      {"BOB", 4, 709},       // a name of the huge list: 100 (ln(2000 / 5) + ln 3)
      {"SAUNA", 0, 760},     // unlisted: 100 ln 2000, dearer than any listed word
      {"ZYMURGY", 3, 1090},  // unlisted, huge: 100 (ln 2000 + 3 ln 3)
      {"X", 3, 1090},        // a letter the list counts as a piece of contractions: ignored
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(got.count(c.word)) << c.word;
    EXPECT_EQ(got[c.word].first, c.rank) << c.word;
    EXPECT_EQ(got[c.word].second, c.cost) << c.word;
  }
  // Only the tiers' words: the pieces DON and T are not words of the dictionary.
  EXPECT_EQ(got.size(), std::size(cases));
}

TEST_F(MakeWordListTest, AMissingOrEmptyFrequencyListFailsTheBuild) {
  EXPECT_EQ(MakeWordList("absent.json"), 1);
  EXPECT_NE(Read("err.txt").find("cannot read the word frequencies of absent.json"),
            std::string::npos)
      << Read("err.txt");
  Write("empty.json", "[]\n");
  EXPECT_EQ(MakeWordList("empty.json"), 1);
  Write("cut.json", R"([{"word": "the", "count": )");
  EXPECT_EQ(MakeWordList("cut.json"), 1);
  EXPECT_NE(Read("err.txt").find("cannot read the word frequencies of cut.json"),
            std::string::npos);
}

}  // namespace
