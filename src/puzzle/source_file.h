// The quotation source file (".gsr") of the editor: the open file, the record being worked on,
// and its operations. Record 0 is the header with the author's name; records 1 to N are the
// typed Glyphograms in the order they were added.
#pragma once

#include <string>

#include "platform/files/record_file.h"
#include "puzzle/puzzle_record.h"

extern RecordFile sourceFile;    // the open source file, 1312-byte records
extern SourceRecord workRecord;  // every read and write of the source file goes through it

// Opens the source file `name` for reading and writing and holds it for this program until
// CloseSourceFile (see HoldFileForProgram), so that a second editor cannot work on it at the
// same time. A file that does not exist yet is created first with one header record of 1312
// zero bytes (workRecord is then all zero). False, with nothing opened, when another program
// holds the file, or keeps its records locked past the bounded wait (kLockWaitMs); `busy`, when
// given, then says which: true for the lock.
bool OpenSourceFile(const std::string& name, bool* busy = nullptr);

// Reads record n into workRecord.
void ReadSource(int n);

// Writes workRecord as record n: n = N + 1 appends, a smaller n replaces that record in place.
// The file on disk is at every moment the old one or the new one (see WriteRecordSafely).
void WriteSource(int n);

// The number of Glyphograms N: whole records less the header (never below 0).
int CountSources();

// Closes the source file and lets go of the hold on it and of the journal kept for its writes.
void CloseSourceFile();

// Removes every Glyphogram marked deleted from the source file `name`, keeping the header and
// the order of the others. The kept records are written to a new hidden file, flushed, and
// renamed over the source file in one step (the hold goes over to the new file), so the source file
// is at every moment either the old or the new one. Afterwards sourceFile is open on the new file;
// when only the header is left, the source file and the puzzle file (base name + ".glp") are
// deleted instead.
void CompactSourceFile(const std::string& name);

// Copies the playing fields of workRecord into currentRecord.
void CopyToPuzzleRecord();
