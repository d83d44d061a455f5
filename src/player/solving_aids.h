// The solver's aids, off unless the user asks for them: in the solving loop, each key entry's
// cell count beside its box, duplicate letters marked, and a note with the time when the
// Glyphogram is solved, which is also appended to the record of solves.
#pragma once

#include <cstdint>
#include <string>

#include "screen/colours.h"

// Set once at start from the command line and the environment; off by default.
void SetSolverAids(bool on);
bool SolverAidsOn();

// True while the solving loop runs with the aids on: the key list then draws the counts and the
// duplicate marks. Outside the loop (the editor's views) the key list is drawn as always.
bool AidsShown();
void SetAidsShown(bool shown);

// The colours of an entry whose letter stands beside another symbol too: light grey on magenta,
// a background no other mark of the player uses; on a monochrome screen it shows as plain text,
// apart from the bold letters and the inverse empty entries.
constexpr PcColour kDuplicateForeground = LightGrey;
constexpr PcColour kDuplicateBackground = Magenta;

// How many board cells carry entry k's symbol (1-based k).
int SymbolCellCount(int16_t k);
// The two cells drawn beside a key box: the count left-aligned; above 99, "++".
std::string CountText(int count);
// Whether entry k's letter is also the letter of another entry.
bool IsDuplicateLetter(int16_t k);
// Notes whether entry k was just drawn with the mark.
void NoteDuplicateMarkDrawn(int16_t k, bool marked);
// Redraws the entries whose duplicate mark no longer matches what is on the screen.
void RedrawDuplicateMarks();
// Every symbol holds its right letter (and there is at least one symbol).
bool GlyphogramSolved();

// "4:07" or, from an hour on, "1:02:09".
std::string SolveTimeText(int64_t seconds);
// The note on row 25: "Solved in 4:07, 2 letters given".
std::string SolvedNoteText(int64_t seconds, int given);
