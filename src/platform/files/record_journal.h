// The redo journal of a data file: one record about to be written in place, with the identity
// of the file it belongs to and a checksum, in a hidden file beside the data file (its names in
// hidden_names.h). A program that writes the file makes its journal once, at its first record
// write, and keeps it until it lets go of the file: each later write overwrites it in place.
// Little-endian, 52 bytes and the record:
//   0   8  "GLYPHOJ2"
//   8   4  the spent mark: 0 while the record may still have to be played back, 1 once it is in
//          place (written unflushed: playing back a spent journal again does no harm)
//   12  4  zero
//   16  8  the sequence number: higher than that of every journal of the file written before it
//   24  8  the file's device, 32 8 its inode
//   40  4  the record size, 44 4 the record number
//   48     the record
//   48+size 4  the CRC-32 of bytes 16 to 48+size (all but the magic and the spent mark)
// A journal of an earlier release ("GLYPHOJ1": the device and inode, the record size and number,
// 4 bytes each after the magic, the record at 32 and the CRC-32 of all before it) is played back
// too, as the oldest journal there can be.
#pragma once

#include <cstdint>
#include <span>

#include "platform/files/record_file.h"

// Replaces the record at the file's position through its journal; the caller holds the
// exclusive lock and the position is that of a stored record. The journal this program keeps
// for the file is overwritten; a program's first write makes it (or takes part in the journal
// another program of this user keeps there) under the file's journal name, or under this user's
// second name when the first is taken by something that is not a journal of ours (a directory,
// a link, a FIFO, another user's file, a live program's journal of an earlier file). False,
// with nothing written, when no journal can be had there (a directory that may not be written,
// both names taken); every other failure ends the program.
bool WriteThroughJournal(RecordFile& file, std::span<const uint8_t> record);

// True when a regular file has one of the open file's journal names, other than the journal
// this program keeps for it (what else has one is never read).
bool JournalPresent(const RecordFile& file);

// Deals with the journals of the open file (under the first name, this user's and the file
// owner's second names): of those that are whole and belong to this file, the newest one is
// played back unless it is spent; every journal that no live program keeps is then removed; a
// torn or forged journal, or one of an earlier file of that name, is only removed. Nothing is
// read from what is not a regular file of this user or of the file's owner, of exactly a
// journal's size for the file's records. The caller holds the exclusive lock.
void ReplayJournal(RecordFile& file);

// Removes the journals of the file `path` under each of the names ReplayJournal looks at (the
// old file's, once a new one took its name or the file was emptied), except those a live
// program keeps.
void DropJournalOf(const std::string& path);

// Lets go of the journals this program keeps, once it is done with their files for good (the
// player leaving its list, the editor ending): each is removed unless another program keeps it
// too, in which case the last to let go removes it.
void ReleaseKeptJournals();

// Closes the kept journals and leaves them where they are, as the end of the process does when
// a run-time error ends it (for tests that play several programs in one process).
void AbandonKeptJournals();
