// The layout of a typed quotation: the two entry rows joined into one text and cut at spaces
// into one to four display lines of at most 34 characters.
#include <algorithm>

#include "editor/editor.h"
#include "screen/screen.h"

namespace {

constexpr int kOneLineMax = 33;

std::string CleanRow(const std::string& row) {
  return IsAllBlank(row) ? std::string() : StripTrailing(row, ' ');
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
  std::string rest = text;
  for (int i = 0; i < n - 1; ++i) {
    // The last space at a position (1-based) not beyond the limit; none gives p = 0.
    const size_t window = std::min(rest.size(), static_cast<size_t>(limit));
    const size_t space = rest.rfind(' ', window - 1);
    const size_t p = (window == 0 || space == std::string::npos) ? 0 : space + 1;
    lines[i] = p <= 1 ? std::string() : rest.substr(0, p - 1);
    if (p > 0) rest = rest.substr(p);
  }
  lines[n - 1] = rest;
  return n;
}

void LayOutQuotation(SourceRecord& record, bool& refused, int16_t& code) {
  record.quoteRow1 = CleanRow(record.quoteRow1);
  record.quoteRow2 = CleanRow(record.quoteRow2);

  std::string text =
      record.quoteRow1.empty() ? record.quoteRow2 : record.quoteRow1 + " " + record.quoteRow2;
  text = CollapseRepeats(StripTrailing(text, ' '), ' ');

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
  for (int i = 0; i < kBoardRows; ++i) record.lines[i] = lines[i];
  record.rows = static_cast<int16_t>(n);
  record.columns = static_cast<int16_t>(width);
}
