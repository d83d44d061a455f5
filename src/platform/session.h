// Start and end of the platform: taking the terminal (or the window) and giving it back exactly
// as it was.
//
// The platform seam. Every platform (the real terminal in platform/terminal, the SDL window in
// platform/window, the scripted headless machine in platform/headless) provides exactly these
// functions, on top of the shared logic of platform_base (platform/base: video memory, key queue,
// mouse driver, input decoder); the program chooses one platform when it is linked:
//   session.h    PlatformStart, PlatformEnd
//   video.h      VideoIsMonochrome, PresentScreen
//   keyboard.h   PollInput, DiscardArrivedKeys
//   clock.h      ClockWaitMs, ClockTimeOfDay, ClockMicroseconds
//   tone.h       ToneSound
//   printer.h    PrinterOpen, PrinterStatusByte, PrinterWrite, PrinterEndJob,
//                PrinterFailureCode, PrinterDescription
//   run_error.h  RunError
// The headers in platform/ itself hold the seam (and the shared state beside it); everything
// in platform/base and platform/files is shared by all platforms.
#pragma once

// Takes the terminal (or opens the window, or prepares the headless machine). Called once,
// before any drawing.
void PlatformStart();

// Gives the terminal back: modes, colours and cursor as they were. Safe to call twice.
void PlatformEnd();
