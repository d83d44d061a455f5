// Fuzz entry for damaged files: one puzzle or source record of arbitrary bytes is put in a file,
// loaded, drawn, played with an arbitrary key sequence on the headless machine and saved; a
// source record also goes through the compaction and the puzzle file rebuild first.
// Input: byte 0 chooses the kind (bit 0: source record), whether a mouse is present (bit 1) and
// whether the keys drive the whole of "Play GLYPHO", file chooser and list included (bit 2);
// then the record's bytes (short inputs are padded with zeros), then the keys.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/files/record_journal.h"
#include "platform/headless/headless.h"
#include "platform/run_error.h"
#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"
#include "screen/screen.h"
#include "test_support/module_reset.h"

namespace fuzz_record_play {

// One scratch directory for the whole process, entered for each input and left afterwards, and
// removed with everything in it when the process ends.
struct ScratchDirectory {
  std::string path;
  ScratchDirectory() {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path = std::string(base) + "/glypho-fuzz-XXXXXX";
    if (mkdtemp(path.data()) == nullptr) std::abort();
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const std::string& ScratchPath() {
  static const ScratchDirectory dir;
  return dir.path;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

void WriteWholeFile(const char* name, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(name, "wb");
  Check(f != nullptr);
  Check(fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  Check(fclose(f) == 0);
}

long FileSize(const char* name) {
  FILE* f = fopen(name, "rb");
  if (f == nullptr) return -1;
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fclose(f);
  return size;
}

// The extended keys the program tests: F1-F10, the arrows, Home, End, PgUp, PgDn, Ins, Del.
constexpr uint8_t kScans[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 72,
                              80, 75, 77, 71, 79, 73, 81, 82, 83, 15};

void ScriptKeys(const uint8_t* data, size_t size, bool mouse) {
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    if (b < 0xD0) {
      HeadlessScriptChar(b);
    } else if (b < 0xF0 || !mouse) {
      HeadlessScriptExtended(kScans[b % sizeof kScans]);
    } else {
      // Mouse: a press and release of either button, or a movement, at a cell taken from the
      // next byte (anywhere, including off the 80 x 25 screen).
      const int where = i + 1 < size ? data[++i] : 0;
      const int column = where % 97 - 8;
      const int row = where / 97 * 13 - 2;
      const int kind = b & 3;
      if (kind == 3) {
        HeadlessScriptMouseBatch({MouseReport{MouseReportKind::Motion, -1, 40, 13},
                                  MouseReport{MouseReportKind::Motion, -1, column, row}});
      } else {
        const int button = kind == 2 ? 2 : kind;
        HeadlessScriptMouseBatch({MouseReport{MouseReportKind::Press, button, column, row},
                                  MouseReport{MouseReportKind::Release, button, column, row}});
      }
    }
  }
}

// Plays Glyphogram 1 of F.GLP with what is left of the script, then lists the titles; or, from
// the top, lets the keys choose the file and the Glyphograms.
void PlayPuzzleFile(bool fromTheTop) {
  if (fromTheTop) {
    const long size = FileSize("F.GLP");
    PlayGlyphograms();
    Check(FileSize("F.GLP") == size);
    return;
  }
  OpenPuzzleFileNamed("F.GLP");
  const long size = FileSize("F.GLP");
  if (CountPuzzles() >= 1) SolvePuzzle(1);
  // Saving rewrites a record in place: the file keeps its size.
  Check(FileSize("F.GLP") == size);
  ListPuzzleTitles();
}

void Run(const uint8_t* data, size_t size) {
  const bool source = size > 0 && (data[0] & 1) != 0;
  const bool mouse = size > 0 && (data[0] & 2) != 0;
  const bool fromTheTop = size > 0 && (data[0] & 4) != 0;
  const size_t recordSize = source ? kSourceRecordSize : kPuzzleRecordSize;
  const uint8_t* record = size > 0 ? data + 1 : data;
  const size_t recordBytes = size > 0 ? std::min(size - 1, recordSize) : 0;

  HeadlessReset();
  HeadlessSetMousePresent(mouse);
  InitScreen();
  InitInput();
  InitWindows();
  SetTextWindow(1, 1, 80, 25);
  SetColors(LightGrey, Black);
  ResetModuleState();
  ScriptKeys(record + recordBytes, size - (size > 0 ? 1 : 0) - recordBytes, mouse);

  // The header names a creator; the record follows it.
  std::vector<uint8_t> file(2 * recordSize, 0);
  const size_t nameAt = source ? 262 : 4;
  const char creator[] = "Fuzz";
  file[nameAt] = sizeof creator - 1;
  std::memcpy(&file[nameAt + 1], creator, sizeof creator - 1);
  std::memcpy(&file[recordSize], record, recordBytes);

  if (!source) {
    WriteWholeFile("F.GLP", file);
    PlayPuzzleFile(fromTheTop);
    return;
  }
  unlink("F.GLP");
  WriteWholeFile("F.gsr", file);
  OpenSourceFile("F.gsr");
  ReadSource(1);
  CopyToPuzzleRecord();
  creatorName = "Fuzz";
  ShowCreatorTitle();
  DrawBoard();
  DrawKeyList();
  ShowInstructions();
  if (workRecord.deleted != 0) {
    CompactSourceFile("F.gsr");
    // Only the header was left: both files are gone.
    Check(FileSize("F.gsr") == -1);
    return;
  }
  BuildPuzzleFile("F.gsr");
  CloseSourceFile();
  Check(FileSize("F.glp") == 2 * kPuzzleRecordSize);
  Check(rename("F.glp", "F.GLP") == 0);
  PlayPuzzleFile(fromTheTop);
}

}  // namespace fuzz_record_play

int FuzzRecordPlay(const uint8_t* data, size_t size) {
  using namespace fuzz_record_play;
  std::array<char, 4096> previous{};
  Check(getcwd(previous.data(), previous.size()) != nullptr);
  Check(chdir(ScratchPath().c_str()) == 0);
  try {
    Run(data, size);
  } catch (const HeadlessScriptEnded&) {
    // The keys ran out while the program waited for more: the normal end of a run.
  } catch (const RunErrorExit&) {
    // Nothing here makes a file operation fail.
    std::abort();
  }
  ResetModuleState();
  Check(chdir(previous.data()) == 0);
  return 0;
}
