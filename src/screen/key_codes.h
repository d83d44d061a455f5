// The one-byte key codes that ReadKeyCode delivers to every input loop: characters as typed,
// extended keys as 128 + scan code (scan codes 128-140 as scan + 6), mouse events as 128-133.
#pragma once

#include <cstdint>

constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyTab = 9;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t KeySpace = 32;
constexpr uint8_t KeyCtrlBackspace = 127;
constexpr uint8_t MouseUp = 128;
constexpr uint8_t MouseDown = 129;
constexpr uint8_t MouseLeft = 130;
constexpr uint8_t MouseRight = 131;
constexpr uint8_t MouseRightButton = 132;
constexpr uint8_t MouseLeftButton = 133;
constexpr uint8_t KeyShiftTab = 143;
constexpr uint8_t KeyF1 = 187;
constexpr uint8_t KeyF2 = 188;
constexpr uint8_t KeyF3 = 189;
constexpr uint8_t KeyF4 = 190;
constexpr uint8_t KeyF5 = 191;
constexpr uint8_t KeyF6 = 192;
constexpr uint8_t KeyF7 = 193;
constexpr uint8_t KeyF8 = 194;
constexpr uint8_t KeyF9 = 195;
constexpr uint8_t KeyF10 = 196;
constexpr uint8_t KeyHome = 199;
constexpr uint8_t KeyUp = 200;
constexpr uint8_t KeyPgUp = 201;
constexpr uint8_t KeyLeft = 203;
constexpr uint8_t KeyRight = 205;
constexpr uint8_t KeyEnd = 207;
constexpr uint8_t KeyDown = 208;
constexpr uint8_t KeyPgDn = 209;
constexpr uint8_t KeyIns = 210;
constexpr uint8_t KeyDel = 211;
