// The line input field: one line of text edited in place in a field of fixed width, ended by
// Enter, Esc, F10 or the vertical movement keys.
#pragma once

#include <cstdint>
#include <string>

// Which characters a field takes. Every field takes the letters, the space and ' - . ?; the full
// set adds "!". The quotation rows use the narrower set, since "!" cannot be enciphered.
enum class FieldCharacters : uint8_t { Full, Quotation };

bool FieldAccepts(uint8_t ch, FieldCharacters characters);

// Edits `text` (its length is the field's width, at least 1) at (column, row) of the text window
// in the current text colours. On entry lastKey 196 (F10) returns at once, touching nothing. On
// return lastKey is 27 after Esc (and the text is empty), 196 after F10, and unchanged after
// Enter, Up, PgUp, Down or PgDn; the cursor is the underline.
void EditField(std::string& text, int column, int row, uint8_t& lastKey,
               FieldCharacters characters = FieldCharacters::Full);
