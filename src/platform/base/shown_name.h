// Names from outside (a terminal type, a file name) as the programs echo them to the terminal
// or to stderr: control characters become visible escapes, so that a name cannot clear the
// screen, set the title or move the cursor of whoever reads the message.
#pragma once

#include <string>
#include <string_view>

// `name` with every C0 control, DEL and C1 control (as a byte or as UTF-8) written as \xNN, and
// a backslash as \\; everything else, UTF-8 text included, as it is.
std::string ShownName(std::string_view name);
