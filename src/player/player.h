// The player: choosing a puzzle file and a Glyphogram, drawing a Glyphogram from currentRecord
// (also used by the editor to show one), and the solving loop with its keys.
#pragma once

#include <cstdint>
#include <string>

// --- Choosing (the main menu's "Play GLYPHO").
void PlayGlyphograms();
// The base name of the puzzle file chosen from those matching `pattern`; empty when there is
// none or the user left with Esc.
std::string ChoosePuzzleFile(const std::string& pattern);
// Opens the puzzle file `name` and reads its creator into creatorName.
void OpenPuzzleFile(const std::string& name);
// Lists the open file's descriptions and sets chosenPuzzle (0 when left with Esc or empty).
// False when another program kept the file locked, so that no list could be read: the message
// has been shown, and chosenPuzzle is 0.
bool ListPuzzleTitles();
// The message that another program keeps the file locked, with what was not done, in a box over
// the screen until a key.
void ShowFileInUse(const std::string& notDone);

// --- Drawing from currentRecord and creatorName; none of these changes them.
void ShowCreatorTitle();  // titled screen over rows 1-24
void DrawBoard();         // frame, description and every cell
void DrawBoardFrame(int16_t columns, int16_t rows);
void ShowInstructions();  // rows 14 and 15
void DrawKeyList();       // boxes and every entry, full-redraw colours
void DrawKeyFrames(int16_t count);
void DrawKeyEntry(int16_t k);      // entry k alone, single-redraw colours
void ShowFileInfo(int32_t count);  // the panel naming the creator and the count

// --- Solving Glyphogram n of the open puzzle file.
void SolvePuzzle(uint8_t n);
// The Hilite's new position after a move key (arrows or mouse movement) in a list of `count`
// entries, ten to a line; any other code leaves it where it is.
int16_t MoveHilite(int16_t position, int16_t count, uint8_t code);
// Copies entry k's letter (or its symbol, when it has none) into every cell with its symbol and
// redraws the board.
void ApplyKeyToBoard(int16_t k);
// Clears every entered letter and every cell back to its symbol, and redraws board and keys.
void ResetPuzzle();
void DrawStatusLine(bool practice);  // row 25: the key legend, "Train" lit in practice mode
void ShowSolvingHelp();              // the help window, for 20 s or until a key
