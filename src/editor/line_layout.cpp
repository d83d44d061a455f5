// The layout of a typed quotation: the two entry rows joined into one text and cut at spaces
// into one to four display lines of at most 34 characters.
#include <algorithm>

#include "editor/editor.h"
#include "screen/screen.h"

namespace {

constexpr int kOneLineMax = 33;

// The row without its trailing spaces (a blank row becomes empty), in place.
void CleanRow(std::string& row) {
  size_t end = row.size();
  while (end > 0 && row[end - 1] == ' ') --end;
  row.resize(end);
}

// The number of display lines for a text of length L (more than 33).
int LineCountFor(int length) {
  if (length <= 49) return 2;
  if (length <= 74) return 3;
  return 4;
}

}  // namespace

int CutIntoDisplayLines(const std::string& text, std::string lines[kBoardRows]) {
  const int length = static_cast<int>(text.size());
  for (int i = 0; i < kBoardRows; ++i) lines[i].clear();
  if (length <= kOneLineMax) {
    lines[0] = text;
    return 1;
  }
  const int n = LineCountFor(length);
  const int limit = length / n + 4;
  // The rest of the text is the part from `from`, cut without copying it.
  size_t from = 0;
  for (int i = 0; i < n - 1; ++i) {
    // The last space at a position (1-based) not beyond the limit; none gives p = 0.
    const size_t window = std::min(text.size() - from, static_cast<size_t>(limit));
    const size_t space = window == 0 ? std::string::npos : text.rfind(' ', from + window - 1);
    const size_t p =
        (window == 0 || space == std::string::npos || space < from) ? 0 : space - from + 1;
    if (p > 1) lines[i].assign(text, from, p - 1);
    from += p;
  }
  lines[n - 1].assign(text, from, std::string::npos);
  return n;
}

void LayOutQuotation(SourceRecord& record, bool& refused, int16_t& code) {
  CleanRow(record.quoteRow1);
  CleanRow(record.quoteRow2);

  std::string text;
  text.reserve(record.quoteRow1.size() + 1 + record.quoteRow2.size());
  if (!record.quoteRow1.empty()) {
    text += record.quoteRow1;
    text += ' ';
  }
  text += record.quoteRow2;
  CleanRow(text);
  if (text.find("  ") != std::string::npos) text = CollapseRepeats(text, ' ');

  // Nothing typed: there would be nothing to encipher.
  if (text.empty()) {
    refused = true;
    code = 2;
    return;
  }

  std::string lines[kBoardRows];
  const int n = CutIntoDisplayLines(text, lines);
  size_t width = 0;
  for (int i = 0; i < n; ++i) width = std::max(width, lines[i].size());
  if (width > kDisplayLineMax) {
    refused = true;
    code = 1;
    return;
  }
  for (int i = 0; i < kBoardRows; ++i) record.lines[i].swap(lines[i]);
  record.rows = static_cast<int16_t>(n);
  record.columns = static_cast<int16_t>(width);
}
