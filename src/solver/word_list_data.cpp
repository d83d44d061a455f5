// The dictionary made at build time (GLYPHO_SOLVER_WORDS, written by make_word_list), embedded
// in the program so that glyphomake needs no file beside it: one line per word, its rank digit,
// its cost in four digits and the word in capitals, ending in a NUL byte.
#ifndef GLYPHO_SOLVER_WORDS
#error "GLYPHO_SOLVER_WORDS names the generated word list"
#endif

asm(".section .rodata\n"
    ".global glypho_solver_words\n"
    ".type glypho_solver_words, @object\n"
    "glypho_solver_words:\n"
    ".incbin \"" GLYPHO_SOLVER_WORDS
    "\"\n"
    ".byte 0\n"
    ".size glypho_solver_words, . - glypho_solver_words\n"
    ".previous\n");
