// The two foot lines that many screens show: the maker's notice on row 24, built once at
// start-up, and the program's contact line on row 25.
#pragma once

#include <string>

extern std::string footerText;  // the 80-character text of row 24, built once at start-up

void DrawFootLines();           // rows 24 and 25
void DrawBottomLine();          // row 25 only
std::string BuildFooterText();  // the row-24 text, centred in 80 columns
