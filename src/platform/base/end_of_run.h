// The one way a run ends abruptly: a hangup or a kill (SIGHUP, SIGTERM, SIGINT), the window
// closed or its display lost, Esc at the small-terminal notice. The platform notices it at its
// next wait, gives the terminal (or the window) back, runs the program's end work, and ends the
// process. No file work is ever done in a signal handler.
#pragma once

// The program's end work: what its own way out would still do at this point (the editor's
// compaction and rebuild). The platform sits below the editor, so the editor hands its work
// down through this one function pointer; nullptr: nothing to do (the player leaves without
// saving). Set and cleared by the program as it enters and leaves such a state.
using EndOfRunWork = void (*)();
void SetEndOfRunWork(EndOfRunWork work);

// Runs the end work once, if any (it is cleared first, so a second call does nothing).
void RunEndOfRunWork();

// Ends the process after the end work: with status 0 for sig 0; otherwise dies of the signal as
// its disposition says (killed by it, as the shell and the parent expect; where it was ignored
// when the program started, exit status 128 + sig).
[[noreturn]] void EndProcessAs(int sig);

// Raises `sig` with it unblocked, so that the process dies of it as its disposition says; where
// that lets the process go on, it ends with status 128 + sig. Only async-signal-safe calls, so a
// signal handler may use it too.
[[noreturn]] void RaiseAgain(int sig);

// Closing the window is the user's own way out, so it may first ask about work not yet saved
// (the player's letters). The program sets the question while it holds such work and clears it
// when it leaves; the question shows the program's own message, does what the answer asks, and
// answers true to end the run now or false to go on. nullptr: end at once.
using CloseQuestion = bool (*)();
void SetCloseQuestion(CloseQuestion question);
// Asks the question set, if any: true when the run is to end.
bool AskBeforeClosing();
// True while a question or end work is set: a close now may lose work (a web page, which
// cannot ask the program's question, has the browser ask its own).
bool WorkAtClose();
