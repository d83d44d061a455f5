// leavekill: an editor run on Q.gsr in the current directory that is killed while it is left,
// between the compaction of the source file and the rebuild of the puzzle file: it appends a
// copy of Glyphogram 1 under the description "Added before the kill", compacts the file as
// leaving the editor does (dropping the Glyphograms marked earlier), and then kills itself with
// SIGKILL, so that nothing of the program runs after the compaction.
#include <signal.h>
#include <unistd.h>

#include "puzzle/source_file.h"

int main() {
  OpenSourceFile("Q.gsr");
  ReadSource(1);
  workRecord.description = "Added before the kill";
  workRecord.deleted = 0;
  WriteSource(CountSources() + 1);
  CompactSourceFile("Q.gsr");
  kill(getpid(), SIGKILL);
  return 1;
}
