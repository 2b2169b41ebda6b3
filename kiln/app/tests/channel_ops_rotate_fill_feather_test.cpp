// The channel operations, Rotate, Fill and Feather dialogs opened by their commands on an open
// document of the running program, driven through their controls: OK changes the pixels and
// channels as worked out by hand and Edit > Undo takes it back; Cancel leaves the undo record
// and the modified flag alone. A channel that cannot be added stops the operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/dialogs/channel_ops_dialog.h"
#include "kiln/dialogs/feather_dialog.h"
#include "kiln/dialogs/fill_dialog.h"
#include "kiln/dialogs/rotate_dialog.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/picker_palette.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/dialog_choices.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/engine_test_support.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/tiles/state_stack.h"

namespace
{

constexpr int WIDTH = 300;
constexpr int HEIGHT = 200;

// The test pattern of channel c.
int Pattern(int x, int y, int c)
{
    return (x * (c + 1) + y * 3) & 255;
}

class ChannelOpsRotateFillFeatherTest : public kiln_test::CProgramDocumentTest
{
protected:
    void InstallStepServices() override
    {
        m_previousErrors = g_systemErrorDialogService.Get();
        g_systemErrorDialogService.Install(&m_errors);
    }
    void RemoveStepServices() override { g_systemErrorDialogService.Install(m_previousErrors); }

    // An open RGB document of one selected object painted with the pattern; a flip gives the
    // document an undo record of its own and the modified flag is cleared.
    CDocumentWindow* Open(int objects = 1)
    {
        auto* composition = new CComposition(WIDTH, HEIGHT, 1, 300.0, 0, COLOR_MODE_RGB,
                                             MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
        for (int i = 0; i < objects; ++i)
        {
            auto* object = new CObjectLayer(WIDTH, HEIGHT, COLOR_MODE_RGB,
                                            MakeWhiteColor(COLOR_MODE_RGB), 3, 3, 0);
            for (int c = 0; c < 3; ++c)
                PaintLevel(object->GetLevel(0), c,
                           [c](int x, int y) { return Pattern(x, y, c); });
            EXPECT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
            object->SetSelected(1);
        }
        CDocumentWindow* window = OpenComposition(composition, CIntPoint(400, 300));
        m_document = g_app->GetActiveDocument();
        EXPECT_EQ(m_document->GetView(), window);
        return window;
    }
    CObjectLayer* Object(int i = 0) const { return m_document->GetComposition()->GetObject(i); }
    // The command as the menu sends it, after the menu was brought up to date.
    static void Command(int id)
    {
        g_app->DisableMenus();
        g_app->UpdateMenus();
        g_app->RouteCommand(id);
    }
    int Pixel(int x, int y, int c, int object = 0) const
    {
        EXPECT_TRUE(UpdateLevelTiles(Object(object), 0));
        return kiln_test::LevelPixel(Object(object)->GetLevel(0), x, y, c);
    }
    int ChannelCount() const
    {
        EXPECT_TRUE(UpdateLevelTiles(Object(), 0));
        return m_document->GetView()->GetObjectReferenceTile(Object())->GetChannelCount(0);
    }
    // A state the document has before a command: an undo record of its own, nothing modified.
    void GiveUndoRecord()
    {
        Command(ID_MODIFY_FLIP_HORIZONTAL);
        m_document->GetComposition()->MarkObjectsModified(0);
        ASSERT_NE(m_document->GetUndoRecord()->m_kind, UNDO_NONE);
    }
    static int LastRecordId(CObjectLayer* object)
    {
        const std::vector<int> ids =
            engine_test::JournalIds(object->GetJournal(), GetOperationRegistry());
        return ids.empty() ? 0 : ids.back();
    }

    CImageDocument* m_document = nullptr;
    kiln_test::CTestSystemErrorDialog m_errors;
    ISystemErrorDialog* m_previousErrors = nullptr;
};

TEST_F(ChannelOpsRotateFillFeatherTest, DuplicateIntoNewAddsTheChannelAndUndoTakesItAway)
{
    std::vector<std::string> seen;
    RunWith([&] {
        Open();
        ASSERT_EQ(ChannelCount(), 3);
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            seen.push_back(d.m_caption);
            for (int id : {5, 7})
                for (const std::string& entry : kiln_test::ComboEntriesOf(d.m_hwnd, id))
                    seen.push_back(entry);
            kiln_test::ChooseComboEntry(d.m_hwnd, 5, 2); // Green
            kiln_test::ChooseComboEntry(d.m_hwnd, 7, 4); // New
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
        Command(ID_MODIFY_CHANNEL_FIRST);
        EXPECT_EQ(ChannelCount(), 4);
        for (int y = 0; y < HEIGHT; y += 37)
            for (int x = 0; x < WIDTH; x += 23)
            {
                ASSERT_EQ(Pixel(x, y, 3), Pattern(x, y, 1)) << x << "," << y;
                ASSERT_EQ(Pixel(x, y, 1), Pattern(x, y, 1));
            }
        EXPECT_TRUE(m_document->GetComposition()->IsModified());
        EXPECT_TRUE(m_document->CanUndo());
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(ChannelCount(), 3);
        EXPECT_EQ(Pixel(40, 50, 1), Pattern(40, 50, 1));
        EXPECT_EQ(m_errors.m_runs, 0);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Duplicate", "RGB", "Red", "Green", "Blue", "RGB",
                                              "Red", "Green", "Blue", "New"}));
}

TEST_F(ChannelOpsRotateFillFeatherTest, LightenStoresTheLargerOfTwoChannelsInTheThird)
{
    RunWith([&] {
        Open();
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            kiln_test::ChooseComboEntry(d.m_hwnd, 5, 1); // Red
            kiln_test::ChooseComboEntry(d.m_hwnd, 7, 2); // Green
            kiln_test::ChooseComboEntry(d.m_hwnd, 9, 3); // Blue
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
        Command(ID_MODIFY_CHANNEL_FIRST + 2);
        for (int y = 0; y < HEIGHT; y += 31)
            for (int x = 0; x < WIDTH; x += 17)
                ASSERT_EQ(Pixel(x, y, 2), std::max(Pattern(x, y, 0), Pattern(x, y, 1)))
                    << x << "," << y;
        EXPECT_EQ(Pixel(10, 10, 0), Pattern(10, 10, 0));
        Command(ID_EDIT_UNDO);
        for (int x = 0; x < WIDTH; x += 17)
            ASSERT_EQ(Pixel(x, 60, 2), Pattern(x, 60, 2)) << x;
    });
}

TEST_F(ChannelOpsRotateFillFeatherTest, WithTwoSelectedObjectsNewIsNotOffered)
{
    std::vector<std::string> last;
    RunWith([&] {
        Open(2);
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            last = kiln_test::ComboEntriesOf(d.m_hwnd, 7);
            w32::HarnessPressCancel(d.m_hwnd);
        });
        Command(ID_MODIFY_CHANNEL_FIRST);
    });
    EXPECT_EQ(last, (std::vector<std::string>{"RGB"}))
        << "\"New\" would stand for channel 0 of both objects";
}

TEST_F(ChannelOpsRotateFillFeatherTest, AChannelThatCannotBeAddedStopsTheOperation)
{
    RunWith([&] {
        Open();
        CObjectLayer* object = Object();
        COperationJournal* journal = object->GetJournal();
        // What a checkpoint costs of the page, measured on the object itself.
        ASSERT_TRUE(object->RecordCheckpoint(0));
        const int free = journal->GetLastPage()->m_freeBytes;
        ASSERT_TRUE(object->RecordCheckpoint(0));
        const int checkpoint = free - journal->GetLastPage()->m_freeBytes;
        // The page is filled with records of an id outside the table (they do nothing) until
        // only the checkpoint and 4 bytes fit: the new channel's record needs a new page.
        int filler = 0;
        while (GetOperationRegistry()->Contains(filler))
            ++filler;
        const int room = checkpoint + 4;
        while (journal->GetLastPage()->m_freeBytes - room > 264 + 132)
            ASSERT_TRUE(object->RecordOperation(filler, nullptr, 128));
        // Two records take what is left above the room: one of 256 bytes (260 of the page).
        ASSERT_TRUE(object->RecordOperation(filler, nullptr,
                                            journal->GetLastPage()->m_freeBytes - room - 264));
        ASSERT_TRUE(object->RecordOperation(filler, nullptr, 256));
        ASSERT_EQ(journal->GetLastPage()->m_freeBytes, room);
        const int pages = journal->GetPageCount();

        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            kiln_test::ChooseComboEntry(d.m_hwnd, 5, 1);
            kiln_test::ChooseComboEntry(d.m_hwnd, 7, 4); // New
            kiln_test::CRefusingHeap::Install();
            kiln_test::CRefusingHeap::RefuseSize(sizeof(CJournalPage));
            w32::HarnessClickItem(d.m_hwnd, IDOK);
            w32::HarnessPumpUntilIdle();
            kiln_test::CRefusingHeap::Remove();
        });
        Command(ID_MODIFY_CHANNEL_FIRST);
        EXPECT_EQ(m_errors.m_runs, 1) << "the system error dialog";
        EXPECT_EQ(journal->GetPageCount(), pages);
        EXPECT_NE(LastRecordId(object), OP_CHANNEL_COPY) << "no copy into a channel not made";
        EXPECT_EQ(LastRecordId(object), OP_GROUP_BEGIN) << "the checkpoint alone";
        EXPECT_EQ(ChannelCount(), 3);
        EXPECT_EQ(Pixel(20, 30, 0), Pattern(20, 30, 0));
    });
}

TEST_F(ChannelOpsRotateFillFeatherTest, RotateTurnsTheObjectByTheTypedAngleAndDirection)
{
    RunWith([&] {
        Open();
        for (bool clockwise : {true, false})
        {
            SCOPED_TRACE(clockwise ? "CW" : "CCW");
            w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
                SetDlgItemTextA(d.m_hwnd, ROTATE_ANGLE, "");
                kiln_test::TypeIntoField(d.m_hwnd, ROTATE_ANGLE, "90");
                w32::HarnessClickItem(d.m_hwnd, clockwise ? ROTATE_CW : ROTATE_CCW);
                w32::HarnessPumpUntilIdle();
                w32::HarnessClickItem(d.m_hwnd, IDOK);
            });
            Command(ID_MODIFY_ROTATE_ARBITRARY);
            CObjectLayer* object = Object();
            ASSERT_EQ(object->GetSize(), CIntPoint(HEIGHT, WIDTH));
            // A quarter turn clockwise takes the left column to the top row, the bottom row to
            // the left column; counter-clockwise the top row to the left column.
            for (int y = 5; y < WIDTH - 5; y += 41)
                for (int x = 5; x < HEIGHT - 5; x += 29)
                {
                    const int expected = clockwise ? Pattern(y, HEIGHT - 1 - x, 0)
                                                   : Pattern(WIDTH - 1 - y, x, 0);
                    ASSERT_EQ(Pixel(x, y, 0), expected) << x << "," << y;
                }
            Command(ID_EDIT_UNDO);
            ASSERT_EQ(Object()->GetSize(), CIntPoint(WIDTH, HEIGHT));
            EXPECT_EQ(Pixel(30, 40, 0), Pattern(30, 40, 0));
        }
        // An angle of 0 turns nothing and leaves the undo record; the settings take it.
        GiveUndoRecord();
        const int kind = m_document->GetUndoRecord()->m_kind;
        const int step = Object()->GetHistoryStep();
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            SetDlgItemTextA(d.m_hwnd, ROTATE_ANGLE, "");
            kiln_test::TypeIntoField(d.m_hwnd, ROTATE_ANGLE, "0");
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
        Command(ID_MODIFY_ROTATE_ARBITRARY);
        EXPECT_EQ(Object()->GetSize(), CIntPoint(WIDTH, HEIGHT));
        EXPECT_EQ(Object()->GetHistoryStep(), step);
        EXPECT_EQ(m_document->GetUndoRecord()->m_kind, kind);
        EXPECT_EQ(m_document->GetComposition()->IsModified(), 0);
        EXPECT_EQ(ReadSettingDouble(IDS_KEY_ROTATE_ANGLE, -1), 0.0);
        EXPECT_EQ(m_errors.m_runs, 0);
    });
}

TEST_F(ChannelOpsRotateFillFeatherTest, FillMixesTheForegroundColourAtTheOpacity)
{
    RunWith([&] {
        Open();
        ASSERT_NE(GetPalettes().picker, nullptr);
        GetPalettes().picker->SetColor(COLOR_MODE_RGB, CColor(200, 40, 0, 0));
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            kiln_test::ChooseComboEntry(d.m_hwnd, FILL_COLOR, 0);
            kiln_test::TypeIntoField(d.m_hwnd, FILL_OPACITY, "50");
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
        Command(ID_EDIT_FILL);
        // 50 % is the byte 127: p x 128 / 255 + f x 127 / 255, each truncated.
        const int fill[3] = {200, 40, 0};
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < HEIGHT; y += 43)
                for (int x = 0; x < WIDTH; x += 37)
                {
                    const int p = Pattern(x, y, c);
                    ASSERT_EQ(Pixel(x, y, c), p * 128 / 255 + fill[c] * 127 / 255)
                        << x << "," << y << "," << c;
                }
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(Pixel(37, 43, 0), Pattern(37, 43, 0));
        EXPECT_EQ(Pixel(37, 43, 1), Pattern(37, 43, 1));
    });
}

TEST_F(ChannelOpsRotateFillFeatherTest, FeatherSoftensTheSelectionEdgeByTheRadius)
{
    RunWith([&] {
        Open();
        CObjectLayer* object = Object();
        ASSERT_TRUE(object->RecordMaskFromRectangle(CRealRect(100, 50, 200, 150), 0));
        auto mask = [&](int x, int y) { return Pixel(x, y, -1); };
        ASSERT_EQ(mask(99, 100), 0);
        ASSERT_EQ(mask(100, 100), 255);
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            kiln_test::TypeIntoField(d.m_hwnd, FEATHER_RADIUS, "8");
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
        Command(ID_SELECT_FEATHER);
        EXPECT_EQ(m_errors.m_runs, 0);
        // Far from the edge the mask stays; across it, within the radius, it ramps up.
        EXPECT_EQ(mask(150, 100), 255);
        EXPECT_EQ(mask(20, 100), 0);
        EXPECT_EQ(mask(85, 100), 0);
        EXPECT_EQ(mask(115, 100), 255);
        int previous = -1;
        for (int x = 90; x <= 110; ++x)
        {
            EXPECT_GE(mask(x, 100), previous) << x;
            previous = mask(x, 100);
        }
        EXPECT_GT(mask(100, 100), 0);
        EXPECT_LT(mask(99, 100), 255);
        EXPECT_GT(mask(96, 100), 0) << "softened outside the edge";
        EXPECT_LT(mask(103, 100), 255) << "softened inside the edge";
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(mask(99, 100), 0);
        EXPECT_EQ(mask(100, 100), 255);
    });
}

TEST_F(ChannelOpsRotateFillFeatherTest, CancelLeavesTheUndoRecordAndTheModifiedFlag)
{
    std::vector<std::string> opened;
    RunWith([&] {
        Open();
        Object()->RecordMaskFromRectangle(CRealRect(10, 10, 100, 100), 0);
        UpdateLevelTiles(Object(), 0);
        GiveUndoRecord();
        const int kind = m_document->GetUndoRecord()->m_kind;
        const int step = Object()->GetHistoryStep();
        for (int id : {ID_MODIFY_CHANNEL_FIRST, ID_MODIFY_CHANNEL_FIRST + 4,
                       ID_MODIFY_CHANNEL_FIRST + 8, ID_MODIFY_ROTATE_ARBITRARY, ID_EDIT_FILL,
                       ID_SELECT_FEATHER})
        {
            w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
                opened.push_back(d.m_caption);
                w32::HarnessPressCancel(d.m_hwnd);
            });
            Command(id);
            EXPECT_EQ(m_document->GetUndoRecord()->m_kind, kind) << id;
            EXPECT_EQ(m_document->GetComposition()->IsModified(), 0) << id;
            EXPECT_EQ(Object()->GetHistoryStep(), step) << id;
        }
        EXPECT_EQ(m_errors.m_runs, 0);
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"Duplicate", "Composite", "Brightness", "Rotate",
                                                "Fill", "Feather"}));
}

} // namespace
