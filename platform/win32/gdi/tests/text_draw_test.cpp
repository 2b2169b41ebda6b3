// DrawTextA on a memory DC: measuring, alignment, wrapping, clipping and menu prefixes.
#include "platform/win32/gdi/tests/text_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace text_test;

namespace
{

TEST(DrawTextFormat, CalcRectOfOneLine)
{
    CTextCanvas canvas(10, 10);
    canvas.Use("Arial", -13);
    RECT rect{10, 20, 500, 400};
    const int height = DrawTextA(canvas.Dc(), "One line", -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    const TEXTMETRICA tm = Metrics(canvas.Dc());
    EXPECT_EQ(height, tm.tmHeight);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 10 + Extent(canvas.Dc(), "One line").cx);
    EXPECT_EQ(rect.bottom, 20 + tm.tmHeight);
    EXPECT_TRUE(canvas.Ink().Empty()); // measuring draws nothing
}

TEST(DrawTextFormat, CalcRectOfWrappedText)
{
    CTextCanvas canvas(10, 10);
    canvas.Use("Arial", -13);
    const int lineWidth = Extent(canvas.Dc(), "a quick brown").cx;
    RECT rect{0, 0, lineWidth, 0};
    // The measure of the text fitting code: calculate, wrap, no prefixes.
    const int height =
        DrawTextA(canvas.Dc(), "a quick brown fox jumps over the lazy dog", -1, &rect, 0x0C10);
    const TEXTMETRICA tm = Metrics(canvas.Dc());
    EXPECT_EQ(height % tm.tmHeight, 0);
    EXPECT_GE(height / tm.tmHeight, 3);
    EXPECT_EQ(rect.bottom, height);
    EXPECT_LE(rect.right, lineWidth);
    EXPECT_GT(rect.right, lineWidth / 2);

    // A word wider than the rectangle widens it.
    RECT narrow{0, 0, 10, 0};
    DrawTextA(canvas.Dc(), "tiny enormousword", -1, &narrow, 0x0C10);
    EXPECT_EQ(narrow.right, Extent(canvas.Dc(), "enormousword").cx);
    EXPECT_EQ(narrow.bottom, 2 * tm.tmHeight);
}

TEST(DrawTextFormat, ExternalLeadingAddsToEachLine)
{
    CTextCanvas canvas(10, 10);
    canvas.Use("Times New Roman", -13);
    const TEXTMETRICA tm = Metrics(canvas.Dc());
    RECT rect{0, 0, 300, 0};
    EXPECT_EQ(DrawTextA(canvas.Dc(), "a\nb", -1, &rect, DT_CALCRECT | DT_EXTERNALLEADING),
              2 * (tm.tmHeight + tm.tmExternalLeading));
}

struct AlignCase
{
    UINT format;
    int horizontal; // -1 left edge, 0 centre, 1 right edge
    int vertical;   // -1 top, 0 centre, 1 bottom
};

TEST(DrawTextFormat, AlignsInTheRectangle)
{
    const AlignCase cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, -1, -1},
        {DT_CENTER | DT_TOP | DT_SINGLELINE, 0, -1},
        {DT_RIGHT | DT_TOP | DT_SINGLELINE, 1, -1},
        {DT_LEFT | DT_VCENTER | DT_SINGLELINE, -1, 0},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, 0},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 1, 1},
        {DT_LEFT | DT_VCENTER, -1, -1}, // vertical centring needs a single line
    };
    for (const AlignCase& c : cases)
    {
        CTextCanvas canvas(300, 150);
        canvas.Use("Arial", -16);
        RECT rect{20, 10, 280, 140};
        const std::string text = "HHHH";
        const int result = DrawTextA(canvas.Dc(), text.data(), -1, &rect, c.format);
        const SIZE size = Extent(canvas.Dc(), text);
        const TEXTMETRICA tm = Metrics(canvas.Dc());
        const InkBox box = canvas.Ink();
        ASSERT_FALSE(box.Empty());
        int left = rect.left;
        if (c.horizontal == 0)
            left = (rect.left + rect.right - size.cx) / 2;
        else if (c.horizontal > 0)
            left = rect.right - size.cx;
        int top = rect.top;
        if (c.vertical == 0)
            top = (rect.top + rect.bottom - tm.tmHeight) / 2;
        else if (c.vertical > 0)
            top = rect.bottom - tm.tmHeight;
        // The ink of "HHHH" lies within its cell, close to its left edge and its baseline.
        EXPECT_GE(box.left, left);
        EXPECT_LE(box.left, left + 3);
        EXPECT_LT(box.right, left + size.cx);
        EXPECT_EQ(box.bottom, top + tm.tmAscent - 1);
        if ((c.format & DT_SINGLELINE) && (c.format & (DT_VCENTER | DT_BOTTOM)))
            EXPECT_EQ(result, top + tm.tmHeight - rect.top);
        else
            EXPECT_EQ(result, tm.tmHeight);
    }
}

TEST(DrawTextFormat, WrappedLinesAreCentredOneByOne)
{
    CTextCanvas canvas(200, 100);
    canvas.Use("Arial", -14);
    RECT rect{0, 0, 200, 100};
    const int width = Extent(canvas.Dc(), "wide wide wide").cx;
    rect.right = width;
    DrawTextA(canvas.Dc(), "wide wide wide i", -1, &rect, DT_CENTER | DT_WORDBREAK);
    const TEXTMETRICA tm = Metrics(canvas.Dc());
    const InkBox second = canvas.Ink(0, tm.tmHeight, 200, 2 * tm.tmHeight);
    ASSERT_FALSE(second.Empty());
    EXPECT_NEAR((second.left + second.right) / 2.0, width / 2.0, 2.0);
    EXPECT_TRUE(canvas.Ink(0, 2 * tm.tmHeight, 200, 100).Empty());
}

TEST(DrawTextFormat, ClipsToTheRectangleUnlessNoClip)
{
    CTextCanvas canvas(300, 60);
    canvas.Use("Arial", -16);
    RECT rect{10, 10, 40, 50};
    DrawTextA(canvas.Dc(), "WWWWWWWWWW", -1, &rect, DT_SINGLELINE);
    InkBox box = canvas.Ink();
    ASSERT_FALSE(box.Empty());
    EXPECT_LT(box.right, 40);
    canvas.Clear();
    DrawTextA(canvas.Dc(), "WWWWWWWWWW", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    box = canvas.Ink();
    EXPECT_GT(box.right, 60);
}

TEST(DrawTextFormat, PrefixUnderlinesTheNextCharacter)
{
    CTextCanvas prefixed(200, 40), plain(200, 40), literal(200, 40);
    for (CTextCanvas* c : {&prefixed, &plain, &literal})
        c->Use("Arial", -16);
    RECT rect{5, 5, 195, 35};
    DrawTextA(prefixed.Dc(), "&Save", -1, &rect, DT_SINGLELINE);
    DrawTextA(plain.Dc(), "Save", -1, &rect, DT_SINGLELINE);
    DrawTextA(literal.Dc(), "&Save", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
    const TEXTMETRICA tm = Metrics(plain.Dc());
    const int oWidth = Extent(plain.Dc(), "S").cx;
    int underlineRows = 0;
    for (int row = 0; row < prefixed.Height(); ++row)
    {
        const std::string with = prefixed.Row(row);
        const std::string without = plain.Row(row);
        if (with == without)
            continue;
        ++underlineRows;
        EXPECT_GE(row, 5 + tm.tmAscent);
        // Added ink under the S and nowhere else; nothing taken away.
        for (int x = 0; x < prefixed.Width(); ++x)
        {
            const bool added = with[x] == '#' && without[x] == '.';
            EXPECT_EQ(added, x >= 5 && x < 5 + oWidth) << x;
            EXPECT_FALSE(with[x] == '.' && without[x] == '#') << x;
        }
    }
    EXPECT_GE(underlineRows, 1);
    EXPECT_NE(literal.Pixels(), plain.Pixels());
    EXPECT_GT(literal.Ink().right, plain.Ink().right); // the '&' shows

    CTextCanvas doubled(200, 40), ampersand(200, 40);
    doubled.Use("Arial", -16);
    ampersand.Use("Arial", -16);
    DrawTextA(doubled.Dc(), "A&&B", -1, &rect, DT_SINGLELINE);
    DrawTextA(ampersand.Dc(), "A&B", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(doubled.Pixels(), ampersand.Pixels());
}

TEST(DrawTextFormat, ExpandsTabs)
{
    CTextCanvas canvas(300, 40);
    canvas.Use("Arial", -14);
    const TEXTMETRICA tm = Metrics(canvas.Dc());
    RECT rect{0, 0, 300, 40};
    EXPECT_EQ(DrawTextA(canvas.Dc(), "a\tb", -1, &rect, DT_CALCRECT | DT_EXPANDTABS), tm.tmHeight);
    EXPECT_EQ(rect.right, 8 * tm.tmAveCharWidth + Extent(canvas.Dc(), "b").cx);

    // With DT_TABSTOP the second byte is the tab size, so it cannot carry DT_CALCRECT: draw.
    CTextCanvas stops(300, 40), placed(300, 40);
    stops.Use("Arial", -14);
    placed.Use("Arial", -14);
    RECT line{0, 0, 300, 40};
    DrawTextA(stops.Dc(), "\tI", -1, &line, DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    TextOutA(placed.Dc(), 4 * tm.tmAveCharWidth, 0, "I", 1);
    EXPECT_FALSE(placed.Ink().Empty());
    EXPECT_EQ(stops.Pixels(), placed.Pixels());
}

TEST(DrawTextFormat, OpaqueBackgroundCoversOnlyTheText)
{
    CTextCanvas canvas(200, 40);
    canvas.Use("Arial", -14);
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), RGB(0, 0, 255));
    RECT rect{10, 5, 190, 35};
    DrawTextA(canvas.Dc(), "Fill", -1, &rect, DT_SINGLELINE);
    const SIZE size = Extent(canvas.Dc(), "Fill");
    const InkBox box = canvas.Ink();
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 10 + size.cx - 1);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.bottom, 5 + size.cy - 1);
}

TEST(DrawTextFormat, BadArguments)
{
    CTextCanvas canvas(20, 20);
    RECT rect{0, 0, 20, 20};
    EXPECT_EQ(DrawTextA(canvas.Dc(), "x", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &rect, 0), 0);
    EXPECT_EQ(DrawTextA(canvas.Dc(), nullptr, -1, &rect, 0), 0);
    EXPECT_EQ(DrawTextA(canvas.Dc(), "", -1, &rect, DT_CALCRECT), 0);
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(rect.bottom, 0);
    RECT inverted{20, 20, 0, 0};
    EXPECT_GT(DrawTextA(canvas.Dc(), "word word", -1, &inverted, DT_WORDBREAK), 0);
    // Only the given count is read.
    RECT counted{0, 0, 200, 20};
    DrawTextA(canvas.Dc(), "abcdef", 2, &counted, DT_CALCRECT);
    EXPECT_EQ(counted.right, Extent(canvas.Dc(), "ab").cx);
}

} // namespace
