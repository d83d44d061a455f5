// Checking a quotation block with the editor's rules (the characters its fields take, the two
// typed rows, the layout into display lines), collecting every reason for a refusal with where
// it stands and what to change, after the optional folding of typographic characters.
#include <algorithm>
#include <array>
#include <cctype>

#include "editor/editor.h"
#include "glyphomake/glyphomake.h"
#include "screen/edit_field.h"
#include "screen/screen.h"

namespace {

// Characters without a symbol listed for one block; the others are counted.
constexpr int kListedCharactersMax = 10;
constexpr int kTwoRowsMax = 2 * kQuoteRowMax + 1;  // the rows and the space that joins them

const char kQuotationTakes[] = "a quotation holds only the letters A to Z, the space and ' . ? -";
const char kDescriptionTakes[] = "a description takes only letters, the space and ! ' - . ?";

std::string Where(int line, int column) {
  return std::to_string(line) + ":" + std::to_string(column) + ": ";
}

std::string Where(int line) {
  return std::to_string(line) + ": ";
}

void AddHint(BlockVerdict& v, const std::string& hint) {
  if (std::find(v.hints.begin(), v.hints.end(), hint) == v.hints.end()) v.hints.push_back(hint);
}

// What a field makes of each ASCII character it takes (white space as a space), 0 for the others.
std::array<char, 128> TakesTable(FieldCharacters characters) {
  std::array<char, 128> table{};
  for (int c = 0; c < 128; ++c) {
    if (c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == ' ') {
      table[static_cast<size_t>(c)] = ' ';
    } else if (FieldAccepts(static_cast<uint8_t>(c), characters)) {
      table[static_cast<size_t>(c)] = static_cast<char>(c);
    }
  }
  return table;
}
const std::array<char, 128> quotationTakes = TakesTable(FieldCharacters::Quotation);
const std::array<char, 128> descriptionTakes = TakesTable(FieldCharacters::Full);

struct LineCheck {
  int refusedCharacters = 0;
  bool foldable = false;    // some refused character has a folding
  bool unfoldable = false;  // some has none
};

// The text of one line as the field takes it: white space as single spaces, folded characters
// replaced when `fold`, characters the field does not take reported (or, with `cutAtRefused`,
// the text ends before the first of them or the first sign that folding drops). The text goes
// on the end of `out`, which is empty or ends in a space.
void TakeLine(const BlockLine& line, FieldCharacters characters, bool fold, bool cutAtRefused,
              BlockVerdict& v, LineCheck& check, std::string& out) {
  const std::string& text = line.text;
  const bool quotation = characters == FieldCharacters::Quotation;
  const std::array<char, 128>& takes = quotation ? quotationTakes : descriptionTakes;
  size_t at = 0;
  int column = 0;
  while (at < line.skip) {
    NextCodePoint(text, at);
    ++column;
  }
  while (at < text.size()) {
    // The common case first, without decoding: a run of ASCII characters the field takes.
    const size_t run = at;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80 &&
           takes[static_cast<unsigned char>(text[at])] != 0) {
      ++at;
    }
    if (at > run) {
      const size_t was = out.size();
      out.resize(was + (at - run));
      for (size_t i = run; i < at; ++i) {
        out[was + (i - run)] = takes[static_cast<unsigned char>(text[i])];
      }
      column += static_cast<int>(at - run);
      continue;
    }
    ++column;
    const size_t from = at;
    const int32_t cp = NextCodePoint(text, at);
    const char* folded = cp >= 0 ? FoldedText(cp, quotation) : nullptr;
    size_t name = from;
    if (cutAtRefused && (folded == nullptr || folded == kFoldToSpace || !fold)) {
      break;  // an attribution ends at a sign such as the comma before a title
    }
    if (fold && folded != nullptr) {
      std::string change;
      if (folded == kFoldToSpace) {
        // Dropped; a space where dropping it would join the characters on either side.
        auto wordCharacter = [](char c) {
          const auto byte = static_cast<unsigned char>(c);
          return std::isalnum(byte) != 0 || byte >= 0x80;
        };
        const bool joins = !out.empty() && wordCharacter(out.back()) && at < text.size() &&
                           wordCharacter(text[at]);
        if (joins) out += ' ';
        change = joins ? "replaced by a space" : "dropped";
      } else {
        out += folded;
        change = *folded == '\0' ? "dropped" : std::string("folded to \"") + folded + "\"";
      }
      v.foldings.push_back(Where(line.number, column) + NameOfCharacter(text, name) + " " + change);
      continue;
    }
    ++check.refusedCharacters;
    (folded != nullptr ? check.foldable : check.unfoldable) = true;
    if (check.refusedCharacters <= kListedCharactersMax) {
      v.reasons.push_back(Where(line.number, column) + NameOfCharacter(text, name) +
                          (quotation ? " has no symbol" : " cannot be typed in the description"));
    }
  }
}

// The text of one line as the field takes it (see above), on its own.
std::string TakeLine(const BlockLine& line, FieldCharacters characters, bool fold,
                     bool cutAtRefused, BlockVerdict& v, LineCheck& check) {
  std::string out;
  TakeLine(line, characters, fold, cutAtRefused, v, check, out);
  return out;
}

void HintForCharacters(BlockVerdict& v, const LineCheck& check, bool fold, bool quotation) {
  if (check.refusedCharacters == 0) return;
  AddHint(v, quotation ? kQuotationTakes : kDescriptionTakes);
  if (check.refusedCharacters > kListedCharactersMax) {
    v.reasons.push_back("and " + std::to_string(check.refusedCharacters - kListedCharactersMax) +
                        " more characters that cannot be taken");
  }
  if (check.foldable && !fold) {
    AddHint(v,
            "--fold turns curly quotes, dashes, accented letters and ! into what the editor "
            "takes and drops , ; : \" ( )");
  }
  if (check.unfoldable) {
    AddHint(v, "write numbers and signs as words, or leave them out");
  }
}

// The text without the spaces at either end.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return StripTrailing(text.substr(first), ' ');
}

// The text without the spaces at either end, in place.
void Trim(std::string& text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  text.resize(end);
  const size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
}

// The text trimmed, every run of spaces made one.
std::string Tidied(const std::string& text) {
  return Trimmed(text.find("  ") == std::string::npos ? text : CollapseRepeats(text, ' '));
}

// The same in place.
void Tidy(std::string& text) {
  if (text.find("  ") != std::string::npos) text = CollapseRepeats(text, ' ');
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  text.resize(end);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);  // one space at most, after collapsing
}

// Why the layout refused the quotation `text`: the display line that is too wide.
void ExplainLayout(const std::string& text, int line, BlockVerdict& v) {
  std::string lines[kBoardRows];
  const int n = CutIntoDisplayLines(text, lines);
  for (int i = 0; i < n; ++i) {
    const std::string& l = lines[i];
    if (l.size() <= static_cast<size_t>(kDisplayLineMax)) continue;
    if (l.find(' ') == std::string::npos) {
      v.reasons.push_back(Where(line) + "the word \"" + l + "\" has " + std::to_string(l.size()) +
                          " characters, more than the " + std::to_string(kDisplayLineMax) +
                          " of a display line");
      AddHint(v, "break the word with a hyphen and a space, or shorten it");
    } else {
      v.reasons.push_back(Where(line) + "display line " + std::to_string(i + 1) + " of " +
                          std::to_string(n) + ", \"" + l + "\", would have " +
                          std::to_string(l.size()) + " characters, more than the " +
                          std::to_string(kDisplayLineMax) + " that line up");
      AddHint(v, "the " + std::to_string(text.size()) + " characters are cut into " +
                     std::to_string(n) + " lines, each at the last space within the first " +
                     std::to_string(static_cast<int>(text.size()) / n + 4) +
                     " characters of the rest; shorten the quotation or use shorter words near "
                     "the cuts");
    }
  }
}

// The attribution of a fortune as a description: up to the first character the field does not
// take, cut at a space to the 50 that the field holds.
std::string CutAttribution(const std::string& text) {
  std::string cut = Tidied(text);
  while (!cut.empty() && (cut.back() == '-' || cut.back() == ' ')) cut.pop_back();
  if (cut.size() > static_cast<size_t>(kDescriptionMax)) {
    const size_t space = cut.rfind(' ', static_cast<size_t>(kDescriptionMax));
    cut = cut.substr(0, space == std::string::npos || space == 0 ? kDescriptionMax : space);
  }
  return StripTrailing(cut, ' ');
}

}  // namespace

BlockVerdict CheckBlock(const QuotationBlock& block, bool fold, bool fortune,
                        SourceRecord& record) {
  BlockVerdict v;
  const int first = block.firstLine;
  if (!fortune && block.quotationLines == 0) {
    v.reasons.push_back(Where(first) + "a description line with no quotation before it");
    AddHint(v,
            "put the quotation on the lines above its description; start a quotation line "
            "that begins with a dash with a backslash: \\-");
    return v;
  }
  if (!fortune && !block.hasDescription) {
    v.reasons.push_back(Where(first) + "the quotation has no description line");
    AddHint(v, "end the quotation with a line such as \"-- Author\"");
  }

  LineCheck check;
  std::string text;
  for (const BlockLine& line : block.quotation) {
    text += ' ';
    TakeLine(line, FieldCharacters::Quotation, fold, false, v, check, text);
  }
  HintForCharacters(v, check, fold, true);
  Tidy(text);
  const bool cut = block.quotation.size() < static_cast<size_t>(block.quotationLines) ||
                   std::any_of(block.quotation.begin(), block.quotation.end(),
                               [](const BlockLine& l) { return l.length > l.text.size(); });
  const size_t length = cut ? block.quotationLength : text.size();

  std::string description;
  if (fortune) {
    if (block.hasDescription) {
      LineCheck ignored;
      BlockVerdict scratch;
      description = CutAttribution(
          TakeLine(block.description, FieldCharacters::Full, fold, true, scratch, ignored));
      if (!description.empty()) {
        v.foldings.insert(v.foldings.end(), scratch.foldings.begin(), scratch.foldings.end());
      }
    }
    if (description.empty()) description = block.fallbackDescription;
  } else if (block.hasDescription) {
    LineCheck descriptionCheck;
    TakeLine(block.description, FieldCharacters::Full, fold, false, v, descriptionCheck,
             description);
    Trim(description);
    HintForCharacters(v, descriptionCheck, fold, false);
    if (description.empty() && descriptionCheck.refusedCharacters == 0) {
      v.reasons.push_back(Where(block.description.number) + "the description is blank");
      AddHint(v, "write the author's name or a clue for the player after the dashes");
    } else if (description.size() > static_cast<size_t>(kDescriptionMax)) {
      v.reasons.push_back(Where(block.description.number) + "the description has " +
                          std::to_string(description.size()) + " characters, more than the " +
                          std::to_string(kDescriptionMax) + " that its field holds");
      AddHint(v, "shorten the description to " + std::to_string(kDescriptionMax) + " characters");
    }
  }

  std::string row1;
  std::string row2;
  if (length > static_cast<size_t>(kTwoRowsMax) || !SplitIntoRows(text, row1, row2)) {
    v.reasons.push_back(Where(first) + "the quotation has " + std::to_string(length) +
                        " characters and does not fit in the editor's two rows of " +
                        std::to_string(kQuoteRowMax) + ", broken at a space (" +
                        std::to_string(kTwoRowsMax) + " at most)");
    AddHint(v, "shorten the quotation, or make two of it");
    return v;
  }
  if (text.empty()) {
    if (check.refusedCharacters == 0) v.reasons.push_back(Where(first) + "the quotation is blank");
    return v;
  }
  if (check.refusedCharacters > 0) return v;  // the layout of a text with holes says nothing

  bool layoutRefused = false;
  int16_t code = 0;
  AcceptQuotationRows(record, row1, row2, layoutRefused, code);
  if (layoutRefused) {
    ExplainLayout(text, first, v);
    return v;
  }
  if (!v.reasons.empty()) return v;
  AcceptDescription(record, description);
  v.accepted = true;
  return v;
}

bool SplitIntoRows(const std::string& text, std::string& row1, std::string& row2) {
  if (text.size() <= static_cast<size_t>(kQuoteRowMax)) {
    row1 = text;
    row2.clear();
    return true;
  }
  // The last space that leaves at most 50 characters before it.
  const size_t space = text.rfind(' ', static_cast<size_t>(kQuoteRowMax));
  if (space == std::string::npos || text.size() - space - 1 > static_cast<size_t>(kQuoteRowMax)) {
    return false;
  }
  row1 = text.substr(0, space);
  row2 = text.substr(space + 1);
  return true;
}

namespace {

std::string FirstRefusedCharacter(const std::string& text) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (!FieldAccepts(static_cast<uint8_t>(text[at]), FieldCharacters::Full)) {
      return NameOfCharacter(text, at);
    }
  }
  return std::string();
}

}  // namespace

std::string AuthorNameProblem(const std::string& name) {
  constexpr size_t kAuthorMax = 25;
  const std::string bad = FirstRefusedCharacter(name);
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

std::string DescriptionProblem(const std::string& text) {
  const std::string bad = FirstRefusedCharacter(text);
  if (IsAllBlank(text)) return "the description is blank";
  if (!bad.empty()) return bad + " cannot be typed in a description: " + kDescriptionTakes;
  if (StripTrailing(text, ' ').size() > static_cast<size_t>(kDescriptionMax)) {
    return "the description has more than the 50 characters that its field holds";
  }
  return std::string();
}
