// The solver: every reading of a Glyphogram in dictionary words. A reading gives each symbol a
// letter or a mark (' . ? -), one symbol per letter and one letter per symbol, so that every word
// of the board reads as a word of the dictionary (with its apostrophes), alone or followed by
// one of the endings . ? - ... --, or as one of the marks - -- ... standing alone. The search picks
// the word with the fewest candidates of its letter-repetition pattern, tries each candidate that
// agrees with the letters chosen so far (both ways of the one-to-one rule), and prunes as soon as a
// word has none left; it is bounded in nodes, time and readings. It needs no screen, file or
// platform.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The dictionary's size tiers, from the commonest words to the rarest.
enum class WordTier : uint8_t { Small, Medium, Large, Huge };
constexpr int kWordRanks = 5;  // tiers 0..3, and 4 for a name found only in the huge list

// The characters a symbol may stand for: the letters, then the marks.
constexpr std::string_view kReadingCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ'.?-";
constexpr size_t kTrailingMarksMax = 3;  // the longest ending of a word

struct SolverLimits {
  WordTier largest = WordTier::Medium;  // the dictionary: every tier up to this one
  uint64_t nodes = 20000;               // candidate words tried
  int milliseconds = 2000;              // time of one search
  size_t readings = 200;                // readings counted before the search stops
};

// Letters fixed beforehand (a puzzle's given letters): given[symbol] is its character, or 0.
// A word whose every symbol is given counts as read, whether or not the dictionary holds it.
using Givens = std::array<uint8_t, 256>;

enum class SolveBound : uint8_t {
  None,      // every reading was found
  Nodes,     // the node bound was hit
  Time,      // the time bound was hit
  Readings,  // `readings` were found and the search stopped: there are that many or more
};

struct Reading {
  std::array<uint8_t, 256> plain{};  // symbol to character; 0 for a byte that is no symbol
  int cost = 0;        // the sum of its words' costs (minus the log of each word's frequency,
                       // in hundredths): lower is commoner
  double letters = 0;  // minus the log-likelihood of its letters in English: breaks ties
};

struct SolveResult {
  std::vector<Reading> readings;  // best first: by cost, then by letters
  SolveBound bound = SolveBound::None;
  uint64_t nodes = 0;               // candidate words tried
  double milliseconds = 0;          // time of the search
  std::vector<size_t> unreadWords;  // words (indices) that no dictionary word fits at all
};

// Every reading of the Glyphogram whose words are `words` (each a string of symbol bytes; a
// space is no symbol), with the letters `givens` fixed, within `limits`.
SolveResult SolveGlyphogram(const std::vector<std::string>& words, const Givens& givens,
                            const SolverLimits& limits);

// True when `reading` is read by `result` ranks first: no other reading is as good or better.
bool RanksFirst(const SolveResult& result, const Reading& reading);
// The rank of the reading that reads every symbol as itself (a quotation solved with its own
// letters; a mark . ? - as any of them), 0 for the first, or -1 when the result does not hold it.
int RankOfPlainReading(const SolveResult& result);

// The rank (0 = small tier .. 4) of a word of letters and apostrophes, or -1 when the dictionary
// up to `largest` does not hold it.
int WordRank(std::string_view word, WordTier largest);

// True when the text `token` (letters and marks) reads as a dictionary word up to `largest`
// with one of the endings, or as marks standing alone.
bool ReadsAsWord(std::string_view token, WordTier largest);

// The word list's name of a tier, "small" to "huge", and the reverse (false for another name).
const char* WordTierName(WordTier tier);
bool WordTierNamed(std::string_view name, WordTier& tier);
