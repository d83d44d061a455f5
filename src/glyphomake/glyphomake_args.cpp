// glyphomake's command line: the options, the help text that explains the quotation file with
// an example, and the version.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "glyphomake/glyphomake.h"
#include "options/option_table.h"
#include "screen/screen.h"

namespace {

constexpr const char* kProgram = "glyphomake";

// The figures in this text are typed by hand and must be changed together with the code: 10000 is
// kMaxWrittenGlyphograms, the statuses 1, 64, 65, 66 and 73 are the kExit constants, and the
// ranges of the number options repeat the tests in the Take functions below.
const char kHelp[] =
    "Usage: glyphomake --author NAME [OPTION]... QUOTES.TXT\n"
    "   or: glyphomake --author NAME --fortune [OPTION]... FORTUNES...\n"
    "Build a Glyphogram source file (.gsr) and its puzzle file (.glp) from a plain text\n"
    "file of quotations, or from fortune files, exactly as the Create Glyphograms\n"
    "editor of glypho would.\n"
    "\n"
    "  -a, --author NAME  the creator's name that the files carry (required, at most\n"
    "                     25 characters: letters, spaces and ! ' - . ?)\n"
    "  -o, --output NAME  the base name of the files, optionally in a folder\n"
    "                     (default: the base name of the first input, in this folder)\n"
    "  -s, --seed N       draw the substitutions and the --shuffle from seed N (0\n"
    "                     to 4294967295): the same input and seed, the same files\n"
    "  -f, --force        replace files of that name that exist already\n"
    "      --strict       write nothing when any quotation is refused\n"
    "  -n, --check        check the quotations only; write nothing\n"
    "      --fold         turn typographic characters into what the editor takes:\n"
    "                     curly quotes to ', dashes to -, ... to three full stops,\n"
    "                     accented letters to their base letter, ligatures to two\n"
    "                     letters, ! to a full stop in a quotation; , ; : \" ( ) [ ]\n"
    "                     are dropped (a space where they stood between two words)\n"
    "      --fortune      the inputs are fortune files: entries between lines of %,\n"
    "                     a last line \"-- Name\" the description; entries that do\n"
    "                     not fit are skipped and counted\n"
    "  -d, --description TEXT  the description of fortune entries without an\n"
    "                     attribution (default: the fortune file's base name)\n"
    "      --max N        write at most N Glyphograms (the first, or with --shuffle\n"
    "                     N chosen at random)\n"
    "      --shuffle      choose and write the quotations in a random order\n"
    "      --rate         print the difficulty (1 easy to 10 hard) of each quotation,\n"
    "                     with the solver's effort and number of readings\n"
    "      --sort ORDER   write the Glyphograms easiest first (easy) or hardest\n"
    "                     first (hard)\n"
    "      --verify       solve each quotation with the dictionary and report it\n"
    "                     unique (one reading), N readings (with the best rival)\n"
    "                     or not decidable (a word outside the dictionary, or a\n"
    "                     bound hit); with --strict, write nothing unless every\n"
    "                     one is unique\n"
    "      --give N|auto  give N letters of each Glyphogram in the puzzle file's\n"
    "                     saved position (the symbols that split the rival\n"
    "                     readings most, then the most frequent), or with auto\n"
    "                     the fewest found that leave one reading\n"
    "      --words TIER   the dictionary: the word lists up to small, medium (the\n"
    "                     default), large or huge\n"
    "      --nodes N      the solver's bound in words tried per quotation (20000)\n"
    "      --time-limit MS  its bound in milliseconds per quotation (2000)\n"
    "  -v, --verbose      list the skipped fortune entries and why\n"
    "  -q, --quiet        no summary line and no warnings about folded characters\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "QUOTES.TXT (\"-\" reads standard input) holds one quotation per block: the\n"
    "quotation on one or more lines, then a line that starts with a dash or two and\n"
    "holds the description (the author's name or a clue for the player). Blank lines\n"
    "separate the blocks; lines that start with # are comments; a backslash at the\n"
    "start of a line makes it quotation text even when a dash or # follows. Example:\n"
    "\n"
    "    # Proverbs and sayings\n"
    "    Well done is better\n"
    "    than well said.\n"
    "    -- Benjamin Franklin\n"
    "\n"
    "    \\- and so on - as the saying goes.\n"
    "    -- Anonymous\n"
    "\n"
    "A quotation may hold the letters A to Z (lower case is turned into capitals), the\n"
    "space and ' . ? - and has at most 101 characters; it is laid out in one to four\n"
    "lines of at most 34. A description has at most 50 characters: letters, spaces and\n"
    "! ' - . ?. A quotation that the editor would refuse is reported once with every\n"
    "reason (line, column and code of each character, the word or line that does not\n"
    "fit) and a hint, and skipped; the others are written. At most 10000 Glyphograms\n"
    "go into one file.\n"
    "\n"
    "Exit status: 0 when every quotation was written (with --fortune: when any was),\n"
    "1 when some were refused (or there was none, or --strict --verify found one\n"
    "that is not unique), 64 for a bad command line, 65 when\n"
    "the input is not text, 66 when it cannot be read (or is a folder or a device),\n"
    "73 when the files exist already or their folder cannot be entered; a failed file\n"
    "operation ends with \"Runtime error N\" and status N (2 to 160).\n";

// Takes plain decimal digits from 0 to 4294967295 and leaves seed untouched on failure. The first
// character must be a digit because strtoull would also skip leading blanks and accept a sign,
// turning "-1" into a huge number. An empty text fails here too, as its first character is the
// ending NUL.
bool ParseSeed(const char* text, uint32_t& seed) {
  if (text[0] < '0' || text[0] > '9') return false;
  // strtoull sets errno on overflow but does not clear it on success, so a value left by an
  // earlier call would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // Three failures are caught: a number too large even for the wide type, text left after the
  // digits ("12x" stops at the x), and a value beyond 32 bits. 4294967295 passes and 4294967296
  // does not; without the last test the cast would turn it into 0.
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
  seed = static_cast<uint32_t>(value);
  return true;
}

// A count is a seed that is not zero, so it shares the digit rules and the upper limit of
// ParseSeed. On failure count keeps its old value.
bool ParseCount(const char* text, size_t& count) {
  uint32_t value = 0;
  if (!ParseSeed(text, value) || value == 0) return false;
  count = value;
  return true;
}

// Here and in the Take functions below, an empty result means that the value was taken, and any
// other result is the complaint to show, quoting the value as typed. Seed 0 is a valid choice,
// distinct from no seed, because the option is held as an optional.
std::string TakeSeed(MakeOptions& options, const char* value) {
  uint32_t seed = 0;
  if (!ParseSeed(value, seed)) {
    return std::string("the seed must be a number from 0 to 4294967295, not '") + value + "'";
  }
  options.seed = seed;
  return "";
}

// Zero is refused, and without the option max stays empty, so no special number has to mean "no
// limit".
std::string TakeMax(MakeOptions& options, const char* value) {
  size_t count = 0;
  if (!ParseCount(value, count)) {
    return std::string("--max takes a number from 1 to 4294967295, not '") + value + "'";
  }
  options.max = count;
  return "";
}

// The word auto is compared first, since ParseCount would refuse it. The two forms go to different
// fields: a number to give, auto to giveAuto, and UsesSolver looks at both.
std::string TakeGive(MakeOptions& options, const char* value) {
  size_t count = 0;
  if (std::string(value) == "auto") {
    options.giveAuto = true;
  } else if (ParseCount(value, count) && count <= kKeyEntries) {
    options.give = count;
  } else {
    return std::string("--give takes a number from 1 to 30 or auto, not '") + value + "'";
  }
  return "";
}

// WordTierNamed gets the limit itself to fill in, so a known name needs no further assignment
// here.
std::string TakeWords(MakeOptions& options, const char* value) {
  if (!WordTierNamed(value, options.limits.largest)) {
    return std::string("--words takes small, medium, large or huge, not '") + value + "'";
  }
  return "";
}

// A bound of 1 is accepted; RateGlyphogram raises it to 2 for its own scale, where the logarithm
// of 1 would make it divide by zero.
std::string TakeNodes(MakeOptions& options, const char* value) {
  size_t count = 0;
  if (!ParseCount(value, count)) {
    return std::string("--nodes takes a number from 1 to 4294967295, not '") + value + "'";
  }
  options.limits.nodes = count;
  return "";
}

std::string TakeTimeLimit(MakeOptions& options, const char* value) {
  size_t ms = 0;
  // The ceiling of one hour (3600000 ms) also keeps the value well within the range of int, so the
  // cast below loses nothing.
  if (!ParseCount(value, ms) || ms > 3600000) {
    return std::string("--time-limit takes milliseconds from 1 to 3600000, not '") + value + "'";
  }
  options.limits.milliseconds = static_cast<int>(ms);
  return "";
}

// The names are matched exactly, so "Easy" is refused. SortOrder::None cannot be chosen by name;
// it is what stays when the option is absent.
std::string TakeSort(MakeOptions& options, const std::string& order) {
  if (order == "easy") {
    options.sort = SortOrder::Easy;
  } else if (order == "hard") {
    options.sort = SortOrder::Hard;
  } else {
    return "--sort takes easy or hard, not '" + order + "'";
  }
  return "";
}

// The text is checked as typed, and trailing spaces are removed only once it has passed. The
// complaint gets the option's name in front, because DescriptionProblem returns the problem alone.
std::string TakeDescription(MakeOptions& options, const char* value) {
  const std::string problem = DescriptionProblem(value);
  if (!problem.empty()) return "--description: " + problem;
  options.description = StripTrailing(value, ' ');
  return "";
}

// The unnamed parameter is there so that the function fits the table's handlers, which are all
// called with a value; an option without a value has no use for it.
std::string ShowHelp(const char*) {
  // The text goes out through fputs because it contains a percent sign ("lines of %"), which
  // printf would read as the start of a conversion.
  std::fputs(kHelp, stdout);
  return "";
}

std::string ShowVersion(const char*) {
  std::printf("glyphomake (Glypho) %s\n", GLYPHO_VERSION);
  return "";
}

// What is wrong with the operands and the options taken together, or empty.
std::string CommandLineProblem(const MakeOptions& options, bool authorGiven) {
  // The checks run in order and the first problem found is the one reported. This one must come
  // before the test of inputs[0] further down, which needs at least one operand.
  if (options.inputs.empty()) return "no quotation file given";
  if (options.inputs.size() > 1 && !options.fortune) {
    return "only one quotation file may be given (several fortune files with --fortune)";
  }
  // In a plain quotation file each block carries its own description line, so a default has a use
  // only for fortune entries without an attribution.
  if (options.description && !options.fortune) {
    return "--description is for the entries of fortune files (--fortune)";
  }
  // A check writes no files, so it needs no author; a name that is given all the same is still
  // examined below.
  if (!authorGiven && !options.checkOnly) {
    return "the author's name is missing: give it with --author NAME";
  }
  // Tests whether the option was used, not whether the name is empty, so an explicit empty name
  // goes to AuthorNameProblem instead of being reported as missing.
  if (authorGiven) {
    const std::string problem = AuthorNameProblem(options.author);
    if (!problem.empty()) return problem;
  }
  // By default the files are named after the first input, and standard input has no name to offer.
  // With --check nothing is written, so no name is needed.
  if (options.inputs[0] == "-" && options.output.empty() && !options.checkOnly) {
    return "reading standard input: give the files' name with --output NAME";
  }
  return "";
}

}  // namespace

// Each table entry ties an option to a handler that writes straight into options, and the operands
// are collected in options.inputs. Rules that involve several options wait until the whole line
// has been read, so --description may stand before --fortune. When the result is not Run, options
// may be partly filled.
ArgsResult ParseMakeArguments(int argc, char** argv, MakeOptions& options) {
  // Set by the author handler and read after the table has run, so it has to outlive the handlers,
  // which hold it by reference.
  bool authorGiven = false;
  const std::vector<CommandOption> table = {
      {"author", 'a', kTakesValue,
       [&](const char* value) {
         authorGiven = true;
         return TakeText(options.author, value);
       }},
      {"output", 'o', kTakesValue,
       [&](const char* value) { return TakeText(options.output, value); }},
      {"seed", 's', kTakesValue, [&](const char* value) { return TakeSeed(options, value); }},
      FlagOption("force", 'f', options.force),
      FlagOption("strict", 0, options.strict),
      FlagOption("check", 'n', options.checkOnly),
      FlagOption("quiet", 'q', options.quiet),
      {"help", 'h', kNoValue, ShowHelp, kEndsRun},
      {"version", 0, kNoValue, ShowVersion, kEndsRun},
      FlagOption("fold", 0, options.fold),
      FlagOption("fortune", 0, options.fortune),
      {"max", 0, kTakesValue, [&](const char* value) { return TakeMax(options, value); }},
      FlagOption("shuffle", 0, options.shuffle),
      FlagOption("rate", 0, options.rate),
      {"sort", 0, kTakesValue, [&](const char* value) { return TakeSort(options, value); }},
      FlagOption("verbose", 'v', options.verbose),
      {"description", 'd', kTakesValue,
       [&](const char* value) { return TakeDescription(options, value); }},
      FlagOption("verify", 0, options.verify),
      {"give", 0, kTakesValue, [&](const char* value) { return TakeGive(options, value); }},
      {"words", 0, kTakesValue, [&](const char* value) { return TakeWords(options, value); }},
      {"nodes", 0, kTakesValue, [&](const char* value) { return TakeNodes(options, value); }},
      {"time-limit", 0, kTakesValue,
       [&](const char* value) { return TakeTimeLimit(options, value); }},
  };
  // Any result other than Run goes back unchanged, before the combined checks. This is why --help
  // and --version work without an author or a file, which CommandLineProblem would demand.
  const ArgsResult read = ReadCommandLine(kProgram, table, argc, argv, options.inputs);
  if (read != ArgsResult::Run) return read;
  const std::string problem = CommandLineProblem(options, authorGiven);
  if (!problem.empty()) {
    // Handlers only return their complaints, but a problem with the combination is found after
    // ReadCommandLine is done, so it has to be printed here.
    PrintUsageHint(kProgram, problem);
    return ArgsResult::Usage;
  }
  return ArgsResult::Run;
}
