// The font engine on its own: decoding, the face-name map, sizes, styles and layout.
#include "platform/win32/gdi/font_engine.h"
#include "platform/win32/gdi/text_decode.h"
#include "platform/win32/gdi/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <strings.h>
#include <vector>

using namespace w32;

namespace
{

std::shared_ptr<CRealizedFont> Make(const char* face, int height, int weight = FW_NORMAL,
                                    bool italic = false, int pitchAndFamily = 0)
{
    FontRequest r;
    r.faceName = face;
    r.height = height;
    r.weight = weight;
    r.italic = italic;
    r.pitchAndFamily = pitchAndFamily;
    return CFontEngine::Instance().Realize(r);
}

int Extent(CRealizedFont& font, const std::string& text, const RunOptions& options = {})
{
    return LayoutRun(font, DecodeText(text.data(), static_cast<int>(text.size())), options).extent;
}

std::vector<char32_t> Codes(const std::string& bytes, int length)
{
    std::vector<char32_t> out;
    for (const DecodedChar& c : DecodeText(bytes.data(), length))
        out.push_back(c.code);
    return out;
}

// ---------------------------------------------------------------------------------------------

struct DecodeCase
{
    const char* name;
    std::string bytes;
    std::vector<char32_t> codes;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecodeTextTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeTextTest, DecodesUtf8AndFallsBackToWindows1252)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(Codes(c.bytes, static_cast<int>(c.bytes.size())), c.codes) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTextTest,
    ::testing::Values(
        DecodeCase{"ascii", "abc", {U'a', U'b', U'c'}},
        DecodeCase{"two byte", "caf\xC3\xA9", {U'c', U'a', U'f', 0xE9}},
        DecodeCase{"three byte", "\xE2\x82\xAC", {0x20AC}},
        DecodeCase{"four byte", "\xF0\x9F\x98\x80", {0x1F600}},
        DecodeCase{"lone latin-1 byte", "caf\xE9", {U'c', U'a', U'f', 0xE9}},
        DecodeCase{"fractions", "\xBC\xBD\xBE", {0xBC, 0xBD, 0xBE}},
        DecodeCase{"1252 specials", "\x80\x85\x99\x9F", {0x20AC, 0x2026, 0x2122, 0x178}},
        DecodeCase{"1252 holes", "\x81\x8D\x8F\x90\x9D", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
        DecodeCase{"overlong", "\xC0\xAF", {0xC0, 0xAF}},
        DecodeCase{"overlong three", "\xE0\x80\xAF", {0xE0, 0x20AC, 0xAF}},
        DecodeCase{"surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x20AC}},
        DecodeCase{"above U+10FFFF", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x20AC, 0x20AC}},
        DecodeCase{"truncated", "a\xE2\x82", {U'a', 0xE2, 0x201A}},
        DecodeCase{"bad continuation", "\xC3(", {0xC3, U'('}},
        DecodeCase{"embedded nul", std::string("a\0b", 3), {U'a', 0, U'b'}},
        DecodeCase{"mixed", "\xE9\xC3\xA9\xE9", {0xE9, 0xE9, 0xE9}}),
    [](const auto& info)
    {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(DecodeText, RecordsOffsetsAndLengths)
{
    const std::string text = "a\xC3\xA9\xE9\xF0\x9F\x98\x80";
    const std::vector<DecodedChar> chars = DecodeText(text.data(), static_cast<int>(text.size()));
    ASSERT_EQ(chars.size(), 4u);
    const int offsets[] = {0, 1, 3, 4};
    const int lengths[] = {1, 2, 1, 4};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(chars[i].offset, offsets[i]);
        EXPECT_EQ(chars[i].length, lengths[i]);
    }
}

TEST(DecodeText, NegativeLengthOrNullGivesNothing)
{
    EXPECT_TRUE(DecodeText("abc", -1).empty());
    EXPECT_TRUE(DecodeText(nullptr, 5).empty());
    EXPECT_TRUE(DecodeText("abc", 0).empty());
    // A length that stops inside a sequence never reads past it.
    EXPECT_EQ(Codes("\xC3\xA9", 1), std::vector<char32_t>{0xC3});
}

TEST(DecodeText, CharacterCodesOfCharWidths)
{
    EXPECT_EQ(CharacterOfCode('A'), U'A');
    EXPECT_EQ(CharacterOfCode(0x80), 0x20ACu);
    EXPECT_EQ(CharacterOfCode(0xE9), 0xE9u);
    EXPECT_EQ(CharacterOfCode(0x20AC), 0x20ACu);
}

// ---------------------------------------------------------------------------------------------

struct FaceCase
{
    const char* face;
    int pitchAndFamily;
    const char* family;
};

void PrintTo(const FaceCase& c, std::ostream* os)
{
    *os << c.face;
}

class FaceMapTest : public ::testing::TestWithParam<FaceCase>
{
};

TEST_P(FaceMapTest, FaceNamesFindTheirStandIns)
{
    const FaceCase& c = GetParam();
    EXPECT_EQ(CFontEngine::Instance().ResolveFamily(c.face, c.pitchAndFamily), c.family) << c.face;
    std::shared_ptr<CRealizedFont> font = Make(c.face, -12, FW_NORMAL, false, c.pitchAndFamily);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->FamilyName(), c.family) << c.face;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaceMapTest,
    ::testing::Values(
        FaceCase{"Helv", 0, "DejaVu Sans"}, FaceCase{"MS Sans Serif", 0, "DejaVu Sans"},
        FaceCase{"ms sans serif", 0, "DejaVu Sans"}, FaceCase{"System", 0, "DejaVu Sans"},
        FaceCase{"Arial", 0, "Liberation Sans"}, FaceCase{"ARIAL", FIXED_PITCH, "Liberation Sans"},
        FaceCase{"Times New Roman", 0, "Liberation Serif"},
        FaceCase{"Courier New", 0, "Liberation Mono"}, FaceCase{"Terminal", 0, "DejaVu Sans Mono"},
        FaceCase{"DejaVu Serif", 0, "DejaVu Serif"},
        FaceCase{"No Such Face At All", 0, "DejaVu Sans"},
        FaceCase{"No Such Face At All", VARIABLE_PITCH | FF_SWISS, "DejaVu Sans"},
        FaceCase{"No Such Face At All", FIXED_PITCH, "DejaVu Sans Mono"},
        FaceCase{"", FF_MODERN, "DejaVu Sans Mono"}, FaceCase{"", FF_ROMAN, "Liberation Serif"},
        FaceCase{"", 0, "DejaVu Sans"}),
    [](const auto& info)
    {
        std::string name = info.param.face;
        name.erase(std::remove_if(name.begin(), name.end(),
                                  [](char ch) { return !isalnum(static_cast<unsigned char>(ch)); }),
                   name.end());
        return (name.empty() ? std::string("Empty") : name) + "_" + std::to_string(info.index);
    });

TEST(FaceMap, OnlySystemNamesAreMapped)
{
    EXPECT_EQ(MappedSystemFamily("Helv"), "DejaVu Sans");
    EXPECT_EQ(MappedSystemFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(MappedSystemFamily("Helv "), "");
    EXPECT_EQ(MappedSystemFamily(""), "");
    EXPECT_EQ(MappedSystemFamily("DejaVu Sans"), "");
}

TEST(FaceMap, FixedPitchFacesReportFixedPitch)
{
    std::shared_ptr<CRealizedFont> mono = Make("Courier New", -12);
    std::shared_ptr<CRealizedFont> sans = Make("Arial", -12);
    ASSERT_TRUE(mono && sans);
    // TMPF_FIXED_PITCH set means variable pitch.
    EXPECT_EQ(mono->Metrics().pitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_NE(sans->Metrics().pitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_NE(mono->Metrics().pitchAndFamily & TMPF_TRUETYPE, 0);
    EXPECT_EQ(mono->Metrics().pitchAndFamily & 0xF0, FF_MODERN);
    EXPECT_EQ(sans->Metrics().pitchAndFamily & 0xF0, FF_SWISS);
    EXPECT_EQ(Extent(*mono, "iiii"), Extent(*mono, "WWWW"));
    EXPECT_LT(Extent(*sans, "iiii"), Extent(*sans, "WWWW"));
}

// ---------------------------------------------------------------------------------------------

class HeightTest : public ::testing::TestWithParam<std::tuple<const char*, int>>
{
};

TEST_P(HeightTest, NegativeIsCharacterHeightPositiveIsCellHeight)
{
    const auto [face, size] = GetParam();
    std::shared_ptr<CRealizedFont> character = Make(face, -size);
    std::shared_ptr<CRealizedFont> cell = Make(face, size);
    ASSERT_TRUE(character && cell);
    const FontMetrics& c = character->Metrics();
    const FontMetrics& p = cell->Metrics();
    EXPECT_EQ(c.height - c.internalLeading, size);
    EXPECT_EQ(c.height, c.ascent + c.descent);
    EXPECT_GT(c.height, size); // the cell is taller than the em
    EXPECT_EQ(p.height, size);
    EXPECT_EQ(p.height, p.ascent + p.descent);
    EXPECT_LT(p.height - p.internalLeading, size);
    EXPECT_GE(p.internalLeading, 0);
    // Whole-pixel advances of a small mono face can come out equal.
    if (size >= 16)
        EXPECT_GT(Extent(*character, "Hello"), Extent(*cell, "Hello"));
    else
        EXPECT_GE(Extent(*character, "Hello"), Extent(*cell, "Hello"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeightTest,
                         ::testing::Combine(::testing::Values("Arial", "Times New Roman",
                                                              "Courier New", "MS Sans Serif"),
                                            ::testing::Values(9, 12, 16, 33, 100)),
                         [](const auto& info)
                         {
                             std::string name = std::get<0>(info.param);
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name + std::to_string(std::get<1>(info.param));
                         });

TEST(Height, ZeroGivesTheDefaultCell)
{
    std::shared_ptr<CRealizedFont> font = Make("Arial", 0);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Metrics().height, 16);
}

TEST(Height, ExtremeRequestsStayBounded)
{
    for (int height : {INT_MIN, INT_MAX, -1, 1})
    {
        FontRequest r = FontRequest::FromLogFont(
            [&]
            {
                LOGFONTA lf{};
                lf.lfHeight = height;
                lf.lfWidth = height == 1 ? INT_MAX : 0;
                lf.lfWeight = INT_MAX;
                lf.lfEscapement = INT_MIN;
                std::memset(lf.lfFaceName, 'x', sizeof(lf.lfFaceName)); // no terminator
                return lf;
            }());
        EXPECT_EQ(r.faceName.size(), static_cast<size_t>(LF_FACESIZE));
        std::shared_ptr<CRealizedFont> font = CFontEngine::Instance().Realize(r);
        ASSERT_TRUE(font) << height;
        EXPECT_GT(font->Metrics().height, 0);
        EXPECT_LE(font->Metrics().height, 3 * 16384);
        EXPECT_GE(font->Advance(U'M'), 0);
    }
}

TEST(Width, AverageWidthFollowsTheRequest)
{
    FontRequest narrow;
    narrow.faceName = "Arial";
    narrow.height = -20;
    narrow.width = 5;
    FontRequest wide = narrow;
    wide.width = 15;
    std::shared_ptr<CRealizedFont> n = CFontEngine::Instance().Realize(narrow);
    std::shared_ptr<CRealizedFont> w = CFontEngine::Instance().Realize(wide);
    ASSERT_TRUE(n && w);
    EXPECT_EQ(n->Metrics().aveCharWidth, 5);
    EXPECT_EQ(w->Metrics().aveCharWidth, 15);
    EXPECT_EQ(n->Metrics().height, w->Metrics().height);
    EXPECT_GT(Extent(*w, "abcdefgh"), 2 * Extent(*n, "abcdefgh"));
}

// ---------------------------------------------------------------------------------------------

TEST(Weight, BoldIsWider)
{
    for (const char* face : {"Arial", "MS Sans Serif", "Times New Roman"})
    {
        std::shared_ptr<CRealizedFont> normal = Make(face, -16, FW_NORMAL);
        std::shared_ptr<CRealizedFont> bold = Make(face, -16, FW_BOLD);
        ASSERT_TRUE(normal && bold);
        EXPECT_GT(Extent(*bold, "Hello World"), Extent(*normal, "Hello World")) << face;
        EXPECT_GE(bold->Metrics().weight, FW_SEMIBOLD) << face;
        EXPECT_LT(normal->Metrics().weight, FW_SEMIBOLD) << face;
    }
}

int InkCount(const GlyphImage& g)
{
    int n = 0;
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            n += g.Ink(x, y);
    return n;
}

// The leftmost inked column of a glyph row, or -1.
int RowStart(const GlyphImage& g, int row)
{
    for (int x = 0; x < g.width; ++x)
        if (g.Ink(x, row))
            return x;
    return -1;
}

TEST(Weight, SyntheticBoldAndItalicOnARegularFace)
{
    CFontEngine& engine = CFontEngine::Instance();
    MatchedFace face;
    ASSERT_TRUE(engine.MatchFace("DejaVu Sans", FW_NORMAL, false, &face));
    FontRequest plain;
    plain.height = -24;
    FontRequest styled = plain;
    styled.weight = FW_BOLD;
    styled.italic = true;
    std::shared_ptr<CRealizedFont> regular = engine.RealizeFace(face, plain);
    std::shared_ptr<CRealizedFont> synthetic = engine.RealizeFace(face, styled);
    ASSERT_TRUE(regular && synthetic);
    EXPECT_FALSE(regular->SyntheticBold() || regular->SyntheticItalic());
    EXPECT_TRUE(synthetic->SyntheticBold());
    EXPECT_TRUE(synthetic->SyntheticItalic());
    EXPECT_EQ(synthetic->Metrics().weight, FW_BOLD);
    EXPECT_EQ(synthetic->Advance(U'l'), regular->Advance(U'l') + 1);
    const GlyphImage& r = regular->Glyph(U'l');
    const int regularInk = InkCount(r);
    const GlyphImage& s = synthetic->Glyph(U'l');
    EXPECT_GT(InkCount(s), regularInk);
    // The slant: the top of the stem starts further right than its foot.
    EXPECT_GT(RowStart(s, 0), RowStart(s, s.rows - 1));
}

TEST(Weight, ItalicLeansRight)
{
    std::shared_ptr<CRealizedFont> italic = Make("MS Sans Serif", -24, FW_NORMAL, true);
    ASSERT_TRUE(italic);
    const GlyphImage& g = italic->Glyph(U'l');
    ASSERT_GT(g.rows, 4);
    EXPECT_GT(RowStart(g, 0), RowStart(g, g.rows - 1));
    EXPECT_TRUE(italic->Metrics().italic);
}

TEST(Glyphs, MissingCharacterStillHasAGlyphAndTheCacheIsReused)
{
    std::shared_ptr<CRealizedFont> font = Make("Arial", -16);
    ASSERT_TRUE(font);
    const GlyphImage& missing = font->Glyph(0x10FFFD);
    EXPECT_GT(missing.advance, 0);
    const GlyphImage* first = &font->Glyph(U'A');
    EXPECT_EQ(first, &font->Glyph(U'A'));
    EXPECT_EQ(font->Advance(U'A'), first->advance);
    EXPECT_EQ(Make("Arial", -16).get(), font.get());
}

TEST(Glyphs, EscapementTurnsTheRun)
{
    FontRequest r;
    r.faceName = "Arial";
    r.height = -20;
    r.escapement = 900;
    std::shared_ptr<CRealizedFont> up = CFontEngine::Instance().Realize(r);
    ASSERT_TRUE(up);
    EXPECT_TRUE(up->Rotated());
    const std::string text = "HHHHHH";
    const TextRun run = LayoutRun(*up, DecodeText(text.data(), 6), {});
    const RECT clip{0, 0, 1000, 1000};
    const TextMask mask = ComposeRun(*up, run, 500, 500, {}, clip);
    ASSERT_FALSE(mask.Empty());
    // Upwards from the origin, the cap height to its left.
    EXPECT_GT(mask.height, 2 * mask.width);
    EXPECT_LE(mask.y + mask.height, 501);
    EXPECT_LT(mask.y, 500 - run.extent + 4);
    EXPECT_LE(mask.x + mask.width, 501);
}

// ---------------------------------------------------------------------------------------------

TEST(Layout, ExtentIsTheSumOfAdvances)
{
    std::shared_ptr<CRealizedFont> font = Make("Arial", -14);
    ASSERT_TRUE(font);
    const std::string text = "Kiln Paper";
    const TextRun run = LayoutRun(*font, DecodeText(text.data(), 10), {});
    int pen = 0;
    for (size_t i = 0; i < run.glyphs.size(); ++i)
    {
        EXPECT_EQ(run.glyphs[i].pen, pen);
        EXPECT_EQ(run.glyphs[i].advance, font->Advance(static_cast<char32_t>(text[i])));
        pen += run.glyphs[i].advance;
    }
    EXPECT_EQ(run.extent, pen);
}

TEST(Layout, CharacterExtraAndJustification)
{
    std::shared_ptr<CRealizedFont> font = Make("Arial", -14);
    ASSERT_TRUE(font);
    const int base = Extent(*font, "a b c d");
    RunOptions extra;
    extra.charExtra = 2;
    EXPECT_EQ(Extent(*font, "a b c d", extra), base + 14);

    RunOptions justify;
    justify.breakExtra = 7;
    justify.breakCount = 3;
    const std::string text = "a b c d";
    const TextRun run = LayoutRun(*font, DecodeText(text.data(), 7), justify);
    EXPECT_EQ(run.extent, base + 7);
    const int space = font->Advance(U' ');
    EXPECT_EQ(run.glyphs[1].advance, space + 3);
    EXPECT_EQ(run.glyphs[3].advance, space + 2);
    EXPECT_EQ(run.glyphs[5].advance, space + 2);

    RunOptions shrink;
    shrink.breakExtra = -4;
    shrink.breakCount = 3;
    EXPECT_EQ(Extent(*font, text, shrink), base - 4);
}

TEST(Layout, PerByteAdvancesSumOverACharacter)
{
    std::shared_ptr<CRealizedFont> font = Make("Arial", -14);
    ASSERT_TRUE(font);
    const std::string text = "a\xC3\xA9z";
    const int dx[] = {10, 7, 3, 5};
    RunOptions options;
    options.dx = dx;
    options.dxCount = 4;
    options.charExtra = 100; // not applied with explicit advances
    const TextRun run = LayoutRun(*font, DecodeText(text.data(), 4), options);
    ASSERT_EQ(run.glyphs.size(), 3u);
    EXPECT_EQ(run.glyphs[0].advance, 10);
    EXPECT_EQ(run.glyphs[1].advance, 10);
    EXPECT_EQ(run.glyphs[2].advance, 5);
    EXPECT_EQ(run.extent, 25);
    // Fewer entries than bytes: the rest take the font's advances.
    options.dxCount = 1;
    const TextRun partial = LayoutRun(*font, DecodeText(text.data(), 4), options);
    EXPECT_EQ(partial.glyphs[2].advance, font->Advance(U'z'));
}

TEST(Layout, UnderlineAndStrikeOutStayInsideTheCell)
{
    for (int size : {8, 13, 40})
    {
        FontRequest r;
        r.faceName = "Arial";
        r.height = size;
        r.underline = true;
        r.strikeOut = true;
        std::shared_ptr<CRealizedFont> font = CFontEngine::Instance().Realize(r);
        ASSERT_TRUE(font);
        const FontMetrics& m = font->Metrics();
        const std::vector<Band> bands = FontLineBands(m, 30);
        ASSERT_EQ(bands.size(), 2u);
        EXPECT_GE(bands[0].top, 0);
        EXPECT_LE(bands[0].bottom, m.descent);
        EXPECT_LT(bands[1].top, 0);
        EXPECT_GE(bands[1].top, -m.ascent);
        EXPECT_EQ(bands[0].end, 30);
    }
}

TEST(Layout, ComposeKeepsOnlyTheClip)
{
    std::shared_ptr<CRealizedFont> font = Make("Arial", -20);
    ASSERT_TRUE(font);
    const std::string text = "WWWW";
    const TextRun run = LayoutRun(*font, DecodeText(text.data(), 4), {});
    const RECT clip{10, 0, 15, 1000};
    const TextMask mask = ComposeRun(*font, run, 0, 50, {{0, run.extent, 2, 3}}, clip);
    EXPECT_GE(mask.x, 10);
    EXPECT_LE(mask.x + mask.width, 15);
    EXPECT_TRUE(mask.At(12, 52)); // the band
    const TextMask none = ComposeRun(*font, run, 0, 50, {}, RECT{500, 500, 400, 600});
    EXPECT_TRUE(none.Empty());
}

TEST(Families, ListsTheScalableFamiliesOnce)
{
    const std::vector<FontFamilyInfo>& families = CFontEngine::Instance().Families();
    bool sans = false, liberation = false;
    for (size_t i = 0; i < families.size(); ++i)
    {
        EXPECT_FALSE(families[i].styles.empty());
        if (i > 0)
        {
            EXPECT_LT(strcasecmp(families[i - 1].family.c_str(), families[i].family.c_str()), 0);
        }
        sans = sans || families[i].family == "DejaVu Sans";
        liberation = liberation || families[i].family == "Liberation Sans";
    }
    EXPECT_TRUE(sans);
    EXPECT_TRUE(liberation);
}

} // namespace
