#include "kiln/document/text_block.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/string_items.h"

#include <cstring>

CTextBlock::CTextBlock(CTextLines* lines, const char* faceName, std::uint16_t style,
                       std::int32_t size, std::int32_t alignment, std::int32_t colorMode,
                       const CColor& color, std::int32_t margin)
    : m_lines(lines), m_faceName{}, m_style(style), m_size(size), m_alignment(alignment),
      m_colorMode(colorMode), m_color(color), m_margin(margin)
{
    if (faceName)
    {
        std::size_t n = std::strlen(faceName);
        if (n > TEXT_FACE_BUFFER - 1)
            n = TEXT_FACE_BUFFER - 1;
        std::memcpy(m_faceName, faceName, n);
    }
}

CTextBlock::~CTextBlock()
{
    delete m_lines;
}

CTextBlock* CTextBlock::Clone() const
{
    auto* lines = new CTextLines;
    if (!lines)
        return nullptr;
    if (m_lines && !lines->CopyFrom(*m_lines))
    {
        delete lines;
        return nullptr;
    }
    auto* copy = new CTextBlock(lines, m_faceName, m_style, m_size, m_alignment, m_colorMode,
                                m_color, m_margin);
    if (!copy)
        delete lines;
    return copy;
}

void CTextBlock::GetFaceName(char* buffer) const
{
    std::memcpy(buffer, m_faceName, TEXT_FACE_BUFFER);
}

int CTextBlock::Write(int file) const
{
    char* text = nullptr;
    if (m_lines && m_lines->GetCount() > 0)
    {
        text = m_lines->Join(false);
        if (!text)
            return 0;
    }
    auto length = static_cast<std::int32_t>(text ? std::strlen(text) : 0);
    int ok = FileWriteInt32(file, length, ORDER_LITTLE_ENDIAN);
    if (ok && length > 0)
        ok = FileWrite(file, text, length);
    MemFree(text);
    auto face = static_cast<std::int32_t>(std::strlen(m_faceName));
    ok = ok && FileWriteInt32(file, face, ORDER_LITTLE_ENDIAN);
    if (ok && face > 0)
        ok = FileWrite(file, m_faceName, face);
    ok = ok && FileWriteUInt16(file, m_style, ORDER_LITTLE_ENDIAN) &&
         FileWriteInt32(file, m_size, ORDER_LITTLE_ENDIAN) &&
         FileWriteInt32(file, m_alignment, ORDER_LITTLE_ENDIAN) &&
         FileWriteInt32(file, m_colorMode, ORDER_LITTLE_ENDIAN) && m_color.Write(file) &&
         FileWriteInt32(file, m_margin, ORDER_LITTLE_ENDIAN);
    return ok ? 1 : 0;
}

namespace
{

// Whether the file still holds n bytes from its position.
bool FileHolds(int file, std::int32_t n)
{
    long position = 0;
    long length = 0;
    if (!FileTell(file, &position) || !FileGetLength(file, &length))
        return false;
    return n >= 0 && static_cast<long long>(n) <= static_cast<long long>(length) - position;
}

} // namespace

CTextBlock* ReadTextBlock(int file)
{
    auto* lines = new CTextLines;
    if (!lines)
        return nullptr;
    std::int32_t length = 0;
    char* text = nullptr;
    bool ok = FileReadInt32(file, &length, ORDER_LITTLE_ENDIAN) && FileHolds(file, length);
    if (ok)
    {
        text = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length) + 1));
        ok = text && (length == 0 || FileRead(file, text, length));
    }
    if (ok)
    {
        text[length] = '\0';
        // A NUL inside the stored text would end it early; the lines hold what comes before.
        ok = lines->SplitLines(text);
    }
    MemFree(text);
    std::int32_t faceLength = 0;
    char face[TEXT_FACE_BUFFER] = {};
    ok = ok && FileReadInt32(file, &faceLength, ORDER_LITTLE_ENDIAN) && faceLength >= 0 &&
         faceLength < TEXT_FACE_BUFFER;
    if (ok && faceLength > 0)
        ok = FileRead(file, face, faceLength);
    std::uint16_t style = 0;
    std::int32_t size = 0;
    std::int32_t alignment = 0;
    std::int32_t colorMode = 0;
    CColor color;
    std::int32_t margin = 0;
    ok = ok && FileReadUInt16(file, &style, ORDER_LITTLE_ENDIAN) &&
         FileReadInt32(file, &size, ORDER_LITTLE_ENDIAN) &&
         FileReadInt32(file, &alignment, ORDER_LITTLE_ENDIAN) &&
         FileReadInt32(file, &colorMode, ORDER_LITTLE_ENDIAN) && color.Read(file) &&
         FileReadInt32(file, &margin, ORDER_LITTLE_ENDIAN);
    if (!ok)
    {
        delete lines;
        return nullptr;
    }
    BoundColorToMode(color, colorMode);
    auto* block = new CTextBlock(lines, face, style, size, alignment, colorMode, color, margin);
    if (!block)
        delete lines;
    return block;
}
