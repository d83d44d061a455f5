// The solver on quotations whose readings are known by construction: the words are given as
// plain text, so that each letter is its own symbol and the quotation's own reading is the one
// that reads every symbol as itself.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "solver/solver.h"

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The text of `words` as `reading` reads it.
std::string ReadAs(const std::string& text, const Reading& reading) {
  std::string out;
  for (const char c : text) out += c == ' ' ? ' ' : static_cast<char>(reading.plain[static_cast<uint8_t>(c)]);
  return out;
}

SolveResult Solve(const std::string& text, const Givens& givens = {}, SolverLimits limits = {}) {
  return SolveGlyphogram(Words(text), givens, limits);
}

TEST(SolverTest, QuotationsWithKnownReadings) {
  const std::string haste = "HASTE MAKES WASTE.";
  const SolveResult r = Solve(haste);
  std::set<std::string> texts;
  for (const Reading& reading : r.readings) texts.insert(ReadAs(haste, reading));
  EXPECT_TRUE(texts.count("HASTE MAKES WASTE."));
  EXPECT_TRUE(texts.count("TANGO SALON MANGO."));
  EXPECT_GE(RankOfPlainReading(r), 0);
  std::printf("bound %d nodes %llu ms %.1f readings %zu\n", (int)r.bound, (unsigned long long)r.nodes, r.milliseconds, r.readings.size());
  for (size_t i = 0; i < r.readings.size() && i < 10; ++i) std::printf("%s %d %.2f\n", ReadAs(haste, r.readings[i]).c_str(), r.readings[i].cost, r.readings[i].letters);
}

}  // namespace
