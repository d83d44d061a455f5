// Journal and temporary names, and the sweep of leftovers by their own patterns. The sweep goes
// by the in-use mark and the age of a file, never by a process id: a program in another PID
// namespace (a container sharing the folder) has ids that mean nothing here.
#include "platform/files/hidden_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "platform/files/file_locks.h"

namespace {

constexpr std::string_view kPrefix = ".glypho-";
constexpr std::string_view kJournalEnd = ".jnl";
constexpr std::string_view kTempEnd = ".tmp";
constexpr size_t kHashDigits = 16;

// FNV-1a, 64 bits: a name's journal only has to differ from other names' journals, and eight
// lines need no library.
uint64_t NameHash(std::string_view name) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex(uint64_t value, int digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

std::string HashPart(std::string_view dataName) {
  return Hex(NameHash(dataName), static_cast<int>(kHashDigits));
}

bool AllOf(std::string_view text, const char* characters) {
  return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The text between ".glypho-" and `end`, or nothing when `name` is not of that shape.
std::string_view Middle(std::string_view name, std::string_view end) {
  if (name.substr(0, kPrefix.size()) != kPrefix || !EndsWith(name, end) ||
      name.size() <= kPrefix.size() + end.size())
    return {};
  return name.substr(kPrefix.size(), name.size() - kPrefix.size() - end.size());
}

// ".glypho-PID.XXXXXXXX.tmp", as TempPathIn makes it.
bool IsTempName(std::string_view name) {
  const std::string_view middle = Middle(name, kTempEnd);
  const size_t dot = middle.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot > 10) return false;
  const std::string_view random = middle.substr(dot + 1);
  return AllOf(middle.substr(0, dot), "0123456789") && random.size() == 8 &&
         AllOf(random, "0123456789abcdef");
}

// The hash part of a journal's name (either form), or nothing when `name` is not a journal's.
std::string_view JournalHash(std::string_view name) {
  const std::string_view middle = Middle(name, kJournalEnd);
  if (middle.size() < kHashDigits) return {};
  const std::string_view hash = middle.substr(0, kHashDigits);
  const std::string_view user = middle.substr(kHashDigits);
  if (!AllOf(hash, "0123456789abcdef")) return {};
  if (!user.empty() && (user[0] != '-' || user.size() > 11 || !AllOf(user.substr(1), "0123456789")))
    return {};
  return hash;
}

std::string Join(const std::string& directory, const std::string& name) {
  return directory == "." ? name : directory + "/" + name;
}

// Removes `path` when it is a regular file that no program has marked in use and that was last
// written more than `minimumAge` seconds ago. The mark is held across the removal, and the name
// is checked to be the file that was marked.
void RemoveIfLeftover(const std::string& path, int minimumAge) {
  struct stat now {};
  if (lstat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return;  // no device is opened
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && TakeInUseMark(fd) == InUseMark::Taken &&
      info.st_mtime < time(nullptr) - minimumAge && lstat(path.c_str(), &now) == 0 &&
      now.st_dev == info.st_dev && now.st_ino == info.st_ino) {
    unlink(path.c_str());
  }
  close(fd);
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
  return Join(DirectoryPart(path),
              std::string(kPrefix) + HashPart(NamePart(path)) + std::string(kJournalEnd));
}

std::string UserJournalPathFor(const std::string& path, uid_t uid) {
  return Join(DirectoryPart(path), std::string(kPrefix) + HashPart(NamePart(path)) + "-" +
                                       std::to_string(uid) + std::string(kJournalEnd));
}

std::string TempPathIn(const std::string& directory) {
  static std::mt19937 random{std::random_device{}()};
  return Join(directory, std::string(kPrefix) + std::to_string(getpid()) + "." +
                             Hex(random() & 0xffffffffu, 8) + std::string(kTempEnd));
}

void SweepLeftovers(const std::string& directory) {
  static std::set<std::string> swept;
  char* real = realpath(directory.c_str(), nullptr);
  if (real == nullptr) return;
  const bool first = swept.insert(real).second;
  free(real);
  if (!first) return;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  std::set<std::string> hashesInUse;  // of the data files that are there
  std::vector<std::string> journals;
  std::vector<std::string> temps;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (IsTempName(name)) {
      temps.push_back(name);
    } else if (!JournalHash(name).empty()) {
      journals.push_back(name);
    } else {
      hashesInUse.insert(HashPart(name));
    }
  }
  closedir(dir);
  // A temporary file is marked a moment after it is made, so a young one may be a writer's that
  // is not marked yet. A journal's writer sees whether its journal was removed in that moment
  // and makes it anew (record_journal.cpp), so journals need no age.
  for (const std::string& name : temps) {
    RemoveIfLeftover(Join(directory, name), kLeftoverAgeSeconds);
  }
  for (const std::string& name : journals) {
    if (hashesInUse.count(std::string(JournalHash(name))) == 0) {
      RemoveIfLeftover(Join(directory, name), 0);
    }
  }
}
