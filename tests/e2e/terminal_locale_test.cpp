// End-to-end: the cipher symbols in every locale. Without UTF-8 each of the editor's 30
// symbols must still look unlike every other, unlike a letter and unlike the marks a player
// enters; a UTF-8 locale that is not installed still shows the real glyphs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "e2e/pty_terminal.h"

namespace {

constexpr int kSymbols = 30;

// symbolcard's key list: entry k (0-based) has its symbol at column 7 + 7 (k mod 10), row
// 18 + 2 (k div 10); row 25 lists the alphabet in its own order.
std::vector<char32_t> KeyListSymbols(PtyTerminal& term) {
  std::vector<char32_t> symbols;
  for (int k = 0; k < kSymbols; ++k)
    symbols.push_back(term.Cell(7 + 7 * (k % 10), 18 + 2 * (k / 10)).ch);
  return symbols;
}

std::vector<char32_t> AlphabetRow(PtyTerminal& term) {
  std::vector<char32_t> symbols;
  for (int column = 1; column <= kSymbols; ++column) symbols.push_back(term.Cell(column, 25).ch);
  return symbols;
}

PtyOptions SymbolCard(std::vector<std::pair<std::string, std::string>> env, std::string type) {
  PtyOptions options = ProgramOptions("symbolcard");
  options.env = std::move(env);
  options.term = std::move(type);
  return options;
}

TEST(TerminalLocale, EveryCipherSymbolStaysDistinctWithoutUtf8) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> env;
    const char* term;
  };
  const Case cases[] = {
      {"LANG=C on xterm", {{"LANG", "C"}}, "xterm-256color"},
      {"LC_ALL=C over a UTF-8 LANG", {{"LC_ALL", "C"}}, "xterm-256color"},
      {"LANG=C on vt100", {{"LANG", "C"}}, "vt100"},
      {"POSIX on the Linux console", {{"LC_ALL", "POSIX"}}, "linux"},
  };
  // What a symbol must not look like: a letter, a mark a player may enter, a frame or block.
  const std::u32string forbidden = U"'.?-|+=#:_ ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyTerminal term(SymbolCard(c.env, c.term));
    ASSERT_TRUE(term.WaitForText(1, "symbolcard"));
    term.Settle();
    const std::vector<char32_t> alphabet = AlphabetRow(term);
    const std::set<char32_t> distinct(alphabet.begin(), alphabet.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kSymbols)) << term.RowText(25);
    for (int i = 0; i < kSymbols; ++i) {
      const char32_t ch = alphabet[i];
      SCOPED_TRACE(::testing::Message() << "symbol " << i + 1 << " shown as U+" << std::hex
                                        << static_cast<uint32_t>(ch));
      EXPECT_TRUE(ch > U' ' && ch < 0x7F) << "not plain ASCII";
      EXPECT_FALSE((ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z')) << "a letter";
      EXPECT_EQ(forbidden.find(ch), std::u32string::npos) << "a mark or frame character";
    }
    // The enciphered Glyphogram's key list holds the same 30 stand-ins.
    const std::vector<char32_t> keys = KeyListSymbols(term);
    EXPECT_EQ(std::set<char32_t>(keys.begin(), keys.end()), distinct) << term.RowText(18);
  }
}

TEST(TerminalLocale, AUtf8LocaleThatIsNotInstalledShowsTheGlyphs) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> env;
  };
  const Case cases[] = {
      {"LANG", {{"LANG", "xx_XX.UTF-8"}}},
      {"LC_CTYPE", {{"LANG", "C"}, {"LC_CTYPE", "zz_ZZ.utf8"}}},
      {"LC_ALL", {{"LANG", "C"}, {"LC_ALL", "yy_YY.UTF-8@euro"}}},
  };
  const std::u32string expected = U"\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u03A6\u0398\u03A9\u03B4";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyTerminal term(SymbolCard(c.env, "xterm-256color"));
    ASSERT_TRUE(term.WaitForText(1, "symbolcard"));
    term.Settle();
    const std::vector<char32_t> alphabet = AlphabetRow(term);
    EXPECT_EQ(std::u32string(alphabet.begin(), alphabet.begin() + 10), expected);
    EXPECT_EQ(term.Cell(1, 1).ch, U'\u2554') << "double frame corner";
  }
  // A locale that is neither installed nor UTF-8 stays plain: no guess at the terminal.
  PtyTerminal term(SymbolCard({{"LANG", "xx_XX.ISO-8859-1"}}, "xterm-256color"));
  ASSERT_TRUE(term.WaitForText(1, "symbolcard"));
  term.Settle();
  EXPECT_EQ(term.Cell(1, 25).ch, U'@');
}

}  // namespace
