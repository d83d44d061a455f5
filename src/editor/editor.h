// The editor of glypho: naming a quotation source file and its author, adding, viewing,
// editing and marking Glyphograms from the command bars, entering and laying out quotations,
// enciphering them, and building the puzzle file when the user quits.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/puzzle_record.h"

// The title of every editor screen.
inline const std::string editorTitle = " G L Y P H O  - Version 1.1 ";

// --- Editor state, one of each for the whole run.
extern int32_t glyphogramCount;  // Glyphograms in the source file, marked ones included
// This run changed the Glyphograms of the source file: one added or edited, or a mark toggled
// (a mark set and cleared again in the same run leaves the record as it was and does not count;
// nor does the author's name). Only then are the files compacted and rebuilt on leaving.
extern bool sourceChanged;
extern bool compactionPending;  // some Glyphogram of the source file is marked for deletion

// --- The command bars: items on row 24, the highlighted item's prompt on row 25.
struct BarItem {
  int16_t column;      // screen column where the item starts
  std::string label;   // its first character is the item's hot key
  std::string prompt;  // shown on row 25 while the item is highlighted
};

struct CommandBar {
  int16_t itemCount;  // 1 to 4
  BarItem items[4];
};

extern const CommandBar editorBar;      // Add, View, Quit
extern const CommandBar glyphogramBar;  // Edit, Delete, Quit
extern const CommandBar saveBar;        // Save, Abandon

// Shows `bar` with item `choice` highlighted and lets the user choose with the arrows, Enter
// or an item's first letter; returns the chosen item in `choice`.
void RunCommandBar(const CommandBar& bar, int16_t& choice);
void DrawCommandBar(const CommandBar& bar, int16_t choice);
void DrawBarItem(const CommandBar& bar, int16_t item, bool highlighted, bool withPrompt);

// --- The workflow.
void RunEditor();
// The source file's full name (base name + ".gsr"), or empty when the user goes back.
std::string EnterSourceName();
// Reads one line of at most maxLength characters at the cursor, echoing it, until Enter.
std::string ReadConsoleLine(int maxLength);
// The message that another program has the source file open; back to the main menu after a key.
void ShowSourceInUse();
// The author's-name screen; key is Esc when the user left, else F10.
void EnterAuthorName(uint8_t& key);
void AddGlyphogram();
void ViewGlyphogram();
// Entry, enciphering, display and the Save/Abandon choice for workRecord; key is Esc when
// nothing is to be saved.
void MakeGlyphogram(uint8_t& key);
// The number of the Glyphogram chosen from the list of titles, 0 after Esc.
uint8_t ChooseGlyphogram();
constexpr int kMaxListedGlyphograms = 200;

// --- Quotation entry and layout.
// The quotation screen; key is Esc when the user left, else F10 with the accepted rows and
// their layout in `record`.
void EnterQuotation(SourceRecord& record, uint8_t& key);
// The description on the same screen; key Esc or F10, the accepted text in `record`.
void EnterDescription(SourceRecord& record, uint8_t& key);
// Joins quoteRow1 and quoteRow2 and lays them out in one to four lines of at most 34
// characters. On success sets lines, rows and columns; otherwise sets refused with code 1 (too
// long a line) or 2 (nothing typed) and leaves them as they were.
void LayOutQuotation(SourceRecord& record, bool& refused, int16_t& code);
// The cut of LayOutQuotation: the joined text `text` (single spaces, at least one character)
// cut into `lines`, the others emptied; returns the number of lines, 1 to 4. Lines may be
// longer than the 34 that LayOutQuotation accepts.
int CutIntoDisplayLines(const std::string& text, std::string lines[kBoardRows]);
constexpr int kDisplayLineMax = 34;
// The warning box for code 1 or 2 on rows 21 and 22, until a key (which is consumed).
void ShowEditorWarning(int16_t code);
void ShowEntryHelp();  // the two help rows at the foot of the quotation screen
// Takes two typed rows as the quotation screen does when F10 ends them: stores them (at most 50
// characters each), lays them out (LayOutQuotation, with its refused and code), and on success
// removes their trailing spaces and turns them and the display lines into upper case. The rows
// hold only characters that the quotation rows take (FieldAccepts, FieldCharacters::Quotation).
void AcceptQuotationRows(SourceRecord& record, const std::string& row1, const std::string& row2,
                         bool& refused, int16_t& code);
// Takes a typed description as the description step does: false (warning 2) when it is blank,
// else stores it without its trailing spaces, cut to 50 characters, letters in their case.
bool AcceptDescription(SourceRecord& record, const std::string& text);

// --- Enciphering.
constexpr int kSymbolCount = 30;
// The symbols, one code page 437 byte each: none is a space, the full block or a character a
// quotation may hold.
extern const uint8_t symbolAlphabet[kSymbolCount];

struct SubstitutionEntry {
  uint8_t symbol;  // drawn for this plain character
  uint8_t letter;  // the plain character
  uint8_t used;    // 1 when the quotation contains it
};
// Entries in the order A to Z, ?, ', ., -.
struct SubstitutionTable {
  SubstitutionEntry entries[kSymbolCount];
};

// A fresh random substitution, enciphered lines, and the key list in random order.
void EncipherQuotation(SourceRecord& record);
// From now on every enciphering draws from one generator seeded with `seed`, so that the same
// quotations enciphered in the same order give the same substitutions (glyphomake's --seed).
// UseClockEncipherSeed goes back to seeding each enciphering from the clock, as at start.
void UseFixedEncipherSeed(uint32_t seed);
void UseClockEncipherSeed();
// EncipherQuotation, PlaceCells and PlaceKeys: the playing fields of a laid-out quotation.
void EncipherAndPlace(SourceRecord& record);
// Board cell positions and contents from lines, rows and columns.
void PlaceCells(SourceRecord& record);
// Key entry positions from keyCount.
void PlaceKeys(SourceRecord& record);

// --- Leaving the editor.
// When this run changed the source file `name`, or its puzzle file is out of step with it
// (PuzzleFileInStep), compacts it when Glyphograms are marked and rebuilds the puzzle file,
// under a "Please wait" window; otherwise both files stay as they are. Afterwards no editor
// file is open. False when another program kept one of the two files locked past the bounded
// wait: then neither is written, and the next run of the editor finds the pair to mend.
bool FinishEditing(const std::string& name);
// Writes the puzzle file of the source file `name`, one record per source record.
void BuildPuzzleFile(const std::string& name);
// True when the puzzle file of the open source file `name` holds what BuildPuzzleFile would
// write, record for record, apart from the header and from what players' saves change (the
// letters entered and shown). A source file without Glyphograms is in step with anything; one
// with Glyphograms is not when the puzzle file is missing or has another number of records.
bool PuzzleFileInStep(const std::string& name);
