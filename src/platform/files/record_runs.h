// Runs of consecutive records read or written in one system call each, for the passes that go
// through a whole file (rebuilding the puzzle file, compacting the source file): a file of
// thousands of records then costs a few dozen calls instead of one or two per record.
#pragma once

#include <cstdint>
#include <span>

#include "platform/files/record_file.h"

// Reads bytes.size() / recordSize whole records from the current position and moves past them;
// `bytes` must hold a whole number of records. Fewer records left than asked for fail with the
// disk read error, as ReadRecord does.
void ReadRecordRun(RecordFile& file, std::span<uint8_t> bytes);

// Writes the whole records in `bytes` at the current position and moves past them. A write that
// fails part-way after the end of the file cuts what it added off again, so that the file keeps
// whole records only; the failure ends the program with the disk write error (or its own). A
// record that would lie past kMaxRecords is not written: the range check error.
void WriteRecordRun(RecordFile& file, std::span<const uint8_t> bytes);
