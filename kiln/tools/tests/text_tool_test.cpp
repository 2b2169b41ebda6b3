#include "kiln/tools/text_tool.h"

#include "kiln/document/object_layer.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/resources/string_table.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tools/tests/text_test_support.h"
#include "kiln/tools/text_raster.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace w32;
using namespace text_test;

int CALLBACK CollectTrueType(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD, LPARAM out)
{
    if (metrics->tmPitchAndFamily & TMPF_TRUETYPE)
        reinterpret_cast<std::vector<std::string>*>(out)->push_back(font->lfFaceName);
    return 1;
}

std::vector<std::string> TrueTypeFaces()
{
    std::vector<std::string> faces;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesA(screen, nullptr, reinterpret_cast<FONTENUMPROCA>(CollectTrueType),
                      reinterpret_cast<LPARAM>(&faces));
    ReleaseDC(nullptr, screen);
    return faces;
}

int PlaceOf(const std::vector<std::string>& faces, const char* face)
{
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i] == face)
            return static_cast<int>(i) + 1;
    return 0;
}

class TextToolTest : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        RegisterKilnStrings();
        kiln_test::RemoveSettingsFile();
        FreeTextFontList();
        g_textRasterizerService.Install(&GetTextRasterizer());
    }
    void TearDown() override
    {
        g_textRasterizerService.Remove();
        delete m_entry.lines;
        m_entry.lines = nullptr;
        FreeTextFontList();
        kiln_test::RemoveSettingsFile();
        CCompositionFixture::TearDown();
    }
    void TypeLines(HWND dialog, const std::vector<std::string>& lines)
    {
        SetDlgItemTextA(dialog, TEXT_ITEM_TEXT, "");
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            if (i == 0)
                HarnessTypeIntoItem(dialog, TEXT_ITEM_TEXT, lines[i].c_str());
            else
            {
                HarnessKeyPress(VK_RETURN);
                HarnessTypeText(lines[i].c_str());
            }
        }
        HarnessPumpUntilIdle();
    }
    std::vector<std::string> LinesOf(const CTextEntry& entry)
    {
        std::vector<std::string> out;
        for (int i = 0; entry.lines && i < entry.lines->GetCount(); ++i)
            out.push_back(entry.lines->GetLine(i));
        return out;
    }
    CTextEntry m_entry;
};

TEST(TextPixelSize, PointsScaleByTheResolutionAndPixelsStay)
{
    struct Case
    {
        int size;
        int unit;
        double resolution;
        int resolutionUnit;
        int pixels;
    } cases[] = {
        {12, TEXT_UNIT_POINTS, 300.0, RES_PER_INCH, 50}, {10, TEXT_UNIT_POINTS, 72.0, RES_PER_INCH, 10},
        {10, TEXT_UNIT_POINTS, 100.0, RES_PER_INCH, 13}, {12, TEXT_UNIT_POINTS, 100.0, RES_PER_CM, 42},
        {12, TEXT_UNIT_PIXELS, 300.0, RES_PER_INCH, 12}, {7, 3, 300.0, RES_PER_INCH, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTextPixelSize(c.size, c.unit, c.resolution, c.resolutionUnit), c.pixels)
            << c.size << " in unit " << c.unit << " at " << c.resolution;
}

TEST_F(TextToolTest, SettingsDefaultAndRoundTrip)
{
    const CTextToolSettings d = ReadTextToolSettings();
    EXPECT_EQ(d.font, 1);
    EXPECT_EQ(d.size, 10);
    EXPECT_EQ(d.unit, TEXT_UNIT_POINTS);
    EXPECT_EQ(d.style, 0);
    EXPECT_EQ(d.alignment, TEXT_ALIGN_LEFT);
    EXPECT_EQ(d.border, 10);
    CTextToolSettings s{3, 48, TEXT_UNIT_PIXELS, 0x3F, TEXT_ALIGN_RIGHT, 0};
    WriteTextToolSettings(s);
    const CTextToolSettings r = ReadTextToolSettings();
    EXPECT_EQ(r.font, 3);
    EXPECT_EQ(r.size, 48);
    EXPECT_EQ(r.unit, TEXT_UNIT_PIXELS);
    EXPECT_EQ(r.style, 0x3F);
    EXPECT_EQ(r.alignment, TEXT_ALIGN_RIGHT);
    EXPECT_EQ(r.border, 0);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_TEXT_STYLE, -1), 0x3F);
}

TEST_F(TextToolTest, DialogShowsTheStoredSettingsAndOkStoresTheChoices)
{
    const std::vector<std::string> faces = TrueTypeFaces();
    ASSERT_GE(faces.size(), 2u);
    const int face = PlaceOf(faces, FACE);
    ASSERT_GT(face, 0);
    // Bits 8 and 0x10 have no box and pass through.
    WriteTextToolSettings({face, 24, TEXT_UNIT_PIXELS, TEXT_STYLE_ITALIC | 0x18, 7, 4});
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_EQ(d.m_caption, "Text");
        EXPECT_EQ(d.m_templateName, "TEXT_DIALOG");
        EXPECT_EQ(kiln_test::ComboEntriesOf(d.m_hwnd, TEXT_ITEM_FONT), faces);
        EXPECT_EQ(kiln_test::ComboTextOf(d.m_hwnd, TEXT_ITEM_FONT), FACE);
        EXPECT_EQ(kiln_test::ComboEntriesOf(d.m_hwnd, TEXT_ITEM_UNIT),
                  (std::vector<std::string>{"Points", "Pixels"}));
        EXPECT_EQ(kiln_test::ComboTextOf(d.m_hwnd, TEXT_ITEM_UNIT), "Pixels");
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TEXT_ITEM_SIZE), "24");
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TEXT_ITEM_BORDER), "4");
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TEXT_ITEM_ANTIALIASED), "Anti Aliased");
        EXPECT_EQ(IsDlgButtonChecked(d.m_hwnd, TEXT_ITEM_BOLD), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d.m_hwnd, TEXT_ITEM_ITALIC), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d.m_hwnd, TEXT_ITEM_UNDERLINE), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d.m_hwnd, TEXT_ITEM_ANTIALIASED), BST_UNCHECKED);
        // An alignment outside 1 .. 3 shows as Left.
        EXPECT_EQ(IsDlgButtonChecked(d.m_hwnd, TEXT_ITEM_LEFT), BST_CHECKED);
        EXPECT_EQ(GetFocus(), GetDlgItem(d.m_hwnd, TEXT_ITEM_TEXT));
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TEXT_ITEM_TEXT), "");
        TypeLines(d.m_hwnd, {"First", "", "Third"});
        HarnessClickItem(d.m_hwnd, TEXT_ITEM_BOLD);
        HarnessClickItem(d.m_hwnd, TEXT_ITEM_ITALIC);
        HarnessClickItem(d.m_hwnd, TEXT_ITEM_ANTIALIASED);
        HarnessClickItem(d.m_hwnd, TEXT_ITEM_RIGHT);
        SetDlgItemTextA(d.m_hwnd, TEXT_ITEM_SIZE, "12");
        SetDlgItemTextA(d.m_hwnd, TEXT_ITEM_BORDER, "6");
        SendDlgItemMessageA(d.m_hwnd, TEXT_ITEM_UNIT, CB_SETCURSEL, 0, 0);
        SendDlgItemMessageA(d.m_hwnd, TEXT_ITEM_FONT, CB_SETCURSEL, 0, 0);
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    ASSERT_EQ(RunTextDialog(nullptr, &m_entry), TEXT_DIALOG_ENTERED);
    EXPECT_EQ(LinesOf(m_entry), (std::vector<std::string>{"First", "", "Third"}));
    EXPECT_STREQ(m_entry.faceName, faces[0].c_str());
    const CTextToolSettings s = ReadTextToolSettings();
    EXPECT_EQ(s.font, 1);
    EXPECT_EQ(s.size, 12);
    EXPECT_EQ(s.unit, TEXT_UNIT_POINTS);
    EXPECT_EQ(s.style, TEXT_STYLE_BOLD | TEXT_STYLE_ANTIALIASED | 0x18);
    EXPECT_EQ(s.alignment, TEXT_ALIGN_RIGHT);
    EXPECT_EQ(s.border, 6);
    EXPECT_EQ(m_entry.settings.style, s.style);
    EXPECT_EQ(m_entry.settings.size, 12);
    ASSERT_NE(GetRememberedText(), nullptr);
    EXPECT_STREQ(GetRememberedText(), "First\r\n\r\nThird");
}

TEST_F(TextToolTest, TheNextDialogOffersTheLastTextAndCancelStoresNothing)
{
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        TypeLines(d.m_hwnd, {"One", "Two"});
        HarnessClickItem(d.m_hwnd, TEXT_ITEM_CENTER);
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    ASSERT_EQ(RunTextDialog(nullptr, &m_entry), TEXT_DIALOG_ENTERED);
    delete m_entry.lines;
    m_entry.lines = nullptr;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        EXPECT_EQ(HarnessItemText(d.m_hwnd, TEXT_ITEM_TEXT), "One\r\nTwo");
        EXPECT_EQ(IsDlgButtonChecked(d.m_hwnd, TEXT_ITEM_CENTER), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d.m_hwnd, TEXT_ITEM_LEFT), BST_UNCHECKED);
        HarnessClickItem(d.m_hwnd, TEXT_ITEM_RIGHT);
        HarnessTypeIntoItem(d.m_hwnd, TEXT_ITEM_TEXT, "Changed");
        HarnessPumpUntilIdle();
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(RunTextDialog(nullptr, &m_entry), TEXT_DIALOG_NOTHING);
    EXPECT_EQ(m_entry.lines, nullptr);
    EXPECT_EQ(ReadTextToolSettings().alignment, TEXT_ALIGN_CENTER);
    EXPECT_STREQ(GetRememberedText(), "One\r\nTwo");
}

TEST_F(TextToolTest, ABlankTextMakesNothingButIsRemembered)
{
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        TypeLines(d.m_hwnd, {"  ", " "});
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(RunTextDialog(nullptr, &m_entry), TEXT_DIALOG_NOTHING);
    EXPECT_EQ(m_entry.lines, nullptr);
    EXPECT_STREQ(GetRememberedText(), "  \r\n ");
}

TEST_F(TextToolTest, EscapeEndsTheDialogAsCancel)
{
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        TypeLines(d.m_hwnd, {"Gone"});
        HarnessKeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(RunTextDialog(nullptr, &m_entry), TEXT_DIALOG_NOTHING);
    EXPECT_EQ(GetRememberedText(), nullptr);
}

CTextEntry EntryOf(const char* text, CTextToolSettings settings)
{
    CTextEntry entry;
    entry.settings = settings;
    std::snprintf(entry.faceName, sizeof(entry.faceName), "%s", FACE);
    entry.lines = new CTextLines;
    EXPECT_TRUE(entry.lines->SplitLines(text));
    return entry;
}

TEST_F(TextToolTest, TheTextObjectIsSizedToTheTextAndItsTilesComeFromTheBlock)
{
    CompositionPtr c = MakeComposition(400, 300);
    // 12 points at 300 pixels per inch: a 50-pixel text.
    m_entry = EntryOf("Kiln\rText", {1, 12, TEXT_UNIT_POINTS, 0, TEXT_ALIGN_LEFT, 8});
    CColor red;
    red.SetChannel(0, 200);
    red.SetChannel(1, 10);
    red.SetChannel(2, 20);
    CObjectLayer* object = MakeTextObject(c.get(), &m_entry, red);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(m_entry.lines, nullptr);
    CTextBlock* block = object->GetTextBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetSize(), 50);
    EXPECT_EQ(block->GetMargin(), 8);
    EXPECT_EQ(block->GetColorMode(), COLOR_MODE_RGB);
    EXPECT_EQ(block->GetColor().GetChannel(0), 200);
    EXPECT_STREQ(block->GetFaceNameText(), FACE);
    EXPECT_EQ(block->GetTextLines()->GetCount(), 2);
    const CFontMeasure m = MeasureWith(50, 0, {"Kiln", "Text"});
    const CIntPoint size = object->GetSize();
    EXPECT_EQ(size, CIntPoint(std::max(m.widths[0], m.widths[1]) + 16, 2 * m.lineHeight + 16));
    EXPECT_EQ(size, MeasureTextBlock(block, 1));
    EXPECT_TRUE(object->IsSelected());
    EXPECT_EQ(object->GetFillSource(), 1);
    EXPECT_EQ(object->GetChannelCount(), 4);

    ASSERT_TRUE(c->AddObject(object, CIntPoint(20, 30)));
    CTiledImage* level = object->GetLevel(0);
    const CPicture picture = DrawRuns(size.x, size.y, 50, 0,
                                      {{8, 8, "Kiln"}, {8, 8 + m.lineHeight, "Text"}});
    int mismatches = 0;
    for (int y = 0; y < size.y; y += 3)
        for (int x = 0; x < size.x; x += 3)
        {
            mismatches += kiln_test::LevelPixel(level, x, y, 3) != (picture.At(x, y) ? 255 : 0);
            mismatches += kiln_test::LevelPixel(level, x, y, 0) != 200;
            mismatches += kiln_test::LevelPixel(level, x, y, 2) != 20;
        }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(TextToolTest, AntiAliasedTextAddsFourPixelsAlsoInIndexedMode)
{
    for (int mode : {COLOR_MODE_RGB, COLOR_MODE_INDEXED, COLOR_MODE_GRAY})
    {
        CompositionPtr c = MakeComposition(200, 200, mode);
        CTextEntry plain = EntryOf("Aa", {1, 30, TEXT_UNIT_PIXELS, 0, TEXT_ALIGN_LEFT, 5});
        CTextEntry smooth =
            EntryOf("Aa", {1, 30, TEXT_UNIT_PIXELS, TEXT_STYLE_ANTIALIASED, TEXT_ALIGN_LEFT, 5});
        CObjectLayer* a = MakeTextObject(c.get(), &plain, MakeBlackColor(mode));
        CObjectLayer* b = MakeTextObject(c.get(), &smooth, MakeBlackColor(mode));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetSize(), a->GetSize() + CIntPoint(4, 4)) << "mode " << mode;
        EXPECT_EQ(b->GetChannelCount(), GetModeChannelCount(mode) + 1);
        delete a;
        delete b;
    }
}

TEST_F(TextToolTest, AnObjectThatCannotBeMadeLeavesNothing)
{
    CompositionPtr c = MakeComposition(200, 200);
    m_entry = EntryOf("Refused", {1, 20, TEXT_UNIT_PIXELS, 0, TEXT_ALIGN_LEFT, 2});
    // The block is made; the object is not.
    kiln_test::CRefusingHeap::RefuseAfter(1);
    CObjectLayer* object = MakeTextObject(c.get(), &m_entry, MakeBlackColor(COLOR_MODE_RGB));
    kiln_test::CRefusingHeap::Disarm();
    EXPECT_EQ(object, nullptr);
    EXPECT_GE(kiln_test::CRefusingHeap::Refusals(), 1);
    EXPECT_EQ(m_entry.lines, nullptr);
    EXPECT_EQ(c->GetObjectCount(), 0);
    EXPECT_TRUE(m_boxes.empty()) << "no message for an object that cannot be made";
    EXPECT_EQ(kiln_test::TestServices().m_systemErrorDialog.m_runs, 0);
}

TEST_F(TextToolTest, ABlockThatCannotBeMadeIsTheSystemError)
{
    CompositionPtr c = MakeComposition(200, 200);
    m_entry = EntryOf("Refused", {1, 20, TEXT_UNIT_PIXELS, 0, TEXT_ALIGN_LEFT, 2});
    kiln_test::CRefusingHeap::RefuseAll();
    CObjectLayer* object = MakeTextObject(c.get(), &m_entry, MakeBlackColor(COLOR_MODE_RGB));
    kiln_test::CRefusingHeap::Disarm();
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(m_entry.lines, nullptr);
    EXPECT_EQ(kiln_test::TestServices().m_systemErrorDialog.m_runs, 1);
}

} // namespace
