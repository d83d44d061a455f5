// The one write-all loop of the real platforms and the file layer, for the terminal, the signal
// handler, the printer, the record files and their journal.
#pragma once

#include <sys/types.h>

#include <cstddef>

// Writes every byte to fd, again after an interruption or a short write. Uses only write(), so
// a signal handler may call it. On failure, false with the errno value of the failed write in
// `err` (EIO for a write that took nothing).
bool WriteAll(int fd, const void* bytes, size_t length, int& err);

// The same at `offset` through pwrite(), the file position left as it was; `done` is how many
// bytes were written, all of them or those before the failure.
bool WriteAllAt(int fd, const void* bytes, size_t length, off_t offset, int& err, size_t& done);
