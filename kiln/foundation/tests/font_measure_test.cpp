// Font measurement on the screen through the counted GDI wrappers.
#include "kiln/foundation/font_measure.h"

#include "kiln/foundation/gdi_wrappers.h"

#include <gtest/gtest.h>

#include <win32_harness.h>

#include <cstring>
#include <ostream>
#include <string>

namespace
{

// The same measures made directly, for comparison.
struct DirectMeasure
{
    int height = 0;
    int width = 0;
};

DirectMeasure MeasureDirectly(const char* text, int weight, bool italic, int size)
{
    DirectMeasure out;
    HFONT font = CreateFontA(-size, 0, 0, 0, weight, italic, FALSE, FALSE, 0, 0, 0, 0, 0, "");
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    out.height = tm.tmHeight;
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    out.width = extent.cx;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return out;
}

TEST(FontMeasure, ScreenResolutionFollowsTheScreen)
{
    for (int dpi : {120, 72, 96})
    {
        w32::HarnessSetScreenLogPixels(dpi);
        EXPECT_EQ(GetScreenDpiX(), dpi);
    }
}

struct FlagCase
{
    int flags;
    int weight;
    bool italic;
};

// Names the case by its flags rather than by its bytes, padding included.
void PrintTo(const FlagCase& c, std::ostream* out)
{
    *out << "flags " << c.flags;
}

class FontMeasureFlags : public ::testing::TestWithParam<FlagCase>
{
};

TEST_P(FontMeasureFlags, HeightAndWidthAreThoseOfTheDefaultFace)
{
    const FlagCase& c = GetParam();
    for (int size : {9, 12, 20})
    {
        const DirectMeasure direct = MeasureDirectly("Brush size", c.weight, c.italic, size);
        EXPECT_EQ(GetFontHeight(c.flags, size), direct.height) << size;
        EXPECT_GT(GetFontHeight(c.flags, size), size);
        EXPECT_EQ(GetTextWidth("Brush size", c.flags, size), direct.width) << size;
        EXPECT_GT(GetTextWidth("Brush size", c.flags, size), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, FontMeasureFlags,
    ::testing::Values(FlagCase{0, FW_NORMAL, false}, FlagCase{FONT_FLAG_BOLD, FW_BOLD, false},
                      FlagCase{FONT_FLAG_ITALIC, FW_NORMAL, true},
                      FlagCase{FONT_FLAG_BOLD | FONT_FLAG_ITALIC, FW_BOLD, true}));

TEST(FontMeasure, BoldIsWiderAndSizesGrow)
{
    EXPECT_GT(GetTextWidth("Opacity", FONT_FLAG_BOLD, 12), GetTextWidth("Opacity", 0, 12));
    EXPECT_LT(GetTextWidth("Opacity", 0, 9), GetTextWidth("Opacity", 0, 18));
    EXPECT_LT(GetFontHeight(0, 9), GetFontHeight(0, 18));
}

TEST(FontMeasure, EmptyOrMissingTextIsZeroWide)
{
    EXPECT_EQ(GetTextWidth("", 0, 12), 0);
    EXPECT_EQ(GetTextWidth(nullptr, 0, 12), 0);
    EXPECT_EQ(GetStringWidth(0, 0, 12), 0); // no string 0
}

TEST(FontMeasure, StringWidthMeasuresTheStringTableText)
{
    EXPECT_EQ(GetStringWidth(4003, 0, 12), GetTextWidth("fonts", 0, 12));
    EXPECT_GT(GetStringWidth(4003, 0, 12), 0);
}

TEST(FontMeasure, ReleasesEverythingItMakes)
{
    const int before = g_liveGdiObjects;
    GetScreenDpiX();
    GetFontHeight(FONT_FLAG_BOLD, 11);
    GetTextWidth("count", FONT_FLAG_ITALIC, 11);
    GetStringWidth(4003, 0, 11);
    EXPECT_EQ(g_liveGdiObjects, before);
}

} // namespace
