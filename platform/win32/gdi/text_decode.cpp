#include "platform/win32/gdi/text_decode.h"

namespace w32
{

namespace
{
const char16_t WINDOWS_1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}
} // namespace

char32_t Windows1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return WINDOWS_1252_HIGH[byte - 0x80];
    return byte;
}

int Utf8SequenceLength(const unsigned char* text, int available, char32_t* code)
{
    if (available <= 0)
        return 0;
    const unsigned char lead = text[0];
    if (lead < 0x80)
    {
        *code = lead;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        value = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    }
    else
    {
        return 0;
    }
    if (available < length)
        return 0;
    if (text[1] < low || text[1] > high)
        return 0;
    for (int i = 1; i < length; ++i)
    {
        if (!IsContinuation(text[i]))
            return 0;
        value = (value << 6) | (text[i] & 0x3F);
    }
    *code = value;
    return length;
}

std::vector<DecodedChar> DecodeText(const char* text, int length)
{
    std::vector<DecodedChar> out;
    if (!text || length <= 0)
        return out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    out.reserve(static_cast<size_t>(length));
    int i = 0;
    while (i < length)
    {
        DecodedChar c;
        c.offset = i;
        const int n = Utf8SequenceLength(bytes + i, length - i, &c.code);
        if (n > 0)
        {
            c.length = n;
        }
        else
        {
            c.code = Windows1252ToUnicode(bytes[i]);
            c.length = 1;
        }
        out.push_back(c);
        i += c.length;
    }
    return out;
}

char32_t CharacterOfCode(std::uint32_t code)
{
    if (code < 0x100)
        return Windows1252ToUnicode(static_cast<unsigned char>(code));
    return static_cast<char32_t>(code);
}

} // namespace w32
