// The screen, colour, window, cursor, sound and key services that every screen uses: drawing
// in absolute 1-based coordinates, the window stack, the text window with its colours and
// cursor, the key reader, and the string operations. All state here is module-level, one of
// each for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/video.h"
#include "screen/colours.h"
#include "screen/key_codes.h"

// --- Start-up, once, in this order.
void InitScreen();   // monochrome or colour display
void InitInput();    // mouse present or not; horizontal dead zone 1
void InitWindows();  // empty window stack, shadow colour dark grey

// --- Module-level state that other services read.
extern bool monochromeDisplay;  // found by InitScreen
extern bool mousePresent;       // found by InitInput
extern int horizontalDeadZone;  // 1 from start-up; the pop-up menu sets 2
extern int textForeground;      // current text colours (WriteAtCursor, ClearTextWindow)
extern int textBackground;

struct TextWindow {
  int x1, y1, x2, y2;  // absolute screen cells
};
extern TextWindow textWindow;

// --- Drawing in absolute coordinates; none of these moves the cursor.
void PutText(int column, int row, int fg, int bg, const std::string& text);
void PutCentred(int left, int right, int row, int fg, int bg, const std::string& text);
void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch);
void ClearArea(int x1, int y1, int x2, int y2, int fg, int bg);
void DrawFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void DrawBox(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void CloseWindow();
int OpenWindowCount();  // windows on the stack
void ShowMessage(int column, int row, int fg, int bg, int style, const std::string& text);

// --- Writes relative to the text window, with one attribute byte (16 x bg + fg).
void PutWindowText(int column, int row, const std::string& text, uint8_t attribute);
void PutWindowChars(int column, int row, int count, uint8_t ch, uint8_t attribute);

// --- Text output at the cursor.
void SetTextWindow(int x1, int y1, int x2, int y2);
void ClearTextWindow();
void SetTextForeground(int fg);
void SetTextBackground(int bg);
void SetColors(int fg, int bg);
void PlaceCursor(int column, int row);  // relative to the text window
void WriteAtCursor(const std::string& text);
int CursorColumn();  // cursor relative to the text window
int CursorRow();

// --- Cursor, sound, time and keys.
// The PC's cursor letters: N underline, O hidden, F full block, H half block.
void SetCursorShape(CursorShape shape);
void ErrorTone();
void WaitMs(int ms);
bool KeyWaiting();
void FlushKeyboard();
uint8_t ReadKeyCode();

// --- String operations (strings of at most 255 code page 437 characters).
std::string PadToWidth(const std::string& text, int width, char ch);
std::string StripTrailing(const std::string& text, char ch);
std::string RepeatChar(char ch, int n);
bool IsAllBlank(const std::string& text);
std::string CentreInWidth(const std::string& text, int width, char ch);
std::string CollapseRepeats(const std::string& text, char ch);
void UpcaseInPlace(std::string& text);
