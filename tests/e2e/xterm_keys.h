// The bytes an xterm sends for the keys the end-to-end tests and the bench press (normal cursor
// key mode, as the programs leave it).
#pragma once

constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF2 = "\x1bOQ";
constexpr const char* kF3 = "\x1bOR";
constexpr const char* kF4 = "\x1bOS";
constexpr const char* kF5 = "\x1b[15~";
constexpr const char* kF6 = "\x1b[17~";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kRight = "\x1b[C";
constexpr const char* kDown = "\x1b[B";
