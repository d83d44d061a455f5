// Directory search in the current directory, as the DOS find-first/find-next calls give it:
// names matching a wildcard such as "*.GLP", letter case ignored, in directory order.
#pragma once

#include <string>
#include <vector>

struct DirMatch {
  std::string name;  // the name as it stands in the directory
  bool ordinary;     // a regular file that is not hidden (on Unix: no leading full stop)
};

// Every entry of the current directory whose name matches the DOS wildcard pattern ("*", "?",
// an optional extension part), compared without regard to letter case. Directories and hidden
// files are included, marked not ordinary. "." and ".." are never listed.
std::vector<DirMatch> SearchDirectory(const std::string& pattern);

// The name of the entry of the current directory that equals `name` without regard to letter
// case; `name` itself when an entry of exactly that name exists; empty when there is none.
std::string FindExistingName(const std::string& name);
