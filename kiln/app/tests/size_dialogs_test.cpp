// New Image, Resize Document, Palette Options and the object dialogs opened by their commands in
// the running program, on real documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/image_size_dialogs.h"
#include "kiln/dialogs/object_dialogs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/units.h"
#include "kiln/palettes/objects_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/ribbon.h"
#include "kiln/palettes/tools_palette.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/testing/program_session.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/ui/palette_group_window.h"

namespace
{

using w32::HarnessDialog;

std::string Text(HWND dialog, int id)
{
    return w32::HarnessItemText(dialog, id);
}

void Type(HWND dialog, int id, const char* text)
{
    w32::HarnessTypeIntoItem(dialog, id, text);
    w32::HarnessPumpUntilIdle();
}

void Click(HWND dialog, int id)
{
    w32::HarnessClickItem(dialog, id);
    w32::HarnessPumpUntilIdle();
}

class SizeDialogsTest : public kiln_test::CProgramDocumentTest
{
protected:
    // A white 300 x 200 RGB image at 300 pixels per inch, document unit Inches, with one
    // selected object of 300 x 200 at (0, 0) painted with a pattern.
    CDocumentWindow* Open()
    {
        auto* c = new CComposition(300, 200, UNIT_INCHES, 300.0, RES_PER_INCH, COLOR_MODE_RGB,
                                   MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        auto* object = new CObjectLayer(300, 200, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                                        3, 3, 0);
        for (int ch = 0; ch < 3; ++ch)
            kiln_test::PaintLevel(object->GetLevel(0), ch,
                                  [ch](int x, int y) { return (x * (ch + 1) + y) & 255; });
        EXPECT_EQ(c->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        CDocumentWindow* w = OpenCompositionAtOneToOne(c, CIntPoint(400, 300));
        // A document untouched since it was opened.
        c->MarkObjectsModified(0);
        return w;
    }
    static CImageDocument* Active() { return g_app->GetActiveDocument(); }
    static CComposition* Composition() { return Active()->GetComposition(); }
    static CObjectLayer* Object(int i = 0) { return Composition()->GetObject(i); }
    static CIntPoint ImageSize()
    {
        return Composition()->GetCompositeImage()->GetLevelSize(0);
    }
    // The command as the menu sends it, after the menu was brought up to date.
    static void Command(int id)
    {
        g_app->DisableMenus();
        g_app->UpdateMenus();
        g_app->RouteCommand(id);
    }
    static std::size_t Beeps() { return w32::HarnessBeepLog().size(); }
    // The next dialog's caption is noted and it is cancelled.
    void CancelNextDialog()
    {
        w32::HarnessQueueDialogScript([this](const HarnessDialog& d) {
            m_captions.push_back(d.m_caption);
            Click(d.m_hwnd, IDCANCEL);
        });
    }
    // The undo record's kind and the modified flag stay as they were.
    void ExpectUntouched(int kind)
    {
        EXPECT_EQ(Active()->GetUndoRecord()->m_kind, kind);
        EXPECT_EQ(Composition()->IsModified(), 0);
    }

    std::vector<std::string> m_captions;
};

TEST_F(SizeDialogsTest, FileNewAndTheRibbonMakeAnUntitledDocumentOfTheBackgroundColour)
{
    RunWith([&] {
        g_app->DisableMenus();
        g_app->UpdateMenus();
        EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_FILE_NEW));
        // Cancelled: no document.
        CancelNextDialog();
        Command(ID_FILE_NEW);
        EXPECT_EQ(Active(), nullptr);
        // The Ribbon's first button is New.
        ASSERT_NE(GetPalettes().ribbon, nullptr);
        EXPECT_EQ(GetRibbonButtonCommand(1), ID_FILE_NEW);
        CancelNextDialog();
        GetPalettes().ribbon->OnControlNotify(1);
        EXPECT_EQ(m_captions, (std::vector<std::string>{"New Image", "New Image"}));
        EXPECT_EQ(Active(), nullptr);

        w32::HarnessQueueDialogScript([](const HarnessDialog& d) {
            Type(d.m_hwnd, NEWIMAGE_WIDTH, "120");
            Type(d.m_hwnd, NEWIMAGE_HEIGHT, "80");
            Type(d.m_hwnd, NEWIMAGE_RESOLUTION, "150");
            Click(d.m_hwnd, IDOK);
        });
        Command(ID_FILE_NEW);
        ASSERT_NE(Active(), nullptr);
        EXPECT_FALSE(Active()->HasFilePath()) << "untitled";
        ASSERT_NE(Active()->GetView(), nullptr);
        EXPECT_EQ(ImageSize(), CIntPoint(120, 80));
        EXPECT_EQ(Composition()->GetResolution(), 150);
        ASSERT_EQ(Composition()->GetObjectCount(), 1);
        CColor background;
        GetPalettes().tools->GetColor(COLOR_MODE_RGB, &background);
        ASSERT_TRUE(UpdateLevelTiles(Object(), 0));
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(kiln_test::LevelPixel(Object()->GetLevel(0), 60, 40, ch),
                      background.GetChannel(ch) & 255)
                << ch;
    });
}

TEST_F(SizeDialogsTest, ResizeDocumentChangesSizeAndResolutionWithUndo)
{
    RunWith([&] {
        Open();
        const int kind = Active()->GetUndoRecord()->m_kind;
        CancelNextDialog();
        Command(ID_MODIFY_RESIZE_DOCUMENT);
        EXPECT_EQ(m_captions, (std::vector<std::string>{"Resize Document"}));
        ExpectUntouched(kind);
        EXPECT_EQ(ImageSize(), CIntPoint(300, 200));

        w32::HarnessQueueDialogScript([](const HarnessDialog& d) {
            Click(d.m_hwnd, RESIZEIMAGE_FIXED_ASPECT);
            Type(d.m_hwnd, RESIZEIMAGE_WIDTH, "150");
            Type(d.m_hwnd, RESIZEIMAGE_RESOLUTION, "150");
            Click(d.m_hwnd, IDOK);
        });
        Command(ID_MODIFY_RESIZE_DOCUMENT);
        EXPECT_EQ(ImageSize(), CIntPoint(150, 100));
        EXPECT_EQ(Object()->GetSize(), CIntPoint(150, 100)) << "Resize Objects";
        EXPECT_EQ(Composition()->GetResolution(), 150);
        EXPECT_EQ(Composition()->IsModified(), 1);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(ImageSize(), CIntPoint(300, 200));
        EXPECT_EQ(Object()->GetSize(), CIntPoint(300, 200));
    });
}

TEST_F(SizeDialogsTest, ResizeObjectResizesTheTopSelectedObjectWithUndo)
{
    RunWith([&] {
        Open();
        const int kind = Active()->GetUndoRecord()->m_kind;
        CancelNextDialog();
        Command(ID_MODIFY_RESIZE_OBJECT);
        EXPECT_EQ(m_captions, (std::vector<std::string>{"Resize Object"}));
        ExpectUntouched(kind);

        w32::HarnessQueueDialogScript([](const HarnessDialog& d) {
            Type(d.m_hwnd, RESIZEOBJECT_WIDTH, "150");
            EXPECT_EQ(Text(d.m_hwnd, RESIZEOBJECT_HEIGHT), "100");
            Click(d.m_hwnd, IDOK);
        });
        Command(ID_MODIFY_RESIZE_OBJECT);
        EXPECT_EQ(Object()->GetSize(), CIntPoint(150, 100));
        EXPECT_EQ(ImageSize(), CIntPoint(300, 200)) << "the document keeps its size";
        EXPECT_EQ(Composition()->IsModified(), 1);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(Object()->GetSize(), CIntPoint(300, 200));
    });
}

TEST_F(SizeDialogsTest, TheConversionToIndexedAsksForThePalette)
{
    RunWith([&] {
        Open();
        const int kind = Active()->GetUndoRecord()->m_kind;
        std::vector<std::string> firsts;
        w32::HarnessQueueDialogScript([&](const HarnessDialog& d) {
            firsts.push_back(d.m_caption + ": " + Text(d.m_hwnd, PALETTE_ADAPTIVE));
            Click(d.m_hwnd, IDCANCEL);
        });
        Command(ID_MODIFY_INDEXED);
        EXPECT_EQ(Active()->GetColorMode(), COLOR_MODE_RGB);
        ExpectUntouched(kind);

        w32::HarnessQueueDialogScript([&](const HarnessDialog& d) {
            Click(d.m_hwnd, PALETTE_UNIFORM_884);
            Click(d.m_hwnd, IDOK);
        });
        Command(ID_MODIFY_INDEXED);
        EXPECT_EQ(firsts, (std::vector<std::string>{"Palette Options: Adaptive"}));
        EXPECT_EQ(Active()->GetColorMode(), COLOR_MODE_INDEXED);
        ASSERT_NE(Composition()->GetColorTable(), nullptr);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(Active()->GetColorMode(), COLOR_MODE_RGB);
    });
}

// ---- the Objects palette and the canvas ----

class SizeDialogsPaletteTest : public SizeDialogsTest
{
protected:
    // The program's Objects palette in a group window of its own, right of the documents.
    CObjectsPalette* ShowPalette()
    {
        m_group = new CPaletteGroupWindow(CIntRect(600, 20, 810, 254), true);
        m_palette = new CObjectsPalette(ID_WINDOW_OBJECTS);
        m_group->AddPalette(m_palette);
        m_started = GetPalettes().objects;
        GetPalettes().objects = m_palette;
        m_palette->ShowAsFrontTab();
        m_palette->SetSize(CIntPoint(210, 234));
        m_palette->Refresh();
        w32::HarnessPumpUntilIdle();
        return m_palette;
    }
    void HidePalette()
    {
        GetPalettes().objects = m_started;
        delete m_group;
        m_group = nullptr;
        m_palette = nullptr;
    }
    // A point inside the first list row, away from its columns.
    static CIntPoint InFirstRow() { return CIntPoint(100, 89); }

    CPaletteGroupWindow* m_group = nullptr;
    CObjectsPalette* m_palette = nullptr;
    CObjectsPalette* m_started = nullptr;
};

TEST_F(SizeDialogsPaletteTest, TheNewButtonAddsAnObjectWithATransparencyChannel)
{
    RunWith([&] {
        Open();
        CObjectsPalette* palette = ShowPalette();
        const int kind = Active()->GetUndoRecord()->m_kind;
        CancelNextDialog();
        palette->OnControlNotify(11);
        EXPECT_EQ(m_captions, (std::vector<std::string>{"New Object"}));
        EXPECT_EQ(Composition()->GetObjectCount(), 1);
        ExpectUntouched(kind);

        w32::HarnessQueueDialogScript([](const HarnessDialog& d) {
            EXPECT_EQ(Text(d.m_hwnd, NEWOBJECT_WIDTH), "300");
            Type(d.m_hwnd, NEWOBJECT_WIDTH, "50");
            Type(d.m_hwnd, NEWOBJECT_HEIGHT, "40");
            Click(d.m_hwnd, IDOK);
        });
        palette->OnControlNotify(11);
        ASSERT_EQ(Composition()->GetObjectCount(), 2);
        CObjectLayer* added = Composition()->GetTopSelectedObject();
        ASSERT_NE(added, Object(0));
        EXPECT_EQ(Object(0)->IsSelected(), 0);
        EXPECT_EQ(added->GetSize(), CIntPoint(50, 40));
        EXPECT_EQ(added->GetChannelCount(), 4);
        EXPECT_EQ(added->GetPosition(), Active()->GetView()->GetRulerOrigin());
        ASSERT_TRUE(UpdateLevelTiles(added, 0));
        EXPECT_EQ(kiln_test::LevelPixel(added->GetLevel(0), 10, 10, 3), 0);
        EXPECT_EQ(Composition()->IsModified(), 1);
        HidePalette();
    });
}

TEST_F(SizeDialogsPaletteTest, ADoubleClickOnARowRenamesAndMovesTheObjectWithUndo)
{
    RunWith([&] {
        Open();
        CObjectsPalette* palette = ShowPalette();
        const int kind = Active()->GetUndoRecord()->m_kind;
        std::size_t beeps = Beeps();
        CancelNextDialog();
        palette->OnDoubleClick(InFirstRow());
        EXPECT_EQ(m_captions, (std::vector<std::string>{"Object Properties"}));
        EXPECT_EQ(Beeps(), beeps) << "no longer refused";
        ExpectUntouched(kind);

        std::vector<std::string> seen;
        w32::HarnessQueueDialogScript([&](const HarnessDialog& d) {
            seen = {Text(d.m_hwnd, OBJOPT_X), Text(d.m_hwnd, OBJOPT_Y)};
            Type(d.m_hwnd, OBJOPT_NAME, "Moved");
            Type(d.m_hwnd, OBJOPT_X, "0.5");
            Type(d.m_hwnd, OBJOPT_Y, "0.1");
            Click(d.m_hwnd, IDOK);
        });
        palette->OnDoubleClick(InFirstRow());
        EXPECT_EQ(seen, (std::vector<std::string>{"0.00", "0.00"}));
        EXPECT_EQ(Object()->GetPosition(), CIntPoint(150, 30));
        char name[OBJECT_NAME_CHARS + 1] = "";
        Object()->GetName(name);
        EXPECT_STREQ(name, "Moved");
        EXPECT_EQ(Composition()->IsModified(), 1);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(Object()->GetPosition(), CIntPoint(0, 0));
        HidePalette();
    });
}

TEST_F(SizeDialogsPaletteTest, TheSelectToolsDoubleClickOpensObjectPropertiesAndResizeItsDialog)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        const int kind = Active()->GetUndoRecord()->m_kind;
        const std::size_t beeps = Beeps();
        for (int tool : {TOOLNO_SELECT, TOOLNO_RESIZE})
        {
            g_app->SetCurrentTool(tool);
            CancelNextDialog();
            w->OnDoubleClick(w->ImagePointToView(CIntPoint(100, 100)));
        }
        EXPECT_EQ(m_captions, (std::vector<std::string>{"Object Properties", "Resize Object"}));
        EXPECT_EQ(Beeps(), beeps);
        ExpectUntouched(kind);
        EXPECT_EQ(Object()->GetSize(), CIntPoint(300, 200));

        g_app->SetCurrentTool(TOOLNO_SELECT);
        w32::HarnessQueueDialogScript([](const HarnessDialog& d) {
            Type(d.m_hwnd, OBJOPT_X, "0.2");
            Click(d.m_hwnd, IDOK);
        });
        w->OnDoubleClick(w->ImagePointToView(CIntPoint(100, 100)));
        EXPECT_EQ(Object()->GetPosition(), CIntPoint(60, 0));
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(Object()->GetPosition(), CIntPoint(0, 0));
    });
}

TEST_F(SizeDialogsPaletteTest, TheObjectMenusPropertiesOpensObjectPropertiesForItsTarget)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        // The menu opened over the object and closed again: the object is its target.
        w32::HarnessKeyPress(VK_ESCAPE);
        w->ShowObjectMenu(w->ImagePointToView(CIntPoint(100, 100)));
        w32::HarnessPumpUntilIdle();
        ASSERT_EQ(w->GetObjectMenuTarget(), Object());
        w32::HarnessQueueDialogScript([this](const HarnessDialog& d) {
            m_captions.push_back(d.m_caption);
            Type(d.m_hwnd, OBJOPT_NAME, "From the menu");
            Click(d.m_hwnd, IDOK);
        });
        EXPECT_EQ(w->OnObjectMenuCommand(IDS_OBJECT_MENU_PROPERTIES), 1);
        EXPECT_EQ(m_captions, (std::vector<std::string>{"Object Properties"}));
        EXPECT_EQ(w->GetObjectMenuTarget(), nullptr);
        char name[OBJECT_NAME_CHARS + 1] = "";
        Object()->GetName(name);
        EXPECT_STREQ(name, "From the menu");
    });
}

} // namespace
