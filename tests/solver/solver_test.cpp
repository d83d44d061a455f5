// The solver on quotations whose readings are known by construction: the words are given as
// plain text, so that each letter is its own symbol and the quotation's own reading is the one
// that reads every symbol as itself.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The text as `reading` reads it; the marks that readings do not tell apart (. ? -) as a full
// stop.
std::string ReadAs(const std::string& text, const Reading& reading) {
  std::string out;
  for (const char c : text) {
    const char read = static_cast<char>(reading.plain[static_cast<uint8_t>(c)]);
    out += c == ' ' ? ' ' : (read == '?' || read == '-') ? '.' : read;
  }
  return out;
}

SolveResult Solve(const std::string& text, SolverLimits limits = {}, const Givens& givens = {}) {
  return SolveGlyphogram(Words(text), givens, limits);
}

std::set<std::string> Texts(const std::string& text, const SolveResult& r) {
  std::set<std::string> texts;
  for (const Reading& reading : r.readings) texts.insert(ReadAs(text, reading));
  return texts;
}

TEST(SolverTest, AQuotationWithOneReadingHasOnlyItsOwn) {
  const std::string text = "I CAN RESIST EVERYTHING EXCEPT TEMPTATION.";
  const SolveResult r = Solve(text);
  EXPECT_EQ(r.bound, SolveBound::None);
  ASSERT_EQ(r.readings.size(), 1u);
  EXPECT_EQ(ReadAs(text, r.readings[0]), text);
  EXPECT_EQ(RankOfPlainReading(r), 0);
}

TEST(SolverTest, HasteMakesWasteAlsoReadsTangoSalonMango) {
  const std::string text = "HASTE MAKES WASTE.";
  const SolveResult r = Solve(text, {WordTier::Medium, 10000000, 60000, 100000});
  EXPECT_EQ(r.bound, SolveBound::None);
  const std::set<std::string> texts = Texts(text, r);
  EXPECT_TRUE(texts.count("HASTE MAKES WASTE."));
  EXPECT_TRUE(texts.count("TANGO SALON MANGO."));
  // One symbol, one letter, both ways: no reading gives two symbols the same letter.
  for (const Reading& reading : r.readings) {
    std::set<uint8_t> letters;
    for (const char c : std::string("HASTEMKW.")) {
      EXPECT_TRUE(letters.insert(reading.plain[static_cast<uint8_t>(c)]).second)
          << ReadAs(text, reading);
    }
  }
}

// GOD's three symbols stand nowhere else: any three-letter word fits there, and every reading
// agrees on all the other symbols.
TEST(SolverTest, AWordOfSymbolsFoundNowhereElseStaysUndetermined) {
  const std::string text = "GOD HELPS THEM THAT HELP THEMSELVES.";
  const SolveResult r = Solve(text);
  EXPECT_GT(r.readings.size(), 10u);
  EXPECT_GE(RankOfPlainReading(r), 0);
  for (const Reading& reading : r.readings) {
    const std::string read = ReadAs(text, reading);
    EXPECT_EQ(read.substr(3, 31), text.substr(3, 31)) << read;
  }
}

TEST(SolverTest, AWordNoDictionaryWordFitsIsNamed) {
  const SolveResult r = Solve("THE QQQQQQQQ IS HERE");
  EXPECT_TRUE(r.readings.empty());
  EXPECT_EQ(r.unreadWords, std::vector<size_t>({1}));
  EXPECT_FALSE(ReadsAsWord("GLORBNIX", WordTier::Huge));
  EXPECT_TRUE(ReadsAsWord("WASTE.", WordTier::Small));
  EXPECT_TRUE(ReadsAsWord("WHAT'S", WordTier::Small));
  EXPECT_TRUE(ReadsAsWord("--", WordTier::Small));
}

TEST(SolverTest, EachBoundIsReportedWhenHit) {
  const std::string text = "THE COURSE OF TRUE LOVE NEVER DID RUN SMOOTH.";
  struct Case {
    const char* name;
    SolverLimits limits;
    SolveBound bound;
  };
  const Case cases[] = {
      {"nodes", {WordTier::Medium, 5, 10000, 200}, SolveBound::Nodes},
      {"time", {WordTier::Medium, 100000000, 0, 200}, SolveBound::Time},
      {"readings", {WordTier::Medium, 100000000, 10000, 3}, SolveBound::Readings},
  };
  for (const Case& c : cases) {
    const SolveResult r = Solve(text, c.limits);
    EXPECT_EQ(r.bound, c.bound) << c.name;
    if (c.bound == SolveBound::Nodes) {
      EXPECT_EQ(r.nodes, 5u);
    } else if (c.bound == SolveBound::Readings) {
      EXPECT_EQ(r.readings.size(), 3u);
    }
  }
}

// Letters given beforehand: readings must agree with them, and a word whose every letter is
// given counts as read although the dictionary lacks it.
TEST(SolverTest, GivenLettersNarrowTheReadings) {
  const std::string text = "HASTE MAKES WASTE.";
  Givens givens{};
  for (const char c : std::string("HW")) givens[static_cast<uint8_t>(c)] = static_cast<uint8_t>(c);
  const SolveResult r = Solve(text, {}, givens);
  ASSERT_FALSE(r.readings.empty());
  for (const Reading& reading : r.readings) {
    EXPECT_EQ(reading.plain['H'], 'H');
    EXPECT_EQ(reading.plain['W'], 'W');
  }
  EXPECT_FALSE(Texts(text, r).count("TANGO SALON MANGO."));

  Givens all{};
  for (const char c : std::string("GLORBNIX"))
    all[static_cast<uint8_t>(c)] = static_cast<uint8_t>(c);
  const SolveResult word = Solve("GLORBNIX", {}, all);
  EXPECT_TRUE(word.unreadWords.empty());
  ASSERT_EQ(word.readings.size(), 1u);
}

// Readings rank by how common their words are in English, and by how likely their marks are
// where they stand: each quotation's own reading ranks first, strictly ahead of a rival that
// differs in a rarer word (DICTION, HORSE), or reads a letter as a mark inside the quotation
// (A-- for ALL, I- for IF, TROUBLE- for TROUBLES), a word as a mark standing alone (- for A),
// or the quotation's last mark as a letter (CONTACTS).
TEST(SolverTest, TheQuotationsOwnReadingRanksFirst) {
  struct Case {
    const char* text;
    const char* first;  // the reading that ranks first
  };
  const Case cases[] = {
      {"TRUTH IS STRANGER THAN FICTION.", nullptr},
      {"A HOUSE DIVIDED AGAINST ITSELF CANNOT STAND.", nullptr},
      {"A HORSE DIVIDED AGAINST ITSELF CANNOT STAND.",
       "A HOUSE DIVIDED AGAINST ITSELF CANNOT STAND."},
      {"IT WAS ALL SO DIFFERENT BEFORE EVERYTHING CHANGED.", nullptr},
      {"IF YOU THINK LAST TUESDAY WAS A DRAG WAIT TILL YOU SEE WHAT HAPPENS TOMORROW.", nullptr},
      {"ALL THE TROUBLES YOU HAVE WILL PASS AWAY VERY QUICKLY.", nullptr},
      {"EXCELLENT TIME TO BECOME A MISSING PERSON.", nullptr},
      {"YOU HAVE THE POWER TO INFLUENCE ALL WITH WHOM YOU COME IN CONTACT.", nullptr},
  };
  for (const Case& c : cases) {
    const SolveResult r = Solve(c.text);
    EXPECT_EQ(r.bound, SolveBound::None) << c.text;
    ASSERT_GT(r.readings.size(), 1u) << c.text;
    EXPECT_TRUE(RanksFirst(r, r.readings[0])) << c.text;
    EXPECT_FALSE(RanksFirst(r, r.readings[1])) << c.text;
    if (c.first == nullptr) {
      EXPECT_EQ(RankOfPlainReading(r), 0)
          << c.text << " ranks after " << ReadAs(c.text, r.readings[0]);
    } else {
      EXPECT_EQ(ReadAs(c.text, r.readings[0]), c.first);
      EXPECT_GT(RankOfPlainReading(r), 0) << c.text;
    }
  }
}

}  // namespace
