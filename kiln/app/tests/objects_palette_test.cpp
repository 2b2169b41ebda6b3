// The Objects palette in a group window of the running program, over real documents: its rows
// drawn from the objects, clicks that select, the view and lock columns, opacity and blend mode,
// rows dragged to reorder, onto the new and delete buttons and onto another document's window,
// each with its document undo, and its place read back from the settings.
#include <win32.h>
#include <win32_harness.h>

#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/object_palette_commands.h"
#include "kiln/foundation/settings.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/paint/texture_set.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/palettes/brushes_palette.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/palettes/objects_palette.h"
#include "kiln/palettes/textures_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/program_session.h"
#include "kiln/testing/window_input.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

struct ObjectPlan
{
    CIntRect rect;
    CColor fill;
    const char* name;
};

class ObjectsPaletteTest : public kiln_test::CProgramDocumentTest
{
protected:
    // A white 400 x 300 RGB image holding the objects, bottom first, none selected.
    CDocumentWindow* Open(const std::vector<ObjectPlan>& objects, CIntPoint client,
                          int kiln = 0)
    {
        auto* c = new CComposition(400, 300, 1, 300.0, 0, COLOR_MODE_RGB,
                                   MakeWhiteColor(COLOR_MODE_RGB), kiln, nullptr);
        for (const ObjectPlan& plan : objects)
        {
            auto* object = new CObjectLayer(plan.rect.Width(), plan.rect.Height(),
                                            COLOR_MODE_RGB, plan.fill, 3, 3, kiln);
            EXPECT_TRUE(object->IsValid());
            object->SetName(plan.name);
            // The pixels themselves at every level, so that the thumbnails have something to
            // show.
            for (int level = 0; level < object->GetLevelCount(); ++level)
            {
                const CIntPoint size = object->GetLevel(level)->GetPixelSize();
                CRgbaBitmap pixels(size.x, size.y);
                EXPECT_TRUE(pixels.Fill(plan.fill.GetChannel(0) & 255,
                                        plan.fill.GetChannel(1) & 255,
                                        plan.fill.GetChannel(2) & 255));
                EXPECT_TRUE(object->GetLevel(level)->CopyFromBitmap(&pixels));
            }
            EXPECT_TRUE(c->AddObject(object, plan.rect.TopLeft()));
        }
        c->SetAllSelected(0);
        return OpenCompositionAtOneToOne(c, client);
    }
    std::vector<ObjectPlan> FourObjects()
    {
        return {{CIntRect(10, 10, 74, 74), CColor(255, 0, 0, 0), "Red"},
                {CIntRect(40, 40, 104, 104), CColor(0, 255, 0, 0), "Green"},
                {CIntRect(70, 70, 134, 134), CColor(0, 0, 255, 0), "Blue"},
                {CIntRect(100, 100, 164, 164), CColor(255, 255, 0, 0), "Yellow"}};
    }
    // The palette in a group window right of the documents, 210 x 234 (four rows).
    CObjectsPalette* ShowPalette()
    {
        m_group = new CPaletteGroupWindow(CIntRect(600, 20, 810, 254), true);
        m_palette = new CObjectsPalette(ID_WINDOW_OBJECTS);
        m_group->AddPalette(m_palette);
        m_started = GetPalettes().objects;
        GetPalettes().objects = m_palette;
        // The program's own group windows step aside, so that clicks land on this one.
        for (CWindow* other = FirstPalette(); other; other = NextPalette(other))
            if (other != m_group)
                other->Hide();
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
    void Repaint()
    {
        m_palette->InvalidateList();
        w32::HarnessPumpUntilIdle();
    }
    CIntPoint Screen(CIntPoint client) const { return m_group->ClientToScreenPoint(client); }
    COLORREF At(CIntPoint client) const { return kiln_test::PixelInWindow(m_group, client); }
    // A click of its own: two on one row in a row would be a double click, which opens the
    // row's Object Properties.
    void Click(CIntPoint client)
    {
        w32::HarnessAdvanceClock(GetDoubleClickTime() + 1);
        kiln_test::ClickInWindow(m_group, client);
        w32::HarnessPumpUntilIdle();
    }
    void ClickWith(UINT key, CIntPoint client)
    {
        w32::HarnessKeyDown(key);
        Click(client);
        w32::HarnessKeyUp(key);
        w32::HarnessPumpUntilIdle();
    }
    // Press at a palette point, move through the screen points (each a few times, so that the
    // loops see them), release at the last.
    void DragToScreen(CIntPoint from, const std::vector<CIntPoint>& screen)
    {
        kiln_test::DragThroughScreenPoints(Screen(from), screen);
        w32::HarnessPumpUntilIdle();
    }
    void Drag(CIntPoint from, const std::vector<CIntPoint>& to)
    {
        std::vector<CIntPoint> screen;
        for (CIntPoint p : to)
            screen.push_back(Screen(p));
        DragToScreen(from, screen);
    }
    // The top of list row k and a point inside the row away from its columns.
    static int Top(int k) { return 79 + 39 * k; }
    static CIntPoint InRow(int k) { return CIntPoint(100, Top(k) + 10); }
    static CObjectLayer* Object(CDocumentWindow* w, int i)
    {
        return w->GetComposition()->GetObject(i);
    }
    static std::string Names(CDocumentWindow* w)
    {
        std::string names;
        CComposition* c = w->GetComposition();
        for (int i = 0; i < c->GetObjectCount(); ++i)
        {
            char name[OBJECT_NAME_CHARS + 1] = "";
            c->GetObject(i)->GetName(name);
            names += std::string(i ? " " : "") + name;
        }
        return names;
    }
    static std::string Selection(CDocumentWindow* w)
    {
        std::string marks;
        CComposition* c = w->GetComposition();
        for (int i = 0; i < c->GetObjectCount(); ++i)
            marks += c->GetObject(i)->IsSelected() ? '1' : '0';
        return marks;
    }
    static int UndoKind(CDocumentWindow* w)
    {
        return w->GetDocument()->GetUndoRecord()->m_kind;
    }
    static std::size_t Beeps() { return w32::HarnessBeepLog().size(); }

    CPaletteGroupWindow* m_group = nullptr;
    CObjectsPalette* m_palette = nullptr;
    // The program's own palette, put back after the test's.
    CObjectsPalette* m_started = nullptr;
};

TEST_F(ObjectsPaletteTest, RowsShowTheObjectsTopmostFirstWithTheirPixelsAndMarks)
{
    RunWith([&] {
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        Object(w, 2)->SetSelected(1);  // Blue
        Object(w, 1)->SetVisible(0);   // Green
        Object(w, 0)->SetLocked(1);    // Red
        ShowPalette();
        // Row k shows object 3 - k: its picture fills the 32 x 32 thumbnail at (8, top + 3).
        const COLORREF fills[4] = {RGB(255, 255, 0), RGB(0, 0, 255), RGB(0, 255, 0),
                                   RGB(255, 0, 0)};
        for (int k = 0; k < 4; ++k)
        {
            SCOPED_TRACE(k);
            EXPECT_EQ(At(CIntPoint(8, Top(k) + 3)), fills[k]);
            EXPECT_EQ(At(CIntPoint(8 + 31, Top(k) + 3 + 31)), fills[k]);
            EXPECT_EQ(At(CIntPoint(7, Top(k) + 10)), BLACK);  // the thumbnail's frame
            if (k < 3)  // the last row's separator lies on the palette's bottom edge
            {
                EXPECT_EQ(At(CIntPoint(100, Top(k) + 38)), BLACK);
            }
        }
        // The selected row (Blue) is face-coloured inside a 2-pixel white rim.
        EXPECT_EQ(At(CIntPoint(44, Top(1) + 35)), g_uiFaceColor);
        EXPECT_EQ(At(CIntPoint(1, Top(1) + 1)), WHITE);
        EXPECT_EQ(At(CIntPoint(44, Top(0) + 35)), WHITE);
        // View marks: the check's corner (x + 2, y + 2) from (view divider + 10, top + 19).
        const int view = 210 - 76 + 10;
        const int lock = 210 - 46 + 10;
        EXPECT_EQ(At(CIntPoint(view + 2, Top(0) + 21)), BLACK);
        EXPECT_EQ(At(CIntPoint(view + 2, Top(2) + 21)), WHITE);  // Green is hidden
        EXPECT_EQ(At(CIntPoint(lock + 2, Top(3) + 21)), BLACK);  // Red is locked
        EXPECT_EQ(At(CIntPoint(lock + 2, Top(0) + 21)), WHITE);
        // With a selection the header shows the topmost selected object's values.
        EXPECT_TRUE(m_palette->AreHeaderControlsShown());
        EXPECT_EQ(m_palette->GetControl(6)->GetValue(), 100);
        EXPECT_EQ(m_palette->GetControl(5)->GetValue(), 1);
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, BelowTheLastRowTheListIsHighlightColoured)
{
    RunWith([&] {
        std::vector<ObjectPlan> two = FourObjects();
        two.resize(2);
        CDocumentWindow* w = Open(two, CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        EXPECT_EQ(At(CIntPoint(100, Top(2) + 5)), g_uiHighlightColor);
        EXPECT_EQ(At(CIntPoint(100, 78)), BLACK);  // the header line
        // Nothing selected: the header controls are hidden.
        EXPECT_FALSE(m_palette->AreHeaderControlsShown());
        EXPECT_FALSE(m_palette->GetControl(6)->IsVisible());
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, ClicksSelectAloneByRangeWithShiftAndToggleWithAlt)
{
    RunWith([&] {
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        // Selection marks are bottom first: row 0 is the last mark.
        Click(InRow(2));
        EXPECT_EQ(Selection(w), "0100");
        EXPECT_TRUE(m_palette->AreHeaderControlsShown());
        // Alt on the only selected row keeps it; a plain click moves the selection.
        ClickWith(VK_MENU, InRow(2));
        EXPECT_EQ(Selection(w), "0100");
        Click(InRow(1));
        EXPECT_EQ(Selection(w), "0010");
        // Shift above every selected row: from the clicked row down to the bottommost one.
        Object(w, 0)->SetSelected(1);  // rows 1 and 3
        ClickWith(VK_SHIFT, InRow(0));
        EXPECT_EQ(Selection(w), "1111");
        // Shift below them: from the topmost selected row down to the clicked one.
        Click(InRow(0));
        ClickWith(VK_SHIFT, InRow(2));
        EXPECT_EQ(Selection(w), "0111");
        // Alt toggles one of several.
        ClickWith(VK_MENU, InRow(1));
        EXPECT_EQ(Selection(w), "0101");
        // A row press that is no click: the press below the rows takes nothing.
        Click(CIntPoint(100, Top(3) + 60));
        EXPECT_EQ(Selection(w), "0101");
        EXPECT_EQ(m_palette->GetPressedRow(), -1);
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, ViewAndLockColumnsToggleWithTheObjectAttributesUndo)
{
    RunWith([&] {
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        const int view = 210 - 76 + 15;
        const int lock = 210 - 46 + 15;
        Click(CIntPoint(view, Top(1) + 10));  // Blue
        EXPECT_FALSE(Object(w, 2)->IsVisible());
        EXPECT_EQ(UndoKind(w), UNDO_OBJECT_ATTRIBUTES);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_TRUE(Object(w, 2)->IsVisible());
        // A click 40 pixels below row 0's top, in the lock column, locks row 0 only.
        Click(CIntPoint(lock, Top(0) + 40));
        EXPECT_TRUE(Object(w, 3)->IsLocked());
        EXPECT_FALSE(Object(w, 2)->IsLocked());
        EXPECT_EQ(UndoKind(w), UNDO_OBJECT_ATTRIBUTES);
        Click(CIntPoint(lock, Top(0) + 10));
        EXPECT_FALSE(Object(w, 3)->IsLocked());
        // A selected object cannot be hidden: the press beeps.
        Object(w, 1)->SetSelected(1);
        const std::size_t beeps = Beeps();
        Click(CIntPoint(view, Top(2) + 10));
        EXPECT_TRUE(Object(w, 1)->IsVisible());
        EXPECT_EQ(Beeps(), beeps + 1);
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, OpacityFromTheNumberFieldAndBlendModeFromItsMenu)
{
    RunWith([&] {
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        Click(InRow(0));
        ClickWith(VK_SHIFT, InRow(1));
        auto* field = static_cast<CNumberField*>(m_palette->GetControl(7));
        ASSERT_NE(field->GetEdit(), nullptr);
        SetWindowTextA(field->GetEdit(), "50");
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(Object(w, 3)->GetOpacity(), 127);
        EXPECT_EQ(Object(w, 2)->GetOpacity(), 127);
        EXPECT_EQ(Object(w, 1)->GetOpacity(), 255);
        EXPECT_EQ(m_palette->GetControl(6)->GetValue(), 50);
        // Read back from the object: trunc(127 x 100 / 255) + 1.
        m_palette->RefreshControls();
        EXPECT_EQ(m_palette->GetControl(6)->GetValue(), 50);
        EXPECT_EQ(field->GetValue(), 50);
        // Opacity 0 shows 1.
        Object(w, 3)->SetOpacity(0);
        m_palette->RefreshControls();
        EXPECT_EQ(m_palette->GetControl(6)->GetValue(), 1);
        // "Add" from the blend-mode menu: mode 1 on every selected object, recorded.
        m_palette->OnMenuCommand(IDS_BLEND_MODE_FIRST + 1);
        EXPECT_EQ(m_palette->GetControl(5)->GetValue(), 2);
        EXPECT_EQ(Object(w, 3)->GetBlendMode(), 1);
        EXPECT_EQ(Object(w, 2)->GetBlendMode(), 1);
        EXPECT_EQ(Object(w, 1)->GetBlendMode(), 0);
        EXPECT_EQ(UndoKind(w), UNDO_OBJECT_ATTRIBUTES);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(Object(w, 3)->GetBlendMode(), 0);
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, DraggedRowLandsBelowTheTargetRowAndUndoes)
{
    RunWith([&] {
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        // Yellow (row 0) released on the lower half of row 2 (Green): directly below Green.
        Drag(InRow(0), {CIntPoint(100, Top(1) + 10), CIntPoint(100, Top(2) + 30)});
        EXPECT_EQ(Names(w), "Red Yellow Green Blue");
        EXPECT_EQ(Selection(w), "0100");
        EXPECT_EQ(UndoKind(w), UNDO_STACKING);
        EXPECT_EQ(m_palette->GetPressedRow(), -1);
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(Names(w), "Red Green Blue Yellow");
        // Released above the middle of the first row: no target, nothing moves.
        Drag(InRow(2), {CIntPoint(100, Top(1)), CIntPoint(100, Top(0) + 5)});
        EXPECT_EQ(Names(w), "Red Green Blue Yellow");
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, RowDraggedOntoTheBinDeletesTheSelectionAndOntoNewDuplicates)
{
    RunWith([&] {
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        // The bin (40, 58): Blue is clicked, then deleted; the new topmost object is selected.
        Drag(InRow(1), {CIntPoint(100, Top(0)), CIntPoint(45, 64)});
        EXPECT_EQ(Names(w), "Red Green Yellow");
        EXPECT_EQ(Selection(w), "001");
        EXPECT_FALSE(m_palette->GetControl(10)->IsFocusable());
        ASSERT_TRUE(w->GetDocument()->Undo());
        EXPECT_EQ(Names(w), "Red Green Blue Yellow");
        // The new button (10, 58) duplicates the clicked row's object.
        Drag(InRow(3), {CIntPoint(100, Top(2)), CIntPoint(15, 64)});
        EXPECT_EQ(w->GetComposition()->GetObjectCount(), 5);
        char name[OBJECT_NAME_CHARS + 1] = "";
        w->GetComposition()->GetTopSelectedObject()->GetName(name);
        EXPECT_EQ(std::string(name).substr(0, 3), "Red");
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, RowDroppedOnAnotherDocumentWindowCopiesTheObjectThere)
{
    RunWith([&] {
        CDocumentWindow* target = Open({}, CIntPoint(420, 320));
        ASSERT_NE(target, nullptr);
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(200, 150));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        ASSERT_EQ(g_app->GetActiveDocument(), w->GetDocument());
        // A point of the target's client area outside the source window.
        const CIntPoint drop = target->ClientToScreenPoint(CIntPoint(350, 250));
        ASSERT_EQ(FindDocumentWindowAt(drop), target);
        DragToScreen(InRow(1), {Screen(CIntPoint(100, Top(0))), drop});
        CComposition* c = target->GetComposition();
        ASSERT_EQ(c->GetObjectCount(), 1);
        char name[OBJECT_NAME_CHARS + 1] = "";
        c->GetObject(0)->GetName(name);
        EXPECT_STREQ(name, "Blue");
        EXPECT_EQ(c->GetObject(0)->GetSize(), CIntPoint(64, 64));
        EXPECT_EQ(w->GetComposition()->GetObjectCount(), 4);
        EXPECT_FALSE(CObjectsPalette::GetDragState().windowFramed);
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, SizesSnapToWholeRowsAndThePlaceIsReadBack)
{
    RunWith([&] {
        struct Case
        {
            int height;
            int snapped;
        };
        const Case cases[] = {{0, 156}, {78, 156}, {79, 156}, {156, 156}, {157, 195},
                              {234, 234}, {240, 273}};
        for (const Case& k : cases)
            EXPECT_EQ(CObjectsPalette::SnapHeight(CIntPoint(210, k.height)),
                      CIntPoint(210, k.snapped))
                << k.height;
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        EXPECT_EQ(m_palette->GetSize(), CIntPoint(210, 4 * 39 + 78));
        // A saved height of 78 restores as 156, a saved width of 150 as 210.
        WriteSettingLong(IDS_KEY_LAYERS_BOX_PLACE + PLACE_KEY_SIZE_X, 150);
        WriteSettingLong(IDS_KEY_LAYERS_BOX_PLACE + PLACE_KEY_SIZE_Y, 78);
        WriteSettingInt(IDS_KEY_LAYERS_BOX_PLACE + PLACE_KEY_WINDOW, 0);
        auto* group = new CPaletteGroupWindow(CIntRect(600, 300, 810, 456), true);
        auto* restored = new CObjectsPalette(ID_WINDOW_OBJECTS);
        CPaletteGroupWindow* groups[1] = {group};
        restored->RestorePlace(groups, 1);
        EXPECT_EQ(restored->CPaletteBase::GetSize(), CIntPoint(210, 156));
        // Saved and read back.
        restored->SetSize(CIntPoint(230, 195));
        restored->SavePlace();
        EXPECT_EQ(ReadSettingLong(IDS_KEY_LAYERS_BOX_PLACE + PLACE_KEY_SIZE_X, 0), 230);
        EXPECT_EQ(ReadSettingLong(IDS_KEY_LAYERS_BOX_PLACE + PLACE_KEY_SIZE_Y, 0), 195);
        delete group;
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, FortyObjectsPageByFourRowsAndScrollToRow36)
{
    RunWith([&] {
        std::vector<ObjectPlan> many;
        for (int i = 0; i < 40; ++i)
            many.push_back({CIntRect(i, i, i + 16, i + 16), CColor(i * 6, 0, 0, 0), "Object"});
        CDocumentWindow* w = Open(many, CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        auto* bar = static_cast<CScrollBarControl*>(m_palette->GetControl(9));
        EXPECT_EQ(bar->GetMaximum(), 36);
        // Scrolled to the end, row 36 is the top row: object 40 - 36 - 1 = 3.
        m_palette->GetController()->SetFirstVisibleRow(36);
        Repaint();
        EXPECT_EQ(At(CIntPoint(8, Top(0) + 3)), RGB(18, 0, 0));
        // A click on the top visible row selects row 36.
        Click(InRow(0));
        EXPECT_TRUE(Object(w, 3)->IsSelected());
        m_palette->GetController()->SetFirstVisibleRow(0);
        HidePalette();
    });
}

// Names asked for are taken as proposed.
class CAcceptingNameEntry final : public INameEntry
{
public:
    bool AskName(int, int, char* name, int) override
    {
        m_asked.push_back(name);
        return true;
    }
    std::vector<std::string> m_asked;
};

TEST_F(ObjectsPaletteTest, RowsDroppedOnTheBrushesAndTexturesPalettesGiveThemTheObjectsPicture)
{
    RunWith([&] {
        CBrushesPalette* brushes = GetPalettes().brushes;
        CTexturesPalette* textures = GetPalettes().textures;
        if (!brushes || !textures || !brushes->GetManager() || !textures->GetTextureSet())
            GTEST_SKIP() << "the program has no brush sets or textures here";
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        Object(w, 0)->SetSelected(1);  // Red: the drops take the pressed row, not the selection
        auto* brushGroup = static_cast<CPaletteGroupWindow*>(brushes->GetHostWindow());
        ASSERT_NE(brushGroup, nullptr);
        brushGroup->SetPosition(CIntPoint(300, 400));
        brushes->ShowAsFrontTab();
        w32::HarnessPumpUntilIdle();
        const CIntPoint overBrushes = brushGroup->ClientToScreenPoint(CIntPoint(40, 60));
        ASSERT_EQ(FindPaletteAt(overBrushes), brushGroup);
        CBrushSetManager* manager = brushes->GetManager();
        const int current = manager->GetCurrentSetIndex();
        DragToScreen(InRow(1), {Screen(CIntPoint(100, Top(0))), overBrushes});  // Blue
        CThumbnail* picture = manager->GetSetThumbnail(current);
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->Lock());
        EXPECT_EQ(*picture->GetRedPixel(32, 32), 0);
        EXPECT_EQ(*picture->GetGreenPixel(32, 32), 0);
        EXPECT_EQ(*picture->GetBluePixel(32, 32), 255);
        picture->Unlock();
        EXPECT_FALSE(CObjectsPalette::GetDragState().brushesLit);
        EXPECT_EQ(Selection(w), "1000");

        // The same row onto the Textures palette: a new texture named after the object.
        INameEntry* names = g_nameEntryService.Get();
        CAcceptingNameEntry accepting;
        g_nameEntryService.Install(&accepting);
        auto* textureGroup = static_cast<CPaletteGroupWindow*>(textures->GetHostWindow());
        ASSERT_NE(textureGroup, nullptr);
        textureGroup->SetPosition(CIntPoint(300, 400));
        textures->ShowAsFrontTab();
        w32::HarnessPumpUntilIdle();
        const CIntPoint overTextures = textureGroup->ClientToScreenPoint(CIntPoint(40, 60));
        ASSERT_EQ(FindPaletteAt(overTextures), textureGroup);
        CTextureSet* set = textures->GetTextureSet();
        const int count = set->GetCount();
        // Pressed away from the first press, so that it is no double click.
        DragToScreen(CIntPoint(60, Top(1) + 25), {Screen(CIntPoint(100, Top(0))), overTextures});
        if (names)
            g_nameEntryService.Install(names);
        else
            g_nameEntryService.Remove();
        EXPECT_EQ(accepting.m_asked, std::vector<std::string>{"Blue"});
        ASSERT_EQ(set->GetCount(), count + 1);
        EXPECT_STREQ(set->EntryName(count), "Blue");
        EXPECT_FALSE(CObjectsPalette::GetDragState().texturesLit);
        set->DeleteEntry(count);
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, TheGrowCornerResizesToWholeRows)
{
    RunWith([&] {
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        // From 210 x 234, the corner dragged 30 right and 50 down: 240 x 284 snaps to 312.
        Drag(CIntPoint(205, 230), {CIntPoint(220, 250), CIntPoint(235, 280)});
        EXPECT_EQ(m_palette->CPaletteBase::GetSize(), CIntPoint(240, 312));
        EXPECT_EQ(m_palette->GetControl(13)->GetPosition().x, 240 - 42);
        EXPECT_EQ(m_palette->GetControl(14)->GetPosition(), CIntPoint(240 - 15, 28));
        EXPECT_EQ(m_palette->GetPressedRow(), -1);
        // The lock column moved with the width.
        Click(CIntPoint(240 - 46 + 15, Top(0) + 10));
        EXPECT_TRUE(Object(w, 3)->IsLocked());
        HidePalette();
    });
}

bool Greyed(CPopupMenu* menu, int position)
{
    return (GetMenuState(menu->GetHandle(), static_cast<UINT>(position - 1), MF_BYPOSITION) &
            MF_GRAYED) != 0;
}

TEST_F(ObjectsPaletteTest, MenuItemsFollowTheSelectionAndTheWorkMode)
{
    RunWith([&] {
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320));
        ASSERT_NE(w, nullptr);
        ShowPalette();
        CPopupMenu* menu = m_palette->GetMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetItemCount(), 3);
        ASSERT_NE(m_palette->GetControl(14), nullptr);
        auto states = [&]
        {
            m_palette->DisableMenuItems();
            m_palette->UpdateMenuItems();
            return std::string(Greyed(menu, 1) ? "-" : "1") + (Greyed(menu, 2) ? "-" : "2") +
                   (Greyed(menu, 3) ? "-" : "3");
        };
        // Direct mode, nothing selected: only Drop Objects.
        EXPECT_EQ(states(), "--3");
        // A click refreshes the items by itself.
        Click(InRow(0));
        EXPECT_FALSE(Greyed(menu, 1));
        Click(InRow(1));
        EXPECT_EQ(states(), "1-3");
        // Every object selected: nothing to drop into.
        w->GetComposition()->SetAllSelected(1);
        EXPECT_EQ(states(), "1--");
        HidePalette();
    });
}

TEST_F(ObjectsPaletteTest, InTheKilnModeDropObjectsIsGrey)
{
    RunWith([&] {
        CDocumentWindow* w = Open(FourObjects(), CIntPoint(420, 320), 1);
        ASSERT_NE(w, nullptr);
        ShowPalette();
        Click(InRow(0));
        m_palette->DisableMenuItems();
        m_palette->UpdateMenuItems();
        EXPECT_FALSE(Greyed(m_palette->GetMenu(), 1));
        EXPECT_TRUE(Greyed(m_palette->GetMenu(), 3));
        // Its rows show the Kiln-mode objects' pictures too.
        EXPECT_EQ(At(CIntPoint(8 + 16, Top(1) + 3 + 16)), RGB(0, 0, 255));
        HidePalette();
    });
}

// The program's own Objects palette, refreshed by the documents through the shell.
class ObjectsPaletteSessionTest : public kiln_test::CProgramSessionTest
{
};

TEST_F(ObjectsPaletteSessionTest, TheStartedPaletteFollowsTheActiveDocumentsObjects)
{
    WhenIdle([&] {
        CObjectsPalette* palette = GetPalettes().objects;
        ASSERT_NE(palette, nullptr);
        ASSERT_NE(palette->GetController(), nullptr);
        palette->ShowAsFrontTab();
        w32::HarnessPumpUntilIdle();
        auto* c = new CComposition(200, 150, 1, 300.0, 0, COLOR_MODE_RGB,
                                   MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(c->AddObject(new CObjectLayer(16, 16, COLOR_MODE_RGB,
                                                      MakeWhiteColor(COLOR_MODE_RGB), 3, 3, 0),
                                     CIntPoint(i, i)));
        c->SetAllSelected(0);
        c->GetObject(11)->SetSelected(1);
        CDocumentWindow* w = OpenComposition(c, CIntPoint(300, 200));
        ASSERT_NE(w, nullptr);
        w32::HarnessPumpUntilIdle();
        auto* bar = static_cast<CScrollBarControl*>(palette->GetControl(9));
        const int page = (palette->CPaletteBase::GetSize().y - 78) / 38;
        EXPECT_EQ(bar->GetMaximum(), 12 - page);
        // The document deletes the selected object and tells the palette.
        w->GetDocument()->DeleteSelectedObjects();
        // The window's pending refreshes run with its render job.
        for (int i = 0; i < 5; ++i)
        {
            w32::HarnessAdvanceClock(500);
            w32::HarnessPumpUntilIdle();
        }
        ASSERT_EQ(c->GetObjectCount(), 11);
        EXPECT_EQ(bar->GetMaximum(), 11 - page);
        CloseAllDocumentWindows();
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace
