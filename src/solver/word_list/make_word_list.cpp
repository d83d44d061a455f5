// Build-time tool: reads the word lists of the four size tiers (small, medium, large, huge, in
// that order), folds each word to the solver's alphabet (capitals A to Z and the apostrophe;
// accented Latin letters to their base letter) and writes one line per distinct word: its rank
// digit and the word. A word's rank is the smallest tier that holds it; a word that every tier
// spells with a capital (a name) ranks one tier rarer, and a single letter other than A, I and O
// (the lists hold every letter as a word) ranks with the huge tier. The lines are sorted by
// length, then letter-repetition pattern, then spelling, so that the solver finds the words of
// one pattern, and one word, by binary search without building an index.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kTiers = 4;
constexpr size_t kWordMax = 34;  // a board line; longer words never fit a Glyphogram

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != kTiers + 2) {
    std::cerr << "usage: make_word_list SMALL MEDIUM LARGE HUGE OUTPUT\n";
    return 2;
  }
  // The best rank seen for each word: its tier, plus one while it has only been seen as a name.
  std::map<std::string, int> rank;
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
      int r = tier + (capital && !pronoun ? 1 : 0);
      if (word.size() == 1 && word != "A" && word != "I" && word != "O")
        r = std::max(r, kTiers - 1);
      auto [at, added] = rank.emplace(word, r);
      if (!added) at->second = std::min(at->second, r);
    }
  }
  std::vector<std::tuple<std::string, std::string, int>> sorted;  // pattern, word, rank
  for (const auto& [word, r] : rank) sorted.emplace_back(Pattern(word), word, r);
  std::sort(sorted.begin(), sorted.end());
  std::ofstream out(argv[kTiers + 1], std::ios::binary | std::ios::trunc);
  for (const auto& [pattern, word, r] : sorted) out << r << word << '\n';
  out.close();
  if (!out) {
    std::cerr << "make_word_list: cannot write " << argv[kTiers + 1] << "\n";
    return 1;
  }
  return 0;
}
