// --verify and --give: the solver run on a quotation's own words (each plain character its own
// symbol, so the quotation's reading is the one that reads every symbol as itself), the verdict
// and its line, the choice of the letters to give, and those letters set in a puzzle record as
// a player's entered letters.
#include <algorithm>
#include <array>
#include <map>
#include <sstream>

#include "glyphomake/glyphomake.h"

namespace {

std::string ReadAs(const std::vector<std::string>& words, const Reading& reading) {
  std::string text;
  for (const std::string& w : words) {
    if (!text.empty()) text += ' ';
    for (const char c : w) text += static_cast<char>(reading.plain[static_cast<uint8_t>(c)]);
  }
  return text;
}

Givens GivenTable(const std::string& givens) {
  Givens table{};
  for (const char c : givens) table[static_cast<uint8_t>(c)] = static_cast<uint8_t>(c);
  return table;
}

// How often each character stands on the board.
std::array<int, 256> Uses(const std::vector<std::string>& words) {
  std::array<int, 256> uses{};
  for (const std::string& w : words) {
    for (const char c : w) ++uses[static_cast<uint8_t>(c)];
  }
  return uses;
}

// The characters in order of first appearance.
std::string Characters(const std::vector<std::string>& words) {
  std::string all;
  for (const std::string& w : words) {
    for (const char c : w) {
      if (all.find(c) == std::string::npos) all += c;
    }
  }
  return all;
}

// The marks that readings do not tell apart.
bool IsEndMark(char c) {
  return c == '.' || c == '?' || c == '-';
}

bool IsUnique(const Verdict& v) {
  return v.kind == VerdictKind::Unique;
}

// The next letter to give by the rule: the symbol on which the most rival readings differ from
// the quotation's, then the most frequent on the board, then the first; 0 when all are given.
char NextGiven(const std::vector<std::string>& words, const std::string& givens,
               const std::vector<const Reading*>& rivals) {
  const std::array<int, 256> uses = Uses(words);
  char best = 0;
  std::pair<size_t, int> bestScore{0, -1};
  for (const char c : Characters(words)) {
    if (givens.find(c) != std::string::npos) continue;
    size_t splits = 0;
    for (const Reading* r : rivals) {
      const char read = static_cast<char>(r->plain[static_cast<uint8_t>(c)]);
      splits += read != c && !(IsEndMark(c) && IsEndMark(read)) ? 1 : 0;
    }
    const std::pair<size_t, int> score{splits, uses[static_cast<uint8_t>(c)]};
    if (score > bestScore) {
      best = c;
      bestScore = score;
    }
  }
  return best;
}

// The rival readings of `v` (every reading found but the quotation's own).
std::vector<const Reading*> Rivals(const Verdict& v) {
  std::vector<const Reading*> rivals;
  const int own = RankOfPlainReading(v.solved);
  for (size_t n = 0; n < v.solved.readings.size(); ++n) {
    if (static_cast<int>(n) != own) rivals.push_back(&v.solved.readings[n]);
  }
  return rivals;
}

std::string Number(uint64_t n) {
  return std::to_string(n);
}

}  // namespace

std::vector<std::string> QuotationWords(const SourceRecord& record) {
  std::vector<std::string> words;
  for (int i = 0; i < record.rows && i < kBoardRows; ++i) {
    std::istringstream in(record.lines[i]);
    std::string w;
    while (in >> w) words.push_back(w);
  }
  return words;
}

Verdict VerifyQuotation(const std::vector<std::string>& words, const std::string& givens,
                        const SolverLimits& limits) {
  Verdict v;
  // The quotation's own words first: one that the dictionary does not hold (and that has a
  // letter to find) leaves its reading outside the dictionary's.
  for (const std::string& w : words) {
    const bool allGiven = std::all_of(
        w.begin(), w.end(), [&givens](char c) { return givens.find(c) != std::string::npos; });
    if (!allGiven && !ReadsAsWord(w, limits.largest) &&
        std::find(v.outside.begin(), v.outside.end(), w) == v.outside.end()) {
      v.outside.push_back(w);
    }
  }
  if (!v.outside.empty()) return v;

  v.solved = SolveGlyphogram(words, GivenTable(givens), limits);
  v.readings = v.solved.readings.size();
  v.orMore = v.solved.bound != SolveBound::None;
  const int own = RankOfPlainReading(v.solved);
  if (own >= 0) {
    // Readings as good as it (a tie) rank before it.
    const Reading& mine = v.solved.readings[static_cast<size_t>(own)];
    v.ownRank = 1;
    for (const Reading& r : v.solved.readings) {
      if (&r != &mine &&
          (r.cost < mine.cost || (r.cost == mine.cost && r.letters <= mine.letters))) {
        ++v.ownRank;
      }
    }
  }
  if (v.readings >= 2) {
    v.kind = VerdictKind::Several;
    const Reading& rival = v.solved.readings[own == 0 ? 1 : 0];
    v.rival = ReadAs(words, rival);
    for (const char c : Characters(words)) {
      const char read = static_cast<char>(rival.plain[static_cast<uint8_t>(c)]);
      if (read != c && !(IsEndMark(c) && IsEndMark(read))) v.differs += c;
    }
  } else if (v.readings == 1 && own == 0 && !v.orMore) {
    v.kind = VerdictKind::Unique;
  }
  return v;
}

std::string ChooseGivens(const std::vector<std::string>& words, size_t count, bool automatic,
                         const SolverLimits& limits, Verdict& verdict) {
  std::string givens;
  verdict = VerifyQuotation(words, givens, limits);
  const size_t symbols = Characters(words).size();
  while (givens.size() < symbols && (automatic ? !IsUnique(verdict) : givens.size() < count)) {
    if (automatic && !verdict.outside.empty()) {
      // A word outside the dictionary is shown whole: every letter of it given.
      for (const std::string& w : verdict.outside) {
        for (const char c : w) {
          if (givens.find(c) == std::string::npos) givens += c;
        }
      }
    } else {
      const char next = NextGiven(words, givens, Rivals(verdict));
      if (next == 0) break;
      givens += next;
    }
    verdict = VerifyQuotation(words, givens, limits);
  }
  if (automatic && IsUnique(verdict)) {
    // Fewer: each given in turn, latest first, is left out when one reading remains without it.
    for (size_t n = givens.size(); n-- > 0;) {
      std::string fewer = givens;
      fewer.erase(n, 1);
      Verdict without = VerifyQuotation(words, fewer, limits);
      if (IsUnique(without)) {
        givens = fewer;
        verdict = std::move(without);
      }
    }
  }
  return givens;
}

std::string DescribeVerdict(const Verdict& v, const SolverLimits& limits) {
  const SolveResult& r = v.solved;
  const std::string effort = Number(r.nodes) + " nodes";
  switch (v.kind) {
    case VerdictKind::Unique:
      return "unique (" + effort + ")";
    case VerdictKind::Several: {
      std::string spaced;
      for (const char c : v.differs) spaced += std::string(spaced.empty() ? "" : " ") + c;
      const std::string own = v.ownRank > 0
                                  ? "its own ranks " + Number(static_cast<uint64_t>(v.ownRank))
                                  : "its own not among them";
      return Number(v.readings) + (v.orMore ? " or more" : "") + " readings (" + own +
             "): best rival \"" + v.rival + "\", differing on the symbols of " + spaced + " (" +
             effort + ")";
    }
    case VerdictKind::Undecidable:
      break;
  }
  if (!v.outside.empty()) {
    std::string words;
    for (const std::string& w : v.outside) words += (words.empty() ? "" : ", ") + w;
    return "not decidable: " + words + (v.outside.size() == 1 ? " is" : " are") +
           " not in the dictionary (" + WordTierName(limits.largest) + " word lists)";
  }
  switch (r.bound) {
    case SolveBound::Nodes:
      return "not decidable: the bound of " + Number(limits.nodes) + " nodes was hit";
    case SolveBound::Time:
      return "not decidable: the bound of " + Number(limits.milliseconds) + " ms was hit (" +
             effort + ")";
    default:
      return "not decidable: no dictionary reading found (" + effort + ")";
  }
}

void ApplyGivens(const std::string& givens, PuzzleRecord& record) {
  for (int k = 0; k < record.keyCount; ++k) {
    KeyEntry& key = record.keys[k];
    if (givens.find(static_cast<char>(key.solution)) == std::string::npos) continue;
    key.entered = key.solution;
    for (int c = 0; c < record.columns; ++c) {
      for (int r = 0; r < record.rows; ++r) {
        if (record.cells[c][r].symbol == key.symbol) record.cells[c][r].shown = key.entered;
      }
    }
  }
}
