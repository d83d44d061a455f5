// The fixed texts of the announcement page and of the printed request form.
#include <string>

#include "info/announcement.h"

namespace {

// Rows 2 to 23 of the page: the introduction, the four programs, the prompt.
const char* const kPageRows[kPageLastRow - kPageFirstRow + 1] = {
    "BRINDLEWOOD also makes other educational programs for the home and the",
    "classroom that may interest you. Here is a short list:",
    "",
    "WORD WARREN - a vocabulary adventure for ages 8 and up. Players explore a",
    "maze of burrows where every door opens only to the right word: a synonym,",
    "an antonym or a definition. Over 4,000 words in twelve levels, a spelling",
    "bee for two players, and word lists that teachers can edit and print for",
    "their own lessons.",
    "",
    "NUMBER KNIGHT - arithmetic practice with a quest. Addition, subtraction,",
    "multiplication, division and fractions at the pace of the learner; each",
    "right answer moves the knight one square closer to the dragon's castle.",
    "A record of progress shows parents where more practice will help.",
    "",
    "MAP MAESTRO - learn the countries, capitals, rivers and mountains of the",
    "world on maps drawn right on your screen, with quizzes at three levels.",
    "",
    "TIME TRACKS - a journey through history from the pyramids to the moon.",
    "Put events in order on the time line, meet the people who shaped them",
    "and test yourself with more than 600 questions.",
    "",
    "If you would like FREE demos of these programs, print the form by typing Y.",
};

// The count must not be negative: the cast would turn it into a huge size, and the string
// constructor would throw.
std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

}  // namespace

// Screen rows count from 2 and the array from 0, so row 2 reads entry 0 and row 23 entry 21. A row
// outside the page gives the same empty string as a blank row, so a caller cannot tell them apart.
std::string AnnouncementRow(int row) {
  if (row < kPageFirstRow || row > kPageLastRow) return std::string();
  return kPageRows[row - kPageFirstRow];
}

std::string RequestFormLine(int line) {
  switch (line) {
    case 2:
      return Blanks(8) + "Yes -  send me FREE DEMO DISKS for WORD WARREN, NUMBER KNIGHT,";
    case 4:
      return Blanks(8) + "MAP MAESTRO and TIME TRACKS.";
    case 7:
      return "            NAME : _______________________________________";
    case 10:
      return "         ADDRESS : _______________________________________";
    case 13:
      return "            CITY : _______________________________________";
    case 16:
      return "           STATE : ______           ZIPCODE : _____________";
    case 19:
      return "  -------------------------  first  fold  here -------------------------";
    case 21:  // the top corners of the stamp square
      // The corners land in columns 65 and 73, so the square is centred on column 69. The three
      // words below are indented to match: "stamp" after 66 blanks fills columns 67 to 71.
      return Blanks(64) + "\xA9" + Blanks(7) + "\xAA";
    case 22:
      return Blanks(67) + "fix";
    case 23:
      return Blanks(66) + "stamp";
    case 24:
      return Blanks(67) + "here";
    case 30:
      return Blanks(22) + "BRINDLEWOOD";
    case 32:
      return Blanks(29) + "7 Tanner Row";
    case 34:
      return Blanks(27) + "Fernhollow FH2 9QX";
    case 41:
      return "     -------------------------  second fold here -----------------------";
    case 42:  // the next output starts on a new sheet
      // PrintRequestForm adds its line end here as well, so a carriage return and line feed follow
      // the form feed.
      return "\f";
    default:
      return std::string();
  }
}
