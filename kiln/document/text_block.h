// CTextBlock: the text of a text object: its lines, face, style, size, alignment, colour and
// margin. The text rasteriser draws each tile of the object from it.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/color_values.h"

#include <cstdint>

class CTextLines;

constexpr int TEXT_FACE_BUFFER = 256;

// Style bits.
constexpr std::uint16_t TEXT_STYLE_BOLD = 0x01;
constexpr std::uint16_t TEXT_STYLE_ITALIC = 0x02;
constexpr std::uint16_t TEXT_STYLE_UNDERLINE = 0x04;
constexpr std::uint16_t TEXT_STYLE_ANTIALIASED = 0x20;

// Alignments.
constexpr std::int32_t TEXT_ALIGN_LEFT = 1;
constexpr std::int32_t TEXT_ALIGN_CENTER = 2;
constexpr std::int32_t TEXT_ALIGN_RIGHT = 3;

class CTextBlock : public CBaseObject
{
public:
    // Takes over the lines; a face name longer than 255 characters is cut.
    CTextBlock(CTextLines* lines, const char* faceName, std::uint16_t style, std::int32_t size,
               std::int32_t alignment, std::int32_t colorMode, const CColor& color,
               std::int32_t margin);
    ~CTextBlock() override;
    CTextBlock(const CTextBlock&) = delete;
    CTextBlock& operator=(const CTextBlock&) = delete;

    CTextBlock* Clone() const;

    CTextLines* GetTextLines() const { return m_lines; }
    // The buffer holds TEXT_FACE_BUFFER characters.
    void GetFaceName(char* buffer) const;
    const char* GetFaceNameText() const { return m_faceName; }
    std::uint16_t GetStyle() const { return m_style; }
    std::int32_t GetSize() const { return m_size; }
    void SetSize(std::int32_t size) { m_size = size; }
    std::int32_t GetAlignment() const { return m_alignment; }
    std::int32_t GetColorMode() const { return m_colorMode; }
    CColor GetColor() const { return m_color; }
    std::int32_t GetMargin() const { return m_margin; }

    // Text length, the lines joined by carriage returns, face length and name, style, size,
    // alignment, colour mode, colour and margin, little-endian.
    int Write(int file) const;

private:
    CTextLines* m_lines;
    char m_faceName[TEXT_FACE_BUFFER];
    std::uint16_t m_style;
    std::int32_t m_size;
    std::int32_t m_alignment;
    std::int32_t m_colorMode;
    CColor m_color;
    std::int32_t m_margin;
};

// A new block read from the stream record, or null. A face length outside 0 .. 255 and a text
// length beyond what the file still holds are refused.
CTextBlock* ReadTextBlock(int file);
