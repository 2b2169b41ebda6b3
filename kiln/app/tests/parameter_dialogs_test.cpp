// The parameter dialog, Selective Color and Channel Options opened by their commands on real
// documents of the running program and driven through their boxes, sliders and buttons: the
// pixels and records they leave, Edit > Undo, the kept values, Repeat Last Filter, the colour
// table of an indexed document, and cancelled previews that leave the document as it was.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_commdlg.h>
#include <win32_harness.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/builtin_filter_commands.h"
#include "kiln/app/document_window.h"
#include "kiln/app/effects_menu.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/app/shell_globals.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/dialogs/channel_options_dialog.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/parameter_dialog.h"
#include "kiln/dialogs/selective_color_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/foundation/color_values.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/palettes/channels_context.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_dialogs.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/dialog_choices.h"
#include "kiln/testing/engine_test_support.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/testing/program_session.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/dialog_items.h"

namespace
{

using Pixels = std::vector<int>;
using Values = std::vector<std::int32_t>;

using kiln_test::AllPixels;

std::vector<int> JournalIds(CObjectLayer* object)
{
    return engine_test::JournalIds(object->GetJournal(), GetOperationRegistry());
}

// The int parameters of the object's records of the operation, oldest first.
std::vector<Values> Records(CObjectLayer* object, int id)
{
    std::vector<Values> records;
    COperationJournal* journal = object->GetJournal();
    for (int i = 0; i < journal->GetCount(); ++i)
    {
        std::uint8_t bytes[MAX_RECORD_BYTES] = {};
        int position = -1;
        int length = 0;
        if (!journal->GetRecord(i, &position, bytes, &length) ||
            GetOperationRegistry()->GetIdAt(position) != id)
            continue;
        Values values(static_cast<std::size_t>(length) / sizeof(std::int32_t));
        std::memcpy(values.data(), bytes, values.size() * sizeof(std::int32_t));
        records.push_back(values);
    }
    return records;
}

class ParameterDialogsTest : public kiln_test::CProgramDocumentTest
{
protected:
    // A 64 x 48 document of one selected object painted with a pattern per channel.
    static CDocumentWindow* Open(int mode = COLOR_MODE_RGB)
    {
        CColorTable* table = nullptr;
        if (mode == COLOR_MODE_INDEXED)
        {
            table = new CColorTable;
            table->SetGrayRamp();
        }
        auto* composition =
            new CComposition(64, 48, 1, 300.0, 0, mode, MakeWhiteColor(mode), 0, table);
        auto* object =
            new CObjectLayer(64, 48, mode, MakeWhiteColor(mode), GetModeChannelCount(mode), 3, 0);
        for (int c = 0; c < GetModeChannelCount(mode); ++c)
            kiln_test::PaintLevel(object->GetLevel(0), c,
                                  [c](int x, int y) { return (x * (c + 3) + y * 5) & 255; });
        EXPECT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        CDocumentWindow* window = OpenComposition(composition, CIntPoint(300, 200));
        w32::HarnessPumpUntilIdle();
        return window;
    }
    static CImageDocument* Document() { return g_app->GetActiveDocument(); }
    static CObjectLayer* Object() { return Document()->GetComposition()->GetObject(0); }
    static void Command(int id)
    {
        g_app->DisableMenus();
        g_app->UpdateMenus();
        g_app->RouteCommand(id);
        w32::HarnessPumpUntilIdle();
    }
    // The Effects entry of the callback run as its menu item runs it.
    static void RunEntry(BuiltinFilterCallback callback)
    {
        const CFilterCategoryList* registry = g_app->GetFilterRegistry();
        for (int c = 0; c < registry->GetCategoryCount(); ++c)
            for (int i = 0; const CPlugInEntry* entry = registry->GetFilter(c, i); ++i)
                if (entry->GetCallback() == callback)
                {
                    g_app->RunEffectsCommand(c, i);
                    w32::HarnessPumpUntilIdle();
                    return;
                }
        ADD_FAILURE() << "no entry";
    }
    static HWND Dialog() { return g_app->GetModelessDialog(); }
    static void Type(HWND dialog, int id, const char* text)
    {
        kiln_test::TypeIntoField(dialog, id, text);
    }
    static void Press(HWND dialog, int id) { kiln_test::PressItem(dialog, id); }
    static std::string Text(HWND dialog, int id) { return w32::HarnessItemText(dialog, id); }
    // Presses on the slider under a label and its box and drags it by the offsets.
    static void DragSlider(HWND dialog, int labelId, int boxId, int fromOffset, int toOffset)
    {
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(dialog, labelId, boxId, &x, &y, &width);
        POINT from{x + fromOffset, y + 2}, to{x + toOffset, y + 2};
        ClientToScreen(dialog, &from);
        ClientToScreen(dialog, &to);
        // Every look at the mouse takes one event, and the program's background work looks
        // too: the press and the end rest on the spot so that the slider's loop sees both.
        w32::HarnessMouseMove(from.x, from.y);
        w32::HarnessMouseDown(from.x, from.y);
        for (int i = 0; i < 8; ++i)
            w32::HarnessMouseMove(from.x, from.y);
        w32::HarnessMouseMove((from.x + to.x) / 2, to.y);
        for (int i = 0; i < 8; ++i)
            w32::HarnessMouseMove(to.x, to.y);
        w32::HarnessMouseUp(to.x, to.y);
        w32::HarnessPumpUntilIdle();
    }
    static std::unique_ptr<CColorTable> TableCopy()
    {
        return std::unique_ptr<CColorTable>(Document()->GetComposition()->GetColorTable()->Clone());
    }
};

// In the document and in the Preview palette.
TEST_F(ParameterDialogsTest, ThresholdThroughTheDialogGivesThePixelsOfTheFilterRunDirectly)
{
    RunWith([&] {
        for (int palette : {0, 1})
        {
            CloseAllDocumentWindows();
            Open();
            g_app->SetUsePreviewBox(palette);
            CObjectLayer* object = Object();
            ASSERT_EQ(Document()->FlipHorizontal(), 1);
            const Pixels before = AllPixels(object);
            EXPECT_EQ(OnFilterThreshold(), 1);
            HWND dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog, GetParameterDialog());
            EXPECT_EQ(Text(dialog, ParameterBoxId(0)), palette ? "100" : "128")
                << "the description's start value, then the kept one";
            Type(dialog, ParameterBoxId(0), "100");
            EXPECT_EQ(Records(object, OP_THRESHOLD).size(), palette ? 0u : 1u)
                << "the preview in the document or in the palette";
            Press(dialog, IDOK);
            EXPECT_EQ(Dialog(), nullptr) << "closed";
            EXPECT_EQ(Records(object, OP_THRESHOLD), (std::vector<Values>{{100}}))
                << "one record: the preview's step was taken back";
            EXPECT_EQ(Document()->GetUndoRecord()->m_kind, UNDO_NONE) << "the object edit began";
            EXPECT_EQ(Document()->GetComposition()->IsModified(), 1);
            const Pixels filtered = AllPixels(object);
            EXPECT_NE(filtered, before);

            Command(ID_EDIT_UNDO);
            EXPECT_EQ(AllPixels(object), before);

            // The same operation recorded straight on the object.
            CComposition* c = Document()->GetComposition();
            c->CheckpointSelectedObjects(0);
            const std::int32_t value = 100;
            ASSERT_EQ(c->ApplyToSelectedObjects(OP_THRESHOLD, &value, 1), 1);
            EXPECT_EQ(AllPixels(object), filtered);
        }
        g_app->SetUsePreviewBox(0);
    });
}

TEST_F(ParameterDialogsTest, TheKeptValueOpensNextTimeAndRepeatLastFilterRunsTheFilterAgain)
{
    RunWith([&] {
        Open();
        CObjectLayer* object = Object();
        HMENU effects = FindEffectsMenu(Shell().m_menu);
        ASSERT_NE(effects, nullptr);
        auto firstItemGrey = [&]
        {
            g_app->DisableMenus();
            g_app->UpdateMenus();
            return (GetMenuState(effects, 0, MF_BYPOSITION) & MF_GRAYED) != 0;
        };
        EXPECT_TRUE(firstItemGrey()) << "no filter has run";

        RunEntry(OnFilterGaussianBlur);
        HWND dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(dialog, ParameterBoxId(0)), "3");
        Type(dialog, ParameterBoxId(0), "5");
        Press(dialog, IDOK);
        ASSERT_EQ(Dialog(), nullptr);
        ASSERT_EQ(Records(object, OP_GAUSSIAN_PASS_2).size(), 1u);
        EXPECT_EQ(Records(object, OP_GAUSSIAN_PASS_2).back()[0], 5);

        // The Effects menu's first item repeats it, at the kept value.
        EXPECT_FALSE(firstItemGrey());
        SendMessageA(Shell().m_frame, WM_COMMAND, GetMenuItemID(effects, 0), 0);
        w32::HarnessPumpUntilIdle();
        dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(dialog, ParameterBoxId(0)), "5") << "the kept value";
        Press(dialog, IDOK);
        ASSERT_EQ(Records(object, OP_GAUSSIAN_PASS_2).size(), 2u);
        EXPECT_EQ(Records(object, OP_GAUSSIAN_PASS_2).back()[0], 5);

        // The application's repeat does the same; a value tried and cancelled is kept too.
        g_app->RepeatLastEffect();
        w32::HarnessPumpUntilIdle();
        dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        Type(dialog, ParameterBoxId(0), "9");
        Press(dialog, IDCANCEL);
        EXPECT_EQ(Records(object, OP_GAUSSIAN_PASS_2).size(), 2u);
        RunEntry(OnFilterGaussianBlur);
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(Text(Dialog(), ParameterBoxId(0)), "9");
        Press(Dialog(), IDCANCEL);
    });
}

TEST_F(ParameterDialogsTest, AValueOutOfRangeIsTakenAtTheLimitWithoutAMessage)
{
    // Typed text goes through the slider, which limits it; text that is not a number counts
    // as 0 and so as the range's low end.
    const struct
    {
        const char* text;
        std::int32_t recorded;
    } cases[] = {{"200", 128}, {"abc", 1}, {"-4", 1}, {"7", 7}};
    for (const auto& c : cases)
        RunWith([&] {
            Open();
            CObjectLayer* object = Object();
            EXPECT_EQ(OnFilterGaussianBlur(), 1);
            HWND dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            Type(dialog, ParameterBoxId(0), c.text);
            // The preview already shows the slider's value while the box keeps the text.
            EXPECT_EQ(Records(object, OP_GAUSSIAN_PASS_2).back()[0], c.recorded) << c.text;
            const std::size_t boxes = m_boxes.size();
            Press(dialog, IDOK);
            EXPECT_EQ(m_boxes.size(), boxes) << "no message for '" << c.text << "'";
            EXPECT_EQ(Dialog(), nullptr);
            EXPECT_EQ(Records(object, OP_GAUSSIAN_PASS_2), (std::vector<Values>{{c.recorded}}))
                << c.text;
        });
}

TEST_F(ParameterDialogsTest, AnOkRightAfterASliderDragRecordsTheDraggedValue)
{
    RunWith([&] {
        Open();
        CObjectLayer* object = Object();
        EXPECT_EQ(OnFilterThreshold(), 1);
        HWND dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(dialog, ParameterLabelId(0), ParameterBoxId(0), &x, &y, &width);
        const int thumb = (128 - 1) * width / 254;
        DragSlider(dialog, ParameterLabelId(0), ParameterBoxId(0), thumb, width / 4);
        const std::string shown = Text(dialog, ParameterBoxId(0));
        const int dragged = std::atoi(shown.c_str());
        EXPECT_LT(dragged, 128) << shown;
        EXPECT_GE(dragged, 1);
        // The preview followed the drag once the button was up.
        EXPECT_EQ(Records(object, OP_THRESHOLD).back()[0], dragged);
        Press(dialog, IDOK);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(Records(object, OP_THRESHOLD), (std::vector<Values>{{dragged}}));
    });
}

TEST_F(ParameterDialogsTest, BrightnessContrastOnAnIndexedDocumentChangesTheColourTable)
{
    RunWith([&] {
        Open(COLOR_MODE_INDEXED);
        CObjectLayer* object = Object();
        ASSERT_EQ(Document()->FlipHorizontal(), 1);
        const int kind = Document()->GetUndoRecord()->m_kind;
        Document()->GetComposition()->MarkObjectsModified(0);
        const std::unique_ptr<CColorTable> before = TableCopy();
        const Pixels indices = AllPixels(object);

        // Previewed in the table, then cancelled.
        Command(ID_MODIFY_BRIGHTNESS_CONTRAST);
        HWND dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        Type(dialog, ParameterBoxId(0), "50");
        EXPECT_FALSE(TableCopy()->Equals(*before)) << "the preview changes the table";
        Press(dialog, IDCANCEL);
        EXPECT_TRUE(TableCopy()->Equals(*before));
        EXPECT_EQ(Document()->GetUndoRecord()->m_kind, kind);
        EXPECT_EQ(Document()->GetComposition()->IsModified(), 0);

        // Confirmed: the table is the adjusted one and Undo gives the old one back.
        Command(ID_MODIFY_BRIGHTNESS_CONTRAST);
        dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        Type(dialog, ParameterBoxId(0), "50");
        Press(dialog, IDOK);
        const std::unique_ptr<CColorTable> expected = TableCopy();
        expected->AdjustBrightnessContrast(50, 0, *before);
        EXPECT_TRUE(TableCopy()->Equals(*expected));
        EXPECT_EQ(Document()->GetUndoRecord()->m_kind, UNDO_COLOR_TABLE);
        EXPECT_EQ(AllPixels(object), indices) << "the index planes stay";
        Command(ID_EDIT_UNDO);
        EXPECT_TRUE(TableCopy()->Equals(*before));
    });
}

// Each dialog previewed, changed and cancelled: the document as it was, byte for byte.
TEST_F(ParameterDialogsTest, ACancelledPreviewLeavesTheDocumentAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<void()> open;
        int box;
    };
    const Case cases[] = {
        {"Threshold", [] { OnFilterThreshold(); }, ParameterBoxId(0)},
        {"Hue/Saturation", [] { Command(ID_MODIFY_HUE_SATURATION); }, ParameterBoxId(1)},
        {"Selective Color", [] { Command(ID_MODIFY_SELECTIVE_COLOR); }, SELCOL_FIRST_BOX},
    };
    RunWith([&] {
        for (const Case& c : cases)
        {
            for (int preview : {0, 1})
            {
                CloseAllDocumentWindows();
                Open();
                CObjectLayer* object = Object();
                ASSERT_EQ(Document()->FlipHorizontal(), 1);
                const int kind = Document()->GetUndoRecord()->m_kind;
                Document()->GetComposition()->MarkObjectsModified(0);
                g_app->SetUsePreviewBox(preview);
                const Pixels before = AllPixels(object);
                const std::vector<int> ids = JournalIds(object);
                const int step = object->GetHistoryStep();
                c.open();
                w32::HarnessPumpUntilIdle();
                HWND dialog = Dialog();
                ASSERT_NE(dialog, nullptr) << c.name;
                Type(dialog, c.box, "40");
                Type(dialog, c.box, "-30");
                Press(dialog, IDCANCEL);
                EXPECT_EQ(Dialog(), nullptr) << c.name;
                EXPECT_EQ(AllPixels(object), before) << c.name;
                EXPECT_EQ(JournalIds(object), ids) << c.name;
                EXPECT_EQ(object->GetHistoryStep(), step) << c.name;
                EXPECT_EQ(Document()->GetUndoRecord()->m_kind, kind) << c.name;
                EXPECT_EQ(Document()->GetComposition()->IsModified(), 0) << c.name;
            }
        }
        g_app->SetUsePreviewBox(0);
    });
}

TEST_F(ParameterDialogsTest, SelectiveColorRecordsTheRangeAndOneStrengthPerChannel)
{
    RunWith([&] {
        // RGB: three rows; "blues" and Red 50 record 4, 50, 0, 0.
        Open();
        CObjectLayer* object = Object();
        const Pixels before = AllPixels(object);
        Command(ID_MODIFY_SELECTIVE_COLOR);
        HWND dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog, GetSelectiveColorDialog());
        EXPECT_EQ(Text(dialog, SELCOL_FIRST_LABEL), "Red");
        EXPECT_EQ(Text(dialog, SELCOL_FIRST_LABEL + 2), "Blue");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, SELCOL_FIRST_BOX + 3)));
        SendDlgItemMessageA(dialog, SELCOL_RANGE_LIST, CB_SETCURSEL, 4, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(SELCOL_RANGE_LIST, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, SELCOL_RANGE_LIST)));
        Type(dialog, SELCOL_FIRST_BOX, "50");
        Press(dialog, IDOK);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(Records(object, OP_SELECTIVE_COLOR), (std::vector<Values>{{4, 50, 0, 0}}));
        EXPECT_EQ(Document()->GetUndoRecord()->m_kind, UNDO_NONE);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(AllPixels(object), before);

        // CMYK: four rows, five values; 150 is held to 100, and the preview runs in the
        // document even with the Preview palette asked for.
        CloseAllDocumentWindows();
        Open(COLOR_MODE_CMYK);
        object = Object();
        g_app->SetUsePreviewBox(1);
        Command(ID_MODIFY_SELECTIVE_COLOR);
        dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, SELCOL_FIRST_BOX + 3)));
        Type(dialog, SELCOL_FIRST_BOX + 1, "150");
        EXPECT_EQ(Records(object, OP_SELECTIVE_COLOR), (std::vector<Values>{{0, 0, 100, 0, 0}}))
            << "previewed in the document";
        Press(dialog, IDOK);
        EXPECT_EQ(Records(object, OP_SELECTIVE_COLOR), (std::vector<Values>{{0, 0, 100, 0, 0}}));
        g_app->SetUsePreviewBox(0);

        // Grey: nothing opens.
        CloseAllDocumentWindows();
        Open(COLOR_MODE_GRAY);
        g_app->ShowSelectiveColor();
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(Dialog(), nullptr);
    });
}

TEST_F(ParameterDialogsTest, ChannelOptionsRecordsTheRowsOpacityAndMaskFlagOnlyOnOk)
{
    RunWith([&] {
        Open();
        CObjectLayer* object = Object();
        CChannelsContext* context = GetPaletteApplication()->GetChannelsContext();
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(context->Begin());
        const bool mask = context->GetRowMaskColorFlag(1);
        context->End();
        std::vector<std::string> shown;
        // Row 1 (red) through the palettes' slot, the box typed, the check box perhaps
        // clicked, then OK or Cancel.
        auto answer = [&](const char* typed, bool toggle, bool ok)
        {
            w32::HarnessQueueDialogScript(
                [&shown, typed, toggle, ok](const w32::HarnessDialog& d)
                {
                    shown.push_back(d.m_caption + " " + w32::HarnessItemText(d.m_hwnd, OPACITY_BOX));
                    w32::HarnessTypeIntoItem(d.m_hwnd, OPACITY_BOX, typed);
                    if (toggle)
                        w32::HarnessClickItem(d.m_hwnd, OPACITY_MASK_CHECK);
                    w32::HarnessClickItem(d.m_hwnd, ok ? IDOK : IDCANCEL);
                });
            EXPECT_EQ(GetPaletteDialogs()->ShowChannelOptionsDialog(context, 1), 1);
            w32::HarnessPumpUntilIdle();
        };
        const std::vector<int> ids = JournalIds(object);
        answer("30", true, false);
        EXPECT_EQ(JournalIds(object), ids) << "Cancel records nothing";
        answer("50", true, true);
        // 50 percent is the byte 127 on the red channel; the flag changed.
        EXPECT_EQ(Records(object, OP_SET_CHANNEL_FLAG).back(), (Values{0, 127}));
        ASSERT_FALSE(Records(object, OP_SET_CHANNEL_BIT4).empty());
        EXPECT_EQ(Records(object, OP_SET_CHANNEL_BIT4).back(), (Values{0, mask ? 0 : 1}));
        answer("0", false, true);
        EXPECT_EQ(Records(object, OP_SET_CHANNEL_FLAG).back(), (Values{0, 2}))
            << "0 is held to the slider's minimum, 1 percent";
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0], "Channel Options 100");

        // A click on the swatch takes the Picker palette's colour; only OK records it.
        CColor picker;
        GetEditorDialogShell()->GetPickerColor(COLOR_MODE_RGB, &picker);
        auto takePicker = [&](bool ok)
        {
            w32::HarnessQueueDialogScript(
                [ok](const w32::HarnessDialog& d)
                {
                    int x = 20, y = 60, cx = 35, cy = 25;
                    MapDialogPoint(d.m_hwnd, &x, &y);
                    MapDialogPoint(d.m_hwnd, &cx, &cy);
                    POINT p{x + cx / 2, y + cy / 2};
                    ClientToScreen(d.m_hwnd, &p);
                    w32::HarnessClick(p.x, p.y);
                    w32::HarnessClickItem(d.m_hwnd, ok ? IDOK : IDCANCEL);
                });
            EXPECT_EQ(GetPaletteDialogs()->ShowChannelOptionsDialog(context, 2), 1);
            w32::HarnessPumpUntilIdle();
        };
        const std::size_t colours = Records(object, OP_SET_CHANNEL_COLOR).size();
        takePicker(false);
        EXPECT_EQ(Records(object, OP_SET_CHANNEL_COLOR).size(), colours) << "Cancel";
        takePicker(true);
        const std::vector<Values> recorded = Records(object, OP_SET_CHANNEL_COLOR);
        ASSERT_EQ(recorded.size(), colours + 1) << "the green row's colour differs";
        EXPECT_EQ(recorded.back()[0], 1) << "the green channel";
        EXPECT_EQ(recorded.back()[1], picker.GetChannel(0));
    });
}

} // namespace
