#pragma once

// Typed characters reach the key queue as the byte of the old PC character set, code page 437.

// The byte for a Unicode character, or -1 when code page 437 has no such character.
int code_page_437_byte(char32_t character);
