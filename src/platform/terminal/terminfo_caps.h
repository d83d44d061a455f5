// What the cell writer needs to know of the terminal, read once from its terminfo entry through
// ncurses' terminfo layer: the control strings (cursor moves, colours, attributes, the
// alternate character set and screen) and the flags that change how cells are written.
#pragma once

#include <string>

struct TerminfoCaps {
  // Strings with parameters, as terminfo holds them less the delays the terminal does not need
  // (expanded by TerminfoParam).
  std::string cup, cuf, cub, cud, cuu, hpa, vpa, setaf, setab, ich, ech;
  // rep (repeat a character) when it has the form of the character once and then a part of its
  // own that repeats the last character written, as ECMA-48's REP does (xterm's "%p1%c\E[%p2%{1}
  // %-%db"): that part for a count of `n` is TerminfoParam(repTail, n); empty otherwise.
  std::string repTail;
  // Fixed strings, padding already applied; empty when the terminal has none.
  std::string cuf1, cub1, cud1, cuu1, cr, home, clear, sgr0, bold, dim, rev, smul, smso, op;
  std::string smacs, rmacs, enacs, acsc, civis, cnorm, smcup, rmcup, smam, rmam, smir, rmir, ich1;
  bool autoMargins = false;        // am: writing the last column moves to the next line
  bool eatNewlineGlitch = false;   // xenl: ... only when the next character comes
  bool backColourErase = false;    // bce: erasing fills with the current background
  bool sgr0EndsAlternate = false;  // sgr0 holds rmacs: it leaves the alternate set too
  // sgr0 without the rmacs it holds (where it does), for a reset while the normal character set
  // is in use already; else sgr0 itself.
  std::string sgr0Plain;
  int colours = 0;  // colors, 0 when none
  int pairs = 0;
};

// The most that the padding of one string may delay a terminal that is not a pseudo-terminal.
constexpr int kPaddingLimitMs = 50;

// Looks up the entry of a terminal type (setupterm) and makes it the current one; false when
// there is none. TerminfoRelease frees it. The strings read from it then delay the terminal `fd`
// at most PaddingLimitFor(fd) milliseconds each.
bool TerminfoSetUp(const char* type, int fd);

// No delay at all for a pseudo-terminal, kPaddingLimitMs for any other.
int PaddingLimitFor(int fd);
// Sets the limit for the strings read from now on (TerminfoSetUp sets it from the terminal).
void TerminfoLimitPadding(int ms);
void TerminfoRelease();

// One string of the current entry (empty when absent), as it stands there, and as it is sent
// (its padding applied).
std::string TerminfoString(const char* name);
std::string TerminfoFixed(const char* name);

// The entry of the terminal set up by setupterm().
TerminfoCaps ReadTerminfoCaps();

// A string with up to two parameters expanded (tparm) and its padding applied (tputs); empty
// when the capability is.
std::string TerminfoParam(const std::string& capability, int first, int second = 0);
