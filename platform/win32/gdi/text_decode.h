// Decoding of the "A" functions' strings. The layer's ANSI code page is UTF-8; a byte that does
// not start a valid UTF-8 sequence is taken as Windows-1252, so text written by programs that
// used that code page still shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace w32
{

struct DecodedChar
{
    char32_t code = 0; // Unicode code point
    int offset = 0;    // first byte in the source string
    int length = 0;    // bytes it took (1 to 4)
};

// The Unicode character of one Windows-1252 byte. Bytes without a character in that code page
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
char32_t Windows1252ToUnicode(unsigned char byte);

// Length of the valid UTF-8 sequence starting at text[0] (1 to 4), or 0 when there is none.
// Overlong forms, surrogates and code points above U+10FFFF are not valid.
int Utf8SequenceLength(const unsigned char* text, int available, char32_t* code);

// Every character of the first `length` bytes of text; a negative length, or a null text,
// gives no characters.
std::vector<DecodedChar> DecodeText(const char* text, int length);

// The character that a single-byte code of GetCharWidthA names: 0x00-0x7F ASCII, 0x80-0xFF
// Windows-1252, anything larger the Unicode code point itself.
char32_t CharacterOfCode(std::uint32_t code);

} // namespace w32
