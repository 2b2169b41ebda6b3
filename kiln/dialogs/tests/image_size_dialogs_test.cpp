#include "kiln/dialogs/image_size_dialogs.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/dialogs/tests/size_dialog_fixture.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using kiln_test::Choose;
using kiln_test::Click;
using kiln_test::Text;
using kiln_test::Type;
using w32::HarnessDialog;
using w32::HarnessQueueDialogScript;

class ImageSizeDialogsTest : public kiln_test::CSizeDialogTest
{
};

// ---- Palette Options ----

TEST_F(ImageSizeDialogsTest, PaletteOptionsStoresTheChoiceOnOkOnly)
{
    struct Case
    {
        int grayscale;
        int click;
        bool ok;
        int result;
        int kind;
        int stored;
        const char* first;
    } cases[] = {
        {0, 0, true, 1, 0, 0, "Adaptive"},
        {1, PALETTE_UNIFORM_666, true, 1, 2, 2, "Grayscale"},
        {0, PALETTE_CUSTOM, false, 0, 2, 2, "Adaptive"},
        {0, PALETTE_UNIFORM_884, true, 1, 1, 1, "Adaptive"},
    };
    for (const Case& c : cases)
    {
        std::string first;
        int checkedAtStart = -1;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            EXPECT_EQ(d.m_caption, "Palette Options");
            EXPECT_EQ(d.m_templateName, "PALETTE_DIALOG");
            first = Text(d.m_hwnd, PALETTE_ADAPTIVE);
            for (int id = PALETTE_ADAPTIVE; id <= PALETTE_CUSTOM; ++id)
                if (IsDlgButtonChecked(d.m_hwnd, id) == BST_CHECKED)
                    checkedAtStart = id - PALETTE_ADAPTIVE;
            if (c.click)
                Click(d.m_hwnd, c.click);
            Click(d.m_hwnd, c.ok ? IDOK : IDCANCEL);
        });
        int kind = -1;
        const int stored = ReadSettingInt(IDS_KEY_INDEX256_MODE, 0);
        EXPECT_EQ(ShowPaletteOptionsDialog(&kind, c.grayscale), c.result);
        EXPECT_EQ(checkedAtStart, stored) << "the stored choice is checked";
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(ReadSettingInt(IDS_KEY_INDEX256_MODE, 0), c.stored);
    }
    // A stored choice outside the four counts as the first.
    WriteSettingInt(IDS_KEY_INDEX256_MODE, 9);
    HarnessQueueDialogScript([](const HarnessDialog& d) { Click(d.m_hwnd, IDCANCEL); });
    int kind = -1;
    EXPECT_EQ(ShowPaletteOptionsDialog(&kind, 0), 0);
    EXPECT_EQ(kind, 0);
}

// ---- New Image ----

TEST_F(ImageSizeDialogsTest, NewImageStartsFromTheDefaultsAndBuildsADocumentOnOk)
{
    m_dialogShell.m_background = CColor(255, 128, 0, 0);
    m_dialogShell.m_undoLevels = 6;
    m_dialogShell.m_lockImage = 1;
    std::vector<std::string> seen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        seen = {d.m_caption, d.m_templateName, Text(d.m_hwnd, NEWIMAGE_WIDTH),
                Text(d.m_hwnd, NEWIMAGE_HEIGHT), Text(d.m_hwnd, NEWIMAGE_RESOLUTION),
                Text(d.m_hwnd, NEWIMAGE_MEMORY),
                kiln_test::ComboTextOf(d.m_hwnd, NEWIMAGE_UNIT),
                kiln_test::ComboTextOf(d.m_hwnd, NEWIMAGE_RESOLUTION_UNIT),
                kiln_test::ComboTextOf(d.m_hwnd, NEWIMAGE_COLOR_MODE),
                kiln_test::ComboTextOf(d.m_hwnd, NEWIMAGE_WORK_MODE)};
        EXPECT_EQ(kiln_test::ComboEntriesOf(d.m_hwnd, NEWIMAGE_UNIT),
                  (std::vector<std::string>{"Pixels", "Inches", "Centimeters", "Picas", "Points"}));
        EXPECT_EQ(kiln_test::ComboEntriesOf(d.m_hwnd, NEWIMAGE_COLOR_MODE),
                  (std::vector<std::string>{"RGB", "CMYK", "Grayscale", "Indexed 256"}));
        EXPECT_EQ(kiln_test::ComboEntriesOf(d.m_hwnd, NEWIMAGE_RESOLUTION_UNIT),
                  (std::vector<std::string>{"Pixels/Inch", "Pixels/cm"}));
        EXPECT_EQ(kiln_test::ComboEntriesOf(d.m_hwnd, NEWIMAGE_WORK_MODE),
                  (std::vector<std::string>{"Direct", "Kiln"}));
        Type(d.m_hwnd, NEWIMAGE_WIDTH, "200");
        Type(d.m_hwnd, NEWIMAGE_HEIGHT, "100");
        Click(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowNewImageDialog(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"New Image", "NEWIMAGE_DIALOG", "300", "400", "300",
                                              "351.6K", "Pixels", "Pixels/Inch", "RGB",
                                              "Direct"}));
    ASSERT_EQ(m_dialogShell.m_newCompositions.size(), 1u);
    CComposition* c = m_dialogShell.m_newCompositions[0].get();
    EXPECT_EQ(c->GetCompositeImage()->GetLevelSize(0), CIntPoint(200, 100));
    EXPECT_EQ(c->GetResolution(), 300);
    EXPECT_EQ(c->GetResolutionUnit(), RES_PER_INCH);
    EXPECT_EQ(c->GetDocumentUnit(), UNIT_PIXELS);
    EXPECT_EQ(c->GetColorMode(), COLOR_MODE_RGB);
    EXPECT_EQ(c->IsKilnMode(), 0);
    ASSERT_EQ(c->GetObjectCount(), 1);
    CObjectLayer* object = c->GetObject(0);
    EXPECT_EQ(object->GetSize(), CIntPoint(200, 100));
    EXPECT_EQ(object->GetPosition(), CIntPoint(0, 0));
    EXPECT_EQ(object->IsSelected(), 1);
    EXPECT_EQ(object->IsLocked(), 1) << "the LockImage preference";
    EXPECT_EQ(object->GetUndoDepth(), 7);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(kiln_test::LevelPixel(object->GetLevel(0), 10, 10, 0), 255)
        << "filled with the Tools palette's background colour";
    EXPECT_EQ(kiln_test::LevelPixel(object->GetLevel(0), 199, 99, 1), 128);
    EXPECT_EQ(kiln_test::LevelPixel(object->GetLevel(0), 0, 0, 2), 0);
    EXPECT_EQ(ReadSettingDouble(IDS_KEY_NEW_IMAGE_WIDTH, 0), 200);
    EXPECT_EQ(ReadSettingDouble(IDS_KEY_NEW_IMAGE_HEIGHT, 0), 100);
}

TEST_F(ImageSizeDialogsTest, NewImageSizesAreValidOnlyStrictlyBetweenTheBounds)
{
    const char* const widths[] = {"1", "2", "30000", "29999", "abc"};
    std::vector<std::string> memories;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Type(d.m_hwnd, NEWIMAGE_HEIGHT, "400");
        for (const char* width : widths)
        {
            Type(d.m_hwnd, NEWIMAGE_WIDTH, width);
            memories.push_back(Text(d.m_hwnd, NEWIMAGE_MEMORY));
        }
        // OK with an invalid width keeps the dialog open.
        Click(d.m_hwnd, IDOK);
        EXPECT_TRUE(IsWindow(d.m_hwnd));
        memories.push_back(Text(d.m_hwnd, NEWIMAGE_MEMORY));
        Click(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(ShowNewImageDialog(), 1);
    EXPECT_EQ(memories, (std::vector<std::string>{"- - -", "2.3K", "- - -", "34.3M", "- - -",
                                                  "- - -"}));
    EXPECT_TRUE(m_dialogShell.m_newCompositions.empty());
    EXPECT_EQ(ReadSettingDouble(IDS_KEY_NEW_IMAGE_WIDTH, -1), -1) << "Cancel stores nothing";
}

TEST_F(ImageSizeDialogsTest, NewImageUnitsResolutionUnitsAndLargeSizes)
{
    std::vector<std::string> seen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        const HWND h = d.m_hwnd;
        Type(h, NEWIMAGE_WIDTH, "3000");
        Choose(h, NEWIMAGE_UNIT, UNIT_INCHES);
        seen.push_back(Text(h, NEWIMAGE_WIDTH));
        Type(h, NEWIMAGE_WIDTH, "10");
        Type(h, NEWIMAGE_HEIGHT, "10");
        Choose(h, NEWIMAGE_COLOR_MODE, 1);
        seen.push_back(Text(h, NEWIMAGE_MEMORY));
        Choose(h, NEWIMAGE_UNIT, UNIT_PIXELS);
        seen.push_back(Text(h, NEWIMAGE_WIDTH));
        // Just below the bounds in CMYK: more than 2^31 bytes, counted in 64 bits.
        Type(h, NEWIMAGE_WIDTH, "29999");
        Type(h, NEWIMAGE_HEIGHT, "29999");
        seen.push_back(Text(h, NEWIMAGE_MEMORY));
        Type(h, NEWIMAGE_RESOLUTION, "150");
        Choose(h, NEWIMAGE_RESOLUTION_UNIT, RES_PER_CM);
        seen.push_back(Text(h, NEWIMAGE_RESOLUTION));
        Choose(h, NEWIMAGE_RESOLUTION_UNIT, RES_PER_INCH);
        seen.push_back(Text(h, NEWIMAGE_RESOLUTION));
        Click(h, IDCANCEL);
    });
    EXPECT_EQ(ShowNewImageDialog(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"10", "34.3M", "3000", "3433.0M", "59.055",
                                              "150"}));
}

TEST_F(ImageSizeDialogsTest, IndexedIsOfferedInTheDirectWorkModeOnly)
{
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> selections;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        const HWND h = d.m_hwnd;
        Choose(h, NEWIMAGE_COLOR_MODE, 3);
        Choose(h, NEWIMAGE_WORK_MODE, 1);
        lists.push_back(kiln_test::ComboEntriesOf(h, NEWIMAGE_COLOR_MODE));
        selections.push_back(kiln_test::ComboTextOf(h, NEWIMAGE_COLOR_MODE));
        Choose(h, NEWIMAGE_WORK_MODE, 0);
        lists.push_back(kiln_test::ComboEntriesOf(h, NEWIMAGE_COLOR_MODE));
        Click(h, IDCANCEL);
    });
    EXPECT_EQ(ShowNewImageDialog(), 1);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0], (std::vector<std::string>{"RGB", "CMYK", "Grayscale"}));
    EXPECT_EQ(selections, (std::vector<std::string>{"RGB"}));
    EXPECT_EQ(lists[1], (std::vector<std::string>{"RGB", "CMYK", "Grayscale", "Indexed 256"}));
}

TEST_F(ImageSizeDialogsTest, IndexedAsksForThePaletteAndItsCancelKeepsTheDialogOpen)
{
    std::vector<std::string> palettes;
    bool openAfterCancel = false;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Type(d.m_hwnd, NEWIMAGE_WIDTH, "20");
        Type(d.m_hwnd, NEWIMAGE_HEIGHT, "10");
        Choose(d.m_hwnd, NEWIMAGE_COLOR_MODE, 3);
        Click(d.m_hwnd, IDOK);
        openAfterCancel = IsWindow(d.m_hwnd) && IsWindowVisible(d.m_hwnd);
        Click(d.m_hwnd, IDOK);
    });
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        palettes.push_back(Text(d.m_hwnd, PALETTE_ADAPTIVE));
        Click(d.m_hwnd, IDCANCEL);
    });
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        palettes.push_back(Text(d.m_hwnd, PALETTE_ADAPTIVE));
        Click(d.m_hwnd, PALETTE_UNIFORM_666);
        Click(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowNewImageDialog(), 1);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(palettes, (std::vector<std::string>{"Grayscale", "Grayscale"}));
    ASSERT_EQ(m_dialogShell.m_newCompositions.size(), 1u);
    CComposition* c = m_dialogShell.m_newCompositions[0].get();
    EXPECT_EQ(c->GetColorMode(), COLOR_MODE_INDEXED);
    ASSERT_NE(c->GetColorTable(), nullptr);
    // The colour table's own cube: 216 colours, the rest of the entries white.
    const std::uint8_t* second = c->GetColorTable()->GetEntry(1);
    EXPECT_EQ(second[0], 51);
    const std::uint8_t* last = c->GetColorTable()->GetEntry(215);
    EXPECT_EQ(last[0] + last[1] + last[2], 3 * 255);
    const std::uint8_t* rest = c->GetColorTable()->GetEntry(216);
    EXPECT_EQ(rest[0] + rest[1] + rest[2], 3 * 255);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_NEW_IMAGE_MODE, 0), 3);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_INDEX256_MODE, 0), 2);

    // The next dialog offers Indexed 256 again.
    std::string mode;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        mode = kiln_test::ComboTextOf(d.m_hwnd, NEWIMAGE_COLOR_MODE);
        Click(d.m_hwnd, IDCANCEL);
    });
    ShowNewImageDialog();
    EXPECT_EQ(mode, "Indexed 256");
}

TEST_F(ImageSizeDialogsTest, NewImageStoredValuesOutsideTheListsCountAsTheFirstEntries)
{
    WriteSettingInt(IDS_KEY_NEW_IMAGE_UNITS, 7);
    WriteSettingInt(IDS_KEY_NEW_IMAGE_RES_UNITS, -3);
    WriteSettingInt(IDS_KEY_NEW_IMAGE_MODE, 12);
    std::vector<std::string> seen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        seen = {kiln_test::ComboTextOf(d.m_hwnd, NEWIMAGE_UNIT),
                kiln_test::ComboTextOf(d.m_hwnd, NEWIMAGE_RESOLUTION_UNIT),
                kiln_test::ComboTextOf(d.m_hwnd, NEWIMAGE_COLOR_MODE)};
        Click(d.m_hwnd, IDCANCEL);
    });
    ShowNewImageDialog();
    EXPECT_EQ(seen, (std::vector<std::string>{"Pixels", "Pixels/Inch", "RGB"}));
}

TEST_F(ImageSizeDialogsTest, TheKilnWorkModeMakesAKilnModeComposition)
{
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Type(d.m_hwnd, NEWIMAGE_WIDTH, "64");
        Type(d.m_hwnd, NEWIMAGE_HEIGHT, "48");
        Choose(d.m_hwnd, NEWIMAGE_WORK_MODE, 1);
        Click(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowNewImageDialog(), 1);
    ASSERT_EQ(m_dialogShell.m_newCompositions.size(), 1u);
    CComposition* c = m_dialogShell.m_newCompositions[0].get();
    EXPECT_EQ(c->IsKilnMode(), 1);
    EXPECT_EQ(c->GetObject(0)->GetSize(), CIntPoint(64, 48));
    EXPECT_EQ(ReadSettingBool(IDS_KEY_NEW_IMAGE_WORK_MODE, 0), 1);
}

// ---- Resize Document ----

class ResizeImageDialogTest : public kiln_test::CSizeDialogTest
{
protected:
    void SetUp() override
    {
        CSizeDialogTest::SetUp();
        m_document = MakeDocument(400, 200);
        AddObject(m_document.get(), 400, 200);
        MakeActive(m_document.get());
    }
    void TearDown() override
    {
        m_document.reset();
        CSizeDialogTest::TearDown();
    }
    CImageDocument* Document() { return m_document.get(); }
    CIntPoint Size() { return Document()->GetComposition()->GetCompositeImage()->GetLevelSize(0); }
    DocumentPtr m_document;
};

TEST_F(ResizeImageDialogTest, FixedAspectRewritesTheOtherSideAndOkResizesWithUndo)
{
    std::vector<std::string> seen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        const HWND h = d.m_hwnd;
        EXPECT_EQ(d.m_caption, "Resize Document");
        EXPECT_EQ(d.m_templateName, "RESIZEIMAGE_DIALOG");
        EXPECT_EQ(kiln_test::ComboEntriesOf(h, RESIZEIMAGE_UNIT),
                  (std::vector<std::string>{"Pixels", "Inches", "Centimeters", "Picas", "Points",
                                            "Percent"}));
        seen = {Text(h, RESIZEIMAGE_WIDTH), Text(h, RESIZEIMAGE_HEIGHT),
                Text(h, RESIZEIMAGE_RESOLUTION), Text(h, RESIZEIMAGE_MEMORY)};
        EXPECT_EQ(IsDlgButtonChecked(h, RESIZEIMAGE_FIXED_ASPECT), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(h, RESIZEIMAGE_RESIZE_OBJECTS), BST_CHECKED);
        Click(h, RESIZEIMAGE_FIXED_ASPECT);
        Type(h, RESIZEIMAGE_WIDTH, "200");
        seen.push_back(Text(h, RESIZEIMAGE_HEIGHT));
        seen.push_back(Text(h, RESIZEIMAGE_MEMORY));
        Choose(h, RESIZEIMAGE_UNIT, UNIT_PERCENT);
        seen.push_back(Text(h, RESIZEIMAGE_WIDTH));
        seen.push_back(Text(h, RESIZEIMAGE_HEIGHT));
        Type(h, RESIZEIMAGE_RESOLUTION, "150");
        Click(h, IDOK);
    });
    EXPECT_EQ(ShowResizeImageDialog(Document()), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"400", "200", "300", "234.4K", "100", "58.6K",
                                              "50", "50"}));
    // A percentage does not depend on the resolution: 50 percent are 200 x 100 pixels.
    EXPECT_EQ(Size(), CIntPoint(200, 100));
    EXPECT_EQ(Document()->GetComposition()->GetResolution(), 150);
    EXPECT_EQ(m_dialogShell.m_rulerDraws, 1);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_RESIZE_UNITS, 0), UNIT_PERCENT);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_RESIZE_FIXED_ASPECT, 0), 1);
    ASSERT_TRUE(Document()->Undo());
    EXPECT_EQ(Size(), CIntPoint(400, 200));
}

TEST_F(ResizeImageDialogTest, MaintainSizeKeepsThePixelsWhileTheResolutionChanges)
{
    std::vector<std::string> seen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        const HWND h = d.m_hwnd;
        Choose(h, RESIZEIMAGE_UNIT, UNIT_INCHES);
        Type(h, RESIZEIMAGE_WIDTH, "2");
        Click(h, RESIZEIMAGE_MAINTAIN_SIZE);
        seen.push_back(IsDlgButtonChecked(h, RESIZEIMAGE_FIXED_ASPECT) == BST_CHECKED ? "fixed"
                                                                                       : "free");
        seen.push_back(Text(h, RESIZEIMAGE_WIDTH));
        Type(h, RESIZEIMAGE_RESOLUTION, "100");
        seen.push_back(Text(h, RESIZEIMAGE_WIDTH));
        seen.push_back(Text(h, RESIZEIMAGE_HEIGHT));
        Choose(h, RESIZEIMAGE_RESOLUTION_UNIT, RES_PER_CM);
        seen.push_back(Text(h, RESIZEIMAGE_RESOLUTION));
        Click(h, IDOK);
    });
    EXPECT_EQ(ShowResizeImageDialog(Document()), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"fixed", "1.333", "4", "2", "39.37"}));
    EXPECT_EQ(Size(), CIntPoint(400, 200)) << "only the resolution changed";
    // The box's text is taken again as the focus leaves it for OK.
    EXPECT_NEAR(Document()->GetComposition()->GetResolution(), 39.37, 1e-9);
    EXPECT_EQ(Document()->GetComposition()->GetResolutionUnit(), RES_PER_CM);
}

TEST_F(ResizeImageDialogTest, OkIsRefusedWhileAValueIsRefusedAndCancelChangesNothing)
{
    struct Case
    {
        int id;
        const char* text;
    } cases[] = {
        {RESIZEIMAGE_WIDTH, "0"},
        {RESIZEIMAGE_WIDTH, "12.5"},
        {RESIZEIMAGE_HEIGHT, "40000"},
        {RESIZEIMAGE_RESOLUTION, "0"},
        {RESIZEIMAGE_RESOLUTION, "10000"},
    };
    for (const Case& c : cases)
    {
        bool stayed = false;
        std::string memory;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            Type(d.m_hwnd, c.id, c.text);
            memory = Text(d.m_hwnd, RESIZEIMAGE_MEMORY);
            const std::size_t beeps = w32::HarnessBeepLog().size();
            Click(d.m_hwnd, IDOK);
            stayed = IsWindow(d.m_hwnd) && w32::HarnessBeepLog().size() == beeps + 1;
            Click(d.m_hwnd, IDCANCEL);
        });
        EXPECT_EQ(ShowResizeImageDialog(Document()), 1);
        EXPECT_TRUE(stayed) << c.text;
        EXPECT_EQ(memory, "- - -") << c.text;
        EXPECT_EQ(Size(), CIntPoint(400, 200)) << c.text;
        EXPECT_EQ(Document()->GetComposition()->GetResolution(), 300) << c.text;
        EXPECT_EQ(Document()->CanUndo(), 0) << c.text;
        EXPECT_EQ(ReadSettingInt(IDS_KEY_RESIZE_UNITS, -1), -1) << "Cancel stores nothing";
    }
}

TEST_F(ResizeImageDialogTest, AFollowingSideBelowOnePixelRefusesOk)
{
    m_document = MakeDocument(3000, 2);
    MakeActive(m_document.get());
    bool stayed = false;
    std::string memory;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Click(d.m_hwnd, RESIZEIMAGE_FIXED_ASPECT);
        Type(d.m_hwnd, RESIZEIMAGE_WIDTH, "1000");
        memory = Text(d.m_hwnd, RESIZEIMAGE_MEMORY);
        Click(d.m_hwnd, IDOK);
        stayed = IsWindow(d.m_hwnd);
        Click(d.m_hwnd, IDCANCEL);
    });
    ShowResizeImageDialog(Document());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(memory, "- - -");
    EXPECT_EQ(Size(), CIntPoint(3000, 2));
}

} // namespace
