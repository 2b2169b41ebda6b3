// Colour values: four 16-bit channels whose meaning follows the colour mode, the small 8-bit
// colour of the user interface's drawing, named colours, and the unit colour lists.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/pointer_list.h"

#include <cstdint>

// Tiles hold one byte per channel: a colour made from bytes keeps them unchanged (0..255), and
// converting to bytes keeps the low byte of each channel.
class CColor : public CBaseObject
{
public:
    std::uint16_t m_values[4];

    CColor() : m_values{0, 0, 0, 0} {}
    CColor(const CColor& other) = default;
    CColor& operator=(const CColor& other) = default;
    CColor(std::uint16_t c0, std::uint16_t c1, std::uint16_t c2, std::uint16_t c3)
        : m_values{c0, c1, c2, c3}
    {
    }
    CColor(std::uint8_t c0, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3)
        : m_values{c0, c1, c2, c3}
    {
    }
    // The low 16 bits of each int.
    CColor(int c0, int c1, int c2, int c3)
        : m_values{static_cast<std::uint16_t>(c0), static_cast<std::uint16_t>(c1),
                   static_cast<std::uint16_t>(c2), static_cast<std::uint16_t>(c3)}
    {
    }
    ~CColor() override;

    void Assign(const CColor& other) { *this = other; }
    // Channel i, i in 0..3; a channel outside reads 0 and cannot be set.
    std::uint16_t GetChannel(int i) const { return i >= 0 && i < 4 ? m_values[i] : 0; }
    void SetChannel(int i, std::uint16_t v)
    {
        if (i >= 0 && i < 4)
        {
            m_values[i] = v;
        }
    }
    std::uint16_t* ChannelPtr(int i) { return i >= 0 && i < 4 ? &m_values[i] : nullptr; }
    void GetValues(std::uint16_t values[4]) const;
    void SetValues(const std::uint16_t values[4]);
    void GetValuesAsInts(int values[4]) const;
    void ToBytes(std::uint8_t bytes[4]) const;
    void SetFromBytes(const std::uint8_t bytes[4]);
    // Every byte of the four channels set to b: each channel becomes b * 257.
    void FillBytes(std::uint8_t b);
    int GetChannelCount() const { return 4; }
    static bool Equals(const CColor& a, const CColor& b);

    // The sum of the absolute differences over the first n channels is below tolerance * n.
    bool IsNear(const std::uint16_t* values, int tolerance, int n) const;
    bool IsNear(const std::uint8_t* values, int tolerance, int n) const;
    // Soft match weight 0..255 against a limit of 3 * tolerance.
    int NearWeight(const std::uint16_t* values, int tolerance, int n) const;
    int NearWeight(const std::uint8_t* values, int tolerance, int n) const;

    // Stream form: the four channels as unsigned 16-bit little-endian; stops at the first
    // failure.
    int Read(int file);
    int Write(int file) const;
};

inline bool operator==(const CColor& a, const CColor& b)
{
    return CColor::Equals(a, b);
}
inline bool operator!=(const CColor& a, const CColor& b)
{
    return !CColor::Equals(a, b);
}

// c0, c1 and c2 are red, green and blue of the GDI colour c0 | c1 << 8 | c2 << 16; c3 is 255
// for the drawing colours of the user interface.
class CByteColor : public CCountedAllocation
{
public:
    std::uint8_t m_bytes[4];

    // Each stored as its low byte.
    CByteColor(int c0, int c1, int c2, int c3)
        : m_bytes{static_cast<std::uint8_t>(c0), static_cast<std::uint8_t>(c1),
                  static_cast<std::uint8_t>(c2), static_cast<std::uint8_t>(c3)}
    {
    }
    CByteColor(const CByteColor& other) = default;
    CByteColor& operator=(const CByteColor& other) = default;
    virtual ~CByteColor();
};

class CNamedColor : public CBaseObject
{
public:
    CNamedColor() = default;
    CNamedColor(const char* name, const CColor& color);
    CNamedColor(const CNamedColor&) = delete;
    CNamedColor& operator=(const CNamedColor&) = delete;
    ~CNamedColor() override;

    // A copy of the text, or no name for a null text or when the copy cannot be allocated.
    void SetName(const char* text);
    const char* GetName() const { return m_name; }
    void SetColor(const CColor& color) { m_color = color; }
    CColor GetColor() const { return m_color; }

    // Stream form: a signed 32-bit name length L (0 when unnamed), L characters without a
    // terminator, then the colour. A length that is negative or longer than the rest of the file
    // fails the read.
    int Read(int file);
    int Write(int file) const;

private:
    char* m_name = nullptr;
    CColor m_color;
};

// List i holds the i + 1 unit colours of the modes with i + 1 channels: colour k has 255 in
// channel k and 0 in the others.
extern CPointerList g_unitColorLists[4];

int BuildUnitColorLists();
void FreeUnitColorLists();
// A new copy of the colour at a position of a list of colours.
int InsertColorAt(CPointerList& list, const CColor& color, int position);
int AppendColor(CPointerList& list, const CColor& color);
// A copy of colour i of a list of colours, i inside the list; all 0 outside it.
CColor GetColorAt(const CPointerList& list, int i);
