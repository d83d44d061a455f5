// The record of solves: one tab-separated line per Glyphogram solved with the aids on, appended
// to $XDG_STATE_HOME/glypho/solved.tsv (~/.local/state/glypho/solved.tsv by default), read back
// for the marks in the list of Glyphograms and printed as a table by --solved.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The first line of the file, naming the columns.
extern const char* const kSolveRecordHeader;

// One solve. The texts are as the file holds them: UTF-8, with backslash, tab, carriage return
// and line feed written as \\, \t, \r and \n.
struct SolveEntry {
  std::string date;  // local time, ISO 8601: 2026-12-21T11:42:05+0100
  std::string file;  // the puzzle file's absolute path, through any link
  int number = 0;    // the Glyphogram's number in it
  std::string description;
  int64_t seconds = 0;  // from opening (or F2) to the last right letter
  int given = 0;        // letters filled in by F6
};

// The record's path; empty when neither XDG_STATE_HOME nor HOME names an absolute folder.
std::string SolveRecordPath();

// The puzzle file's name in the record: `realPath` (the file the name leads to) made absolute.
std::string RecordFileName(const std::string& realPath);

// A text escaped for one field of the record.
std::string EscapeRecordField(const std::string& text);
// A description (code page 437) as the record holds it: UTF-8, escaped.
std::string RecordDescription(const std::string& cp437);
// The local time now, as the record's date column holds it.
std::string RecordDateNow();

// The entry as one line of the file, with its line feed.
std::string SolveLine(const SolveEntry& entry);

// Appends one line, creating the folders (mode 0700) and the file (0600, with the header line)
// when missing; the file is never replaced or truncated, and the line is flushed to the disk.
// False when it could not be written, with the reason in `why`.
bool AppendSolve(const SolveEntry& entry, std::string& why);

// What the record holds, in order; damaged lines are skipped and each is described in
// `warnings`. A missing record holds nothing; one that cannot be read is named in `error`.
struct SolveRecord {
  bool exists = false;
  std::vector<SolveEntry> entries;
  std::vector<std::string> warnings;
  std::string error;
};
SolveRecord ReadSolveRecord();

// Whether the record holds a solve of Glyphogram `number` of the file at `file` (its realPath) with
// the description `description` (code page 437, as in the puzzle file).
bool RecordHoldsSolve(const SolveRecord& record, const std::string& file, int number,
                      const std::string& description);

// --solved: the record as a table on `out`, warnings and errors on `err`. Returns the exit
// status: 0, or 1 when the record exists but cannot be read.
int PrintSolveRecord(std::FILE* out, std::FILE* err, const char* programName);
