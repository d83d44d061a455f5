// The scrolling pick list and its file chooser, framed windows and titled screens, timed
// waits, file-name helpers and the printer's ready test.
#pragma once

#include <cstdint>
#include <string>

struct PickItem {
  std::string text;     // at most 60 characters
  uint8_t highlighted;  // 1 while drawn as the current entry
};

// Frame sets: top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
using FrameSet = uint8_t[8];
extern const FrameSet singleFrame;
extern const FrameSet doubleFrame;

// items[1..count] are the entries (items[0] unused). Returns the chosen index, 0 when cancelled.
uint8_t PickFromList(PickItem* items, const std::string& title, uint8_t width, uint8_t count);
void DrawPickRows(PickItem* items, int first, int visible, uint8_t width);
std::string ChooseFile(const std::string& pattern);
bool FileExists(const std::string& nameOrPattern);
std::string StripExtension(const std::string& name);
void TimedWait(int32_t ms);
bool RightButtonPressed();
void ResetMouse();
int PrinterStatus();  // 0 ready, 1 out of paper, 2 off line, 3 busy, 4 I/O error
bool PrinterReady();
void DrawTitledFrame(int left, int top, int right, int bottom, const std::string& title,
                     uint8_t attribute, const FrameSet& frame);
void FramedWindow(int left, int top, int right, int bottom, const std::string& title,
                  uint8_t interior, uint8_t frameColours, const FrameSet& frame);
void TitledScreen(const std::string& title, uint8_t bottomMode, uint8_t shade);
