// glyphoprint's command line: the options, the help text and the version, and the reading of
// a selection of Glyphogram numbers.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glyphoprint/glyphoprint.h"

namespace {

constexpr const char* kProgram = "glyphoprint";

// The defaults and exit statuses in this text are copied by hand from PrintOptions, DefaultOutput
// and the kExit constants, so a change to one of those needs the same change here.
const char kHelp[] =
    "Usage: glyphoprint [OPTION]... FILE.glp\n"
    "Print the Glyphograms of a puzzle file as PDF sheets for solving with a pencil:\n"
    "each with its number and description, the board with an empty box under every\n"
    "symbol for its letter, and the key list; answer pages at the end on request.\n"
    "\n"
    "  -o, --output OUT.pdf  write the PDF there (\"-\": standard output); the\n"
    "                        default is FILE's base name with .pdf, in this folder\n"
    "  -P, --print           send it to the printer instead (GLYPHO_PRINTER, as in\n"
    "                        glypho: by default the print spooler's default queue)\n"
    "  -n, --numbers LIST    only these Glyphograms, by their numbers in the file:\n"
    "                        for example 3, 1,4,9 or 2-5 (default: all)\n"
    "  -p, --per-page N      Glyphograms to a page: 1, 2 or 4 (default 1)\n"
    "      --paper SIZE      a4 or letter (default: the locale's paper, LC_PAPER)\n"
    "  -a, --answers         add answer pages: each quotation beside its number\n"
    "                        and description\n"
    "  -s, --saved           show the letters of the position a player saved in the\n"
    "                        file, instead of empty boxes\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "An existing OUT.pdf is replaced only once the new one is complete.\n"
    "\n"
    "Exit status: 0 when the PDF was written or sent, 1 when the puzzle file cannot be\n"
    "printed (missing, empty, damaged, or no such Glyphogram), 2 for a bad command\n"
    "line, 3 when the PDF could not be written or the printer failed.\n";

// A whole number of at most kMaxDigits digits, 1 or more, all of `text`. A number larger than
// any file holds reads all the same, so that it is told as a Glyphogram the file lacks.
constexpr size_t kMaxDigits = 18;

// Signs, blanks and the empty text are refused, while leading zeros pass: "007" gives 7. On false,
// `value` may hold a part of the number, as "12x" leaves 12, so callers use it only after true.
bool ParseNumber(const std::string& text, int64_t& value) {
  // The length is checked before any digit is added up: 18 nines stay below the int64_t limit of
  // about 9.22e18, so the sum below cannot overflow.
  if (text.empty() || text.size() > kMaxDigits) return false;
  value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
  }
  return value >= 1;
}

// Calls `range` with the first and last number of each part of `selection`; false with
// `problem` set at the first part that is not a number or a rising range.
template <typename Range>
bool ReadSelection(const std::string& selection, std::string& problem, Range range) {
  size_t start = 0;
  // With <= rather than <, an empty selection or a trailing comma still yields one empty part,
  // which ParseNumber refuses. For "1," the size is 2 and the second round starts at 2 with
  // nothing left to read. After the last part `start` is size + 1, which ends the loop.
  while (start <= selection.size()) {
    size_t end = selection.find(',', start);
    if (end == std::string::npos) end = selection.size();
    const std::string part = selection.substr(start, end - start);
    start = end + 1;
    const size_t dash = part.find('-');
    int64_t first = 0;
    int64_t last = 0;
    // A single number is read into both ends, so "3" becomes the range 3 to 3. A range is split at
    // its first dash: "2-5" gives 2 and 5, "-5" fails on its empty first half, and "1-2-3" fails
    // because "2-3" is not all digits.
    const bool read =
        dash == std::string::npos
            ? ParseNumber(part, first) && ParseNumber(part, last)
            : ParseNumber(part.substr(0, dash), first) && ParseNumber(part.substr(dash + 1), last);
    if (!read || first > last) {
      problem = "'" + part + "' is not a Glyphogram number or a range such as 2-5";
      return false;
    }
    // A callback that returns false ends the reading and must set `problem` itself. The parts
    // before it have already been handed on by then.
    if (!range(first, last)) return false;
  }
  return true;
}

// Only the form is checked here, since the number of Glyphograms is unknown until the file is
// open; the text is kept and SelectPuzzles reads it again. An empty value is refused, so an empty
// options.selection can only mean that all are wanted.
std::string TakeSelection(PrintOptions& options, const char* value) {
  std::string problem;
  if (!ReadSelection(value, problem, [](int64_t, int64_t) { return true; })) {
    return "--numbers: " + problem;
  }
  options.selection = value;
  return "";
}

std::string TakePerPage(PrintOptions& options, const char* value) {
  if (std::strcmp(value, "1") != 0 && std::strcmp(value, "2") != 0 &&
      std::strcmp(value, "4") != 0) {
    return std::string("--per-page takes 1, 2 or 4, not '") + value + "'";
  }
  // The exact comparisons above leave only "1", "2" or "4", so atoi cannot fail here; "02" has
  // already been refused.
  options.perPage = std::atoi(value);
  return "";
}

std::string TakePaper(PrintOptions& options, const char* value) {
  if (strcasecmp(value, "a4") == 0) {
    options.paper = kPaperA4;
  } else if (strcasecmp(value, "letter") == 0) {
    options.paper = kPaperLetter;
  } else {
    return std::string("--paper takes a4 or letter, not '") + value + "'";
  }
  return "";
}

std::string ShowHelp(const char*) {
  std::fputs(kHelp, stdout);
  return "";
}

std::string ShowVersion(const char*) {
  std::printf("glyphoprint (Glypho) %s\n", GLYPHO_VERSION);
  return "";
}

// What is wrong with the operands and the options taken together, or empty.
std::string CommandLineProblem(const std::vector<std::string>& operands, bool outputGiven,
                               const PrintOptions& options) {
  if (operands.empty()) return "no puzzle file given";
  if (operands.size() > 1) return "one puzzle file at a time, not also '" + operands[1] + "'";
  if (outputGiven && options.toPrinter) return "--output and --print exclude each other";
  // An empty options.output stands for the default name, so an empty name given on purpose is
  // refused here instead of quietly becoming BASE.pdf.
  if (outputGiven && options.output.empty()) return "--output needs a file name";
  return "";
}

}  // namespace

// The flags have count + 1 entries, so a good result holds at least one and an empty vector can
// only mean a fault. Parts may overlap or come in any order: "5,1-3,2" sets flags 1, 2, 3 and 5,
// each once.
std::vector<bool> SelectPuzzles(const std::string& selection, int count, std::string& problem) {
  std::vector<bool> chosen(static_cast<size_t>(count) + 1, selection.empty());
  if (count > 0) chosen[0] = false;
  if (selection.empty()) return chosen;
  const bool read = ReadSelection(selection, problem, [&](int64_t first, int64_t last) {
    // Checking `last` is enough because ReadSelection has made sure that 1 <= first <= last. It
    // must come before the loop, which would otherwise write past the end of `chosen` for a part
    // such as "1-999999".
    if (last > count) {
      problem = "there is no Glyphogram " + std::to_string(last) + "; the file holds " +
                std::to_string(count);
      return false;
    }
    for (int64_t n = first; n <= last; ++n) chosen[static_cast<size_t>(n)] = true;
    return true;
  });
  // Earlier parts may already have set their flags, so the half-filled list is dropped.
  if (!read) return {};
  return chosen;
}

// The table's entries write straight into `options` and the two flags through references, so these
// must outlive ReadCommandLine. What depends on several options, or on one being absent, is
// settled only after the whole line has been read.
ArgsResult ParsePrintArguments(int argc, char** argv, PrintOptions& options) {
  bool outputGiven = false;
  bool paperGiven = false;
  const std::vector<CommandOption> table = {
      {"output", 'o', kTakesValue,
       [&](const char* value) {
         outputGiven = true;
         return TakeText(options.output, value);
       }},
      FlagOption("print", 'P', options.toPrinter),
      {"numbers", 'n', kTakesValue,
       [&](const char* value) { return TakeSelection(options, value); }},
      {"per-page", 'p', kTakesValue,
       [&](const char* value) { return TakePerPage(options, value); }},
      {"paper", 0, kTakesValue,
       [&](const char* value) {
         paperGiven = true;
         return TakePaper(options, value);
       }},
      FlagOption("answers", 'a', options.answers),
      FlagOption("saved", 's', options.savedLetters),
      {"help", 'h', kNoValue, ShowHelp, kEndsRun},
      {"version", 0, kNoValue, ShowVersion, kEndsRun},
  };
  std::vector<std::string> operands;
  const ArgsResult read = ReadCommandLine(kProgram, table, argc, argv, operands);
  // Help, version and faults in single options leave here, before the operands are looked at, so
  // --help needs no puzzle file.
  if (read != ArgsResult::Run) return read;
  const std::string problem = CommandLineProblem(operands, outputGiven, options);
  if (!problem.empty()) {
    PrintUsageHint(kProgram, problem);
    return ArgsResult::Usage;
  }
  options.input = operands[0];
  if (!paperGiven) options.paper = LocalePaper();
  return ArgsResult::Run;
}
