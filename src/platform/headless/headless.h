// Control of the headless platform, for tests: a script of keystrokes and mouse reports, a
// virtual clock, a settable time of day, recorded tones, a printer in memory, and the screen to
// inspect. Untimed script events reach the program one at a time, each when it next blocks
// waiting for input (as a person types while the program waits). Timed events arrive when the
// virtual clock passes their time, during any wait. A blocking wait with nothing left to deliver
// throws HeadlessScriptEnded, which ends the test's run of the program.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/mouse.h"
#include "platform/keyboard.h"

struct HeadlessScriptEnded {};

// Everything back to the start state: blank video memory (all zero), underline cursor at
// (1, 1), empty key queue and script, clock at 0 ms, time of day 12:00:00.00, no tones, no mouse,
// colour display, printer ready (status 90h) with nothing printed.
void HeadlessReset();

// Untimed events, delivered in order, one per blocking wait.
void HeadlessScriptKey(PcKey key);
void HeadlessScriptChar(uint8_t ch);               // a key with that character (scan 0)
void HeadlessScriptExtended(uint8_t scan);         // an extended key: character 0 and the scan code
void HeadlessScriptText(const std::string& text);  // one untimed key per character
void HeadlessScriptMouse(const MouseReport& report);
// Several mouse reports (and/or keys) that arrive together in one blocking wait.
void HeadlessScriptMouseBatch(const std::vector<MouseReport>& reports);

// Timed events: arrive when the virtual clock reaches atMs (absolute virtual time).
void HeadlessScriptKeyAt(int64_t atMs, PcKey key);
void HeadlessScriptMouseAt(int64_t atMs, const MouseReport& report);

// Puts keys straight into the type-ahead queue, as if typed before the program looked.
void HeadlessTypeAhead(PcKey key);

// Number of script events not yet delivered.
int HeadlessPendingEvents();

// The virtual clock, in ms since HeadlessReset.
int64_t HeadlessNowMs();
void HeadlessSetTimeOfDay(int hour, int minute, int second, int hundredths);

void HeadlessSetMousePresent(bool present);
void HeadlessSetMonochrome(bool monochrome);

// Tones sounded so far: (hertz, ms).
const std::vector<std::pair<int, int>>& HeadlessTones();

// The printer: status byte returned by PrinterStatusByte, and the bytes written so far.
void HeadlessSetPrinterStatus(uint8_t status);
const std::string& HeadlessPrinted();
// Lets that many more PrinterWrite calls succeed, then makes every later one fail, as a printer
// that is switched off in the middle of a job; -1 (the start state) never fails.
void HeadlessSetPrinterFailAfter(int writes);
// The run-time error number a failed printer operation reports (160 in the start state).
void HeadlessSetPrinterFailureCode(int code);
// Makes PrinterEndJob fail, as a spooler that refuses the finished job.
void HeadlessSetPrinterEndJobFails(bool fails);
// Jobs ended so far with PrinterEndJob.
int HeadlessPrinterJobs();

// The screen: the 80 characters of a row (1-25) as code page 437 bytes, one cell's character
// and attribute, and how often the screen was presented (before each wait).
std::string HeadlessRowText(int row);
uint8_t HeadlessCharAt(int column, int row);
uint8_t HeadlessAttrAt(int column, int row);
int HeadlessPresentCount();
