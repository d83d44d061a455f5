// The record of solves: its path under the XDG state folder, the escaped tab-separated lines,
// the append that never replaces the file, the tolerant read, and the --solved table.
#include "player/solve_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/base/cp437_unicode.h"
#include "platform/base/write_all.h"
#include "player/solving_aids.h"

// Written as the first line of an empty record and skipped by the reader only on an exact match.
// With other wording, the header of an existing record would go to ParseLine, which refuses it
// because "number" is not a count, and every read would warn of a damaged line.
const char* const kSolveRecordHeader = "date\tfile\tnumber\tdescription\tseconds\tgiven";

namespace {

// SolveLine puts five tabs between these fields, and EscapeRecordField keeps further tabs out of
// the texts, so any other number of pieces means a damaged line.
constexpr int kFields = 6;

// A relative path counts as unset, just like a missing or empty variable, so the record never
// depends on the current directory.
std::string AbsoluteSetting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return "";
  return value;
}

// Makes every missing folder of `path` with mode 0700, as the state folder asks.
bool MakeFolders(const std::string& path, std::string& why) {
  // Starts past the leading slash and runs one step beyond the last character, so the final folder
  // is made too: "/a/b" makes "/a", then "/a/b".
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = part + ": " + std::strerror(errno);
      return false;
    }
  }
  // EEXIST is also what mkdir gives for a plain file of that name, so the finished path is checked
  // to be a folder.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    why = path + ": not a folder";
    return false;
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  return path.substr(0, path.rfind('/'));
}

// A whole non-negative decimal number that fits `limit`.
bool ParseCount(const std::string& text, int64_t limit, int64_t& value) {
  // Twelve digits at most keep the sum below 10^12, so it cannot overflow before it is compared
  // with `limit`.
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
  }
  return value <= limit;
}

// Empty pieces are kept, so an empty description still holds its place: "a\t\tb" gives three
// fields, and an empty line gives one.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char ch : line) {
    if (ch == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += ch;
    }
  }
  return fields;
}

// `entry` is assigned only after every field has passed. The texts stay in their escaped form, and
// an empty description is accepted while an empty date or file is not.
bool ParseLine(const std::string& line, SolveEntry& entry) {
  const std::vector<std::string> f = SplitTabs(line);
  if (f.size() != kFields || f[0].empty() || f[1].empty()) return false;
  int64_t number = 0;
  int64_t seconds = 0;
  int64_t given = 0;
  if (!ParseCount(f[2], 65535, number) || number < 1) return false;
  if (!ParseCount(f[4], INT64_C(999999999999), seconds)) return false;
  if (!ParseCount(f[5], 30, given)) return false;
  entry = SolveEntry{f[0], f[1], static_cast<int>(number), f[3], seconds, static_cast<int>(given)};
  return true;
}

// Characters shown, for lining up the table: the bytes that do not continue a UTF-8 sequence.
size_t ShownWidth(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

}  // namespace

// XDG_STATE_HOME comes first, then HOME: a HOME of /home/u gives
// /home/u/.local/state/glypho/solved.tsv. An empty result means there is nowhere to keep a record;
// AppendSolve reports that as a failure, ReadSolveRecord as an empty record.
std::string SolveRecordPath() {
  std::string state = AbsoluteSetting("XDG_STATE_HOME");
  if (state.empty()) {
    const std::string home = AbsoluteSetting("HOME");
    if (home.empty()) return "";
    state = home + "/.local/state";
  }
  while (state.size() > 1 && state.back() == '/') state.pop_back();
  return state + "/glypho/solved.tsv";
}

// Used both when a solve is written and when one is looked up, so the two must yield the same text
// for a file. A relative path is put behind the current directory; if that cannot be found, the
// path stays relative.
std::string RecordFileName(const std::string& realPath) {
  if (!realPath.empty() && realPath[0] == '/') return EscapeRecordField(realPath);
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return EscapeRecordField(realPath);
  const std::string folder = cwd;
  return EscapeRecordField(folder + (folder.back() == '/' ? "" : "/") + realPath);
}

// The backslash is doubled so that a real tab (written \t) stays distinct from a backslash
// followed by t (written \\t). Nothing here turns the text back: lookups escape their own side and
// compare.
std::string EscapeRecordField(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string RecordDescription(const std::string& cp437) {
  std::string utf8;
  // The cast matters where char is signed: codes above 127 would otherwise be negative.
  for (char ch : cp437) AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(ch)));
  return EscapeRecordField(utf8);
}

std::string RecordDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  return text;
}

// The order must match the indexes in ParseLine. The texts must be escaped already, since a raw
// tab or newline would break the line apart.
std::string SolveLine(const SolveEntry& e) {
  return e.date + "\t" + e.file + "\t" + std::to_string(e.number) + "\t" + e.description + "\t" +
         std::to_string(e.seconds) + "\t" + std::to_string(e.given) + "\n";
}

bool AppendSolve(const SolveEntry& entry, std::string& why) {
  const std::string path = SolveRecordPath();
  if (path.empty()) {
    why = "neither XDG_STATE_HOME nor HOME names a folder";
    return false;
  }
  if (!MakeFolders(FolderOf(path), why)) return false;
  // Not blocking on a FIFO: anything but a regular file is refused before a byte is written.
  const int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // The check is made on the open descriptor, so it concerns the very file that will be written.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    why = path + ": not a regular file";
    return false;
  }
  std::string bytes;
  // Covers a file just created by O_CREAT as well as an existing empty one.
  if (info.st_size == 0) {
    bytes = std::string(kSolveRecordHeader) + "\n";
  } else {
    // A line cut short by a crash is closed first, so that the new line stays whole.
    char last = '\n';
    // `fd` is write-only, so the last byte needs a second descriptor. If it cannot be read, `last`
    // stays a newline and the entry is appended directly.
    const int reader = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (reader >= 0) {
      if (pread(reader, &last, 1, info.st_size - 1) != 1) last = '\n';
      close(reader);
    }
    if (last != '\n') bytes = "\n";
  }
  bytes += SolveLine(entry);
  int err = 0;
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), err);
  // Success is reported only once the data has been handed to storage, not merely to the system's
  // cache.
  if (ok && fdatasync(fd) != 0) {
    err = errno;
    ok = false;
  }
  // close stands first in the condition so that it runs after a failed write too, while the
  // earlier error is the one kept.
  if (close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (!ok) why = path + ": " + std::strerror(err);
  return ok;
}

// A missing file is no error: `exists` stays false and the entries empty. After a failed read,
// `error` is set and the whole lines read before it are still parsed.
SolveRecord ReadSolveRecord() {
  SolveRecord record;
  const std::string path = SolveRecordPath();
  if (path.empty()) return record;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) record.error = path + ": " + std::strerror(errno);
    return record;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    record.error = path + ": not a regular file";
    return record;
  }
  record.exists = true;
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      record.error = path + ": " + std::strerror(errno);
      break;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  close(fd);

  size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    ++lineNumber;
    const size_t end = text.find('\n', start);
    const bool whole = end != std::string::npos;
    const std::string line = text.substr(start, whole ? end - start : std::string::npos);
    start = whole ? end + 1 : text.size();
    if (line == kSolveRecordHeader) continue;
    SolveEntry entry;
    // A last line without its newline is skipped even if it would parse, because its final number
    // may be cut: 12 could have become 1.
    if (!whole || !ParseLine(line, entry)) {
      record.warnings.push_back(path + ": line " + std::to_string(lineNumber) +
                                (whole ? " is damaged" : " is cut short") + "; it is skipped");
      continue;
    }
    record.entries.push_back(entry);
  }
  return record;
}

// All three must agree, so a solve no longer counts once the file has another path or another
// description stands at that number.
bool RecordHoldsSolve(const SolveRecord& record, const std::string& file, int number,
                      const std::string& description) {
  const std::string escapedFile = RecordFileName(file);
  const std::string escapedDescription = RecordDescription(description);
  return std::any_of(record.entries.begin(), record.entries.end(), [&](const SolveEntry& e) {
    return e.number == number && e.file == escapedFile && e.description == escapedDescription;
  });
}

int PrintSolveRecord(std::FILE* out, std::FILE* err, const char* programName) {
  const SolveRecord record = ReadSolveRecord();
  for (const std::string& warning : record.warnings) {
    std::fprintf(err, "%s: %s\n", programName, warning.c_str());
  }
  // With an error no table is printed, even if some entries were read. Warnings alone leave the
  // result at 0.
  if (!record.error.empty()) {
    std::fprintf(err, "%s: %s\n", programName, record.error.c_str());
    return 1;
  }
  const std::string path = SolveRecordPath();
  if (record.entries.empty()) {
    std::fprintf(out, "No solves are recorded%s%s.\n", path.empty() ? "" : " in ", path.c_str());
    return 0;
  }
  // Date, time taken, letters given, number, description, file: the short columns first.
  std::vector<std::vector<std::string>> rows = {
      {"Date", "Time", "Given", "No.", "Description", "File"}};
  for (const SolveEntry& e : record.entries) {
    rows.push_back({e.date, SolveTimeText(e.seconds), std::to_string(e.given),
                    std::to_string(e.number), e.description, e.file});
  }
  std::vector<size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows) {
    // The headings are in `rows` as well, so no cell is wider than its column and the subtraction
    // for the padding below cannot wrap around.
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], ShownWidth(row[c]));
  }
  // The numbers are right-aligned, the texts left-aligned; the last column is not padded.
  const bool rightAligned[] = {false, true, true, true, false, false};
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string pad(widths[c] - ShownWidth(row[c]), ' ');
      if (c > 0) line += "  ";
      // A count of 3 under "Given" gets four spaces before it, as the heading is five wide.
      if (rightAligned[c]) {
        line += pad + row[c];
      } else {
        line += row[c];
        if (c + 1 < row.size()) line += pad;
      }
    }
    std::fprintf(out, "%s\n", line.c_str());
  }
  return 0;
}
