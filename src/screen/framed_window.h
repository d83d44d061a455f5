// Frames with a title in their top border, framed windows and the titled full screen.
#pragma once

#include <cstdint>
#include <string>

// Frame sets: top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
using FrameSet = uint8_t[8];
extern const FrameSet singleFrame;
extern const FrameSet doubleFrame;

void DrawTitledFrame(int left, int top, int right, int bottom, const std::string& title,
                     uint8_t attribute, const FrameSet& frame);
void FramedWindow(int left, int top, int right, int bottom, const std::string& title,
                  uint8_t interior, uint8_t frameColours, const FrameSet& frame);
void TitledScreen(const std::string& title, uint8_t bottomMode, uint8_t shade);
