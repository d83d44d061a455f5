// The drawing of the sheets with cairo, page by page into the PDF's output: each page's title, the
// instruction line and the page number; each Glyphogram's number, description, board and key
// list; and the answer pages. Black on white, every glyph as an outline from the fonts.
#include <cairo-pdf.h>

#include <algorithm>

#include "glyphoprint/glyphoprint.h"
#include "glyphoprint/sheet_fonts.h"
#include "glyphoprint/sheet_layout.h"
#include "platform/base/cp437_unicode.h"

namespace {

// MakeSheetsPdf streams the PDF through cairo: LayOutFrame settles the page counts first, so that
// every page frame can give the total, then the chosen Glyphograms are read and drawn one by one
// and, when answers are wanted, read again for those. The helpers share one cairo context and
// leave their font and line width set in it, so a font must be selected before text is measured or
// shown. Failures gather in `ok`, `problem` and the output's own `failed` flag, which are brought
// together only after the surface is finished.
constexpr double kSymbolScale = 0.66;  // a symbol's font size, in box sides
constexpr double kLetterScale = 0.62;  // an entered letter's
constexpr double kGlyphFill = 0.8;     // the most of a box's side that a glyph may cover
constexpr double kRuleWidth = 0.5;
constexpr double kDash = 2.0;

// cairo calls this for each piece of the PDF, with the PdfOutput given to
// cairo_pdf_surface_create_for_stream as `closure`. A false from WritePdf becomes a write error,
// which cairo keeps as the surface's status.
cairo_status_t ToOutput(void* closure, const unsigned char* data, unsigned int length) {
  return WritePdf(*static_cast<PdfOutput*>(closure), reinterpret_cast<const char*>(data), length)
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

void UseFont(cairo_t* cr, cairo_font_face_t* face, double size) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
}

void TextAt(cairo_t* cr, double x, double baseline, const std::string& text) {
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, text.c_str());
}

// Takes the advance, not the ink's width, so that spaces count too. It measures in the font now
// set in `cr`.
double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void CentredTextAt(cairo_t* cr, double centre, double baseline, const std::string& text) {
  TextAt(cr, centre - TextWidth(cr, text) / 2, baseline, text);
}

void RightTextAt(cairo_t* cr, double right, double baseline, const std::string& text) {
  TextAt(cr, right - TextWidth(cr, text), baseline, text);
}

void StrokeBox(cairo_t* cr, const Box& box) {
  cairo_set_line_width(cr, kLineWidth);
  cairo_rectangle(cr, box.x, box.y, box.w, box.h);
  cairo_stroke(cr);
}

void HorizontalLine(cairo_t* cr, double left, double right, double y, bool dashed) {
  cairo_set_line_width(cr, kRuleWidth);
  // One dash length serves for both the strokes and the gaps: 2 points on, 2 points off.
  if (dashed) cairo_set_dash(cr, &kDash, 1, 0);
  cairo_move_to(cr, left, y);
  cairo_line_to(cr, right, y);
  cairo_stroke(cr);
  // The dash pattern stays in the context, so without this reset the boxes drawn next would be
  // dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// One glyph with its ink centred in `box`, made smaller when it would crowd the box's edges.
void GlyphInBox(cairo_t* cr, cairo_font_face_t* face, double scale, const Box& box,
                const std::string& glyph) {
  double size = box.h * scale;
  UseFont(cr, face, size);
  cairo_text_extents_t ink;
  cairo_text_extents(cr, glyph.c_str(), &ink);
  const double largest = std::max(ink.width, ink.height);
  if (largest > box.w * kGlyphFill) {
    // In a box of side 20 the limit is 16; a symbol set at 13.2 whose ink measures 20 is brought
    // down to 13.2 * 16 / 20 = 10.56.
    size *= box.w * kGlyphFill / largest;
    UseFont(cr, face, size);
    // The bearings change with the size, so the centring below needs them measured anew.
    cairo_text_extents(cr, glyph.c_str(), &ink);
  }
  // The bearings lead from the text origin to the ink's top left corner. Subtracting them centres
  // the ink itself, whatever blank space the font puts around the glyph.
  cairo_move_to(cr, box.x + (box.w - ink.width) / 2 - ink.x_bearing,
                box.y + (box.h - ink.height) / 2 - ink.y_bearing);
  cairo_show_text(cr, glyph.c_str());
}

// cairo takes UTF-8, in which a lone byte is a character only below 128; the callers pass only
// letters that IsAcceptedCharacter has let through.
std::string LetterText(uint8_t letter) {
  return std::string(1, static_cast<char>(letter));
}

void DrawPageFrame(cairo_t* cr, const SheetLayout& layout, const SheetFonts& fonts,
                   const std::string& title, const std::string& subtitle, int page, int pages) {
  const double right = layout.paper.width - kMargin;
  UseFont(cr, fonts.bold, kTitleSize);
  TextAt(cr, kMargin, layout.titleBaseline, title);
  UseFont(cr, fonts.text, kInstructionSize);
  TextAt(cr, kMargin, layout.instructionBaseline, subtitle);
  HorizontalLine(cr, kMargin, right, layout.ruleY, false);
  UseFont(cr, fonts.text, kFolioSize);
  CentredTextAt(cr, layout.paper.width / 2, layout.folioBaseline, FolioText(page, pages));
}

void DrawPuzzle(cairo_t* cr, const PrintedPuzzle& puzzle, const PuzzlePlace& place,
                const SheetFonts& fonts, int perPage, bool savedLetters) {
  const PuzzleRecord& record = puzzle.record;
  // PlaceIn makes the same choice when it works out the heading's baseline and the board's top, so
  // the two must change together.
  const double headingSize = perPage == 4 ? kSmallHeadingSize : kHeadingSize;
  UseFont(cr, fonts.bold, headingSize);
  TextAt(cr, place.slot.x, place.headingBaseline, NumberText(puzzle));
  UseFont(cr, fonts.text, headingSize);
  CentredTextAt(cr, place.slot.x + place.slot.w / 2, place.headingBaseline,
                DescriptionText(puzzle));

  for (const BoxPair& pair : place.board) {
    // `cells` is indexed by column first and from 0, the pair from 1: column 3 of row 2 is
    // cells[2][1].
    const BoardCell& cell = record.cells[pair.index - 1][pair.row - 1];
    StrokeBox(cr, pair.symbol);
    StrokeBox(cr, pair.letter);
    GlyphInBox(cr, fonts.symbol, kSymbolScale, pair.symbol, GlyphText(cell.symbol));
    // Without saved letters, or where the cell holds no accepted character, the box stays empty
    // for the pencil.
    if (savedLetters && IsAcceptedCharacter(cell.shown)) {
      GlyphInBox(cr, fonts.text, kLetterScale, pair.letter, LetterText(cell.shown));
    }
  }
  for (const BoxPair& pair : place.keys) {
    // The index alone finds the entry; the pair's row only tells its line in the list.
    const KeyEntry& key = record.keys[pair.index - 1];
    StrokeBox(cr, pair.symbol);
    StrokeBox(cr, pair.letter);
    GlyphInBox(cr, fonts.symbol, kSymbolScale, pair.symbol, GlyphText(key.symbol));
    if (savedLetters && IsAcceptedCharacter(key.entered)) {
      GlyphInBox(cr, fonts.text, kLetterScale, pair.letter, LetterText(key.entered));
    }
  }
}

void DrawAnswer(cairo_t* cr, const PrintedPuzzle& puzzle, const AnswerPlace& place,
                const SheetFonts& fonts) {
  constexpr double kIndent = 34;
  UseFont(cr, fonts.bold, kAnswerSize);
  // Numbers end at 42 + 34 - 8 = 68 points, so "9." and "10." line up at the full stop;
  // descriptions start at 76 and the rows at 88.
  RightTextAt(cr, kMargin + kIndent - 8, place.headingBaseline, NumberText(puzzle));
  UseFont(cr, fonts.text, kAnswerSize);
  TextAt(cr, kMargin + kIndent, place.headingBaseline, DescriptionText(puzzle));
  UseFont(cr, fonts.mono, kAnswerSize);
  const std::vector<std::string> rows = PlainRows(puzzle.record);
  for (size_t r = 0; r < rows.size() && r < place.rowBaselines.size(); ++r) {
    TextAt(cr, kMargin + kIndent + 12, place.rowBaselines[r], rows[r]);
  }
}

}  // namespace

bool MakeSheetsPdf(const PuzzleBook& book, const PrintOptions& options, const SheetFonts& fonts,
                   PdfOutput& out, std::string& problem) {
  // The row counts must be in printing order: the answer pages are counted from them here, and the
  // second pass below has to break at the same entries.
  const SheetLayout layout = LayOutFrame(options.paper, options.perPage, options.answers,
                                         book.puzzleCount, book.rowCounts);
  const int pages = layout.puzzlePages + layout.answerPages;

  // The surface keeps the address of `out` and writes to it until it is finished. A failed
  // creation gives a surface in an error state, on which drawing does nothing, so the status can
  // wait until the end.
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(ToOutput, &out, layout.paper.width, layout.paper.height);
  const std::string title = SheetTitle(book.creator);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR,
                                 "glyphoprint " GLYPHO_VERSION);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);

  // The chosen Glyphograms are read one at a time, once for their pages and once more for the
  // answers; a page is handed to cairo as soon as it is drawn.
  bool ok = true;
  PrintedPuzzle puzzle;
  const int count = static_cast<int>(book.chosen.size());
  int i = 0;
  // `n` is the number in the book, starting at 1, and `i` counts those printed. With 3, 5 and 8
  // chosen, two to a page, `i` is 2 for number 8, which therefore opens the second page.
  for (int n = 1; ok && n < count; ++n) {
    if (!book.chosen[static_cast<size_t>(n)]) continue;
    if (!ReadBookPuzzle(book, n, puzzle, problem)) {
      ok = false;
      break;
    }
    const PuzzlePlace place = PlacePuzzle(layout, i, puzzle.record);
    if (i % options.perPage == 0) {
      DrawPageFrame(cr, layout, fonts, title, kInstructionText, place.page, pages);
    } else {
      HorizontalLine(cr, kMargin, layout.paper.width - kMargin, place.slot.y - 2, true);
    }
    DrawPuzzle(cr, puzzle, place, fonts, options.perPage, options.savedLetters);
    ++i;
    // A page is finished when full or after the last Glyphogram: six of them, four to a page, end
    // pages at `i` 4 and 6. This needs puzzleCount to equal the number chosen.
    if (i % options.perPage == 0 || i == book.puzzleCount) cairo_show_page(cr);
    // The drawing calls return no errors, so the flag is what stops the loop once writing has
    // failed.
    ok = !out.failed;
  }
  if (ok && options.answers) {
    // A new pager starts at the first answer page, just as the one in LayOutFrame did, so the page
    // numbers agree with the total.
    AnswerPager pager(layout);
    int page = -1;
    for (int n = 1; ok && n < count; ++n) {
      if (!book.chosen[static_cast<size_t>(n)]) continue;
      if (!ReadBookPuzzle(book, n, puzzle, problem)) {
        ok = false;
        break;
      }
      const AnswerPlace place = pager.Next(puzzle.record.rows);
      if (place.page != page) {
        // An answer page is closed only when an entry falls on another one; the last is closed
        // after the loop.
        if (page >= 0) cairo_show_page(cr);
        page = place.page;
        DrawPageFrame(cr, layout, fonts, kAnswerTitle, title, page, pages);
      }
      DrawAnswer(cr, puzzle, place, fonts);
      ok = !out.failed;
    }
    if (ok && page >= 0) cairo_show_page(cr);
  }

  cairo_destroy(cr);
  // Finishing writes the rest of the PDF through ToOutput, so a write can still fail here;
  // `out.failed` and the status are therefore read afterwards, the status before the surface is
  // destroyed.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // A failed read keeps its own message; the output's failure is reported only when there is none
  // before it. cairo's status comes last, as it may merely echo a failed write.
  if (out.failed && (ok || problem.empty())) {
    ok = false;
    problem = out.failure;
  }
  if (ok && status != CAIRO_STATUS_SUCCESS) {
    problem = std::string("cairo could not make the PDF: ") + cairo_status_to_string(status);
    ok = false;
  }
  return ok;
}
