// The quotation screen: the two entry rows, their layout with the warning on refusal, and the
// description below them, each edited with the line input field.
#include "editor/editor.h"
#include "screen/edit_field.h"
#include "screen/framed_window.h"
#include "screen/screen.h"

namespace {

// The entry fields of both functions start at this column, to the right of their labels.
constexpr int kFieldColumn = 19;
constexpr int kRow1 = 10;
constexpr int kRow2 = 12;
constexpr int kDescriptionRow = 17;

// Cuts the stored text to the field's width, then fills it with blanks, so the field starts with
// exactly width characters: 12 stored characters in a field of 50 get 38 blanks. The blanks come
// off again when the text is accepted.
std::string FieldText(const std::string& stored, int width) {
  return PadToWidth(stored.substr(0, static_cast<size_t>(width)), width, ' ');
}

}  // namespace

void ShowEntryHelp() {
  PutText(1, 24, Black, Cyan,
          CentreInWidth("F10 to save and continue          Esc to exit without saving", 80, ' '));
  PutText(1, 25, Black, Cyan,
          CentreInWidth("Acceptable Characters are  A thru Z  '  .  ?  -", 80, ' '));
}

// Leaves KeyEsc or KeyF10 in key, which tells the caller whether the quotation was given up or
// accepted. Esc returns without handing the rows of that round to AcceptQuotationRows.
void EnterQuotation(SourceRecord& record, uint8_t& key) {
  TitledScreen(" ENTER THE QUOTATION ", 1, 1);
  ShowEntryHelp();
  std::string row1 = FieldText(record.quoteRow1, kQuoteRowMax);
  std::string row2 = FieldText(record.quoteRow2, kQuoteRowMax);

  PutText(17, 6, Yellow, Blue, "Enter the Quotation to be converted to a Glyphogram, ");
  PutText(17, 7, Yellow, Blue, " then press F10 to continue.");
  PutText(6, 10, Yellow, Blue, "Quotation : ");
  PutText(kFieldColumn, kRow1, Black, Cyan, row1);
  PutText(kFieldColumn, kRow2, Black, Cyan, row2);

  for (;;) {
    SetColors(Black, Cyan);
    key = KeySpace;
    bool refused = false;
    int16_t code = 0;
    // After the first row Esc alone is tested; any other key, F10 included, stays in key and is
    // handed to the second row's field. Keys other than Esc and F10 lead back to the first row.
    do {
      EditField(row1, kFieldColumn, kRow1, key, FieldCharacters::Quotation);
      if (key == KeyEsc) return;
      EditField(row2, kFieldColumn, kRow2, key, FieldCharacters::Quotation);
    } while (key != KeyEsc && key != KeyF10);
    if (key == KeyEsc) return;

    // The typed rows are passed on as they are; row1 and row2 themselves stay unchanged, so a
    // refusal costs the user no typing.
    AcceptQuotationRows(record, row1, row2, refused, code);
    if (!refused) break;
    ShowEditorWarning(code);  // the refused rows stay in the fields for the next attempt
  }
  key = KeyF10;
}

// Draws only rows 14 to 17 and clears nothing, so it relies on the screen and help lines that
// EnterQuotation has drawn. The key tells the outcome as it does there.
void EnterDescription(SourceRecord& record, uint8_t& key) {
  PutText(17, 14, Yellow, Blue, "Enter the name of the Quotation author or a clue to ");
  PutText(17, 15, Yellow, Blue, " help the player, then press F10 to continue.");
  PutText(4, kDescriptionRow, Yellow, Blue, "Description : ");
  PutText(kFieldColumn, kDescriptionRow, Black, Cyan, RepeatChar(' ', kDescriptionMax));

  std::string text = FieldText(record.description, kDescriptionMax);
  for (;;) {
    SetColors(Black, Cyan);
    key = KeySpace;
    do {
      EditField(text, kFieldColumn, kDescriptionRow, key);
    } while (key != KeyEsc && key != KeyF10);
    if (key == KeyEsc) return;
    // AcceptDescription refuses nothing but an all-blank text, so warning 2 stands for that one
    // case, and the loop asks again.
    if (AcceptDescription(record, text)) break;
    ShowEditorWarning(2);
  }
  key = KeyF10;
}
