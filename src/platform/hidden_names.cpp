// Journal and temporary names, and the sweep of leftovers by their own patterns.
#include "platform/hidden_names.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string_view>

namespace {

// TempPathIn and JournalName build names from these parts, and TempOwner and IsJournalName
// recognise them by the same parts. A hidden file that no longer fits is taken for a data file by
// SweepLeftovers and stays on disk.
constexpr std::string_view kPrefix = ".glypho-";
constexpr std::string_view kJournalEnd = ".jnl";
constexpr std::string_view kTempEnd = ".tmp";

// FNV-1a, 64 bits: a name's journal only has to differ from other names' journals, and eight
// lines need no library.
uint64_t NameHash(std::string_view name) {
  // The start value and multiplier must stay fixed, since a later run finds a journal only by
  // computing the same hash again.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex(uint64_t value, int digits) {
  // Room for 16 digits, the most a 64-bit value needs, and the closing zero.
  char text[17];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

std::string JournalName(std::string_view dataName) {
  return std::string(kPrefix) + Hex(NameHash(dataName), 16) + std::string(kJournalEnd);
}

bool AllHex(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The process id in a temporary name ".glypho-PID.XXXXXXXX.tmp", or 0 when it is not one.
pid_t TempOwner(std::string_view name) {
  // The prefix and the ending cannot overlap, so a name that passes both tests is long enough for
  // the subtraction below.
  if (name.substr(0, kPrefix.size()) != kPrefix || !EndsWith(name, kTempEnd)) return 0;
  std::string_view middle =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kTempEnd.size());
  const size_t dot = middle.find('.');
  // Ten digits are enough for 2147483647, the largest id accepted below.
  if (dot == std::string_view::npos || dot == 0 || dot > 10) return 0;
  const std::string_view pid = middle.substr(0, dot);
  const std::string_view random = middle.substr(dot + 1);
  if (pid.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  if (random.size() != 8 || !AllHex(random)) return 0;
  long value = 0;
  for (char c : pid) value = value * 10 + (c - '0');
  // An id of 0 is refused too: kill would take it as the caller's own process group.
  return value > 0 && value <= 0x7fffffff ? static_cast<pid_t>(value) : 0;
}

bool IsJournalName(std::string_view name) {
  return name.size() == kPrefix.size() + 16 + kJournalEnd.size() &&
         name.substr(0, kPrefix.size()) == kPrefix && EndsWith(name, kJournalEnd) &&
         AllHex(name.substr(kPrefix.size(), 16));
}

std::string Join(const std::string& directory, const std::string& name) {
  // A bare data name thus gets a bare journal name, without "./" in front.
  return directory == "." ? name : directory + "/" + name;
}

}  // namespace

std::string DirectoryPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JournalPathFor(const std::string& path) {
  // Only the name part is hashed, so "data/a.dat" and "./data/a.dat" lead to the same journal.
  return Join(DirectoryPart(path), JournalName(NamePart(path)));
}

std::string TempPathIn(const std::string& directory) {
  static std::mt19937 random{std::random_device{}()};
  return Join(directory, std::string(kPrefix) + std::to_string(getpid()) + "." +
                             Hex(random() & 0xffffffffu, 8) + std::string(kTempEnd));
}

void SweepLeftovers(const std::string& directory) {
  static std::set<std::string> swept;
  // Resolving the path makes different spellings of one directory count as a single sweep. The
  // result is allocated by realpath and must be freed here.
  char* real = realpath(directory.c_str(), nullptr);
  if (real == nullptr) return;
  const bool first = swept.insert(real).second;
  free(real);
  if (!first) return;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  // A journal may be listed before its data file, so nothing is judged or removed until the loop
  // has ended.
  std::set<std::string> journalsInUse;
  std::vector<std::string> journals;
  std::vector<std::string> temps;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (const pid_t owner = TempOwner(name)) {
      // A process that is gone left it; a living one (or another user's: EPERM) may be using it.
      if (owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH) temps.push_back(name);
    } else if (IsJournalName(name)) {
      journals.push_back(name);
    } else {
      // A hash cannot be turned back into a name, so each other entry is hashed forward: while
      // "a.dat" is there, its journal's name is in this set and the journal is kept.
      journalsInUse.insert(JournalName(name));
    }
  }
  closedir(dir);
  for (const std::string& name : temps) unlink(Join(directory, name).c_str());
  for (const std::string& name : journals) {
    if (journalsInUse.count(name) == 0) unlink(Join(directory, name).c_str());
  }
}
