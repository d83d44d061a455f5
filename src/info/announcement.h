// The announcement page about the maker's other educational programs, and the request form
// for free demonstration disks that it prints on the printer.
#pragma once

#include <string>

// The page on the whole screen; Y or y prints the form when the printer is ready (or says that
// it is not), any other key or mouse code leaves at once.
void ShowAnnouncement();

// Writes the 42 lines of the form to the printer, each tested at once: a failure ends the
// program with the printer's run-time error.
void PrintRequestForm();

// " The printer is not ready " in a double frame at (25, 12); any key closes it.
void ReportPrinterNotReady();

// --- The texts (announcement_text.cpp).
constexpr int kPageFirstRow = 2;
constexpr int kPageLastRow = 23;
std::string AnnouncementRow(int row);  // screen row 2-23; empty for the blank rows
constexpr int kFormLineCount = 42;
std::string RequestFormLine(int line);  // line 1-42, without its line end
