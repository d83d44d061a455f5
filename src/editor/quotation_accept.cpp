// Accepting a typed quotation and description: what the quotation screen does with the rows and
// the description when F10 ends them, apart from the screen, so that glyphomake takes a
// quotation exactly as the editor would.
#include "editor/editor.h"
#include "screen/screen.h"

void AcceptQuotationRows(SourceRecord& record, const std::string& row1, const std::string& row2,
                         bool& refused, int16_t& code) {
  record.quoteRow1.assign(row1, 0, kQuoteRowMax);
  record.quoteRow2.assign(row2, 0, kQuoteRowMax);
  LayOutQuotation(record, refused, code);
  if (refused) return;

  // The layout has stripped both rows of their trailing spaces already.
  UpcaseInPlace(record.quoteRow1);
  UpcaseInPlace(record.quoteRow2);
  for (std::string& line : record.lines) UpcaseInPlace(line);
}

bool AcceptDescription(SourceRecord& record, const std::string& text) {
  if (IsAllBlank(text)) return false;
  record.description = StripTrailing(text, ' ').substr(0, kDescriptionMax);
  return true;
}
