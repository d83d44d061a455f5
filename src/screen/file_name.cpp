// The base name of a file name: everything before its first full stop.
#include "screen/file_name.h"

std::string StripExtension(const std::string& name) {
  const std::size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
