// Steps of the player in a pseudo-terminal that several end-to-end tests take.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"

// From glyphoplay's main menu to the list of the Glyphograms of puzzle file `base`, past the
// file's panel.
inline void OpenGlyphogramList(PtyTerminal& term, const std::string& base) {
  ASSERT_TRUE(term.WaitForText(14, "F1 Play GLYPHO"));
  term.Send(kF1);
  ASSERT_TRUE(term.WaitForTextAnywhere(base));
  term.Send("\r");
  ASSERT_TRUE(term.WaitForTextAnywhere("Glyphogram(s)."));
  term.Send("x");
}
