// Files of fixed-size records in the current directory: create, open, position, read and write
// whole records, size in records, close, delete, rename, and the safe replacement of a file by
// a new one. Names are matched without regard to letter case. Every failure ends the program
// through RunError with the run-time's error number. Only regular files are data files: a
// device, a FIFO, a socket or a directory, reached directly or through a link, is refused with
// error 5 before anything is written. Programs that share a file lock it (see file_locks.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The most records a file may hold: record numbers fit the journal's 32-bit field and the
// programs' counts. Opening a larger file, or writing a record past this, ends the program with
// the range check error (201), before anything is read or written.
constexpr int64_t kMaxRecords = 0x7fffffff;

struct RecordFile {
  std::string name;           // the name the file was assigned
  std::string diskName;       // the name as it stands in the directory, once open
  int fd = -1;                // -1 while closed
  int recordSize = 0;         // bytes per record
  int64_t position = 0;       // the record the next read or write uses
  std::string replaceTarget;  // set while this file is a replacement for that file
  std::string tempPath;       // the replacement's hidden name; empty while it has none yet
  std::string realPath;       // the file the name leads to, through any link, once open
  uint64_t device = 0;        // identity of the open file, to notice it being replaced
  uint64_t inode = 0;
  bool locked = false;      // this open holds the exclusive lock on the records
  bool readLocked = false;  // this open holds a shared lock on them (LockRecordsForReading)
  bool writable = false;    // opened for reading and writing
  bool swept = false;       // its directory was swept for leftovers since it was opened
  // Whole records as FollowReplacedFile found them under the exclusive lock held now, for the
  // next WriteRecordSafely; -1 when the name was not checked under this lock.
  int64_t countUnderLock = -1;
};

// Binds `file` to `name` with records of `recordSize` bytes; the file stays closed.
void AssignRecordFile(RecordFile& file, const std::string& name, int recordSize);

// Creates the file, or truncates the existing file whose name equals it ignoring letter case,
// and opens it for reading and writing at record 0. An open file is closed first.
void CreateRecordFile(RecordFile& file);

// Opens the existing file for reading and writing at record 0 (error 2 when there is none).
// An open file is closed first, so this also reopens a file at its start. A journal left by a
// program killed while it replaced a record (see WriteRecordSafely) is played back first when
// it is whole, and dropped when it is torn or belongs to an earlier file of that name.
void OpenRecordFile(RecordFile& file);

// Opens the existing file for reading only, at record 0, for a pass that checks a file without
// writing it (a file that may not be written can still be read). Writes to it fail.
void OpenRecordFileForReading(RecordFile& file);

// Closes the file opened with OpenRecordFile and opens it again at record 0. When the file at
// its name is still the one that is open and no journal but this program's own is there to play
// back, the close and open would change nothing: the file only goes back to record 0 and lets
// go of its locks.
void ReopenRecordFile(RecordFile& file);

bool RecordFileIsOpen(const RecordFile& file);

// Positions the file at record n (0-based). Positions past the end are allowed; reading there
// fails.
void SeekRecord(RecordFile& file, int64_t n);

// Reads or writes one whole record at the current position and moves to the next record.
// `record` must be exactly recordSize bytes. A read that finds less than a whole record fails
// with the disk read error; a write that fails part-way after the last whole record cuts the
// piece it wrote off again, so the file keeps whole records only.
void ReadRecord(RecordFile& file, std::span<uint8_t> record);
void WriteRecord(RecordFile& file, std::span<const uint8_t> record);

// Writes one whole record at the current position, over a record or after the last one, so
// that the record on disk is at every moment either the old one or the new one, at a cost that
// does not grow with the file. Under the exclusive lock, and after following a replaced file
// (FollowReplacedFile): a record after the last one is appended in place and flushed (a torn
// append is stray bytes after the last whole record, which no count includes and the next append
// covers); a stored record is first written with its number and a checksum to the file's
// journal, a hidden file beside it, which is flushed; then the record is written in place and
// flushed, and the journal marked spent (it is kept for the program's later writes until it lets
// go of the file, ReleaseKeptJournals). Where no journal can be made (a directory that may not be
// written), the record is written in place and flushed.
void WriteRecordSafely(RecordFile& file, std::span<const uint8_t> record);

// Whole records in the file; stray bytes after the last whole record do not count. A file that
// has grown past kMaxRecords since it was opened ends the program with the range check error.
int64_t RecordCount(RecordFile& file);

// True when the position is at or past the last whole record.
bool AtEndOfRecords(RecordFile& file);

// Closes the file. A replacement (see BeginReplaceFile) is completed here: flushed to disk and
// renamed over its target in one step.
void CloseRecordFile(RecordFile& file);

// Deletes the file whose name equals `name` ignoring letter case (error 2 when there is none).
void EraseFile(const std::string& name);

// Renames `from` to `to`; fails with error 5 when another file already has the name `to`.
void RenameFile(const std::string& from, const std::string& to);

// Starts replacing the file `target` safely: `file` is created empty beside it (nameless where
// the system allows, else under a hidden temporary name of its own, so that no file of the user's
// is ever touched), open for reading and writing, with the target's
// permissions when it exists, and takes every write; CloseRecordFile then flushes it, locks the
// old file, renames the new one over `target` and flushes the directory, so that `target` is at
// every moment either the old file or the complete new one. A target that exists but may not be
// written, or is not a regular file, fails with error 5, as does a target that another program
// holds (HoldFileForProgram) when the replacement is to take its place. A symbolic link at
// `target` is followed: the new file is made beside the file it leads to and takes that file's
// place, so the link stays; a link that leads nowhere fails with error 2, as a missing file does.
void BeginReplaceFile(RecordFile& file, const std::string& target, int recordSize);

// Checks, writing nothing, that BeginReplaceFile and CloseRecordFile could replace `target` now,
// and fails as they would (error 2 for a link that leads nowhere, 5 for a target or directory
// that may not be written or is not a regular file), so that a program writing two files can
// give up before it writes either.
void RequireReplaceable(const std::string& target);

// Gives up a replacement begun with BeginReplaceFile: the new file is closed and removed, and the
// target stays as it was.
void AbandonReplacement(RecordFile& file);

// --- Sharing a file with other programs.
enum class FileAtPath { Same, Reopened, Missing };

// Takes the exclusive lock on the records of the open file for a check-and-write, waiting at
// most a few seconds (kLockWaitMs); false when another program holds the file all that time.
bool LockRecordsForWriting(RecordFile& file);
void UnlockRecords(RecordFile& file);

// With the lock held: Same when the file at the name is still the one that is open; Reopened
// when it was replaced, after opening and locking the file there now, at the same position;
// Missing when no file has the name any more (the open file is left as it was). Under the
// exclusive lock the answer holds until it is let go of (a replacement waits for the lock), so
// the next WriteRecordSafely under it takes what this check found instead of asking again.
FileAtPath FollowReplacedFile(RecordFile& file);

// Holds the existing file `name` for this program until ReleaseHeldFile (or the program ends):
// no other program can hold it, nor replace it (BeginReplaceFile). False when another program
// holds it. A replacement that this program makes of the held file keeps the hold.
bool HoldFileForProgram(const std::string& name);
void ReleaseHeldFile();

// --- Waiting for a file that another program keeps locked, where the program can say so
// (a message on the screen, a status of its own) rather than end with error 5.

// Opens the existing file as OpenRecordFile (or OpenRecordFileForReading) does; but when a
// journal left behind must be played back and another program keeps the file locked all the
// bounded wait, the file is closed again and the result is false.
bool OpenRecordFileUnlessBusy(RecordFile& file);
bool OpenRecordFileForReadingUnlessBusy(RecordFile& file);

// Takes a shared lock on the records of the open file for a run of reads, waiting at most
// kLockWaitMs; false when another program keeps them locked for writing all that time. Until
// UnlockRecords the reads take no lock of their own, so none of them can fail for the lock.
bool LockRecordsForReading(RecordFile& file);

// Whether the file `name` could be replaced now: true when there is none, or when no other
// program holds it (HoldFileForProgram) or keeps its records locked past the bounded wait.
bool FileFreeForReplacing(const std::string& name);
