// DrawTextA's line layout without a DC: prefixes, line breaks, tabs and word wrapping.
#include "platform/win32/gdi/text_draw.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace w32;

namespace
{

std::shared_ptr<CRealizedFont> TestFont()
{
    FontRequest r;
    r.faceName = "Arial";
    r.height = -14;
    return CFontEngine::Instance().Realize(r);
}

std::string Utf8(char32_t code)
{
    std::string out;
    if (code < 0x80)
    {
        out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// A line as text, segments joined by '|', prefixed characters after a '_'.
std::string Show(const DrawTextLine& line)
{
    std::string out;
    for (size_t p = 0; p < line.segments.size(); ++p)
    {
        if (p)
            out += '|';
        const DrawTextSegment& segment = line.segments[p];
        for (size_t i = 0; i < segment.chars.size(); ++i)
        {
            for (int u : segment.underlined)
                if (u == static_cast<int>(i))
                    out += '_';
            out += Utf8(segment.chars[i].code);
        }
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text, UINT format, int maxWidth = 100000)
{
    std::shared_ptr<CRealizedFont> font = TestFont();
    std::vector<std::string> out;
    for (const DrawTextLine& line :
         LayoutDrawText(*font, text.data(), static_cast<int>(text.size()), format, maxWidth, 0,
                        8 * font->Metrics().aveCharWidth))
        out.push_back(Show(line));
    return out;
}

int Width(const std::string& text)
{
    std::shared_ptr<CRealizedFont> font = TestFont();
    int width = 0;
    for (const DecodedChar& c : DecodeText(text.data(), static_cast<int>(text.size())))
        width += font->Advance(c.code);
    return width;
}

struct PrefixCase
{
    const char* name;
    std::string text;
    UINT format;
    std::vector<std::string> lines;
};

void PrintTo(const PrefixCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrefixTest : public ::testing::TestWithParam<PrefixCase>
{
};

TEST_P(PrefixTest, LinesAndPrefixes)
{
    const PrefixCase& c = GetParam();
    EXPECT_EQ(Lines(c.text, c.format), c.lines) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefixTest,
    ::testing::Values(
        PrefixCase{"AmpersandUnderlinesTheNextLetter", "&File", 0, {"_File"}},
        PrefixCase{"PrefixInsideTheText", "Save &As...", 0, {"Save _As..."}},
        PrefixCase{"DoubledAmpersandIsOne", "A&&B", 0, {"A&B"}},
        PrefixCase{"DoubledAmpersandThenPrefix", "A&&&B", 0, {"A&_B"}},
        PrefixCase{"TrailingAmpersandVanishes", "end&", 0, {"end"}},
        PrefixCase{"NoPrefixKeepsTheAmpersand", "&File", DT_NOPREFIX, {"&File"}},
        PrefixCase{"HidePrefixDropsTheUnderline", "&File", DT_HIDEPREFIX, {"File"}},
        PrefixCase{"PrefixBeforeUtf8AndLatin1Text", "&\xC3\xA9t\xE9", 0, {"_\xC3\xA9t\xC3\xA9"}},
        PrefixCase{
            "EveryKindOfLineBreak", "one\r\ntwo\nthree\rfour", 0, {"one", "two", "three", "four"}},
        PrefixCase{"EmptyLineBetweenBreaks", "one\r\n\r\ntwo", 0, {"one", "", "two"}},
        PrefixCase{"TrailingBreakAddsNoLine", "trailing\n", 0, {"trailing"}},
        PrefixCase{"LoneBreakIsOneEmptyLine", "\n", 0, {""}},
        PrefixCase{"EmptyTextHasNoLines", "", 0, {}},
        PrefixCase{"SingleLineDropsTheBreaks", "one\r\ntwo", DT_SINGLELINE, {"onetwo"}},
        PrefixCase{"ExpandedTab", "a\tb", DT_EXPANDTABS, {"a|b"}},
        PrefixCase{"TabKeptWithoutExpandTabs", "a\tb", 0, {"a\tb"}},
        PrefixCase{"PrefixAfterAnExpandedTab", "\t&x", DT_EXPANDTABS, {"_x"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawTextLayout, TabsGoToTheNextStop)
{
    std::shared_ptr<CRealizedFont> font = TestFont();
    const int tab = 40;
    const std::string text = "ab\tc\t\td";
    const auto lines = LayoutDrawText(*font, text.data(), static_cast<int>(text.size()),
                                      DT_EXPANDTABS, 1000, 0, tab);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].segments.size(), 3u);
    EXPECT_EQ(lines[0].segments[0].x, 0);
    EXPECT_EQ(lines[0].segments[1].x, tab);
    EXPECT_EQ(lines[0].segments[2].x, 3 * tab);
    EXPECT_EQ(lines[0].width, 3 * tab + font->Advance(U'd'));
}

struct WrapCase
{
    const char* name;
    std::string text;
    std::string widthOf; // the line width: the width of this text
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrapTest : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(WrapTest, BreaksBetweenWords)
{
    const WrapCase& c = GetParam();
    EXPECT_EQ(Lines(c.text, DT_WORDBREAK, Width(c.widthOf)), c.lines) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    ::testing::Values(
        WrapCase{"BreaksAtTheLastBlankThatFits", "one two three", "one two", {"one two", "three"}},
        WrapCase{"LineJustShortOfAWord", "one two three", "one two thre", {"one two", "three"}},
        WrapCase{"WholeTextFitsExactly", "one two three", "one two three", {"one two three"}},
        WrapCase{"RunOfBlanksIsOneBreak", "one   two", "one", {"one", "two"}},
        WrapCase{"LongWordGetsALineOfItsOwn",
                 "a verylongwordhere b",
                 "a very",
                 {"a", "verylongwordhere", "b"}},
        WrapCase{"WordLongerThanTheLineIsNotCut", "verylongword", "very", {"verylongword"}},
        WrapCase{"LeadingBlanksStay", "  lead word", "  lead", {"  lead", "word"}},
        WrapCase{"ExplicitBreakThenWrap",
                 "one two\nthree four",
                 "one two",
                 {"one two", "three", "four"}},
        WrapCase{"NoWidthPutsEachWordOnALine", "x y", "", {"x", "y"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawTextLayout, SingleLineNeverWraps)
{
    EXPECT_EQ(Lines("one two three", DT_WORDBREAK | DT_SINGLELINE, Width("one")),
              std::vector<std::string>{"one two three"});
}

TEST(DrawTextLayout, LineWidthsExcludeTheBreakBlanks)
{
    std::shared_ptr<CRealizedFont> font = TestFont();
    const std::string text = "aa bb";
    const auto lines = LayoutDrawText(*font, text.data(), 5, DT_WORDBREAK, Width("aa b"), 0, 8);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, Width("aa"));
    EXPECT_EQ(lines[1].width, Width("bb"));
}

TEST(DrawTextLayout, CharacterExtraCountsInTheWidth)
{
    std::shared_ptr<CRealizedFont> font = TestFont();
    const std::string text = "abc";
    const auto lines = LayoutDrawText(*font, text.data(), 3, 0, 1000, 3, 8);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].width, Width("abc") + 9);
}

} // namespace
