// The one table that maps Unix errno values onto the PC run-time's error numbers.
#include "platform/base/run_error_codes.h"

#include <cerrno>

#include "platform/run_error.h"

namespace {
struct ErrnoCode {
  int err;
  int code;
};

// Several errno values share one code, so a result cannot be turned back into its errno. Row order
// matters only if an errno is listed twice, when the first row wins.
constexpr ErrnoCode kTable[] = {
    {ENOENT, kErrFileNotFound},       {ENOTDIR, kErrPathNotFound},
    {ENAMETOOLONG, kErrPathNotFound}, {ELOOP, kErrPathNotFound},
    {EMFILE, kErrTooManyOpenFiles},   {ENFILE, kErrTooManyOpenFiles},
    {EACCES, kErrAccessDenied},       {EPERM, kErrAccessDenied},
    {EISDIR, kErrAccessDenied},       {EEXIST, kErrAccessDenied},
    {ENOTEMPTY, kErrAccessDenied},    {EBUSY, kErrAccessDenied},
    {ETXTBSY, kErrAccessDenied},      {EXDEV, kErrAccessDenied},
    {ENOSPC, kErrDiskWrite},          {EDQUOT, kErrDiskWrite},
    {EFBIG, kErrDiskWrite},           {EBADF, kErrFileNotOpen},
    {EROFS, kErrWriteProtected},      {ENXIO, kErrDriveNotReady},
    {ENODEV, kErrDriveNotReady},      {ENOMEDIUM, kErrDriveNotReady},
};
}  // namespace

// A table row outranks the fallback: ENOSPC gives kErrDiskWrite even if the caller passed a read
// error. Zero has no row, so it too yields the fallback rather than meaning success.
int RunErrorCodeFor(int err, int fallback) {
  for (const ErrnoCode& entry : kTable) {
    if (entry.err == err) return entry.code;
  }
  return fallback;  // EIO and anything unexpected
}
