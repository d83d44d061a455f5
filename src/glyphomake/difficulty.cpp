// The difficulty of a Glyphogram, 1 (easy) to 10 (hard), from figures that do not depend on
// which symbols stand for which letters: how many symbols there are to find, how many stand
// only once, the short words and the words with a repeated symbol that give a solver a start,
// and how far the letter frequencies are from those of English; with the solver's verdict, also
// how much searching the quotation took and how many readings it has.
#include <algorithm>
#include <array>
#include <cmath>

#include "glyphomake/glyphomake.h"

namespace {

// Letter frequencies of English text, in per cent, A to Z (the usual published table).
constexpr double kEnglish[26] = {8.17, 1.29, 2.78, 4.25, 12.70, 2.23, 2.02, 6.09, 6.97,
                                 0.15, 0.77, 4.03, 2.41, 6.75,  7.51, 1.93, 0.10, 5.99,
                                 6.33, 9.06, 2.76, 0.98, 2.36,  0.15, 1.97, 0.07};
constexpr int kShortWordMax = 3;  // a word of at most this many symbols is a short word
constexpr int kFootholdsMax = 3;  // short words and pattern words count up to this many each

}  // namespace

DifficultyFigures RateGlyphogram(const SourceRecord& record, const Verdict* verdict,
                                 const SolverLimits* limits) {
  std::array<uint8_t, 256> plain{};  // symbol to letter; unused while not enciphered
  for (int k = 0; k < record.keyCount; ++k) plain[record.keys[k].symbol] = record.keys[k].solution;

  std::array<int, 256> uses{};
  int letterCount[26] = {};
  int letters = 0;
  DifficultyFigures f;
  for (int i = 0; i < record.rows && i < kBoardRows; ++i) {
    const std::string& line = record.lines[i];
    size_t at = 0;
    while (at < line.size()) {
      while (at < line.size() && line[at] == ' ') ++at;
      const size_t start = at;
      std::array<uint8_t, 256> inWord{};
      bool repeats = false;
      while (at < line.size() && line[at] != ' ') {
        const auto s = static_cast<uint8_t>(line[at]);
        ++uses[s];
        repeats = repeats || inWord[s]++ > 0;
        const uint8_t c = record.keyCount > 0 ? plain[s] : s;
        if (c >= 'A' && c <= 'Z') {
          ++letterCount[c - 'A'];
          ++letters;
        }
        ++at;
      }
      const size_t length = at - start;
      if (length == 0) continue;
      if (length <= static_cast<size_t>(kShortWordMax)) ++f.shortWords;
      if (repeats) ++f.patternWords;
    }
  }
  for (const int count : uses) {
    f.symbols += count > 0 ? 1 : 0;
    f.once += count == 1 ? 1 : 0;
  }
  double distance = 0;
  for (int c = 0; c < 26; ++c) {
    const double share = letters > 0 ? 100.0 * letterCount[c] / letters : 0;
    distance += std::fabs(share - kEnglish[c]);
  }
  f.distance = letters > 0 ? distance / 200.0 : 0;

  // The share of the symbols to find (from 6, which any short text has, to 26), the share of
  // them that stand once, and how unlike English the letters are (0.2 is usual for a short
  // English text, 0.6 far from it); short words and repeated symbols help the solver.
  const double symbolShare = std::clamp((f.symbols - 6) / 20.0, 0.0, 1.0);
  const double onceShare = f.symbols > 0 ? static_cast<double>(f.once) / f.symbols : 0;
  const double unlike = std::clamp((f.distance - 0.2) / 0.4, 0.0, 1.0);
  double x = 0.6 * symbolShare + 0.2 * onceShare + 0.2 * unlike -
             0.05 * std::min(f.shortWords, kFootholdsMax) -
             0.03 * std::min(f.patternWords, kFootholdsMax);
  if (verdict != nullptr && limits != nullptr) {
    // The figures above make 60 % of it, the solver's effort (from 1 node to the node bound on
    // a logarithmic scale) and the rival readings (from one reading to the readings bound
    // likewise; a quotation that is not decidable counts as at the bound) 20 % each.
    f.solved = true;
    f.nodes = verdict->solved.nodes;
    f.readings = verdict->readings;
    f.undecidable = verdict->kind == VerdictKind::Undecidable;
    const double nodeBound = static_cast<double>(std::max<uint64_t>(limits->nodes, 2));
    const double readingBound = static_cast<double>(std::max<size_t>(limits->readings, 2));
    const double effort =
        std::clamp(std::log(1.0 + static_cast<double>(f.nodes)) / std::log(nodeBound), 0.0, 1.0);
    const double rivals =
        f.undecidable ? 1.0
                      : std::clamp(std::log(static_cast<double>(std::max<size_t>(f.readings, 1))) /
                                       std::log(readingBound),
                                   0.0, 1.0);
    x = 0.6 * std::clamp(x, 0.0, 1.0) + 0.2 * effort + 0.2 * rivals;
  }
  f.raw = 1 + 9 * std::clamp(x, 0.0, 1.0);
  f.score = static_cast<int>(std::lround(f.raw));
  return f;
}
