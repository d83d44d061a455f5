// The dictionary in memory: the embedded word list read once, indexed by letter-repetition
// pattern (each bucket commonest first) and by spelling.
#include "solver/word_list.h"

#include <algorithm>
#include <cstring>

extern "C" const char glypho_solver_words[];

namespace {

// The words in the order of the list: by pattern (length first), then spelling.
const std::vector<DictionaryWord>& Words() {
  static const std::vector<DictionaryWord> words = [] {
    std::vector<DictionaryWord> read;
    read.reserve(400000);
    const char* at = glypho_solver_words;
    while (*at != '\0') {
      const char* end = std::strchr(at, '\n');
      if (end == nullptr) end = at + std::strlen(at);
      // The rank digit, four digits of cost, the word.
      constexpr long kHead = 1 + 4;
      if (end - at > kHead && at[0] >= '0' && at[0] < '0' + kWordRanks) {
        uint16_t cost = 0;
        for (long i = 1; i < kHead; ++i) cost = static_cast<uint16_t>(cost * 10 + (at[i] - '0'));
        read.push_back({std::string_view(at + kHead, static_cast<size_t>(end - at - kHead)),
                        static_cast<uint8_t>(at[0] - '0'), cost});
      }
      at = *end == '\n' ? end + 1 : end;
    }
    return read;
  }();
  return words;
}

// The pattern with the length first, the order of the list.
std::string SortKey(std::string_view text) {
  return static_cast<char>(text.size()) + PatternKey(text);
}

}  // namespace

void LoadDictionary() {
  Words();
}

std::string PatternKey(std::string_view text) {
  std::array<char, 256> first{};
  std::string key(text.size(), '\0');
  char next = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    char& f = first[static_cast<uint8_t>(text[i])];
    if (f == 0) f = next++;
    key[i] = f;
  }
  return key;
}

WordSpan WordsOfPattern(std::string_view text) {
  const std::vector<DictionaryWord>& words = Words();
  const std::string key = SortKey(text);
  const auto below = [](const DictionaryWord& w, const std::string& k) {
    return SortKey(w.text) < k;
  };
  const auto above = [](const std::string& k, const DictionaryWord& w) {
    return k < SortKey(w.text);
  };
  const auto first = std::lower_bound(words.begin(), words.end(), key, below);
  const auto last = std::upper_bound(first, words.end(), key, above);
  return WordSpan(words.data() + (first - words.begin()), static_cast<size_t>(last - first));
}

int WordRank(std::string_view word, WordTier largest) {
  const WordSpan bucket = WordsOfPattern(word);
  const auto at = std::lower_bound(
      bucket.begin(), bucket.end(), word,
      [](const DictionaryWord& w, std::string_view text) { return w.text < text; });
  if (at == bucket.end() || at->text != word) return -1;
  return RankWithin(at->rank, largest) ? at->rank : -1;
}

bool RankWithin(int rank, WordTier largest) {
  // A name counts one tier rarer for the dictionary too; the names of the huge list are in it
  // with that list.
  return rank <= static_cast<int>(largest) || largest == WordTier::Huge;
}

bool ReadsAsWord(std::string_view token, WordTier largest) {
  for (const std::string_view m : kLoneMarks) {
    if (token == m) return true;
  }
  if (WordRank(token, largest) >= 0) return true;
  for (const std::string_view m : kTrailingMarks) {
    if (token.size() > m.size() && token.ends_with(m) &&
        WordRank(token.substr(0, token.size() - m.size()), largest) >= 0) {
      return true;
    }
  }
  return false;
}

const char* WordTierName(WordTier tier) {
  static const char* const kNames[] = {"small", "medium", "large", "huge"};
  return kNames[static_cast<int>(tier)];
}

bool WordTierNamed(std::string_view name, WordTier& tier) {
  for (int t = 0; t <= static_cast<int>(WordTier::Huge); ++t) {
    if (name == WordTierName(static_cast<WordTier>(t))) {
      tier = static_cast<WordTier>(t);
      return true;
    }
  }
  return false;
}
