// glyphoprint: prints the Glyphograms of a puzzle file as PDF sheets, with answer pages on
// request, to a file or to the printer. It never takes the terminal; its messages go to stderr
// as "glyphoprint: ...". The puzzle file is checked whole and the fonts loaded before any output
// is opened, so that those faults leave no output behind; the pages are then drawn and written
// one by one, a file under a name of its own that replaces the old one only when complete.
#include <strings.h>

#include <cstdio>

#include "glyphoprint/glyphoprint.h"
#include "glyphoprint/sheet_fonts.h"
#include "platform/base/shown_name.h"

namespace {

// The names in a problem are shown with their control characters escaped.
int Fail(const std::string& problem, int status) {
  std::fprintf(stderr, "glyphoprint: %s\n", ShownName(problem).c_str());
  return status;
}

// FILE's name without its folder and its last extension, with ".pdf": in the current folder.
std::string DefaultOutput(const std::string& input) {
  const size_t slash = input.rfind('/');
  std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name + ".pdf";
}

// A name ending in ".gsr", letter case ignored: the editor's source file, not a puzzle file.
bool IsSourceFileName(const std::string& name) {
  return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".gsr") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  PrintOptions options;
  switch (ParsePrintArguments(argc, argv, options)) {
    case ArgsResult::Exit0:
      return 0;
    case ArgsResult::Usage:
      return kExitUsage;
    case ArgsResult::Run:
      break;
  }

  PuzzleBook book;
  std::string problem;
  if (!OpenPuzzleBook(options.input, options.selection, book, problem)) {
    if (IsSourceFileName(options.input) && problem.find("damaged") != std::string::npos) {
      problem += " (a quotation source file; its puzzle file ends in .glp)";
    }
    return Fail(problem, kExitUnprintable);
  }
  SheetFonts fonts;
  if (!LoadSheetFonts(book.symbols, fonts, problem)) {
    ClosePuzzleBook();
    return Fail(problem, kExitNoOutput);
  }
  PdfOutput out;
  const std::string output = options.output.empty() ? DefaultOutput(options.input) : options.output;
  const bool opened = options.toPrinter
                          ? OpenPdfPrinter("glyphoprint " + options.input, out, problem)
                          : OpenPdfFile(output, book, out, problem);
  bool ok = opened && MakeSheetsPdf(book, options, fonts, out, problem);
  if (ok) {
    ok = FinishPdf(out, problem);
  } else if (opened) {
    AbandonPdf(out);
  }
  FreeSheetFonts(fonts);
  ClosePuzzleBook();
  return ok ? 0 : Fail(problem, kExitNoOutput);
}
