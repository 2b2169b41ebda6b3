#include "kiln/palettes/color_list.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"

#include <algorithm>
#include <cstdint>

CColorList::~CColorList()
{
    RemoveAllColors();
}

int CColorList::AppendColor(const CColor& color)
{
    return ::AppendColor(*this, color);
}

int CColorList::InsertColor(const CColor& color, int i)
{
    if (i < 0 || i > GetCount())
    {
        return 0;
    }
    return InsertColorAt(*this, color, i);
}

int CColorList::RemoveColor(int i)
{
    if (i < 0 || i >= GetCount())
    {
        return 0;
    }
    return RemoveAt(i, true);
}

void CColorList::RemoveAllColors()
{
    RemoveAll(true);
}

const CColor* CColorList::GetColor(int i) const
{
    if (i < 0 || i >= GetCount())
    {
        return nullptr;
    }
    return GetObjectAt<CColor>(i);
}

int CColorList::AppendColorsOf(const CColorList& other)
{
    const int before = GetCount();
    const int n = other.GetCount();
    for (int i = 0; i < n; ++i)
    {
        if (!AppendColor(*other.GetColor(i)))
        {
            while (GetCount() > before)
            {
                RemoveAt(GetCount() - 1, true);
            }
            return 0;
        }
    }
    return 1;
}

int AppendDefaultSwatches(CColorList& list)
{
    static constexpr int steps[3] = {50, 75, 100};
    const int before = list.GetCount();
    for (int hue = 0; hue < 360; hue += 10)
    {
        for (int brightness : steps)
        {
            for (int saturation : steps)
            {
                std::int32_t hsb[4] = {hue, saturation, brightness, 0};
                UiUnitsToColor(COLOR_MODE_HSB, hsb);
                std::uint16_t r = 0, g = 0, b = 0;
                HsbToRgb(static_cast<std::uint16_t>(hsb[0]), static_cast<std::uint16_t>(hsb[1]),
                         static_cast<std::uint16_t>(hsb[2]), &r, &g, &b);
                if (!list.AppendColor(CColor(r, g, b, std::uint16_t(0))))
                {
                    while (list.GetCount() > before)
                    {
                        list.RemoveColor(list.GetCount() - 1);
                    }
                    return 0;
                }
            }
        }
    }
    return 1;
}

namespace
{

int AppendEntry(CColorList& list, const CColorTable& table, int index)
{
    const std::uint8_t* entry = table.GetEntry(index);
    return list.AppendColor(CColor(std::uint16_t{entry[0]}, std::uint16_t{entry[1]},
                                   std::uint16_t{entry[2]}, std::uint16_t{0}));
}

} // namespace

int AppendColorTableColors(CColorList& list, const CColorTable& table)
{
    CColorList colors;
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
    {
        if (!AppendEntry(colors, table, i))
        {
            return 0;
        }
    }
    return list.AppendColorsOf(colors);
}

int AppendNearestTableColors(CColorList& list, const CColorList& swatches, const CColorTable& table)
{
    CColorList colors;
    for (int i = 0; i < swatches.GetCount(); ++i)
    {
        const CColor* swatch = swatches.GetColor(i);
        const int nearest = table.FindNearest(
            swatch->m_values[0] & 0xFF, swatch->m_values[1] & 0xFF, swatch->m_values[2] & 0xFF);
        if (!AppendEntry(colors, table, nearest))
        {
            return 0;
        }
    }
    return list.AppendColorsOf(colors);
}

void BuildColorTable(const CColorList& swatches, CColorTable* table)
{
    if (!table)
    {
        return;
    }
    table->Clear();
    const int n = std::min(COLOR_TABLE_ENTRIES, swatches.GetCount());
    for (int i = 0; i < n; ++i)
    {
        const CColor* color = swatches.GetColor(i);
        table->SetEntry(i, static_cast<std::uint8_t>(color->m_values[0]),
                        static_cast<std::uint8_t>(color->m_values[1]),
                        static_cast<std::uint8_t>(color->m_values[2]));
    }
}
