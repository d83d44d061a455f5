// The search for the readings of a Glyphogram: the candidates of each distinct word (dictionary
// words of its pattern, with trailing marks), then a depth-first search that fixes the word with
// the fewest live candidates and filters the others' lists in place (the live part of each list
// shrinks and is restored on the way back).
#include "solver/solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <span>
#include <string>

#include "solver/word_list.h"

namespace {

constexpr int kValues = static_cast<int>(kReadingCharacters.size());  // 30
constexpr uint8_t kNone = 0xFF;
constexpr int kApostrophe = 26;       // the value of the apostrophe; the marks . ? - follow it
constexpr uint64_t kClockEvery = 64;  // nodes between two looks at the clock
// The costs of the marks, in the words' units (hundredths of a nat, minus the log of how likely
// the mark is there): about one word in 20 ends with a mark inside a quotation, one in several
// hundred is a mark standing alone, and nearly every quotation ends with one.
constexpr int kMarkCost = 300;         // a mark ending a word inside the quotation
constexpr int kLoneMarkCost = 600;     // a mark standing alone
constexpr int kFinalMarkCost = 0;      // a mark ending the quotation
constexpr int kNoFinalMarkCost = 200;  // a quotation whose last word ends in a letter

// Letter frequencies of English text in per cent, A to Z, and of the marks ' . ? - (a full stop
// is the commonest), which only break ties between readings.
constexpr double kLetterShare[26] = {8.17, 1.29, 2.78, 4.25, 12.70, 2.23, 2.02, 6.09, 6.97,
                                     0.15, 0.77, 4.03, 2.41, 6.75,  7.51, 1.93, 0.10, 5.99,
                                     6.33, 9.06, 2.76, 0.98, 2.36,  0.15, 1.97, 0.07};
constexpr double kMarkShare[4] = {1.5, 10.0, 1.0, 0.5};

int ValueOf(char c) {
  const size_t at = kReadingCharacters.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

double LetterCost(int value) {
  const double share = value < 26 ? kLetterShare[value] : kMarkShare[value - 26];
  return -std::log(share / 100.0);
}

// One distinct word of the board and what it may read as.
struct Word {
  std::vector<uint8_t> symbols;  // symbol numbers, one per position
  int count = 0;                 // how often the board holds it
  bool given = false;            // every symbol given: read as it stands
  bool last = false;             // the quotation's last word (kept apart from its equals)
  std::vector<uint8_t> own;      // its distinct symbols
  std::vector<uint8_t> firstAt;  // where each of `own` first stands
  // The candidates: values (one per position) in one pool, and per candidate its cost, the set
  // of values it uses and its letters' cost.
  std::vector<uint8_t> values;
  std::vector<uint16_t> costs;
  std::vector<uint32_t> masks;
  std::vector<double> letters;
  std::vector<uint32_t> live;  // candidate numbers; the first `liveCount` are live
  size_t liveCount = 0;
  size_t Length() const { return symbols.size(); }
  const uint8_t* Candidate(uint32_t c) const { return values.data() + c * symbols.size(); }
};

struct Search {
  std::vector<Word> words;
  int symbolCount = 0;
  std::array<uint8_t, 256> symbolOf{};        // byte to symbol number, kNone when not on the board
  std::array<uint8_t, 256> byteOf{};          // symbol number to byte
  std::array<uint8_t, kValues + 2> assign{};  // symbol number to value, kNone when open
  std::array<uint8_t, kValues> holder{};      // value to symbol number, kNone when free
  // Symbols that stand only among the last three of their words: only they may be . ? or -.
  std::array<bool, kValues + 2> mayEndWords{};
  SolverLimits limits;
  SolveResult result;
  std::set<std::string> seen;  // the letter keys of the readings recorded
  std::chrono::steady_clock::time_point deadline;
  bool stopped = false;
};

// Adds candidate `text` (characters, one per position) to `w` when it agrees with the givens.
void AddCandidate(Word& w, const std::string& text, int cost, const Search& s) {
  uint32_t mask = 0;
  double letters = 0;
  const size_t at = w.values.size();
  for (size_t i = 0; i < text.size(); ++i) {
    const int v = ValueOf(text[i]);
    const uint8_t fixed = s.assign[w.symbols[i]];
    if (v < 0 || (fixed != kNone && fixed != v) ||
        (v > kApostrophe && !s.mayEndWords[w.symbols[i]]) ||
        (fixed == kNone && s.holder[v] != kNone)) {
      w.values.resize(at);
      return;
    }
    w.values.push_back(static_cast<uint8_t>(v));
    mask |= 1u << v;
    letters += LetterCost(v);
  }
  w.costs.push_back(static_cast<uint16_t>(cost));
  w.masks.push_back(mask);
  w.letters.push_back(letters);
}

// The endings of `length` marks, or the marks of that length that stand alone.
std::vector<std::string> MarkStrings(size_t length, bool alone) {
  std::vector<std::string> all;
  if (length == 0) all.emplace_back();
  for (const std::string_view m : alone ? std::span<const std::string_view>(kLoneMarks)
                                        : std::span<const std::string_view>(kTrailingMarks)) {
    if (m.size() == length) all.emplace_back(m);
  }
  return all;
}

// True when `text` has the pattern of `symbols` (the same length): equal symbols, equal
// characters, and different symbols, different characters.
bool SamePattern(const uint8_t* symbols, std::string_view text) {
  std::array<uint8_t, kValues + 2> charOf;
  std::array<uint8_t, 256> symbolOf;
  charOf.fill(0);
  symbolOf.fill(kNone);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    uint8_t& held = charOf[symbols[i]];
    if (held == 0 && symbolOf[c] == kNone) {
      held = c;
      symbolOf[c] = symbols[i];
    } else if (held != c || symbolOf[c] != symbols[i]) {
      return false;
    }
  }
  return true;
}

// The candidates of `w`: each dictionary word of the pattern of its first n - k symbols followed
// by an ending of k marks, or marks standing alone, whose whole pattern is the word's. The
// dictionary's words hold no . ? -, so each string is made one way only.
void FindCandidates(Word& w, const Search& s) {
  const size_t n = w.Length();
  const std::string symbols(w.symbols.begin(), w.symbols.end());
  for (size_t k = 0; k <= std::min(n, kTrailingMarksMax); ++k) {
    // The marks that may end this word: of the pattern of its last k symbols, each on a symbol
    // that may be that mark.
    std::vector<std::string> marks;
    for (const std::string& m : MarkStrings(k, k == n)) {
      bool fits = SamePattern(w.symbols.data() + (n - k), m);
      for (size_t i = 0; i < k && fits; ++i) fits = s.mayEndWords[w.symbols[n - k + i]];
      if (fits) marks.push_back(m);
    }
    if (marks.empty()) continue;
    if (k == n) {
      for (const std::string& m : marks) AddCandidate(w, m, kLoneMarkCost, s);
      continue;
    }
    const int ending =
        k > 0 ? (w.last ? kFinalMarkCost : kMarkCost) : (w.last ? kNoFinalMarkCost : 0);
    std::string text;
    for (const DictionaryWord& word : WordsOfPattern(symbols.substr(0, n - k))) {
      if (!RankWithin(word.rank, s.limits.largest)) continue;
      for (const std::string& m : marks) {
        text.assign(word.text);
        text += m;
        if (k > 0 && !SamePattern(w.symbols.data(), text)) continue;
        AddCandidate(w, text, word.cost + ending, s);
      }
    }
  }
  // Commonest first, so that the readings found first are the best ones when a bound is hit.
  const size_t count = w.costs.size();
  w.live.resize(count);
  for (size_t c = 0; c < count; ++c) w.live[c] = static_cast<uint32_t>(c);
  std::stable_sort(w.live.begin(), w.live.end(), [&w](uint32_t a, uint32_t b) {
    return w.costs[a] != w.costs[b] ? w.costs[a] < w.costs[b] : w.letters[a] < w.letters[b];
  });
  w.liveCount = count;
}

// A reading counts once whatever marks . ? - stand on its mark symbols: the dictionary cannot
// tell a full stop from a question mark, and the letters make the reading.
std::string LetterKey(const Search& s) {
  std::string key(static_cast<size_t>(s.symbolCount), '\0');
  for (int sym = 0; sym < s.symbolCount; ++sym) {
    key[static_cast<size_t>(sym)] =
        static_cast<char>(std::min<int>(s.assign[sym], kApostrophe + 1));
  }
  return key;
}

void RecordReading(Search& s) {
  if (!s.seen.insert(LetterKey(s)).second) return;
  Reading r;
  for (int sym = 0; sym < s.symbolCount; ++sym) {
    r.plain[s.byteOf[sym]] = static_cast<uint8_t>(kReadingCharacters[s.assign[sym]]);
  }
  for (const Word& w : s.words) {
    if (w.given) continue;
    const uint32_t c = w.live[0];
    r.cost += w.count * w.costs[c];
    r.letters += w.count * w.letters[c];
  }
  s.result.readings.push_back(r);
  if (s.result.readings.size() >= s.limits.readings) {
    s.result.bound = SolveBound::Readings;
    s.stopped = true;
  }
}

bool WordOpen(const Search& s, const Word& w) {
  for (const uint8_t sym : w.own) {
    if (s.assign[sym] == kNone) return true;
  }
  return false;
}

// Filters every open word's live candidates after the symbols `fresh` were assigned, noting
// each list's former length in `saved`. False when a word has no candidate left.
bool Propagate(Search& s, const std::vector<uint8_t>& fresh, uint32_t freshMask,
               std::vector<std::pair<Word*, size_t>>& saved) {
  for (Word& w : s.words) {
    if (w.given) continue;
    // The positions of this word's freshly assigned symbols, and their values.
    uint32_t expect = 0;
    std::array<std::pair<uint8_t, uint8_t>, kValues> checks;
    size_t checkCount = 0;
    for (size_t i = 0; i < w.own.size(); ++i) {
      if (std::find(fresh.begin(), fresh.end(), w.own[i]) == fresh.end()) continue;
      const uint8_t v = s.assign[w.own[i]];
      expect |= 1u << v;
      checks[checkCount++] = {w.firstAt[i], v};
    }
    size_t keep = 0;
    const size_t before = w.liveCount;
    for (size_t j = 0; j < before; ++j) {
      const uint32_t c = w.live[j];
      bool ok = (w.masks[c] & freshMask) == expect;
      const uint8_t* values = w.Candidate(c);
      for (size_t k = 0; k < checkCount && ok; ++k)
        ok = values[checks[k].first] == checks[k].second;
      if (ok) std::swap(w.live[keep++], w.live[j]);
    }
    if (keep != before) {
      saved.emplace_back(&w, before);
      w.liveCount = keep;
    }
    if (keep == 0) return false;
  }
  return true;
}

void Solve(Search& s) {
  if (s.stopped) return;
  // The open word with the fewest live candidates.
  Word* best = nullptr;
  for (Word& w : s.words) {
    if (w.given || !WordOpen(s, w)) continue;
    if (best == nullptr || w.liveCount < best->liveCount) best = &w;
  }
  if (best == nullptr) {
    RecordReading(s);
    return;
  }
  const std::vector<uint32_t> choices(best->live.begin(),
                                      best->live.begin() + static_cast<long>(best->liveCount));
  std::vector<uint8_t> fresh;
  std::vector<std::pair<Word*, size_t>> saved;
  for (const uint32_t c : choices) {
    if (s.stopped) return;
    ++s.result.nodes;
    if (s.result.nodes >= s.limits.nodes) {
      s.result.bound = SolveBound::Nodes;
      s.stopped = true;
      return;
    }
    if (s.result.nodes % kClockEvery == 0 && std::chrono::steady_clock::now() >= s.deadline) {
      s.result.bound = SolveBound::Time;
      s.stopped = true;
      return;
    }
    fresh.clear();
    saved.clear();
    uint32_t freshMask = 0;
    const uint8_t* values = best->Candidate(c);
    for (size_t i = 0; i < best->own.size(); ++i) {
      const uint8_t sym = best->own[i];
      if (s.assign[sym] != kNone) continue;
      const uint8_t v = values[best->firstAt[i]];
      s.assign[sym] = v;
      s.holder[v] = sym;
      fresh.push_back(sym);
      freshMask |= 1u << v;
    }
    if (Propagate(s, fresh, freshMask, saved)) Solve(s);
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) it->first->liveCount = it->second;
    for (const uint8_t sym : fresh) {
      s.holder[s.assign[sym]] = kNone;
      s.assign[sym] = kNone;
    }
  }
}

}  // namespace

SolveResult SolveGlyphogram(const std::vector<std::string>& words, const Givens& givens,
                            const SolverLimits& limits) {
  LoadDictionary();  // once, outside the time bound
  const auto start = std::chrono::steady_clock::now();
  Search s;
  s.limits = limits;
  s.deadline = start + std::chrono::milliseconds(limits.milliseconds);
  s.symbolOf.fill(kNone);
  s.assign.fill(kNone);
  s.holder.fill(kNone);
  s.mayEndWords.fill(true);

  // The symbols, numbered in order of appearance; more than 30 can have no reading.
  std::vector<size_t> wordOf(words.size());
  for (size_t n = 0; n < words.size(); ++n) {
    for (const char ch : words[n]) {
      const auto b = static_cast<uint8_t>(ch);
      if (b == ' ' || s.symbolOf[b] != kNone) continue;
      if (s.symbolCount == kValues) {
        s.result.milliseconds = 0;
        return s.result;
      }
      s.symbolOf[b] = static_cast<uint8_t>(s.symbolCount);
      s.byteOf[s.symbolCount++] = b;
    }
  }
  for (int sym = 0; sym < s.symbolCount; ++sym) {
    const int v =
        givens[s.byteOf[sym]] == 0 ? -1 : ValueOf(static_cast<char>(givens[s.byteOf[sym]]));
    if (v < 0 || s.holder[v] != kNone) continue;
    s.assign[sym] = static_cast<uint8_t>(v);
    s.holder[v] = static_cast<uint8_t>(sym);
  }
  // The distinct words.
  for (size_t n = 0; n < words.size(); ++n) {
    std::vector<uint8_t> symbols;
    for (const char ch : words[n]) {
      if (ch != ' ') symbols.push_back(s.symbolOf[static_cast<uint8_t>(ch)]);
    }
    const bool last = n + 1 == words.size();
    size_t at = 0;
    while (at < s.words.size() && (last || s.words[at].last || s.words[at].symbols != symbols))
      ++at;
    if (at == s.words.size()) {
      Word w;
      w.symbols = symbols;
      w.last = last;
      for (size_t i = 0; i < symbols.size(); ++i) {
        if (std::find(w.own.begin(), w.own.end(), symbols[i]) != w.own.end()) continue;
        w.own.push_back(symbols[i]);
        w.firstAt.push_back(static_cast<uint8_t>(i));
      }
      s.words.push_back(std::move(w));
    }
    ++s.words[at].count;
    wordOf[n] = at;
  }
  for (const Word& w : s.words) {
    for (size_t i = 0; i + kTrailingMarksMax < w.Length(); ++i) s.mayEndWords[w.symbols[i]] = false;
  }
  // A word whose every symbol is given reads as it stands.
  bool unread = false;
  for (Word& w : s.words) {
    w.given = w.symbols.empty() || !WordOpen(s, w);
    if (w.given) continue;
    FindCandidates(w, s);
    unread = unread || w.liveCount == 0;
  }
  if (unread) {
    for (size_t n = 0; n < words.size(); ++n) {
      const Word& w = s.words[wordOf[n]];
      if (!w.given && w.liveCount == 0) s.result.unreadWords.push_back(n);
    }
  } else {
    Solve(s);
  }
  std::stable_sort(s.result.readings.begin(), s.result.readings.end(),
                   [](const Reading& a, const Reading& b) {
                     return a.cost != b.cost ? a.cost < b.cost : a.letters < b.letters;
                   });
  s.result.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return s.result;
}

bool RanksFirst(const SolveResult& result, const Reading& reading) {
  for (const Reading& other : result.readings) {
    if (other.plain == reading.plain) continue;
    if (other.cost < reading.cost ||
        (other.cost == reading.cost && other.letters <= reading.letters)) {
      return false;
    }
  }
  return true;
}

int RankOfPlainReading(const SolveResult& result) {
  for (size_t n = 0; n < result.readings.size(); ++n) {
    const Reading& r = result.readings[n];
    bool plain = true;
    for (int b = 0; b < 256 && plain; ++b) {
      const bool mark = b == '.' || b == '?' || b == '-';
      const bool readAsMark = r.plain[b] == '.' || r.plain[b] == '?' || r.plain[b] == '-';
      plain = r.plain[b] == 0 || r.plain[b] == b || (mark && readAsMark);
    }
    if (plain) return static_cast<int>(n);
  }
  return -1;
}
