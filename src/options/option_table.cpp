// Reading a command line by a table of options, with getopt_long and the programs' own messages.
#include "options/option_table.h"

#include <getopt.h>

#include <cstdio>

namespace {

// Options without a short name are told apart by these codes, above every character.
constexpr int kFirstLongOnlyCode = 256;

int CodeOf(const CommandOption& option, size_t index) {
  return option.shortName != 0 ? static_cast<unsigned char>(option.shortName)
                               : kFirstLongOnlyCode + static_cast<int>(index);
}

const CommandOption* FindCode(const std::vector<CommandOption>& table, int code) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (CodeOf(table[i], i) == code) return &table[i];
  }
  return nullptr;
}

// The table in getopt_long's terms. A leading ':' in the short names tells a missing value
// from an unknown option.
struct GetoptForm {
  std::string shortNames = ":";
  std::vector<option> longOptions;
};

GetoptForm GetoptFormOf(const std::vector<CommandOption>& table) {
  GetoptForm form;
  for (size_t i = 0; i < table.size(); ++i) {
    const CommandOption& entry = table[i];
    const int kind = entry.takesValue ? required_argument : no_argument;
    form.longOptions.push_back({entry.longName, kind, nullptr, CodeOf(entry, i)});
    if (entry.shortName != 0) {
      form.shortNames += entry.shortName;
      if (entry.takesValue) form.shortNames += ':';
    }
  }
  form.longOptions.push_back({nullptr, 0, nullptr, 0});
  return form;
}

// What getopt_long refused, after it returned '?'.
std::string UnknownOptionProblem(const std::vector<CommandOption>& table, char** argv) {
  // A known option here is a long one given a value that it takes none of.
  const CommandOption* known = optopt != 0 ? FindCode(table, optopt) : nullptr;
  if (known != nullptr) return std::string("option '--") + known->longName + "' takes no value";
  // A short option is named by its letter: its word may hold others before it.
  if (optopt != 0) return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
  return std::string("unknown option '") + argv[optind - 1] + "'";
}

}  // namespace

CommandOption FlagOption(const char* longName, char shortName, bool& field) {
  return {longName, shortName, kNoValue, [&field](const char*) {
            field = true;
            return std::string();
          }};
}

std::string TakeText(std::string& field, const char* value) {
  field = value;
  return "";
}

void PrintUsageHint(const char* program, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program, problem.c_str(),
               program);
}

ArgsResult ReadCommandLine(const char* program, const std::vector<CommandOption>& table, int argc,
                           char** argv, std::vector<std::string>& operands) {
  const GetoptForm form = GetoptFormOf(table);
  opterr = 0;  // our own messages, in our own form
  optind = 0;  // a fresh start, also after a reading that stopped inside a group of options
  int code;
  while ((code = getopt_long(argc, argv, form.shortNames.c_str(), form.longOptions.data(),
                             nullptr)) != -1) {
    const CommandOption* chosen = code == ':' || code == '?' ? nullptr : FindCode(table, code);
    std::string problem;
    if (code == ':') {
      problem = std::string("option '") + argv[optind - 1] + "' needs a value";
    } else if (chosen == nullptr) {
      problem = UnknownOptionProblem(table, argv);
    } else {
      problem = chosen->apply(chosen->takesValue ? optarg : nullptr);
    }
    if (!problem.empty()) {
      PrintUsageHint(program, problem);
      return ArgsResult::Usage;
    }
    if (chosen->endsRun) return ArgsResult::Exit0;
  }
  operands.assign(argv + optind, argv + argc);
  return ArgsResult::Run;
}
