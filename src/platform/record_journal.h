// The redo journal of a data file: one record about to be written in place, with the identity
// of the file it belongs to and a checksum, in a hidden file beside the data file (its name in
// hidden_names.h). Little-endian: "GLYPHOJ1", the file's device and inode (8 bytes each), the
// record size and the record number (4 bytes each), the record, and the CRC-32 of all of that.
#pragma once

#include <cstdint>
#include <span>

#include "platform/record_file.h"

// Replaces the record at the file's position through its journal; the caller holds the
// exclusive lock and the position is that of a stored record. False, with nothing written, when
// no journal can be made there (a directory that may not be written, a name held by a file that
// is not this system's journal); every other failure ends the program.
bool WriteThroughJournal(RecordFile& file, std::span<const uint8_t> record);

// True when the open file has a journal beside it.
bool JournalPresent(const RecordFile& file);

// Plays the journal back into the open file when it is whole and belongs to this file, then
// removes it; a torn journal or one of an earlier file of that name is only removed. The caller
// holds the exclusive lock.
void ReplayJournal(RecordFile& file);

// Removes the journal of the file `path` (the old file's, once a new one took its name).
void DropJournalOf(const std::string& path);
