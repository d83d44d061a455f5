// The puzzle file (".GLP") and the module-level objects the player and the editor share: the
// Glyphogram in memory, the open puzzle file, the creator's name and the chosen Glyphogram.
// Record n of the file is Glyphogram n; record 0 is the header with the creator's name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files/record_file.h"
#include "puzzle/puzzle_record.h"

extern PuzzleRecord currentRecord;  // the Glyphogram being shown or played
extern RecordFile puzzleFile;       // the open puzzle file, 1053-byte records
extern std::string creatorName;     // the header's description of the open file
extern int16_t chosenPuzzle;        // Glyphogram chosen from the list (1..N), 0 after Esc

// Opens the existing puzzle file `name` for reading and writing, reads its header into
// currentRecord and its description into creatorName. A file that may not be written ends the
// program with error 5, as the player always opens for reading and writing.
void OpenPuzzleFileNamed(const std::string& name);

// The same for a program that only reads puzzle files (glyphoprint): opened for reading only,
// so a write-protected puzzle file can be read.
void OpenPuzzleFileForReading(const std::string& name);

// The player's forms of opening and loading, for a file that another program may keep locked:
// false, with nothing read (and, for the open, the file closed), when it kept the file locked
// all the bounded wait (kLockWaitMs), where the forms above end with error 5.
bool OpenPuzzleFileIfFree(const std::string& name);
bool OpenPuzzleFileForReadingIfFree(const std::string& name);
bool LoadPuzzleIfFree(int n);

// The number of Glyphograms N: whole records less the header (never below 0).
int CountPuzzles();

// Puts the open file back at its start (record 0).
void RewindPuzzleFile();

// Reads the record at the current position into currentRecord and moves to the next.
void ReadNextPuzzle();

// Reads record n into currentRecord.
void LoadPuzzle(int n);

enum class SaveOutcome {
  Saved,              // record n holds the position
  GlyphogramChanged,  // another program changed the Glyphogram in the file: nothing written
  FileInUse,          // another program kept the file locked: nothing written
};

// Writes currentRecord over record n, rewriting exactly its 1053 bytes and nothing else; the
// record on disk is at every moment the old one or the new one (see WriteRecordSafely). Under
// the file's exclusive lock, a file replaced since it was opened (a rebuild) is followed to the
// file there now, and the position is written only when record n there is still the same
// Glyphogram as currentRecord: the same description, board and key solutions.
SaveOutcome SavePuzzle(int n);

// True when `a` and `b` are the same Glyphogram, whatever letters a player entered in either.
bool SameGlyphogram(const PuzzleRecord& a, const PuzzleRecord& b);

// Closes the puzzle file and opens it again for reading and writing, at its start; when the
// file at its name is still the one open, with no journal to play back, it only goes back to
// its start (see ReopenRecordFile).
void ReopenPuzzleFile();

// Closes the puzzle file. A file begun with CreatePuzzleFile takes the place of the old file
// only here, complete.
void ClosePuzzleFile();

// Closes the puzzle file for good (the player leaving its list, glyphoprint done with it): the
// journal kept for its saves is let go of too (ReleaseKeptJournals).
void ClosePuzzleFileForGood();

// Starts writing the puzzle file `name` anew, replacing any file of that name (letter case
// ignored) safely: the records go to a new hidden file (see BeginReplaceFile), which
// ClosePuzzleFile renames over `name`. Until then the old puzzle file stays as it was.
void CreatePuzzleFile(const std::string& name);

// Writes currentRecord as the next record of the puzzle file.
void WriteNextPuzzle();

// File names from a typed name or a source file name: the text before the first full stop
// with ".gsr" or ".glp" appended ("MYQUOTES.TXT" gives "MYQUOTES.gsr").
std::string SourceNameFor(const std::string& name);
std::string PuzzleNameFor(const std::string& name);
