// The Channels palette in a group window of the running program, over real documents: its rows
// from the topmost selected object, clicks and Shift clicks that select and view, the view and
// mask columns, the new button, rows dragged onto the new, delete and make-selection buttons,
// every change recorded as an operation on the object, and its place read back.
#include <win32.h>
#include <win32_harness.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/settings.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/palettes/channels_context.h"
#include "kiln/palettes/channels_palette.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/program_session.h"
#include "kiln/testing/window_input.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr COLORREF BLACK = RGB(0, 0, 0);

// One recorded operation: its id and its first two int parameters.
struct Op
{
    int id;
    int a;
    int b;
    bool operator==(const Op& o) const { return id == o.id && a == o.a && b == o.b; }
};

std::ostream& operator<<(std::ostream& s, const Op& op)
{
    return s << "{" << op.id << ", " << op.a << ", " << op.b << "}";
}

class ChannelsPaletteTest : public kiln_test::CProgramDocumentTest
{
protected:
    // A 200 x 150 image of the mode holding objects of 64 x 64 with `channels` channels each,
    // the last one selected.
    CDocumentWindow* Open(int count, int mode = COLOR_MODE_RGB, int channels = 3)
    {
        auto* c = new CComposition(200, 150, 1, 300.0, 0, mode, MakeWhiteColor(mode), 0, nullptr);
        for (int i = 0; i < count; ++i)
        {
            auto* object = new CObjectLayer(64, 64, mode, MakeWhiteColor(mode), channels, 3, 0);
            EXPECT_TRUE(object->IsValid());
            EXPECT_TRUE(c->AddObject(object, CIntPoint(10 * i, 10 * i)));
        }
        c->SetAllSelected(0);
        if (count > 0)
            c->GetObject(count - 1)->SetSelected(1);
        CDocumentWindow* w = OpenComposition(c, CIntPoint(300, 220));
        if (w)
        {
            w->ZoomToStep(0);
            w32::HarnessPumpUntilIdle();
        }
        return w;
    }
    CChannelsContext* Context() { return GetPaletteApplication()->GetChannelsContext(); }
    CChannelsPalette* ShowPalette()
    {
        Context()->SetFirstVisibleRow(0);
        m_group = new CPaletteGroupWindow(CIntRect(600, 20, 810, 300), true);
        m_palette = new CChannelsPalette(ID_WINDOW_CHANNELS, Context());
        m_group->AddPalette(m_palette);
        m_started = GetPalettes().channels;
        GetPalettes().channels = m_palette;
        // The program's own group windows step aside, so that clicks land on this one.
        for (CWindow* other = FirstPalette(); other; other = NextPalette(other))
            if (other != m_group)
                other->Hide();
        m_palette->ShowAsFrontTab();
        m_palette->SetSize(CIntPoint(210, 52 + 19 * 8));
        Settle();
        return m_palette;
    }
    void HidePalette()
    {
        GetPalettes().channels = m_started;
        delete m_group;
        m_group = nullptr;
        m_palette = nullptr;
        Context()->SetFirstVisibleRow(0);
    }
    // The recorded steps replayed into the tiles, the palette repainted.
    void Settle()
    {
        w32::HarnessPumpUntilIdle();
        if (CImageDocument* document = g_app->GetActiveDocument())
        {
            CComposition* c = document->GetComposition();
            for (int i = 0; i < c->GetObjectCount(); ++i)
            {
                int cancelled = 0;
                c->GetObject(i)->UpdateLevel(0, 0, &cancelled);
            }
        }
        if (m_palette)
        {
            m_palette->Refresh();
            w32::HarnessPumpUntilIdle();
        }
    }
    // The step with a document of `count` objects open and the palette shown, hidden after.
    void RunWithPalette(int count, const std::function<void(CDocumentWindow*)>& step)
    {
        RunWith([&] {
            CDocumentWindow* w = Open(count);
            ASSERT_NE(w, nullptr);
            ShowPalette();
            step(w);
            HidePalette();
        });
    }
    CIntPoint Screen(CIntPoint client) const { return m_group->ClientToScreenPoint(client); }
    COLORREF At(CIntPoint client) const { return kiln_test::PixelInWindow(m_group, client); }
    void Click(CIntPoint client)
    {
        kiln_test::ClickInWindow(m_group, client);
        Settle();
    }
    void ClickWith(UINT key, CIntPoint client)
    {
        w32::HarnessKeyDown(key);
        Click(client);
        w32::HarnessKeyUp(key);
        Settle();
    }
    void Drag(CIntPoint from, const std::vector<CIntPoint>& to)
    {
        std::vector<CIntPoint> screen;
        for (CIntPoint p : to)
            screen.push_back(Screen(p));
        kiln_test::DragThroughScreenPoints(Screen(from), screen);
        Settle();
    }
    static int Top(int k) { return 53 + 19 * k; }
    static CIntPoint InRow(int k) { return CIntPoint(60, Top(k) + 8); }
    static CIntPoint ViewCell(int k) { return CIntPoint(210 - 76 + 12, Top(k) + 8); }
    static CIntPoint MaskCell(int k) { return CIntPoint(210 - 46 + 12, Top(k) + 8); }
    static CObjectLayer* Object(CDocumentWindow* w, int i)
    {
        return w->GetComposition()->GetObject(i);
    }
    static CObjectLayer* Top(CDocumentWindow* w)
    {
        return w->GetComposition()->GetTopSelectedObject();
    }
    // The state the palette reads: level 0's most advanced tile.
    static CTileStateStack* State(CObjectLayer* o) { return o->GetLevel0()->GetMostAdvancedTile(); }
    // "SV" marks of every channel: selected, viewed, both, neither ("sv", "s-", "-v", "--").
    static std::string Marks(CObjectLayer* o)
    {
        std::string marks;
        CTileStateStack* s = State(o);
        for (int c = 0; c < s->GetChannelCount(); ++c)
            marks += std::string(c ? " " : "") + (s->IsChannelSelected(c) ? 's' : '-') +
                     (s->TestChannelMask3(c) ? 'v' : '-');
        return marks;
    }
    // The operations recorded on the object from journal record `from` on.
    static std::vector<Op> Ops(CObjectLayer* o, int from)
    {
        std::vector<Op> ops;
        COperationJournal* journal = o->GetJournal();
        for (int i = from; i < journal->GetCount(); ++i)
        {
            int position = 0;
            std::uint8_t bytes[256] = {};
            int length = 0;
            EXPECT_TRUE(journal->GetRecord(i, &position, bytes, &length));
            std::int32_t a = 0;
            std::int32_t b = 0;
            if (length >= 4)
                std::memcpy(&a, bytes, 4);
            if (length >= 8)
                std::memcpy(&b, bytes + 4, 4);
            ops.push_back({GetOperationRegistry()->GetIdAt(position), a, b});
        }
        return ops;
    }
    static int Records(CObjectLayer* o) { return o->GetJournal()->GetCount(); }
    static std::size_t Beeps() { return w32::HarnessBeepLog().size(); }
    std::vector<std::string> RowNames()
    {
        std::vector<std::string> names;
        CChannelsContext* context = Context();
        if (context->Begin())
            for (int row = 0; row < context->GetRowCount(); ++row)
            {
                char name[64] = "";
                context->GetRowName(row, name, sizeof(name));
                names.push_back(name);
            }
        context->End();
        return names;
    }

    CPaletteGroupWindow* m_group = nullptr;
    CChannelsPalette* m_palette = nullptr;
    // The program's own palette, put back after the test's.
    CChannelsPalette* m_started = nullptr;
};

TEST_F(ChannelsPaletteTest, AnRgbObjectShowsTheCompositeRowAndThreeChannels)
{
    RunWithPalette(1, [&](CDocumentWindow* w) {
        EXPECT_EQ(RowNames(), (std::vector<std::string>{"RGB", "Red", "Green", "Blue"}));
        EXPECT_EQ(Marks(Top(w)), "sv sv sv");
        // Four rows, each with its view mark, then the highlight colour.
        for (int k = 0; k < 4; ++k)
        {
            SCOPED_TRACE(k);
            EXPECT_EQ(At(CIntPoint(210 - 76 + 8 + 2, Top(k) + 11)), BLACK);
            EXPECT_EQ(At(CIntPoint(210 - 46 + 8 + 2, Top(k) + 11)), g_uiFaceColor);
            EXPECT_EQ(At(CIntPoint(100, Top(k) + 18)), BLACK);
        }
        EXPECT_EQ(At(CIntPoint(100, Top(4) + 5)), g_uiHighlightColor);
        EXPECT_EQ(m_palette->GetSize(), CIntPoint(210, 4 * 19 + 52));
    });
}

TEST_F(ChannelsPaletteTest, AGreyObjectShowsOneRowAndNoCompositeRow)
{
    RunWith([&] {
        CDocumentWindow* w = Open(1, COLOR_MODE_GRAY, 1);
        ASSERT_NE(w, nullptr);
        ShowPalette();
        const std::vector<std::string> names = RowNames();
        ASSERT_EQ(names.size(), 1u);
        ASSERT_TRUE(Context()->Begin());
        EXPECT_FALSE(Context()->HasCompositeRow());
        EXPECT_EQ(Context()->GetRowChannel(0), 0);
        Context()->End();
        // No more than four rows' worth: the natural size keeps the four-row minimum.
        EXPECT_EQ(m_palette->GetSize(), CIntPoint(210, 128));
        HidePalette();
    });
}

TEST_F(ChannelsPaletteTest, AClickSelectsAndViewsOneChannelAndShiftAddsAnother)
{
    RunWithPalette(1, [&](CDocumentWindow* w) {
        Click(InRow(2));  // Green
        EXPECT_EQ(Marks(Top(w)), "-- sv --");
        ClickWith(VK_SHIFT, InRow(3));  // Blue
        EXPECT_EQ(Marks(Top(w)), "-- sv sv");
        // Shift on a selected row takes both marks away.
        ClickWith(VK_SHIFT, InRow(2));
        EXPECT_EQ(Marks(Top(w)), "-- -- sv");
        // A click on the composite row: every colour channel.
        Click(InRow(0));
        EXPECT_EQ(Marks(Top(w)), "sv sv sv");
    });
}

TEST_F(ChannelsPaletteTest, TheCompositeViewToggleRecordsOneOperationPerColourChannel)
{
    RunWithPalette(1, [&](CDocumentWindow* w) {
        CObjectLayer* o = Top(w);
        const int from = Records(o);
        Click(ViewCell(0));
        EXPECT_EQ(Ops(o, from), (std::vector<Op>{{OP_SET_CHANNEL_BIT3, 0, 0},
                                                 {OP_SET_CHANNEL_BIT3, 1, 0},
                                                 {OP_SET_CHANNEL_BIT3, 2, 0}}));
        EXPECT_EQ(Marks(o), "s- s- s-");
        // The mask column of one channel: operation 51 for it alone.
        const int next = Records(o);
        Click(MaskCell(1));
        EXPECT_EQ(Ops(o, next), (std::vector<Op>{{OP_SET_CHANNEL_BIT0, 0, 1}}));
        EXPECT_TRUE(State(o)->TestChannelBit0(0));
    });
}

TEST_F(ChannelsPaletteTest, TheNewButtonAddsAChannelAloneSelectedAndViewedUpTo32Rows)
{
    RunWithPalette(1, [&](CDocumentWindow* w) {
        CObjectLayer* o = Top(w);
        Click(CIntPoint(45, 41));  // the new button (40, 35)
        ASSERT_EQ(State(o)->GetChannelCount(), 4);
        EXPECT_EQ(Marks(o), "-- -- -- sv");
        EXPECT_EQ(RowNames().size(), 5u);
    });
}

TEST_F(ChannelsPaletteTest, With32RowsTheNewButtonDoesNothing)
{
    RunWith([&] {
        CDocumentWindow* w = Open(1, COLOR_MODE_RGB, 31);
        ASSERT_NE(w, nullptr);
        ShowPalette();
        CObjectLayer* o = Top(w);
        ASSERT_EQ(RowNames().size(), 32u);
        const int from = Records(o);
        Click(CIntPoint(45, 41));
        EXPECT_EQ(Records(o), from);
        EXPECT_EQ(State(o)->GetChannelCount(), 31);
        HidePalette();
    });
}

TEST_F(ChannelsPaletteTest, DuplicateCopiesTheChannelOnlyIntoTheObjectThatGotIt)
{
    RunWith([&] {
        CDocumentWindow* w = Open(2);
        ASSERT_NE(w, nullptr);
        Object(w, 0)->SetSelected(1);  // both selected; object 1 is the topmost
        ShowPalette();
        CObjectLayer* top = Object(w, 1);
        CObjectLayer* other = Object(w, 0);
        const int fromTop = Records(top);
        const int fromOther = Records(other);
        // Green dragged onto the new button.
        Drag(InRow(2), {CIntPoint(60, Top(1)), CIntPoint(45, 41)});
        const std::vector<Op> ops = Ops(top, fromTop);
        ASSERT_GE(ops.size(), 3u);
        EXPECT_EQ(ops[0].id, OP_GROUP_BEGIN);
        EXPECT_EQ(ops[1], (Op{OP_ADD_CHANNEL, 255, 0}));
        EXPECT_EQ(ops[2], (Op{OP_CHANNEL_COPY, 1, 3}));
        EXPECT_EQ(State(top)->GetChannelCount(), 4);
        EXPECT_EQ(Marks(top), "-- -- -- sv");
        // The other selected object has its checkpoint and no copy into a channel it lacks.
        const std::vector<Op> otherOps = Ops(other, fromOther);
        for (const Op& op : otherOps)
            EXPECT_NE(op.id, OP_CHANNEL_COPY);
        EXPECT_EQ(State(other)->GetChannelCount(), 3);
        // The document's undo takes the edit back to the checkpoint.
        ASSERT_TRUE(w->GetDocument()->Undo());
        Settle();
        EXPECT_EQ(State(top)->GetChannelCount(), 3);
        EXPECT_EQ(Marks(top), "sv sv sv");
        HidePalette();
    });
}

TEST_F(ChannelsPaletteTest, OnlyChannelsBeyondTheColourChannelsCanBeDraggedToTheBin)
{
    RunWith([&] {
        CDocumentWindow* w = Open(1, COLOR_MODE_RGB, 4);
        ASSERT_NE(w, nullptr);
        ShowPalette();
        CObjectLayer* o = Top(w);
        // Green onto the bin (70, 35): the bin stays inactive.
        Drag(InRow(2), {CIntPoint(60, Top(1)), CIntPoint(75, 41)});
        EXPECT_EQ(State(o)->GetChannelCount(), 4);
        Drag(InRow(0), {CIntPoint(60, Top(0) - 10), CIntPoint(75, 41)});
        EXPECT_EQ(State(o)->GetChannelCount(), 4);
        // The fourth channel (row 4) goes.
        const int from = Records(o);
        Drag(InRow(4), {CIntPoint(60, Top(2)), CIntPoint(75, 41)});
        const std::vector<Op> ops = Ops(o, from);
        ASSERT_GE(ops.size(), 2u);
        EXPECT_EQ(ops[1], (Op{OP_REMOVE_CHANNEL, 3, 0}));
        EXPECT_EQ(State(o)->GetChannelCount(), 3);
        EXPECT_FALSE(m_palette->GetControl(9)->IsFocusable());
        EXPECT_FALSE(m_palette->GetControl(8)->IsFocusable());
        HidePalette();
    });
}

TEST_F(ChannelsPaletteTest, ARowDroppedOnMakeSelectionWithCtrlSubtractsTheChannel)
{
    RunWithPalette(1, [&](CDocumentWindow* w) {
        CObjectLayer* o = Top(w);
        const int from = Records(o);
        w32::HarnessKeyDown(VK_CONTROL);
        Drag(InRow(2), {CIntPoint(60, Top(1)), CIntPoint(15, 41)});  // button 8 at (10, 35)
        w32::HarnessKeyUp(VK_CONTROL);
        Settle();
        const std::vector<Op> ops = Ops(o, from);
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.back(), (Op{OP_CHANNEL_TO_MASK, 1, 2}));
    });
}

TEST_F(ChannelsPaletteTest, HeightsSnapToWholeRowsAndThePlaceIsReadBack)
{
    RunWith([&] {
        struct Case
        {
            int height;
            int snapped;
        };
        const Case cases[] = {{0, 109}, {52, 109}, {100, 109}, {128, 128}, {129, 147},
                              {200, 204}};
        for (const Case& k : cases)
            EXPECT_EQ(CChannelsPalette::SnapHeight(CIntPoint(210, k.height)),
                      CIntPoint(210, k.snapped))
                << k.height;
        CDocumentWindow* w = Open(1);
        ASSERT_NE(w, nullptr);
        for (int stored : {100, 200})
        {
            WriteSettingLong(IDS_KEY_CHANNELS_BOX_PLACE + PLACE_KEY_SIZE_X, 150);
            WriteSettingLong(IDS_KEY_CHANNELS_BOX_PLACE + PLACE_KEY_SIZE_Y, stored);
            WriteSettingInt(IDS_KEY_CHANNELS_BOX_PLACE + PLACE_KEY_WINDOW, 0);
            auto* group = new CPaletteGroupWindow(CIntRect(600, 300, 810, 456), true);
            auto* restored = new CChannelsPalette(ID_WINDOW_CHANNELS, Context());
            CPaletteGroupWindow* groups[1] = {group};
            restored->RestorePlace(groups, 1);
            EXPECT_EQ(restored->CPaletteBase::GetSize(),
                      CIntPoint(210, stored == 100 ? 52 : 204));
            restored->SavePlace();
            EXPECT_EQ(ReadSettingLong(IDS_KEY_CHANNELS_BOX_PLACE + PLACE_KEY_SIZE_Y, 0),
                      stored == 100 ? 52 : 204);
            delete group;
        }
        HidePalette();
    });
}

TEST_F(ChannelsPaletteTest, WithoutAnObjectThePaletteBeepsAndShowsNoRows)
{
    RunWithPalette(0, [&](CDocumentWindow*) {
        EXPECT_TRUE(RowNames().empty());
        const std::size_t beeps = Beeps();
        Click(CIntPoint(45, 41));
        EXPECT_EQ(Beeps(), beeps + 1);
        EXPECT_EQ(At(CIntPoint(100, Top(0) + 5)), g_uiHighlightColor);
        // The maker needs only the application's context.
        CChannelsPalette* made = CreateChannelsPalette(ID_WINDOW_CHANNELS);
        EXPECT_NE(made, nullptr);
        delete made;
    });
}

TEST_F(ChannelsPaletteTest, SelectOnlyRowClampsAndDoubleClicksAskForChannelOptions)
{
    RunWith([&] {
        CDocumentWindow* w = Open(1, COLOR_MODE_RGB, 7);
        ASSERT_NE(w, nullptr);
        ShowPalette();
        CObjectLayer* o = Top(w);
        m_palette->SelectOnlyRow(99);  // clamped to the last row, channel 6
        Settle();
        EXPECT_EQ(Marks(o), "-- -- -- -- -- -- sv");
        m_palette->SelectOnlyRow(2);
        Settle();
        EXPECT_EQ(Marks(o), "-- sv -- -- -- -- --");
        // Scrolled by 3 rows, the top visible row is row 3, whose double click opens the
        // Channel Options dialog. The composite row opens nothing.
        std::vector<std::string> dialogs;
        auto cancelNext = [&dialogs]
        {
            w32::HarnessQueueDialogScript(
                [&dialogs](const w32::HarnessDialog& d)
                {
                    dialogs.push_back(d.m_caption + " " + w32::HarnessItemText(d.m_hwnd, 4));
                    w32::HarnessClickItem(d.m_hwnd, IDCANCEL);
                });
        };
        m_palette->SetSize(CIntPoint(210, 52 + 19 * 3));
        Context()->SetFirstVisibleRow(3);
        m_palette->Refresh();
        w32::HarnessPumpUntilIdle();
        const std::size_t beeps = Beeps();
        cancelNext();
        const CIntPoint s = Screen(InRow(0));
        w32::HarnessDoubleClick(s.x, s.y);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(dialogs, std::vector<std::string>{"Channel Options 100"});
        Context()->SetFirstVisibleRow(0);
        m_palette->Refresh();
        w32::HarnessPumpUntilIdle();
        const CIntPoint s0 = Screen(CIntPoint(30, Top(0) + 8));
        w32::HarnessDoubleClick(s0.x, s0.y);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(dialogs.size(), 1u) << "the composite row";
        EXPECT_EQ(Beeps(), beeps);
        w32::HarnessResetDialogs();
        HidePalette();
    });
}

TEST_F(ChannelsPaletteTest, TheContextRecordsOpacityColourAndMaskColourFlagAsTheDialogWill)
{
    RunWith([&] {
        CDocumentWindow* w = Open(1, COLOR_MODE_RGB, 4);
        ASSERT_NE(w, nullptr);
        ShowPalette();
        CObjectLayer* o = Top(w);
        CChannelsContext* context = Context();
        int from = Records(o);
        ASSERT_TRUE(context->Begin());
        // 50 percent is the byte 127; on the composite row for every colour channel.
        context->SetRowOpacity(0, 50);
        context->SetRowOpacity(4, 100);
        EXPECT_EQ(context->GetPending(), CHANNELS_RECOMPOSITE | CHANNELS_UPDATE_DISPLAY |
                                              CHANNELS_REPAINT_NOW);
        context->End();
        EXPECT_EQ(Ops(o, from), (std::vector<Op>{{OP_SET_CHANNEL_FLAG, 0, 127},
                                                 {OP_SET_CHANNEL_FLAG, 1, 127},
                                                 {OP_SET_CHANNEL_FLAG, 2, 127},
                                                 {OP_SET_CHANNEL_FLAG, 3, 255}}));
        Settle();
        ASSERT_TRUE(context->Begin());
        EXPECT_EQ(context->GetRowOpacityPercent(1), 49);  // trunc(127 x 100 / 255)
        EXPECT_EQ(context->GetRowOpacityPercent(4), 100);
        // The mask colour flag is recorded only when it changes; the composite row's is
        // channel 0's.
        from = Records(o);
        const bool flag = context->GetRowMaskColorFlag(0);
        context->SetRowMaskColorFlag(0, flag);
        EXPECT_EQ(Records(o), from);
        context->SetRowMaskColorFlag(0, !flag);
        EXPECT_EQ(context->GetPending(), CHANNELS_UPDATE_DISPLAY);
        context->End();
        EXPECT_EQ(Ops(o, from), (std::vector<Op>{{OP_SET_CHANNEL_BIT4, 0, !flag ? 1 : 0}}));
        // A colour equal to the present one records nothing.
        Settle();
        ASSERT_TRUE(context->Begin());
        CColor colour;
        context->GetRowColor(4, &colour);
        from = Records(o);
        context->SetRowColor(4, colour);
        EXPECT_EQ(Records(o), from);
        CColor other(colour.GetChannel(0) ^ 255, 1, 2, 0);
        context->SetRowColor(4, other);
        context->End();
        const std::vector<Op> ops = Ops(o, from);
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].id, OP_SET_CHANNEL_COLOR);
        EXPECT_EQ(ops[0].a, 3);
        EXPECT_EQ(ops[0].b, colour.GetChannel(0) ^ 255);
        HidePalette();
    });
}

// The program's own Channels palette, refreshed by the documents through the shell.
class ChannelsPaletteSessionTest : public kiln_test::CProgramSessionTest
{
};

TEST_F(ChannelsPaletteSessionTest, TheStartedPaletteFollowsTheTopmostSelectedObject)
{
    WhenIdle([&] {
        CChannelsPalette* palette = GetPalettes().channels;
        ASSERT_NE(palette, nullptr);
        EXPECT_TRUE(palette->IsValid());
        EXPECT_EQ(palette->GetContext(), GetPaletteApplication()->GetChannelsContext());
        palette->ShowAsFrontTab();
        palette->SetSize(CIntPoint(210, 128));
        w32::HarnessPumpUntilIdle();
        auto* c = new CComposition(200, 150, 1, 300.0, 0, COLOR_MODE_RGB,
                                   MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        EXPECT_TRUE(c->AddObject(new CObjectLayer(16, 16, COLOR_MODE_RGB,
                                                  MakeWhiteColor(COLOR_MODE_RGB), 3, 3, 0),
                                 CIntPoint(0, 0)));
        EXPECT_TRUE(c->AddObject(new CObjectLayer(16, 16, COLOR_MODE_RGB,
                                                  MakeWhiteColor(COLOR_MODE_RGB), 9, 3, 0),
                                 CIntPoint(20, 20)));
        c->SetAllSelected(1);
        CDocumentWindow* w = OpenComposition(c, CIntPoint(300, 200));
        ASSERT_NE(w, nullptr);
        auto settle = [] {
            for (int i = 0; i < 5; ++i)
            {
                w32::HarnessAdvanceClock(500);
                w32::HarnessPumpUntilIdle();
            }
        };
        settle();
        // Ten rows of the nine-channel object, four a page: the range reaches 6.
        auto* bar = static_cast<CScrollBarControl*>(palette->GetControl(5));
        EXPECT_EQ(bar->GetMaximum(), 6);
        // The document deletes that object; with no object selected there are no rows.
        c->GetObject(0)->SetSelected(0);
        w->GetDocument()->DeleteSelectedObjects();
        settle();
        ASSERT_EQ(c->GetObjectCount(), 1);
        EXPECT_EQ(bar->GetMaximum(), 0);
        CloseAllDocumentWindows();
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace
