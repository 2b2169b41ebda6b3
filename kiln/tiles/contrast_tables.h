// The selection colour settings and the four contrast tables of Contrast.tbl, kept by the tile
// memory. The functions of channel_set.h reach those of the current tile memory.
#pragma once

#include "kiln/foundation/color_values.h"

#include <cstdint>

// The colour, colour model and opacity that show the mask (channel -1).
class CSelectionColor
{
public:
    // SelectionColor0..3 (default red), SelectionColorModel and SelectionColorOpacity (128); the
    // colour is bound to its model.
    void ReadSettings();
    void WriteSettings() const;

    const CColor& GetColor() const { return m_color; }
    std::int32_t GetModel() const { return m_model; }
    std::uint8_t GetOpacity() const { return m_opacity; }
    void Set(const CColor& color, int colorMode)
    {
        m_color = color;
        m_model = colorMode;
    }
    void SetOpacity(std::uint8_t opacity) { m_opacity = opacity; }

private:
    CColor m_color{255, 0, 0, 0};
    std::int32_t m_model = 0;
    std::uint8_t m_opacity = 128;
};

// Four tables of 256 rows of 256 bytes: Shading darken and lighten, Contrast raise and lower.
class CContrastTables
{
public:
    CContrastTables() = default;
    ~CContrastTables() { Free(); }
    CContrastTables(const CContrastTables&) = delete;
    CContrastTables& operator=(const CContrastTables&) = delete;

    // Reads the tables from a file of CONTRAST_TABLE_FILE_BYTES; 0 and no tables on failure.
    int Load(const char* path);
    void Free();
    // Table t (0..3) as 256 rows, or null while none is loaded.
    std::uint8_t* const* Get(int t) const { return m_tables[t]; }

private:
    bool Allocate();

    std::uint8_t** m_tables[4] = {nullptr, nullptr, nullptr, nullptr};
};
