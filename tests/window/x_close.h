// Closing a window as a window manager asks a program to (kept apart from the platform's
// headers, whose names Xlib's macros would clash with).
#pragma once

#include <string>

void SendWindowClose(const std::string& display, unsigned long window);
