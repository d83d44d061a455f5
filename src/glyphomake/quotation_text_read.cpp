// Reading a plain text file of quotations: blocks of quotation lines each closed by a line that
// starts with a dash and holds the description, and each block checked with the editor's own
// rules (the characters its fields take, the two typed rows, the layout into display lines).
#include <cstdio>

#include "editor/editor.h"
#include "glyphomake/glyphomake.h"
#include "screen/edit_field.h"
#include "screen/screen.h"

namespace {

constexpr int kRowWidth = kQuoteRowMax;

bool IsSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v';
}

// The line without the white space at either end, tabs inside it read as spaces.
std::string Trimmed(const std::string& line) {
  size_t first = 0;
  while (first < line.size() && IsSpace(line[first])) ++first;
  size_t last = line.size();
  while (last > first && IsSpace(line[last - 1])) --last;
  std::string text = line.substr(first, last - first);
  for (char& ch : text) {
    if (IsSpace(ch)) ch = ' ';
  }
  return text;
}

// The length of the dash that opens `text` at `at`: "-", or the en or em dash in UTF-8 that
// word processors put before an author's name; 0 when there is none.
size_t DashAt(const std::string& text, size_t at) {
  if (at < text.size() && text[at] == '-') return 1;
  if (text.compare(at, 3, "\xE2\x80\x93") == 0 || text.compare(at, 3, "\xE2\x80\x94") == 0) {
    return 3;
  }
  return 0;
}

bool IsDescriptionLine(const std::string& trimmed) {
  return DashAt(trimmed, 0) > 0;
}

// The description: what follows the dashes and the spaces after them.
std::string DescriptionOf(const std::string& trimmed) {
  size_t at = 0;
  while (size_t dash = DashAt(trimmed, at)) at += dash;
  while (at < trimmed.size() && trimmed[at] == ' ') ++at;
  return trimmed.substr(at);
}

// How a character that a field does not take is named in a message: itself when it is a
// printable character (a whole UTF-8 sequence), else its code. `at` moves past it.
std::string NameOfCharacter(const std::string& text, size_t& at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  char buffer[32];
  if (byte >= 0x21 && byte <= 0x7E) {
    ++at;
    std::snprintf(buffer, sizeof buffer, "\"%c\"", byte);
    return buffer;
  }
  size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
  if (byte >= 0xF5) length = 0;
  char32_t cp = length == 4 ? byte & 0x07u : length == 3 ? byte & 0x0Fu : byte & 0x1Fu;
  bool valid = length > 0 && at + length <= text.size();
  for (size_t i = 1; valid && i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    valid = (next & 0xC0) == 0x80;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and the C1 controls are not shown as they stand.
  valid = valid && !(length == 3 && cp < 0x800) && !(length == 4 && cp < 0x10000) &&
          !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF && !(cp >= 0x80 && cp < 0xA0);
  if (!valid) {
    ++at;
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X", byte);
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "\"%s\" (U+%04X)", text.substr(at, length).c_str(),
                static_cast<unsigned>(cp));
  at += length;
  return buffer;
}

// The first character of `text` that the field does not take, named; empty when there is none.
std::string FirstRefusedCharacter(const std::string& text, FieldCharacters characters) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (!FieldAccepts(static_cast<uint8_t>(text[at]), characters)) {
      return NameOfCharacter(text, at);
    }
  }
  return std::string();
}

struct Block {
  std::vector<std::pair<int, std::string>> quotation;  // line numbers and trimmed lines
  int descriptionLine = 0;                             // 0 while there is none
  std::string description;
};

void CheckBlock(const Block& block, QuotationText& result) {
  const int first = block.quotation.empty() ? block.descriptionLine : block.quotation[0].first;
  if (block.quotation.empty()) {
    result.refused.push_back({first, "a description line with no quotation before it"});
    return;
  }
  if (block.descriptionLine == 0) {
    result.refused.push_back(
        {first, "the quotation has no description line (a line that starts with \"--\")"});
    return;
  }

  bool refused = false;
  std::string text;
  for (const auto& [line, words] : block.quotation) {
    const std::string bad = FirstRefusedCharacter(words, FieldCharacters::Quotation);
    if (!bad.empty()) {
      result.refused.push_back(
          {line, bad + " cannot be enciphered: a quotation holds only the letters A to Z, "
                       "the space and ' . ? -"});
      refused = true;
    }
    text += text.empty() ? words : " " + words;
  }
  const std::string bad = FirstRefusedCharacter(block.description, FieldCharacters::Full);
  if (block.description.empty()) {
    result.refused.push_back({block.descriptionLine, "the description is blank"});
    refused = true;
  } else if (!bad.empty()) {
    result.refused.push_back(
        {block.descriptionLine, bad + " cannot be typed in the description: it takes only the "
                                      "letters, the space and ! ' - . ?"});
    refused = true;
  } else if (block.description.size() > static_cast<size_t>(kDescriptionMax)) {
    result.refused.push_back(
        {block.descriptionLine, "the description has " + std::to_string(block.description.size()) +
                                    " characters, more than the 50 that its field holds"});
    refused = true;
  }
  if (refused) return;

  text = CollapseRepeats(text, ' ');
  std::string row1;
  std::string row2;
  if (!SplitIntoRows(text, row1, row2)) {
    result.refused.push_back(
        {first, "the quotation has " + std::to_string(text.size()) +
                    " characters and does not fit in the editor's two rows of 50"});
    return;
  }
  AcceptedQuotation accepted{first, SourceRecord{}};
  bool layoutRefused = false;
  int16_t code = 0;
  AcceptQuotationRows(accepted.record, row1, row2, layoutRefused, code);
  if (layoutRefused) {
    result.refused.push_back(
        {first, code == 1 ? "the Glyphogram will not line up correctly: a display line would be "
                            "longer than 34 characters"
                          : "the quotation is blank"});
    return;
  }
  AcceptDescription(accepted.record, block.description);
  result.accepted.push_back(std::move(accepted));
}

}  // namespace

bool SplitIntoRows(const std::string& text, std::string& row1, std::string& row2) {
  if (text.size() <= static_cast<size_t>(kRowWidth)) {
    row1 = text;
    row2.clear();
    return true;
  }
  // The last space that leaves at most 50 characters before it.
  const size_t space = text.rfind(' ', static_cast<size_t>(kRowWidth));
  if (space == std::string::npos || text.size() - space - 1 > static_cast<size_t>(kRowWidth)) {
    return false;
  }
  row1 = text.substr(0, space);
  row2 = text.substr(space + 1);
  return true;
}

QuotationText ReadQuotationText(const std::string& input) {
  QuotationText result;
  std::string text = input;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // a byte order mark

  Block block;
  bool inBlock = false;
  auto close = [&] {
    if (inBlock) CheckBlock(block, result);
    block = Block{};
    inBlock = false;
  };

  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    ++number;

    if (line.empty()) {
      close();
    } else if (line[0] == '#') {
      continue;  // a comment
    } else if (IsDescriptionLine(line)) {
      inBlock = true;
      block.descriptionLine = number;
      block.description = DescriptionOf(line);
      close();  // a description ends its block, with or without a blank line after it
    } else {
      inBlock = true;
      block.quotation.emplace_back(number, line);
    }
  }
  close();
  return result;
}

std::string AuthorNameProblem(const std::string& name) {
  constexpr size_t kAuthorMax = 25;
  const std::string bad = FirstRefusedCharacter(name, FieldCharacters::Full);
  if (IsAllBlank(name)) return "the author's name is blank";
  if (!bad.empty()) {
    return bad +
           " cannot be typed in the author's name: it takes only the letters, the space "
           "and ! ' - . ?";
  }
  if (StripTrailing(name, ' ').size() > kAuthorMax) {
    return "the author's name has more than the 25 characters that its field holds";
  }
  return std::string();
}
