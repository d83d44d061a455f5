// The redo journal of a data file: one record about to be written in place, with the identity
// of the file it belongs to and a checksum, in a hidden file beside the data file (its names in
// hidden_names.h). Little-endian: "GLYPHOJ1", the file's device and inode (8 bytes each), the
// record size and the record number (4 bytes each), the record, and the CRC-32 of all of that.
#pragma once

#include <cstdint>
#include <span>

#include "platform/files/record_file.h"

// Replaces the record at the file's position through its journal; the caller holds the
// exclusive lock and the position is that of a stored record. The journal goes under the
// file's journal name, or under this user's second name when the first is taken by something
// that is not a journal of ours (a directory, a link, a FIFO, another user's file, a journal a
// live program is writing). False, with nothing written, when no journal can be made there (a
// directory that may not be written, both names taken); every other failure ends the program.
bool WriteThroughJournal(RecordFile& file, std::span<const uint8_t> record);

// True when a regular file has one of the open file's journal names (what else has one is
// never read).
bool JournalPresent(const RecordFile& file);

// Plays back each journal of the open file (under the first name, this user's and the file
// owner's second names) that is whole and belongs to this file, then removes it; a torn or
// forged journal, or one of an earlier file of that name, is only removed. Nothing is read from
// what is not a regular file of this user or of the file's owner, of exactly a journal's size
// for the file's records, and nothing is touched that a live program is writing. The caller
// holds the exclusive lock.
void ReplayJournal(RecordFile& file);

// Removes the journals of the file `path` under each of the names ReplayJournal looks at (the
// old file's, once a new one took its name or the file was emptied).
void DropJournalOf(const std::string& path);
