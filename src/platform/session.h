// Start and end of the platform: taking the terminal and giving it back exactly as it was.
#pragma once

// Takes the terminal (or prepares the headless machine). Called once, before any drawing.
void PlatformStart();

// Gives the terminal back: modes, colours and cursor as they were. Safe to call twice.
void PlatformEnd();
