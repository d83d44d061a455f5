// libcups, loaded on first use rather than at program start: linking it pulls in some thirty
// shared libraries (TLS, Kerberos, D-Bus ...) that would slow every start-up, while most runs
// never print. The table holds the functions the spooler printer calls.
#pragma once

#include <cups/cups.h>

// clang-format off
#define GLYPHO_CUPS_FUNCTIONS(X) \
  X(httpConnect2) X(httpSetTimeout) X(httpClose) X(httpAssembleURIf) X(cupsServer) \
  X(cupsEncryption) X(ippPort) X(cupsSendRequest) X(cupsGetResponse) X(cupsGetDefault2) \
  X(cupsCreateJob) X(cupsStartDocument) X(cupsWriteRequestData) X(cupsFinishDocument) \
  X(cupsCancelJob2) \
  X(ippNewRequest) X(ippDelete) X(ippAddString) X(ippAddStrings) X(ippFindAttribute) \
  X(ippGetStatusCode) X(ippGetInteger) X(ippGetBoolean) X(ippGetCount) X(ippGetString)
// clang-format on

struct CupsLibrary {
#define GLYPHO_CUPS_POINTER(name) decltype(&::name) name;
  GLYPHO_CUPS_FUNCTIONS(GLYPHO_CUPS_POINTER)
#undef GLYPHO_CUPS_POINTER
};

// The loaded library, or nullptr when it is not installed or lacks a function (then there is
// no spooler to print to). Loaded once; later calls answer at once.
const CupsLibrary* LoadCupsLibrary();
