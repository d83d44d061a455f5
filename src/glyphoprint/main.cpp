// glyphoprint: prints the Glyphograms of a puzzle file as PDF sheets, with answer pages on
// request, to a file or to the printer. It never takes the terminal; its messages go to stderr
// as "glyphoprint: ...". Everything is read and drawn before anything is written, so a fault
// leaves no output behind.
#include <strings.h>

#include <cstdio>

#include "glyphoprint/glyphoprint.h"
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
  if (!ReadPuzzleBook(options.input, options.selection, book, problem)) {
    if (IsSourceFileName(options.input) && problem.find("damaged") != std::string::npos) {
      problem += " (a quotation source file; its puzzle file ends in .glp)";
    }
    return Fail(problem, kExitUnprintable);
  }
  std::string pdf;
  if (!MakeSheetsPdf(book, options, pdf, problem)) return Fail(problem, kExitNoOutput);

  if (options.toPrinter) {
    if (!SendPdfToPrinter(pdf, "glyphoprint " + options.input, problem)) {
      return Fail(problem, kExitNoOutput);
    }
    return 0;
  }
  const std::string output = options.output.empty() ? DefaultOutput(options.input) : options.output;
  if (!WritePdfFile(output, pdf, book, problem)) return Fail(problem, kExitNoOutput);
  return 0;
}
