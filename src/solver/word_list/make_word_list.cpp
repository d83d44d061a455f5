// Build-time tool: reads the word lists of the four size tiers (small, medium, large, huge, in
// that order) and a word-frequency list, folds each word to the solver's alphabet (capitals A to
// Z and the apostrophe; accented Latin letters to their base letter) and writes one line per
// distinct word of the tiers: its rank digit, its cost (four digits) and the word.
//
// A word's rank is the smallest tier that holds it; a word that every tier spells with a capital
// (a name) ranks one tier rarer, and a single letter other than A, I and O (the lists hold every
// letter as a word) ranks with the huge tier. The rank decides which words the dictionary holds.
//
// The cost orders readings: minus the log of the word's relative frequency, in hundredths, with
// add-one smoothing: round(100 ln((N + V) / (count + 1))), N the list's total count, V its number
// of words. A word the frequency list lacks costs round(100 ln(N + V)) (a count of none, so more
// than any listed word) plus 100 ln 3 per rank. A name pays 100 ln 3 more than its count says
// (quotations name fewer people than speech does); a single letter other than A, I and O costs as
// an unlisted word of the huge tier, since the list counts the pieces of contractions (the S of
// IT'S, the T of DON'T) as letters. A word with apostrophes, which the list splits, counts a
// quarter of its rarest piece: DON'T a quarter of DON.
//
// The lines are sorted by length, then letter-repetition pattern, then spelling, so that the
// solver finds the words of one pattern, and one word, by binary search without building an
// index.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kTiers = 4;
constexpr size_t kWordMax = 34;    // a board line; longer words never fit a Glyphogram
constexpr double kCostUnit = 100;  // costs in hundredths of a nat
constexpr double kRankStep = 3;    // the frequency ratio of an unlisted word from rank to rank
constexpr double kNameStep = 3;    // a name's frequency divided by this
constexpr double kApostropheShare =
    4;                          // a word with apostrophes: its rarest piece's count over this
constexpr int kCostMax = 9999;  // four digits

// The base letter of a Latin-1 letter U+00C0..U+00FF, or 0 when it has none.
char BaseLetter(unsigned cp) {
  static const char kBase[] =
      "AAAAAAACEEEEIIII"     // C0..CF
      "DNOOOOO\0OUUUUY\0S"   // D0..DF
      "AAAAAAACEEEEIIII"     // E0..EF
      "DNOOOOO\0OUUUUY\0Y";  // F0..FF
  if (cp < 0xC0 || cp > 0xFF) return 0;
  return kBase[cp - 0xC0];
}

// The folded word, or empty when it holds anything but letters and apostrophes.
std::string Fold(const std::string& line, bool& capital) {
  std::string out;
  capital = !line.empty() && line[0] >= 'A' && line[0] <= 'Z';
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 32);
    } else if ((c >= 'A' && c <= 'Z') || c == '\'') {
      out += static_cast<char>(c);
    } else if ((c == 0xC3) && i + 1 < line.size()) {
      const unsigned cp = 0xC0 + (static_cast<unsigned char>(line[++i]) & 0x3F);
      const char base = BaseLetter(cp);
      if (base == 0) return "";
      if (cp < 0xE0 && out.empty()) capital = true;
      out += base;
    } else {
      return "";
    }
  }
  if (out.size() > kWordMax || out.find_first_not_of('\'') == std::string::npos) return "";
  return out;
}

// The letter-repetition pattern, as the solver computes it: its length first, then each
// character replaced by the number of its first occurrence.
std::string Pattern(const std::string& word) {
  std::string key(1, static_cast<char>(word.size()));
  char first[256] = {};
  char next = 1;
  for (const char c : word) {
    char& f = first[static_cast<unsigned char>(c)];
    if (f == 0) f = next++;
    key += f;
  }
  return key;
}

// The counts of the frequency list, a JSON array of {"word": ..., "count": ...} objects, by
// folded word (the counts of spellings that fold alike added). False when it cannot be read or
// holds no word.
bool ReadFrequencies(const char* path, std::map<std::string, double>& counts) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string wordKey = "\"word\"", countKey = "\"count\"";
  size_t at = 0;
  while ((at = text.find(wordKey, at)) != std::string::npos) {
    const size_t open = text.find('"', text.find(':', at + wordKey.size()));
    const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    const size_t key = close == std::string::npos ? close : text.find(countKey, close);
    if (key == std::string::npos) return false;
    const size_t colon = text.find(':', key + countKey.size());
    if (colon == std::string::npos) return false;
    char* end = nullptr;
    const double count = std::strtod(text.c_str() + colon + 1, &end);
    if (end == text.c_str() + colon + 1 || count < 0) return false;
    bool capital = false;
    const std::string word = Fold(text.substr(open + 1, close - open - 1), capital);
    if (!word.empty()) counts[word] += count;
    at = close;
  }
  return !counts.empty();
}

// The cost of `word` of `rank` (its tier, and one more for a name), in kCostUnit nats.
int Cost(const std::string& word, int rank, bool name, const std::map<std::string, double>& counts,
         double total) {
  const double unlisted = std::log(total) + rank * std::log(kRankStep);
  const auto countOf = [&counts](const std::string& w) {
    const auto at = counts.find(w);
    return at == counts.end() ? 0.0 : at->second;
  };
  double count = 0;
  if (word.size() == 1 && word != "A" && word != "I" && word != "O") {
    count = 0;
  } else if (word.find('\'') != std::string::npos) {
    // The rarest of its pieces between apostrophes, over kApostropheShare.
    std::istringstream pieces(word);
    std::string piece;
    double rarest = -1;
    while (std::getline(pieces, piece, '\'')) {
      if (!piece.empty()) rarest = rarest < 0 ? countOf(piece) : std::min(rarest, countOf(piece));
    }
    count = std::max(rarest, 0.0) / kApostropheShare;
  } else {
    count = countOf(word);
  }
  double cost = count > 0 ? std::log(total / (count + 1)) : unlisted;
  if (name && count > 0) cost += std::log(kNameStep);
  return std::min(kCostMax, static_cast<int>(std::lround(kCostUnit * cost)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != kTiers + 3) {
    std::cerr << "usage: make_word_list SMALL MEDIUM LARGE HUGE FREQUENCIES OUTPUT\n";
    return 2;
  }
  std::map<std::string, double> counts;
  if (!ReadFrequencies(argv[kTiers + 1], counts)) {
    std::cerr << "make_word_list: cannot read the word frequencies of " << argv[kTiers + 1] << "\n";
    return 1;
  }
  double total = static_cast<double>(counts.size());  // the smoothing's V
  for (const auto& [word, count] : counts) total += count;
  // The best rank seen for each word: its tier, plus one while it has only been seen as a name;
  // and whether it has only been seen as a name.
  std::map<std::string, int> rank;
  std::map<std::string, bool> name;
  for (int tier = 0; tier < kTiers; ++tier) {
    std::ifstream in(argv[1 + tier]);
    if (!in) {
      std::cerr << "make_word_list: cannot read " << argv[1 + tier] << "\n";
      return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
      bool capital = false;
      const std::string word = Fold(line, capital);
      if (word.empty()) continue;
      const bool pronoun = word == "I" || word.rfind("I'", 0) == 0;
      const bool named = capital && !pronoun;
      int r = tier + (named ? 1 : 0);
      if (word.size() == 1 && word != "A" && word != "I" && word != "O")
        r = std::max(r, kTiers - 1);
      auto [at, added] = rank.emplace(word, r);
      if (!added) at->second = std::min(at->second, r);
      auto [seen, first] = name.emplace(word, named);
      if (!first) seen->second = seen->second && named;
    }
  }
  std::vector<std::tuple<std::string, std::string, int>> sorted;  // pattern, word, rank
  for (const auto& [word, r] : rank) sorted.emplace_back(Pattern(word), word, r);
  std::sort(sorted.begin(), sorted.end());
  std::ofstream out(argv[kTiers + 2], std::ios::binary | std::ios::trunc);
  char cost[16];
  for (const auto& [pattern, word, r] : sorted) {
    std::snprintf(cost, sizeof cost, "%04d", Cost(word, r, name[word], counts, total));
    out << r << cost << word << '\n';
  }
  out.close();
  if (!out) {
    std::cerr << "make_word_list: cannot write " << argv[kTiers + 2] << "\n";
    return 1;
  }
  return 0;
}
