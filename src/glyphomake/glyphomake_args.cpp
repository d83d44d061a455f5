// glyphomake's command line: the options, the help text that explains the quotation file with
// an example, and the version.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "glyphomake/glyphomake.h"

namespace {

const char kHelp[] =
    "Usage: glyphomake --author NAME [OPTION]... QUOTES.TXT\n"
    "Build a Glyphogram source file (.gsr) and its puzzle file (.glp) from a plain text\n"
    "file of quotations, exactly as the Create Glyphograms editor of glypho would.\n"
    "\n"
    "  -a, --author NAME  the creator's name that the files carry (required, at most\n"
    "                     25 characters: letters, spaces and ! ' - . ?)\n"
    "  -o, --output NAME  the base name of the files, optionally in a folder\n"
    "                     (default: the base name of QUOTES.TXT, in this folder)\n"
    "  -s, --seed N       draw the substitutions from seed N (0 to 4294967295): the\n"
    "                     same file and seed give the same files, byte for byte\n"
    "  -f, --force        replace files of that name that exist already\n"
    "      --strict       write nothing when any quotation is refused\n"
    "  -n, --check        check the quotations only; write nothing\n"
    "  -q, --quiet        do not print the summary line\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "QUOTES.TXT (\"-\" reads standard input) holds one quotation per block: the\n"
    "quotation on one or more lines, then a line that starts with a dash or two and\n"
    "holds the description (the author's name or a clue for the player). Blank lines\n"
    "separate the blocks; lines that start with # are comments. For example:\n"
    "\n"
    "    # Proverbs and sayings\n"
    "    Well done is better\n"
    "    than well said.\n"
    "    -- Benjamin Franklin\n"
    "\n"
    "    Look before you leap.\n"
    "    -- Aesop\n"
    "\n"
    "A quotation may hold the letters A to Z (lower case is turned into capitals), the\n"
    "space and ' . ? - and has at most 101 characters; it is laid out in one to four\n"
    "lines of at most 34. A description has at most 50 characters: letters, spaces and\n"
    "! ' - . ?. A quotation that the editor would refuse is reported with its line\n"
    "number and skipped; the others are written.\n"
    "\n"
    "Exit status: 0 when every quotation was written, 1 when some were refused (or\n"
    "there was none), 2 for a bad command line, an unreadable file or a file that\n"
    "exists already.\n";

void PrintUsageHint(const char* problem) {
  std::fprintf(stderr, "glyphomake: %s\nTry 'glyphomake --help' for more information.\n", problem);
}

bool ParseSeed(const char* text, uint32_t& seed) {
  if (text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
  seed = static_cast<uint32_t>(value);
  return true;
}

enum LongOnly { kStrict = 256, kVersion };

}  // namespace

ArgsResult ParseMakeArguments(int argc, char** argv, MakeOptions& options) {
  static const option kLongOptions[] = {
      {"author", required_argument, nullptr, 'a'}, {"output", required_argument, nullptr, 'o'},
      {"seed", required_argument, nullptr, 's'},   {"force", no_argument, nullptr, 'f'},
      {"strict", no_argument, nullptr, kStrict},   {"check", no_argument, nullptr, 'n'},
      {"quiet", no_argument, nullptr, 'q'},        {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersion}, {nullptr, 0, nullptr, 0},
  };
  bool authorGiven = false;
  opterr = 0;  // our own messages, in our own form
  optind = 1;
  int option;
  while ((option = getopt_long(argc, argv, ":a:o:s:fnqh", kLongOptions, nullptr)) != -1) {
    switch (option) {
      case 'a':
        options.author = optarg;
        authorGiven = true;
        break;
      case 'o':
        options.output = optarg;
        break;
      case 's': {
        uint32_t seed = 0;
        if (!ParseSeed(optarg, seed)) {
          const std::string problem = std::string(
                                          "the seed must be a number from 0 to "
                                          "4294967295, not '") +
                                      optarg + "'";
          PrintUsageHint(problem.c_str());
          return ArgsResult::Usage;
        }
        options.seed = seed;
        break;
      }
      case 'f':
        options.force = true;
        break;
      case kStrict:
        options.strict = true;
        break;
      case 'n':
        options.checkOnly = true;
        break;
      case 'q':
        options.quiet = true;
        break;
      case 'h':
        std::fputs(kHelp, stdout);
        return ArgsResult::Exit0;
      case kVersion:
        std::printf("glyphomake (Glypho) %s\n", GLYPHO_VERSION);
        return ArgsResult::Exit0;
      case ':': {
        const std::string problem = std::string("option '") + argv[optind - 1] + "' needs a value";
        PrintUsageHint(problem.c_str());
        return ArgsResult::Usage;
      }
      default: {
        const std::string problem =
            optopt != 0 ? std::string("unknown option '-") + static_cast<char>(optopt) + "'"
                        : std::string("unknown option '") + argv[optind - 1] + "'";
        PrintUsageHint(problem.c_str());
        return ArgsResult::Usage;
      }
    }
  }

  if (optind == argc) {
    PrintUsageHint("no quotation file given");
    return ArgsResult::Usage;
  }
  if (argc - optind > 1) {
    PrintUsageHint("only one quotation file may be given");
    return ArgsResult::Usage;
  }
  options.input = argv[optind];
  if (!authorGiven && !options.checkOnly) {
    PrintUsageHint("the author's name is missing: give it with --author NAME");
    return ArgsResult::Usage;
  }
  if (authorGiven) {
    const std::string problem = AuthorNameProblem(options.author);
    if (!problem.empty()) {
      PrintUsageHint(problem.c_str());
      return ArgsResult::Usage;
    }
  }
  if (options.input == "-" && options.output.empty() && !options.checkOnly) {
    PrintUsageHint("reading standard input: give the files' name with --output NAME");
    return ArgsResult::Usage;
  }
  return ArgsResult::Run;
}
