// Files of fixed-size records in the current directory: create, open, position, read and write
// whole records, size in records, close, delete, rename, and the safe replacement of a file by
// a new one. Names are matched without regard to letter case. Every failure ends the program
// through RunError with the run-time's error number.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct RecordFile {
  std::string name;           // the name the file was assigned
  std::string diskName;       // the name as it stands in the directory, once open
  int fd = -1;                // -1 while closed
  int recordSize = 0;         // bytes per record
  int32_t position = 0;       // the record the next read or write uses
  std::string replaceTarget;  // set while this file is a replacement for that file
};

// Binds `file` to `name` with records of `recordSize` bytes; the file stays closed.
void AssignRecordFile(RecordFile& file, const std::string& name, int recordSize);

// Creates the file, or truncates the existing file whose name equals it ignoring letter case,
// and opens it for reading and writing at record 0. An open file is closed first.
void CreateRecordFile(RecordFile& file);

// Opens the existing file for reading and writing at record 0 (error 2 when there is none).
// An open file is closed first, so this also reopens a file at its start.
void OpenRecordFile(RecordFile& file);

// Opens the existing file for reading only, at record 0, for a pass that checks a file without
// writing it (a file that may not be written can still be read). Writes to it fail.
void OpenRecordFileForReading(RecordFile& file);

bool RecordFileIsOpen(const RecordFile& file);

// Positions the file at record n (0-based). Positions past the end are allowed; reading there
// fails.
void SeekRecord(RecordFile& file, int32_t n);

// Reads or writes one whole record at the current position and moves to the next record.
// `record` must be exactly recordSize bytes. A read that finds less than a whole record fails
// with the disk read error; a write that fails part-way after the last whole record cuts the
// piece it wrote off again, so the file keeps whole records only.
void ReadRecord(RecordFile& file, std::span<uint8_t> record);
void WriteRecord(RecordFile& file, std::span<const uint8_t> record);

// Writes one whole record at the current position, over a record or after the last one, so
// that the file on disk is at every moment either the old file or the whole new one: the file is
// copied beside itself (nameless while written where the system allows, else under a hidden
// name: a full stop, the file's name and ".new"), the record written into the copy, the copy
// flushed and renamed over the file, and `file` carries on with the new file. A symbolic link
// stays a link to the new file. In a directory that may not be written, for a file that may be
// written but not replaced (another user's, in a directory with the sticky bit) and for a file
// with several names (hard links), the record is written in place, as WriteRecord does.
void WriteRecordSafely(RecordFile& file, std::span<const uint8_t> record);

// Whole records in the file; stray bytes after the last whole record do not count.
int32_t RecordCount(RecordFile& file);

// True when the position is at or past the last whole record.
bool AtEndOfRecords(RecordFile& file);

// Closes the file. A replacement (see BeginReplaceFile) is completed here: flushed to disk and
// renamed over its target in one step.
void CloseRecordFile(RecordFile& file);

// Deletes the file whose name equals `name` ignoring letter case (error 2 when there is none).
void EraseFile(const std::string& name);

// Renames `from` to `to`; fails with error 5 when another file already has the name `to`.
void RenameFile(const std::string& from, const std::string& to);

// Starts replacing the file `target` safely: `file` is created as `tempName` (empty, open for
// reading and writing, with the target's permissions when it exists) and takes every write;
// CloseRecordFile then flushes it, renames it over `target` and flushes the directory, so that
// `target` is at every moment either the old file or the complete new one. A target that exists
// but may not be written fails with error 5, as creating over it would.
void BeginReplaceFile(RecordFile& file, const std::string& target, const std::string& tempName,
                      int recordSize);
