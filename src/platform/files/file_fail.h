// The file layer's one way to fail an operation: the run-time error for the errno value it
// failed with. Used only by the files in platform/files.
#pragma once

// Ends the program with the run-time error for errno value `err` (RunErrorCodeFor), `fallback`
// for a value the table does not name.
[[noreturn]] void Fail(int err, int fallback);
