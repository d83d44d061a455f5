// The solver's dictionary: the embedded word list, sorted by letter-repetition pattern.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "solver/solver.h"

struct DictionaryWord {
  std::string_view text;  // capitals and apostrophes
  uint8_t rank = 0;       // 0 (small tier) to 4: which dictionaries hold it
  uint16_t cost = 0;      // minus the log of its frequency, in hundredths: ranks readings
};

// The pattern of a string: each byte replaced by the number (from 1) of its first occurrence,
// so that "HASTE" and "MAKES" differ and "HASTE" and "TANGO" agree.
std::string PatternKey(std::string_view text);

// Reads the embedded list, once; the other functions call it themselves.
void LoadDictionary();

// The words of the pattern of `text` (of its length), in spelling order.
using WordSpan = std::span<const DictionaryWord>;
WordSpan WordsOfPattern(std::string_view text);

// True when a word of `rank` belongs to the dictionary up to tier `largest`.
bool RankWithin(int rank, WordTier largest);

// The marks that may end a word: a full stop, a question mark, a dash, an ellipsis; and those
// that may stand alone: a dash or an ellipsis. (The board has no opening quote, so an apostrophe
// is read only inside the dictionary's words.)
constexpr std::string_view kTrailingMarks[] = {".", "?", "-", "...", "--"};
constexpr std::string_view kLoneMarks[] = {"-", "--", "..."};
