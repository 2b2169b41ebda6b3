// The 256-colour table of indexed documents: 256 RGB entries, the void and the matte colour
// index, the standard palettes, live-preview adjustments, nearest-colour search and the two file
// forms (the 776-byte colour table record and the 1,024-byte BMP colour table).
#pragma once

#include "kiln/foundation/base_object.h"

#include <cstddef>
#include <cstdint>

constexpr int COLOR_TABLE_ENTRIES = 256;
constexpr int COLOR_TABLE_RECORD_BYTES = 8 + 3 * COLOR_TABLE_ENTRIES;
constexpr int BMP_COLOR_TABLE_BYTES = 4 * COLOR_TABLE_ENTRIES;
constexpr std::int32_t NO_MATTE_INDEX = -1;

// Made in the counted heap; a failed allocation gives null.
class CColorTable : public CCountedAllocation
{
public:
    CColorTable();
    ~CColorTable();

    // A new table with the same entries and indexes; null when memory runs out.
    CColorTable* Clone() const;
    // Owners call it before they replace a table; the table holds nothing to give back.
    void Release();

    std::int32_t GetVoidIndex() const { return m_voidIndex; }
    void SetVoidIndex(std::int32_t index) { m_voidIndex = index; }
    std::int32_t GetMatteIndex() const { return m_matteIndex; }
    void SetMatteIndex(std::int32_t index) { m_matteIndex = index; }

    // Entry i as red, green, blue.
    std::uint8_t* GetEntry(int index) { return m_entries[index]; }
    const std::uint8_t* GetEntry(int index) const { return m_entries[index]; }
    void SetEntry(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    void Clear();
    void SetGrayRamp();
    // 8 x 8 x 4 cube: blue fastest over 0..192, then green and red over 0..224.
    void SetUniform884();
    // 6 x 6 x 6 cube in steps of 51, red fastest; entries 216..255 white.
    void SetCube666();
    void Invert();
    int IsGray() const;
    // 1 when all 768 entry bytes are equal; the indexes are not compared.
    int Equals(const CColorTable& other) const;
    // Index of the nearest entry by squared distance; the lowest index wins ties.
    int FindNearest(const std::uint8_t* rgb) const;
    int FindNearest(int red, int green, int blue) const;

    // This table's entries become the source's passed through an adjustment given in slider
    // values (hundredths of an exponent); the indexes stay.
    void AdjustBrightnessContrast(int brightness, int contrast, const CColorTable& source);
    void AdjustHueLightnessSaturation(int hue, int lightness, int saturation,
                                      const CColorTable& source);
    void AdjustChannelGamma(int red, int green, int blue, const CColorTable& source);

    // The colour table record through the file layer, little-endian. A record that cannot be
    // read in full or names a void index outside 0..255 or a matte index outside -1..255 fails
    // and leaves the table as it was.
    int Read(int file);
    int Write(int file) const;
    // Blue, green, red and 0 for each entry, in one write.
    int WriteBmpColorTable(int file) const;

private:
    std::int32_t m_voidIndex;
    std::int32_t m_matteIndex;
    std::uint8_t m_entries[COLOR_TABLE_ENTRIES][3];
};
