// Translation of the operating system's error numbers into the PC run-time's error numbers.
#pragma once

// The run-time error number for errno value `err`. `fallback` is the number for an error the
// table does not name and for a plain input/output error: the disk read error for reads, the
// disk write error for writes.
int RunErrorCodeFor(int err, int fallback);
