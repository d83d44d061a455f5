// A program's command line read through one table of its options: each option's names, whether
// it takes a value, and what it does with it. getopt_long does the reading, so the usual forms
// hold: grouped short options, -oVALUE and --name=VALUE, long names cut short while they stay
// unambiguous, operands among the options, and "--" before operands that start with a dash.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The outcome of reading a command line.
enum class ArgsResult : uint8_t { Run, Exit0, Usage };

// Whether an option takes a value, and whether it ends the run, as the table says them.
constexpr bool kTakesValue = true;
constexpr bool kNoValue = false;
constexpr bool kEndsRun = true;

struct CommandOption {
  const char* longName;  // without its dashes
  char shortName;        // 0: the long name only
  bool takesValue;
  // Applies the option and its value (nullptr when it takes none): the problem with it for a
  // usage error, or empty.
  std::function<std::string(const char* value)> apply;
  bool endsRun = false;  // --help, --version: once applied, the program exits with status 0
};

// Reads the options of argv by `table` in their order and collects the operands. An option's
// problem, an unknown option and a missing value are reported with PrintUsageHint (Usage); an
// option that ends the run stops the reading (Exit0).
ArgsResult ReadCommandLine(const char* program, const std::vector<CommandOption>& table, int argc,
                           char** argv, std::vector<std::string>& operands);

// An option without a value that sets `field`.
CommandOption FlagOption(const char* longName, char shortName, bool& field);

// Keeps `value` in `field`, for an option that takes any text: no problem.
std::string TakeText(std::string& field, const char* value);

// "PROGRAM: PROBLEM" and a hint at PROGRAM --help, on stderr.
void PrintUsageHint(const char* program, const std::string& problem);
