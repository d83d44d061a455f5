// glyphoprint's command line: the options, the help text and the version, and the reading of
// a selection of Glyphogram numbers.
#include <getopt.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glyphoprint/glyphoprint.h"

namespace {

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

void PrintUsageHint(const std::string& problem) {
  std::fprintf(stderr, "glyphoprint: %s\nTry 'glyphoprint --help' for more information.\n",
               problem.c_str());
}

// A whole number from 1 to 9999, all of `text`.
bool ParseNumber(const std::string& text, int& value) {
  if (text.empty() || text.size() > 4) return false;
  value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
  }
  return value >= 1;
}

enum LongOnly { kPaperOption = 256, kVersion };

}  // namespace

std::vector<int> SelectPuzzles(const std::string& selection, int count, std::string& problem) {
  std::vector<bool> chosen(static_cast<size_t>(count) + 1, selection.empty());
  size_t start = 0;
  while (!selection.empty() && start <= selection.size()) {
    size_t end = selection.find(',', start);
    if (end == std::string::npos) end = selection.size();
    const std::string part = selection.substr(start, end - start);
    start = end + 1;
    const size_t dash = part.find('-');
    int first = 0;
    int last = 0;
    const bool read =
        dash == std::string::npos
            ? ParseNumber(part, first) && ParseNumber(part, last)
            : ParseNumber(part.substr(0, dash), first) && ParseNumber(part.substr(dash + 1), last);
    if (!read || first > last) {
      problem = "'" + part + "' is not a Glyphogram number or a range such as 2-5";
      return {};
    }
    if (last > count) {
      problem = "there is no Glyphogram " + std::to_string(last) + "; the file holds " +
                std::to_string(count);
      return {};
    }
    for (int n = first; n <= last; ++n) chosen[static_cast<size_t>(n)] = true;
  }
  std::vector<int> numbers;
  for (int n = 1; n <= count; ++n) {
    if (chosen[static_cast<size_t>(n)]) numbers.push_back(n);
  }
  return numbers;
}

ArgsResult ParsePrintArguments(int argc, char** argv, PrintOptions& options) {
  static const option kLongOptions[] = {
      {"output", required_argument, nullptr, 'o'},
      {"print", no_argument, nullptr, 'P'},
      {"numbers", required_argument, nullptr, 'n'},
      {"per-page", required_argument, nullptr, 'p'},
      {"paper", required_argument, nullptr, kPaperOption},
      {"answers", no_argument, nullptr, 'a'},
      {"saved", no_argument, nullptr, 's'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  bool outputGiven = false;
  bool paperGiven = false;
  opterr = 0;  // our own messages, in our own form
  optind = 1;
  int option;
  while ((option = getopt_long(argc, argv, ":o:Pn:p:ash", kLongOptions, nullptr)) != -1) {
    switch (option) {
      case 'o':
        options.output = optarg;
        outputGiven = true;
        break;
      case 'P':
        options.toPrinter = true;
        break;
      case 'n':
        options.selection = optarg;
        break;
      case 'p':
        if (std::strcmp(optarg, "1") != 0 && std::strcmp(optarg, "2") != 0 &&
            std::strcmp(optarg, "4") != 0) {
          PrintUsageHint(std::string("--per-page takes 1, 2 or 4, not '") + optarg + "'");
          return ArgsResult::Usage;
        }
        options.perPage = std::atoi(optarg);
        break;
      case kPaperOption:
        if (strcasecmp(optarg, "a4") == 0) {
          options.paper = kPaperA4;
        } else if (strcasecmp(optarg, "letter") == 0) {
          options.paper = kPaperLetter;
        } else {
          PrintUsageHint(std::string("--paper takes a4 or letter, not '") + optarg + "'");
          return ArgsResult::Usage;
        }
        paperGiven = true;
        break;
      case 'a':
        options.answers = true;
        break;
      case 's':
        options.savedLetters = true;
        break;
      case 'h':
        std::fputs(kHelp, stdout);
        return ArgsResult::Exit0;
      case kVersion:
        std::printf("glyphoprint (Glypho) %s\n", GLYPHO_VERSION);
        return ArgsResult::Exit0;
      case ':':
        PrintUsageHint(std::string("option '") + argv[optind - 1] + "' needs a value");
        return ArgsResult::Usage;
      default:
        PrintUsageHint(std::string("unknown option '") + argv[optind - 1] + "'");
        return ArgsResult::Usage;
    }
  }
  if (optind >= argc) {
    PrintUsageHint("no puzzle file given");
    return ArgsResult::Usage;
  }
  if (argc - optind > 1) {
    PrintUsageHint(std::string("one puzzle file at a time, not also '") + argv[optind + 1] + "'");
    return ArgsResult::Usage;
  }
  options.input = argv[optind];
  if (outputGiven && options.toPrinter) {
    PrintUsageHint("--output and --print exclude each other");
    return ArgsResult::Usage;
  }
  if (outputGiven && options.output.empty()) {
    PrintUsageHint("--output needs a file name");
    return ArgsResult::Usage;
  }
  if (!paperGiven) options.paper = LocalePaper();
  return ArgsResult::Run;
}
