// Loading libcups by name on first use, and looking up each function the spooler printer calls.
#include "platform/printer/cups_library.h"

#include <dlfcn.h>

namespace {

bool loadTried = false;
bool loaded = false;
CupsLibrary library;

bool Load() {
  void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
#define GLYPHO_CUPS_LOOKUP(name)                                                 \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name)); \
  if (library.name == nullptr) return false;
  GLYPHO_CUPS_FUNCTIONS(GLYPHO_CUPS_LOOKUP)
#undef GLYPHO_CUPS_LOOKUP
  return true;
}

}  // namespace

const CupsLibrary* LoadCupsLibrary() {
  if (!loadTried) {
    loadTried = true;
    loaded = Load();
  }
  return loaded ? &library : nullptr;
}
