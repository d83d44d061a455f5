// Advisory locks between programs that share a file: open file description locks (fcntl
// F_OFD_SETLK), so that every open of a file is its own lock owner, even inside one program.
// The records of a file are locked shared for a read and exclusively for a check-and-write; one
// byte far past any record is the editor's hold on a file for a whole run. Waits are bounded.
#pragma once

#include <sys/types.h>

#include <cstdint>

// How long a program waits for another to let go of a file before it gives up.
constexpr int kLockWaitMs = 5000;

enum class LockKind { Shared, Exclusive };

// Locks the records of the open file `fd`, waiting at most kLockWaitMs (sleeping between tries,
// never spinning); false when another program still holds a conflicting lock after that.
bool LockRecordsOf(int fd, LockKind kind);
void UnlockRecordsOf(int fd);

// True when another open of the file holds the editor's hold byte.
bool HoldTakenElsewhere(int fd);

// Takes the hold byte of the open file `fd` at once; false when another open holds it.
bool TakeHold(int fd);
