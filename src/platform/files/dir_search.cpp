// Directory search in the current directory: DOS wildcards matched without regard to letter
// case, entries in the order readdir gives them, and case-insensitive lookup of one name.
#include "platform/files/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

namespace {

char FoldCase(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// "*" matches any run of characters, "?" one character or, as in DOS, nothing at the end of
// the name part. Hand-written because fnmatch has neither DOS's "?" nor ASCII-only case folding.
bool MatchPart(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    for (size_t skip = 0; skip <= text.size(); ++skip) {
      if (MatchPart(pattern.substr(1), text.substr(skip))) return true;
    }
    return false;
  }
  if (pattern[0] == '?') {
    if (text.empty()) return MatchPart(pattern.substr(1), text);
    return MatchPart(pattern.substr(1), text.substr(1));
  }
  if (text.empty() || FoldCase(pattern[0]) != FoldCase(text[0])) return false;
  return MatchPart(pattern.substr(1), text.substr(1));
}

// A pattern with a full stop is a name part and an extension part, matched against the name
// split at its last full stop (a name without one has an empty extension); a pattern without a
// full stop is matched against the whole name.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
  size_t patternDot = pattern.rfind('.');
  if (patternDot == std::string_view::npos) return MatchPart(pattern, name);
  size_t nameDot = name.rfind('.');
  std::string_view base = nameDot == std::string_view::npos ? name : name.substr(0, nameDot);
  std::string_view ext =
      nameDot == std::string_view::npos ? std::string_view() : name.substr(nameDot + 1);
  return MatchPart(pattern.substr(0, patternDot), base) &&
         MatchPart(pattern.substr(patternDot + 1), ext);
}

bool IsDotEntry(std::string_view name) {
  return name == "." || name == "..";
}

}  // namespace

std::vector<DirMatch> SearchDirectory(const std::string& pattern) {
  std::vector<DirMatch> matches;
  DIR* dir = opendir(".");
  if (dir == nullptr) return matches;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (IsDotEntry(name) || !MatchesPattern(pattern, name)) continue;
    struct stat info {};
    bool regular = stat(entry->d_name, &info) == 0 && S_ISREG(info.st_mode);
    matches.push_back(DirMatch{std::string(name), regular && name[0] != '.'});
  }
  closedir(dir);
  return matches;
}

std::string FindExistingName(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) {
    // Not a name in the current directory: only an exact match can be answered.
    struct stat info {};
    return (!name.empty() && stat(name.c_str(), &info) == 0) ? name : std::string();
  }
  DIR* dir = opendir(".");
  if (dir == nullptr) return std::string();
  std::string found;
  while (dirent* entry = readdir(dir)) {
    std::string_view entryName = entry->d_name;
    if (IsDotEntry(entryName)) continue;
    if (entryName == name) {
      found = name;
      break;
    }
    if (found.empty() && SameIgnoringCase(entryName, name)) found = entryName;
  }
  closedir(dir);
  return found;
}
