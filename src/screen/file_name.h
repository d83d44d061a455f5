// The base name of a file name.
#pragma once

#include <string>

std::string StripExtension(const std::string& name);
