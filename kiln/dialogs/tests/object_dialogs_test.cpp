#include "kiln/dialogs/object_dialogs.h"

#include "kiln/color/color_modes.h"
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

class ObjectDialogsTest : public kiln_test::CSizeDialogTest
{
protected:
    void TearDown() override
    {
        m_document.reset();
        CSizeDialogTest::TearDown();
    }
    // A document of the mode with one object of the size at the position.
    CObjectLayer* Open(int width, int height, int mode = COLOR_MODE_RGB,
                       CIntPoint at = CIntPoint())
    {
        m_document = MakeDocument(1000, 800, 0, nullptr, mode);
        MakeActive(m_document.get());
        return AddObject(m_document.get(), width, height, at);
    }
    CComposition* Composition() { return m_document->GetComposition(); }
    DocumentPtr m_document;
};

// ---- Resize Object ----

TEST_F(ObjectDialogsTest, ResizeObjectFollowsTheAspectAndResizesOnOk)
{
    CObjectLayer* object = Open(400, 200);
    std::vector<std::string> seen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        const HWND h = d.m_hwnd;
        EXPECT_EQ(d.m_caption, "Resize Object");
        EXPECT_EQ(d.m_templateName, "RESIZEOBJECT_DIALOG");
        seen = {Text(h, RESIZEOBJECT_WIDTH), Text(h, RESIZEOBJECT_HEIGHT),
                Text(h, RESIZEOBJECT_MEMORY)};
        EXPECT_EQ(IsDlgButtonChecked(h, RESIZEOBJECT_FIXED_ASPECT), BST_CHECKED);
        Type(h, RESIZEOBJECT_WIDTH, "100");
        seen.push_back(Text(h, RESIZEOBJECT_HEIGHT));
        Choose(h, RESIZEOBJECT_UNIT, UNIT_PERCENT);
        seen.push_back(Text(h, RESIZEOBJECT_WIDTH));
        Type(h, RESIZEOBJECT_WIDTH, "50");
        seen.push_back(Text(h, RESIZEOBJECT_HEIGHT));
        Click(h, IDOK);
    });
    EXPECT_EQ(ShowResizeObjectDialog(m_dialogShell.m_window, object), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"400", "200", "234.4K", "50", "25.00", "50.00"}));
    EXPECT_EQ(m_dialogShell.m_resizedTo, (std::vector<CIntPoint>{CIntPoint(200, 100)}));
    EXPECT_EQ(m_dialogShell.m_resizedObject, object);
    EXPECT_EQ(ReadSettingBool(IDS_KEY_RESIZE_ASPECT, 0), 1);
}

TEST_F(ObjectDialogsTest, ResizeObjectSizesStayWithinOneAndThirtyThousandPixels)
{
    struct Case
    {
        int unit;
        const char* typed;
        const char* shown;
    } cases[] = {
        {UNIT_PIXELS, "40000", "30000"},
        {UNIT_INCHES, "200", "100.00"},
        {UNIT_PIXELS, "0", "1"},
    };
    CObjectLayer* object = Open(400, 200);
    for (const Case& c : cases)
    {
        std::string shown;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            Click(d.m_hwnd, RESIZEOBJECT_FIXED_ASPECT);
            Choose(d.m_hwnd, RESIZEOBJECT_UNIT, c.unit);
            Type(d.m_hwnd, RESIZEOBJECT_WIDTH, c.typed);
            shown = Text(d.m_hwnd, RESIZEOBJECT_WIDTH);
            Click(d.m_hwnd, IDCANCEL);
        });
        ShowResizeObjectDialog(m_dialogShell.m_window, object);
        EXPECT_EQ(shown, c.shown) << c.typed;
    }
    EXPECT_TRUE(m_dialogShell.m_resizedTo.empty()) << "Cancel resizes nothing";
    EXPECT_EQ(ReadSettingBool(IDS_KEY_RESIZE_ASPECT, 1), 1) << "and stores nothing";
}

TEST_F(ObjectDialogsTest, ResizeObjectShowsEveryUnit)
{
    CObjectLayer* object = Open(300, 300);
    std::vector<std::string> seen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        for (int unit = UNIT_INCHES; unit <= UNIT_POINTS; ++unit)
        {
            Choose(d.m_hwnd, RESIZEOBJECT_UNIT, unit);
            seen.push_back(Text(d.m_hwnd, RESIZEOBJECT_WIDTH));
        }
        Click(d.m_hwnd, IDCANCEL);
    });
    ShowResizeObjectDialog(m_dialogShell.m_window, object);
    EXPECT_EQ(seen, (std::vector<std::string>{"1.00", "2.54", "6.00", "72.00"}));
}

TEST_F(ObjectDialogsTest, AFollowingSideKeepsAtLeastOnePixel)
{
    CObjectLayer* object = Open(3000, 2);
    std::string height;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Type(d.m_hwnd, RESIZEOBJECT_WIDTH, "100");
        height = Text(d.m_hwnd, RESIZEOBJECT_HEIGHT);
        Click(d.m_hwnd, IDOK);
    });
    ShowResizeObjectDialog(m_dialogShell.m_window, object);
    EXPECT_EQ(height, "1");
    EXPECT_EQ(m_dialogShell.m_resizedTo, (std::vector<CIntPoint>{CIntPoint(100, 1)}));
}

TEST_F(ObjectDialogsTest, SizeTextsCountInSixtyFourBits)
{
    CObjectLayer* object = Open(400, 200, COLOR_MODE_CMYK);
    std::vector<std::string> seen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Click(d.m_hwnd, RESIZEOBJECT_FIXED_ASPECT);
        Type(d.m_hwnd, RESIZEOBJECT_WIDTH, "30000");
        Type(d.m_hwnd, RESIZEOBJECT_HEIGHT, "30000");
        seen.push_back(Text(d.m_hwnd, RESIZEOBJECT_MEMORY));
        Type(d.m_hwnd, RESIZEOBJECT_HEIGHT, "x");
        seen.push_back(Text(d.m_hwnd, RESIZEOBJECT_MEMORY));
        Click(d.m_hwnd, IDCANCEL);
    });
    ShowResizeObjectDialog(m_dialogShell.m_window, object);
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        Type(d.m_hwnd, NEWOBJECT_WIDTH, "30000");
        Type(d.m_hwnd, NEWOBJECT_HEIGHT, "30000");
        seen.push_back(Text(d.m_hwnd, NEWOBJECT_MEMORY));
        Click(d.m_hwnd, IDCANCEL);
    });
    ShowNewObjectDialog(COLOR_MODE_CMYK, 300, RES_PER_INCH);
    EXPECT_EQ(seen, (std::vector<std::string>{"3433.2M", "- - -", "3433.2M"}));
}

// ---- New Object ----

TEST_F(ObjectDialogsTest, NewObjectTextsAndLimits)
{
    Open(100, 100);
    std::vector<std::string> seen;
    bool stayed = false;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        const HWND h = d.m_hwnd;
        EXPECT_EQ(d.m_caption, "New Object");
        EXPECT_EQ(d.m_templateName, "NEWOBJECT_DIALOG");
        EXPECT_EQ(kiln_test::ComboEntriesOf(h, NEWOBJECT_UNIT),
                  (std::vector<std::string>{"Pixels", "Inches", "Centimeters", "Picas", "Points"}));
        seen = {Text(h, NEWOBJECT_WIDTH), Text(h, NEWOBJECT_HEIGHT)};
        EXPECT_EQ(IsDlgButtonChecked(h, NEWOBJECT_TRANSPARENCY), BST_CHECKED);
        Type(h, NEWOBJECT_WIDTH, "1000");
        Type(h, NEWOBJECT_HEIGHT, "1000");
        seen.push_back(Text(h, NEWOBJECT_MEMORY));
        Type(h, NEWOBJECT_WIDTH, "100");
        Type(h, NEWOBJECT_HEIGHT, "100");
        seen.push_back(Text(h, NEWOBJECT_MEMORY));
        Type(h, NEWOBJECT_WIDTH, "300");
        Choose(h, NEWOBJECT_UNIT, UNIT_POINTS);
        seen.push_back(Text(h, NEWOBJECT_WIDTH));
        Choose(h, NEWOBJECT_UNIT, UNIT_PIXELS);
        Type(h, NEWOBJECT_WIDTH, "40000");
        seen.push_back(Text(h, NEWOBJECT_MEMORY));
        Click(h, IDOK);
        stayed = IsWindow(h) != 0;
        seen.push_back(Text(h, NEWOBJECT_WIDTH));
        Click(h, IDCANCEL);
    });
    EXPECT_EQ(ShowNewObjectDialog(COLOR_MODE_RGB, 300, RES_PER_INCH), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1000", "800", "2.9M", "30.0K", "72", "- - -",
                                              "32767"}));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].m_text, "Number out of range, nearest value will be inserted.");
    EXPECT_EQ(Composition()->GetObjectCount(), 1) << "Cancel adds nothing";
}

TEST_F(ObjectDialogsTest, NewObjectAddsAFilledObjectWithATransparencyChannel)
{
    CObjectLayer* first = Open(100, 100);
    m_dialogShell.m_background = CColor(10, 20, 30, 0);
    m_dialogShell.m_rulerOrigin = CIntPoint(40, 30);
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        // The largest side passes the limits without a message.
        Type(d.m_hwnd, NEWOBJECT_WIDTH, "32767");
        Type(d.m_hwnd, NEWOBJECT_HEIGHT, "20");
        Click(d.m_hwnd, IDOK);
    });
    EXPECT_EQ(ShowNewObjectDialog(COLOR_MODE_RGB, 300, RES_PER_INCH), 1);
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_EQ(Composition()->GetObjectCount(), 2);
    CObjectLayer* object = Composition()->GetTopSelectedObject();
    ASSERT_NE(object, first);
    EXPECT_EQ(first->IsSelected(), 0);
    EXPECT_EQ(object->GetSize(), CIntPoint(32767, 20));
    EXPECT_EQ(object->GetPosition(), CIntPoint(40, 30));
    EXPECT_EQ(object->GetChannelCount(), 4);
    EXPECT_EQ(object->GetUndoDepth(), m_dialogShell.m_undoLevels + 1);
    ASSERT_TRUE(UpdateLevelTiles(object, 0));
    EXPECT_EQ(kiln_test::LevelPixel(object->GetLevel(0), 5, 5, 0), 10);
    EXPECT_EQ(kiln_test::LevelPixel(object->GetLevel(0), 5, 5, 2), 30);
    EXPECT_EQ(kiln_test::LevelPixel(object->GetLevel(0), 5, 5, 3), 0) << "transparent";
    EXPECT_EQ(m_dialogShell.m_allRefreshes, 1);
    EXPECT_EQ(Composition()->IsModified(), 1);
}

// ---- Object Properties ----

TEST_F(ObjectDialogsTest, ObjectPropertiesShowsThePositionInTheDocumentUnitAndMovesOnOk)
{
    CObjectLayer* object = Open(100, 100, COLOR_MODE_RGB, CIntPoint(150, 300));
    object->SetName("Sky");
    Composition()->SetDocumentUnit(UNIT_INCHES);
    std::vector<std::string> seen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        const HWND h = d.m_hwnd;
        EXPECT_EQ(d.m_caption, "Object Properties");
        EXPECT_EQ(d.m_templateName, "OBJOPT_DIALOG");
        seen = {Text(h, OBJOPT_NAME), Text(h, OBJOPT_X), Text(h, OBJOPT_Y),
                kiln_test::ComboTextOf(h, OBJOPT_UNIT)};
        Type(h, OBJOPT_NAME, "Cloud");
        Type(h, OBJOPT_X, "1.5");
        Type(h, OBJOPT_Y, "0.5");
        Click(h, IDOK);
    });
    EXPECT_EQ(ShowObjectOptionsDialog(object), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Sky", "0.50", "1.00", "Inches"}));
    EXPECT_EQ(object->GetPosition(), CIntPoint(450, 150));
    char name[OBJECT_NAME_CHARS + 1] = "";
    object->GetName(name);
    EXPECT_STREQ(name, "Cloud");
    EXPECT_EQ(Composition()->IsModified(), 1);
    EXPECT_EQ(m_dialogShell.m_objectListInvalidations, 1);
    ASSERT_TRUE(m_document->Undo());
    EXPECT_EQ(object->GetPosition(), CIntPoint(150, 300));
}

TEST_F(ObjectDialogsTest, ObjectPropertiesUnitChangesAtOnceAndCancelMovesNothing)
{
    CObjectLayer* object = Open(100, 100, COLOR_MODE_RGB, CIntPoint(150, 300));
    m_dialogShell.m_rulerOrigin = CIntPoint(50, 0);
    Composition()->SetDocumentUnit(UNIT_INCHES);
    Composition()->MarkObjectsModified(0);
    std::vector<std::string> seen;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        seen = {Text(d.m_hwnd, OBJOPT_X)};
        Choose(d.m_hwnd, OBJOPT_UNIT, UNIT_PIXELS);
        seen.push_back(Text(d.m_hwnd, OBJOPT_X));
        seen.push_back(Text(d.m_hwnd, OBJOPT_Y));
        Type(d.m_hwnd, OBJOPT_X, "7");
        Click(d.m_hwnd, IDCANCEL);
    });
    ShowObjectOptionsDialog(object);
    EXPECT_EQ(seen, (std::vector<std::string>{"0.33", "99", "300"}));
    EXPECT_EQ(Composition()->GetDocumentUnit(), UNIT_PIXELS) << "the unit changed at once";
    EXPECT_EQ(object->GetPosition(), CIntPoint(150, 300));
    EXPECT_EQ(m_document->CanUndo(), 0);
    EXPECT_EQ(Composition()->IsModified(), 0);
}

} // namespace
