// Failing a file operation with the run-time error for its errno value.
#include "platform/files/file_fail.h"

#include "platform/base/run_error_codes.h"
#include "platform/run_error.h"

void Fail(int err, int fallback) {
  RunError(RunErrorCodeFor(err, fallback));
}
