// The file chooser over the current directory, and the existence test for a name or a pattern.
#pragma once

#include <string>

std::string ChooseFile(const std::string& pattern);
bool FileExists(const std::string& nameOrPattern);
