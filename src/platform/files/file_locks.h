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

// The in-use mark of a hidden file: a flock on the whole file, exclusive on a temporary file
// being written, shared on a kept journal (every program that keeps it holds one), held for as
// long as the program has the file open. flock belongs to the open file, not to a process id, so it
// holds across PID namespaces.
enum class InUseMark { Taken, HeldElsewhere, Unsupported };

// Marks the open file `fd` as in use by this open, waiting a moment at most for a sweep or a
// play-back that looks at it just then.
void MarkInUse(int fd);

// Marks the open file `fd` as in use by this open, shared with every other program that keeps
// it (a kept journal), waiting a moment at most for a sweep or a play-back that looks at it just
// then; false when it could not be marked.
bool ShareInUseMark(int fd);

// Takes the mark of the open file `fd` at once, for a sweep or a play-back: Taken (held until the
// file is closed), HeldElsewhere while a program writes the file, Unsupported on a file system
// without locks, where nothing can be told.
InUseMark TakeInUseMark(int fd);
