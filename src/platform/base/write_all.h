// The one write-all loop of the real platform, for the terminal, the signal handler and the
// printer.
#pragma once

#include <cstddef>

// Writes every byte to fd, again after an interruption or a short write. Uses only write(), so
// a signal handler may call it. On failure, false with the errno value of the failed write in
// `err` (EIO for a write that took nothing).
bool WriteAll(int fd, const char* bytes, size_t length, int& err);
