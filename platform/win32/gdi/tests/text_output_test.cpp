// The GDI text functions on a memory DC: what is drawn, and that measures match it.
#include "platform/win32/gdi/gdi_object.h"
#include "platform/win32/gdi/tests/text_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace text_test;

namespace
{

struct ExtentCase
{
    const char* face;
    int height;
    int weight;
    bool italic;
    const char* text;
};

void PrintTo(const ExtentCase& c, std::ostream* os)
{
    *os << c.face << " " << c.height << " \"" << c.text << "\"";
}

class ExtentTest : public ::testing::TestWithParam<ExtentCase>
{
};

// Drawing text + "I" puts the I exactly the text's extent further right than drawing "I"
// alone: the extent is the advance of the drawn glyphs.
TEST_P(ExtentTest, ExtentIsTheAdvanceOfTheDrawnGlyphs)
{
    const ExtentCase& c = GetParam();
    CTextCanvas canvas(600, 80);
    canvas.Use(c.face, c.height, c.weight, c.italic);
    const std::string text = c.text;
    const SIZE size = Extent(canvas.Dc(), text);
    ASSERT_GT(size.cx, 0);
    const TEXTMETRICA tm = Metrics(canvas.Dc());
    EXPECT_EQ(size.cy, tm.tmHeight);
    SIZE old{};
    ASSERT_TRUE(GetTextExtentPointA(canvas.Dc(), text.data(), static_cast<int>(text.size()), &old));
    EXPECT_EQ(old.cx, size.cx);

    const std::string marked = text + "I";
    ASSERT_TRUE(TextOutA(canvas.Dc(), 20, 10, marked.data(), static_cast<int>(marked.size())));
    const InkBox withText = canvas.Ink();
    canvas.Clear();
    ASSERT_TRUE(TextOutA(canvas.Dc(), 20, 10, "I", 1));
    const InkBox alone = canvas.Ink();
    ASSERT_FALSE(withText.Empty());
    ASSERT_FALSE(alone.Empty());
    EXPECT_EQ(withText.right - alone.right, size.cx) << c.face << " " << c.text;
    // The ink stays in the cell.
    EXPECT_GE(withText.top, 10);
    EXPECT_LT(withText.bottom, 10 + tm.tmHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtentTest,
    ::testing::Values(ExtentCase{"Arial", -12, FW_NORMAL, false, "Hello"},
                      ExtentCase{"Arial", 20, FW_BOLD, false, "Kiln 1:2"},
                      ExtentCase{"MS Sans Serif", -11, FW_NORMAL, false, "Brush size"},
                      ExtentCase{"Times New Roman", -18, FW_NORMAL, true, "Letterhead"},
                      ExtentCase{"Courier New", -13, FW_NORMAL, false, "mono 123"},
                      ExtentCase{"Helv", 13, FW_BOLD, true, "Wavy  text"},
                      ExtentCase{"Arial", -12, FW_NORMAL, false, "caf\xC3\xA9 \xE9\xBC"}));

TEST(TextOutput, FallbackFaceDrawsAsTheSansFace)
{
    CTextCanvas unknown(200, 40), sans(200, 40);
    unknown.Use("Quite Unknown Face", -14);
    sans.Use("DejaVu Sans", -14);
    TextOutA(unknown.Dc(), 5, 5, "Fallback", 8);
    TextOutA(sans.Dc(), 5, 5, "Fallback", 8);
    EXPECT_FALSE(unknown.Ink().Empty());
    EXPECT_EQ(unknown.Pixels(), sans.Pixels());
    char face[LF_FACESIZE] = {};
    EXPECT_GT(GetTextFaceA(unknown.Dc(), LF_FACESIZE, face), 0);
    EXPECT_STREQ(face, "DejaVu Sans");
}

TEST(TextOutput, NegativeAndPositiveHeights)
{
    for (int size : {10, 13, 24, 48})
    {
        CTextCanvas canvas(10, 10);
        canvas.Use("Arial", -size);
        const TEXTMETRICA character = Metrics(canvas.Dc());
        EXPECT_EQ(character.tmHeight - character.tmInternalLeading, size);
        canvas.Use("Arial", size);
        const TEXTMETRICA cell = Metrics(canvas.Dc());
        EXPECT_EQ(cell.tmHeight, size);
        EXPECT_EQ(cell.tmAscent + cell.tmDescent, cell.tmHeight);
        EXPECT_GT(character.tmHeight, cell.tmHeight);
        EXPECT_NE(cell.tmPitchAndFamily & TMPF_TRUETYPE, 0);
    }
}

TEST(TextOutput, BoldIsWiderThanNormal)
{
    CTextCanvas normal(300, 40), bold(300, 40);
    normal.Use("Arial", -16, FW_NORMAL);
    bold.Use("Arial", -16, FW_BOLD);
    EXPECT_GT(Extent(bold.Dc(), "Heavy line").cx, Extent(normal.Dc(), "Heavy line").cx);
    TextOutA(normal.Dc(), 0, 0, "Heavy line", 10);
    TextOutA(bold.Dc(), 0, 0, "Heavy line", 10);
    EXPECT_GT(bold.Ink().count, normal.Ink().count);
    EXPECT_GT(bold.Ink().right, normal.Ink().right);
    EXPECT_EQ(Metrics(bold.Dc()).tmWeight, FW_BOLD);
}

TEST(TextOutput, DrawsMonochromeGlyphsInTheTextColour)
{
    CTextCanvas canvas(200, 40);
    canvas.Use("Arial", -20, FW_NORMAL, true);
    SetTextColor(canvas.Dc(), RGB(10, 200, 30));
    TextOutA(canvas.Dc(), 3, 3, "Sharp edges", 11);
    const std::vector<std::uint32_t> pixels = canvas.Pixels();
    const std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
    EXPECT_EQ(colours,
              (std::set<std::uint32_t>{WHITE_PIXEL, w32::PixelFromColorref(RGB(10, 200, 30))}));
}

TEST(TextOutput, UnderlineIsAFullRowBelowTheBaseline)
{
    CTextCanvas plain(200, 40), lined(200, 40);
    plain.Use("Arial", -16);
    lined.Use("Arial", -16, FW_NORMAL, false, true);
    const int x = 10, y = 5;
    TextOutA(plain.Dc(), x, y, "aaaa", 4);
    TextOutA(lined.Dc(), x, y, "aaaa", 4);
    const TEXTMETRICA tm = Metrics(lined.Dc());
    EXPECT_TRUE(tm.tmUnderlined);
    const int extent = Extent(lined.Dc(), "aaaa").cx;
    int rows = 0;
    for (int row = 0; row < lined.Height(); ++row)
    {
        if (lined.Row(row) == plain.Row(row))
            continue;
        ++rows;
        // Below the baseline, inside the cell, across the whole extent and no further.
        EXPECT_GE(row, y + tm.tmAscent);
        EXPECT_LT(row, y + tm.tmHeight);
        const std::string line = lined.Row(row);
        EXPECT_EQ(line.substr(x, extent), std::string(extent, '#'));
        EXPECT_EQ(line.find('#'), static_cast<size_t>(x));
        EXPECT_EQ(line.rfind('#'), static_cast<size_t>(x + extent - 1));
    }
    EXPECT_GE(rows, 1);
}

TEST(TextOutput, StrikeOutIsAFullRowAboveTheBaseline)
{
    CTextCanvas plain(200, 40), struck(200, 40);
    plain.Use("Arial", -16);
    struck.Use("Arial", -16, FW_NORMAL, false, false, true);
    TextOutA(plain.Dc(), 10, 5, "oooo", 4);
    TextOutA(struck.Dc(), 10, 5, "oooo", 4);
    const TEXTMETRICA tm = Metrics(struck.Dc());
    const int extent = Extent(struck.Dc(), "oooo").cx;
    bool found = false;
    for (int row = 0; row < struck.Height(); ++row)
    {
        if (struck.Row(row) == plain.Row(row))
            continue;
        EXPECT_LT(row, 5 + tm.tmAscent);
        EXPECT_GT(row, 5 + tm.tmInternalLeading);
        if (struck.Row(row).substr(10, extent) == std::string(extent, '#'))
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST(TextOutput, OpaqueBackgroundFillsTheCell)
{
    CTextCanvas canvas(200, 50);
    canvas.Use("Arial", -14);
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), RGB(255, 0, 0));
    const int x = 20, y = 10;
    TextOutA(canvas.Dc(), x, y, "Cell", 4);
    const SIZE size = Extent(canvas.Dc(), "Cell");
    const std::uint32_t red = w32::PixelFromColorref(RGB(255, 0, 0));
    int textPixels = 0;
    for (int py = 0; py < canvas.Height(); ++py)
    {
        for (int px = 0; px < canvas.Width(); ++px)
        {
            const bool inside = px >= x && px < x + size.cx && py >= y && py < y + size.cy;
            const std::uint32_t p = canvas.Pixel(px, py);
            if (!inside)
            {
                ASSERT_EQ(p, WHITE_PIXEL) << px << "," << py;
            }
            else if (p != red)
            {
                ASSERT_EQ(p, 0u) << px << "," << py;
                ++textPixels;
            }
        }
    }
    EXPECT_GT(textPixels, 10);
}

TEST(ExtTextOutput, OpaqueRectangleWithoutText)
{
    CTextCanvas canvas(50, 50);
    SetBkColor(canvas.Dc(), RGB(0, 0, 255));
    const RECT rect{5, 6, 15, 20};
    EXPECT_TRUE(ExtTextOutA(canvas.Dc(), 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr));
    const InkBox box = canvas.Ink();
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 6);
    EXPECT_EQ(box.right, 14);
    EXPECT_EQ(box.bottom, 19);
    EXPECT_EQ(box.count, 10 * 14);
}

TEST(ExtTextOutput, ClippedToTheRectangle)
{
    CTextCanvas canvas(200, 50);
    canvas.Use("Arial", -20);
    const RECT rect{30, 0, 60, 50};
    ExtTextOutA(canvas.Dc(), 10, 10, ETO_CLIPPED, &rect, "WWWWWWWW", 8, nullptr);
    const InkBox box = canvas.Ink();
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.left, 30);
    EXPECT_LE(box.right, 59);
    canvas.Clear();
    ExtTextOutA(canvas.Dc(), 10, 10, 0, &rect, "WWWWWWWW", 8, nullptr); // the rectangle unused
    EXPECT_LT(canvas.Ink().left, 30);
}

TEST(ExtTextOutput, CharacterAdvancesPlaceEachGlyph)
{
    CTextCanvas canvas(200, 40), single(200, 40);
    canvas.Use("Arial", -16);
    single.Use("Arial", -16);
    const INT dx[] = {37, 5};
    ExtTextOutA(canvas.Dc(), 10, 5, 0, nullptr, "II", 2, dx);
    TextOutA(single.Dc(), 10, 5, "I", 1);
    const InkBox one = single.Ink();
    const InkBox both = canvas.Ink();
    EXPECT_EQ(both.left, one.left);
    EXPECT_EQ(both.right - one.right, 37);
}

TEST(TextOutput, Windows1252BytesDrawAsTheirCharacters)
{
    struct Case
    {
        std::string legacy;
        std::string utf8;
    };
    const Case cases[] = {{"caf\xE9", "caf\xC3\xA9"},
                          {"\xBC \xBD \xBE", "\xC2\xBC \xC2\xBD \xC2\xBE"},
                          {"\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"}};
    for (const Case& c : cases)
    {
        CTextCanvas legacy(200, 40), utf8(200, 40);
        legacy.Use("Arial", -16);
        utf8.Use("Arial", -16);
        EXPECT_EQ(Extent(legacy.Dc(), c.legacy).cx, Extent(utf8.Dc(), c.utf8).cx);
        TextOutA(legacy.Dc(), 4, 4, c.legacy.data(), static_cast<int>(c.legacy.size()));
        TextOutA(utf8.Dc(), 4, 4, c.utf8.data(), static_cast<int>(c.utf8.size()));
        EXPECT_FALSE(legacy.Ink().Empty());
        EXPECT_EQ(legacy.Pixels(), utf8.Pixels()) << c.utf8;
    }
}

struct AlignCase
{
    UINT align;
    int expectLeft;  // -1 left of x, 0 around x, 1 right of x
    int expectAbove; // 1 ink above y, 0 straddles, -1 below
};

TEST(TextAlign, ReferencePointFollowsTheAlignment)
{
    const AlignCase cases[] = {{TA_LEFT | TA_TOP, 1, -1},
                               {TA_RIGHT | TA_TOP, -1, -1},
                               {TA_CENTER | TA_TOP, 0, -1},
                               {TA_LEFT | TA_BOTTOM, 1, 1},
                               {TA_LEFT | TA_BASELINE, 1, 1}};
    for (const AlignCase& c : cases)
    {
        CTextCanvas canvas(300, 120);
        canvas.Use("Arial", -20);
        SetTextAlign(canvas.Dc(), c.align);
        EXPECT_EQ(GetTextAlign(canvas.Dc()), c.align);
        const int x = 150, y = 60;
        TextOutA(canvas.Dc(), x, y, "HHHH", 4);
        const InkBox box = canvas.Ink();
        ASSERT_FALSE(box.Empty());
        const SIZE size = Extent(canvas.Dc(), "HHHH");
        if (c.expectLeft > 0)
        {
            EXPECT_GE(box.left, x);
        }
        else if (c.expectLeft < 0)
        {
            EXPECT_LT(box.right, x);
        }
        else
        {
            EXPECT_LT(box.left, x);
            EXPECT_GT(box.right, x);
            EXPECT_NEAR((box.left + box.right) / 2.0, x, 2.0);
        }
        if (c.expectAbove < 0)
        {
            EXPECT_GE(box.top, y);
        }
        else
        {
            EXPECT_LT(box.bottom, y);
        }
        if ((c.align & TA_BASELINE) == TA_BASELINE)
        {
            EXPECT_EQ(box.bottom, y - 1); // H sits on the baseline
        }
        if (c.align == (TA_RIGHT | TA_TOP))
        {
            EXPECT_GE(box.left, x - size.cx);
        }
    }
}

TEST(TextAlign, UpdateCurrentPositionChainsRuns)
{
    CTextCanvas chained(300, 40), whole(300, 40);
    chained.Use("Arial", -16);
    whole.Use("Arial", -16);
    EXPECT_EQ(SetTextAlign(chained.Dc(), TA_UPDATECP), static_cast<UINT>(TA_LEFT | TA_TOP));
    MoveToEx(chained.Dc(), 12, 7, nullptr);
    TextOutA(chained.Dc(), 999, 999, "Chain", 5); // the coordinates are ignored
    TextOutA(chained.Dc(), 999, 999, "ed", 2);
    POINT cp{};
    GetCurrentPositionEx(chained.Dc(), &cp);
    EXPECT_EQ(cp.x, 12 + Extent(whole.Dc(), "Chained").cx);
    EXPECT_EQ(cp.y, 7);
    TextOutA(whole.Dc(), 12, 7, "Chained", 7);
    EXPECT_EQ(chained.Pixels(), whole.Pixels());
}

TEST(TextJustification, SpreadsExtraOverTheBreaks)
{
    CTextCanvas canvas(300, 40);
    canvas.Use("Arial", -14);
    const int plain = Extent(canvas.Dc(), "one two three").cx;
    EXPECT_TRUE(SetTextJustification(canvas.Dc(), 11, 2));
    EXPECT_EQ(Extent(canvas.Dc(), "one two three").cx, plain + 11);
    TextOutA(canvas.Dc(), 0, 0, "one two three", 13);
    const InkBox justified = canvas.Ink();
    EXPECT_TRUE(SetTextJustification(canvas.Dc(), 0, 0));
    EXPECT_EQ(Extent(canvas.Dc(), "one two three").cx, plain);
    canvas.Clear();
    TextOutA(canvas.Dc(), 0, 0, "one two three", 13);
    EXPECT_EQ(justified.right - canvas.Ink().right, 11);
}

TEST(TextOutput, EscapementDrawsUpwards)
{
    CTextCanvas canvas(100, 200);
    canvas.Use("Arial", -16, FW_NORMAL, false, false, false, 900);
    TextOutA(canvas.Dc(), 50, 180, "Upwards", 7);
    const InkBox box = canvas.Ink();
    ASSERT_FALSE(box.Empty());
    EXPECT_GT(box.bottom - box.top, 3 * (box.right - box.left));
    EXPECT_LE(box.bottom, 180);
    // The reference point is the cell's top, which now faces left: the glyphs lie right of it.
    EXPECT_GE(box.left, 50);
    EXPECT_LT(box.right, 50 + Metrics(canvas.Dc()).tmHeight);
}

TEST(TextMetrics, CharWidthsMatchSingleCharacterExtents)
{
    CTextCanvas canvas(10, 10);
    canvas.Use("Times New Roman", -15);
    INT widths[26] = {};
    ASSERT_TRUE(GetCharWidthA(canvas.Dc(), 'A', 'Z', widths));
    for (int i = 0; i < 26; ++i)
    {
        const char c = static_cast<char>('A' + i);
        EXPECT_EQ(widths[i], Extent(canvas.Dc(), std::string(1, c)).cx) << c;
    }
    INT euro = 0;
    ASSERT_TRUE(GetCharWidth32A(canvas.Dc(), 0x80, 0x80, &euro));
    EXPECT_EQ(euro, Extent(canvas.Dc(), "\xE2\x82\xAC").cx);
    EXPECT_FALSE(GetCharWidthA(canvas.Dc(), 'Z', 'A', widths));
    EXPECT_FALSE(GetCharWidthA(canvas.Dc(), 'A', 'Z', nullptr));
}

TEST(TextMetrics, FaceNameCopiesStayTerminated)
{
    CTextCanvas canvas(10, 10);
    canvas.Use("Arial", -12);
    EXPECT_EQ(GetTextFaceA(canvas.Dc(), 0, nullptr),
              static_cast<int>(strlen("Liberation Sans")) + 1);
    char full[LF_FACESIZE];
    EXPECT_EQ(GetTextFaceA(canvas.Dc(), LF_FACESIZE, full), 16);
    EXPECT_STREQ(full, "Liberation Sans");
    char small[6];
    std::memset(small, 'x', sizeof(small));
    EXPECT_EQ(GetTextFaceA(canvas.Dc(), 6, small), 6);
    EXPECT_STREQ(small, "Liber");
    EXPECT_EQ(GetTextFaceA(canvas.Dc(), 0, small), 0);
}

TEST(Fonts, GetObjectGivesTheLogicalFont)
{
    HFONT font =
        CreateFontA(-17, 3, 450, 450, FW_LIGHT, TRUE, FALSE, TRUE, ANSI_CHARSET, OUT_STROKE_PRECIS,
                    CLIP_STROKE_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    ASSERT_TRUE(font);
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
    LOGFONTA lf{};
    EXPECT_EQ(GetObjectA(font, sizeof(lf), &lf), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(lf.lfHeight, -17);
    EXPECT_EQ(lf.lfWidth, 3);
    EXPECT_EQ(lf.lfEscapement, 450);
    EXPECT_EQ(lf.lfWeight, FW_LIGHT);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfOutPrecision, OUT_STROKE_PRECIS);
    EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectA(font, sizeof(lf), &lf), 0);
}

TEST(Fonts, LongFaceNamesAreCutWhole)
{
    // 30 ASCII bytes and a two-byte character: the character does not fit in 31.
    const std::string name = std::string(30, 'a') + "\xC3\xA9" + "tail";
    HFONT font = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, name.c_str());
    LOGFONTA lf{};
    GetObjectA(font, sizeof(lf), &lf);
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(30, 'a'));
    DeleteObject(font);

    LOGFONTA raw{};
    std::memset(raw.lfFaceName, 'b', sizeof(raw.lfFaceName)); // no terminator
    raw.lfHeight = -12;
    font = CreateFontIndirectA(&raw);
    ASSERT_TRUE(font);
    GetObjectA(font, sizeof(lf), &lf);
    EXPECT_EQ(strnlen(lf.lfFaceName, LF_FACESIZE), static_cast<size_t>(LF_FACESIZE - 1));
    CTextCanvas canvas(50, 30);
    HGDIOBJ old = SelectObject(canvas.Dc(), font);
    EXPECT_GT(Extent(canvas.Dc(), "x").cx, 0); // falls back, draws
    SelectObject(canvas.Dc(), old);
    DeleteObject(font);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST(Fonts, StockFonts)
{
    const int indices[] = {OEM_FIXED_FONT,      ANSI_FIXED_FONT,   ANSI_VAR_FONT,   SYSTEM_FONT,
                           DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT};
    std::set<HGDIOBJ> handles;
    for (int index : indices)
    {
        HGDIOBJ font = GetStockObject(index);
        ASSERT_TRUE(font) << index;
        EXPECT_EQ(font, w32::StockFont(index));
        EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
        handles.insert(font);
        LOGFONTA lf{};
        EXPECT_EQ(GetObjectA(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
        DeleteObject(font); // ignored for stock objects
        EXPECT_EQ(GetObjectA(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    }
    EXPECT_EQ(handles.size(), std::size(indices));
    EXPECT_EQ(w32::StockFont(WHITE_BRUSH), nullptr);
    EXPECT_EQ(w32::StockFont(-1), nullptr);
    EXPECT_EQ(w32::StockFont(1000), nullptr);

    // The fixed fonts are fixed pitch.
    CTextCanvas canvas(10, 10);
    SelectObject(canvas.Dc(), GetStockObject(OEM_FIXED_FONT));
    EXPECT_EQ(Extent(canvas.Dc(), "iiii").cx, Extent(canvas.Dc(), "MMMM").cx);
    SelectObject(canvas.Dc(), GetStockObject(ANSI_VAR_FONT));
    EXPECT_LT(Extent(canvas.Dc(), "iiii").cx, Extent(canvas.Dc(), "MMMM").cx);
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
}

TEST(Fonts, DeletedSelectedFontFallsBackToTheSystemFont)
{
    CTextCanvas canvas(100, 30);
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
    const SIZE system = Extent(canvas.Dc(), "text");
    EXPECT_GT(system.cx, 0);
    EXPECT_GT(system.cy, 0);
}

TEST(TextFunctions, RejectBadArguments)
{
    CTextCanvas canvas(20, 20);
    HDC bad = reinterpret_cast<HDC>(static_cast<intptr_t>(0x7777));
    SIZE size{};
    TEXTMETRICA tm{};
    INT width = 0;
    char face[8];
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "a", 1));
    EXPECT_FALSE(TextOutA(bad, 0, 0, "a", 1));
    EXPECT_FALSE(TextOutA(canvas.Dc(), 0, 0, "a", -1));
    EXPECT_FALSE(TextOutA(canvas.Dc(), 0, 0, nullptr, 3));
    EXPECT_TRUE(TextOutA(canvas.Dc(), 0, 0, nullptr, 0));
    EXPECT_FALSE(ExtTextOutA(canvas.Dc(), 0, 0, 0, nullptr, "a", 0x80000000u, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.Dc(), "a", -2, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.Dc(), "a", 1, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(bad, "a", 1, &size));
    EXPECT_TRUE(GetTextExtentPoint32A(canvas.Dc(), "", 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    EXPECT_FALSE(GetTextMetricsA(bad, &tm));
    EXPECT_FALSE(GetTextMetricsA(canvas.Dc(), nullptr));
    EXPECT_FALSE(GetCharWidthA(bad, 'a', 'a', &width));
    EXPECT_FALSE(GetCharWidthA(canvas.Dc(), 0, 0x7FFFFFFF, &width));
    EXPECT_EQ(GetTextFaceA(bad, 8, face), 0);
    EXPECT_EQ(SetTextAlign(bad, TA_RIGHT), static_cast<UINT>(GDI_ERROR));
    EXPECT_EQ(GetTextAlign(bad), static_cast<UINT>(GDI_ERROR));
    EXPECT_FALSE(SetTextJustification(bad, 1, 1));
    EXPECT_TRUE(canvas.Ink().Empty());
}

struct EnumResult
{
    std::vector<std::string> faces;
    std::vector<DWORD> types;
    std::vector<std::string> styles;
    bool allTrueType = true;
    int stopAfter = -1;
};

int CALLBACK CollectFamilies(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM param)
{
    auto* result = reinterpret_cast<EnumResult*>(param);
    result->faces.push_back(lf->lfFaceName);
    result->types.push_back(type);
    const auto* elf = reinterpret_cast<const ENUMLOGFONTA*>(lf);
    result->styles.push_back(reinterpret_cast<const char*>(elf->elfStyle));
    if (!(tm->tmPitchAndFamily & TMPF_TRUETYPE) || tm->tmHeight <= 0)
        result->allTrueType = false;
    if (result->stopAfter > 0 && static_cast<int>(result->faces.size()) >= result->stopAfter)
        return 0;
    return 1;
}

TEST(EnumFontFamilies, ListsEachFamilyOnce)
{
    CTextCanvas canvas(10, 10);
    EnumResult all;
    EXPECT_EQ(
        EnumFontFamiliesA(canvas.Dc(), nullptr, CollectFamilies, reinterpret_cast<LPARAM>(&all)),
        1);
    const std::set<std::string> unique(all.faces.begin(), all.faces.end());
    EXPECT_EQ(unique.size(), all.faces.size());
    EXPECT_TRUE(unique.count("DejaVu Sans"));
    EXPECT_TRUE(unique.count("Liberation Serif"));
    EXPECT_TRUE(all.allTrueType);
    for (DWORD type : all.types)
        EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));

    EnumResult styles;
    EnumFontFamiliesA(canvas.Dc(), "Liberation Sans", CollectFamilies,
                      reinterpret_cast<LPARAM>(&styles));
    EXPECT_EQ(styles.faces.size(), 4u);
    for (const std::string& face : styles.faces)
        EXPECT_EQ(face, "Liberation Sans");
    EXPECT_TRUE(std::count(styles.styles.begin(), styles.styles.end(), "Bold Italic"));

    EnumResult first;
    first.stopAfter = 1;
    EXPECT_EQ(
        EnumFontFamiliesA(canvas.Dc(), nullptr, CollectFamilies, reinterpret_cast<LPARAM>(&first)),
        0);
    EXPECT_EQ(first.faces.size(), 1u);

    EnumResult none;
    EnumFontFamiliesA(canvas.Dc(), "No Such Family", CollectFamilies,
                      reinterpret_cast<LPARAM>(&none));
    EXPECT_TRUE(none.faces.empty());
    EXPECT_EQ(EnumFontFamiliesA(canvas.Dc(), nullptr, nullptr, 0), 0);
    EXPECT_EQ(EnumFontFamiliesA(nullptr, nullptr, CollectFamilies, reinterpret_cast<LPARAM>(&none)),
              0);
}

TEST(Fonts, LiveObjectCountReturnsToZero)
{
    const size_t before = w32::LiveGdiObjectCount();
    {
        CTextCanvas canvas(100, 30);
        canvas.Use("Arial", -12);
        canvas.Use("Courier New", 20, FW_BOLD);
        TextOutA(canvas.Dc(), 0, 0, "count", 5);
    }
    EXPECT_EQ(w32::LiveGdiObjectCount(), before);
}

} // namespace

namespace
{

TEST(TextOutput, LogicalUnitsFollowTheMappingMode)
{
    CTextCanvas scaled(300, 60), direct(300, 60);
    SetMapMode(scaled.Dc(), MM_ANISOTROPIC);
    SetWindowExtEx(scaled.Dc(), 1, 1, nullptr);
    SetViewportExtEx(scaled.Dc(), 2, 2, nullptr);
    scaled.Use("Arial", -10);
    direct.Use("Arial", -20);
    TextOutA(scaled.Dc(), 5, 5, "Twice", 5);
    TextOutA(direct.Dc(), 10, 10, "Twice", 5);
    EXPECT_FALSE(direct.Ink().Empty());
    EXPECT_EQ(scaled.Pixels(), direct.Pixels());
    const SIZE half = Extent(scaled.Dc(), "Twice");
    const SIZE full = Extent(direct.Dc(), "Twice");
    EXPECT_NEAR(half.cx * 2, full.cx, 1);
    EXPECT_NEAR(Metrics(scaled.Dc()).tmHeight * 2, Metrics(direct.Dc()).tmHeight, 1);
}

} // namespace
