// The locale for the character type: the one the environment names, or C.UTF-8 when it names
// a UTF-8 locale that is not installed (glibc would silently fall back to plain C and every
// glyph to ASCII, though the terminal shows UTF-8 well).
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminal/terminal_state.h"

namespace {

// The name that decides LC_CTYPE: LC_ALL, then LC_CTYPE, then LANG, the first that is set.
std::string CtypeNameFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

// True for a locale name whose code set is UTF-8 ("en_GB.UTF-8", "de_DE.utf8@euro").
bool NamesUtf8(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  std::string codeset;
  for (size_t i = dot + 1; i < name.size() && name[i] != '@'; ++i) {
    if (name[i] != '-')
      codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  }
  return codeset == "utf8";
}

}  // namespace

bool ChooseCharacterLocale() {
  if (std::setlocale(LC_CTYPE, "") == nullptr && NamesUtf8(CtypeNameFromEnvironment())) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}
