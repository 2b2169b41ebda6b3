// The built-in filters' menu commands: their registration in the Effects lists, the refusals
// without a document, and on an open document of the running program the parameter dialog, the
// swap guard each filter asks, the undo each prepares and the operations each records.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_commdlg.h>
#include <win32_harness.h>

#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/builtin_filter_commands.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/app/document_window.h"
#include "kiln/app/effects_menu.h"
#include "kiln/dialogs/parameter_dialog.h"
#include "kiln/testing/program_session.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/kernels/builtin_filters.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/testing/engine_test_support.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/tiles/swap_files.h"

namespace
{

// The parameter dialog's first label.
constexpr int FIRST_LABEL = ParameterLabelId(0);
constexpr unsigned long long TILE_ROOM = 16 * 1024;

std::string Text(int id)
{
    char text[256] = "";
    LoadResString(static_cast<UINT>(id), text, sizeof text);
    return text;
}

class BuiltinFilterListsTest : public kiln_test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        g_filterRegistry.Install(&m_registry);
    }
    void TearDown() override
    {
        g_filterRegistry.Remove();
        CHeadlessScreenTest::TearDown();
    }
    CFilterCategoryList m_registry;
};

TEST_F(BuiltinFilterListsTest, RegistersTwentyEightEntriesWithOneIndex)
{
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(m_registry.AddFilter("&Plug-ins", "Plug-in", "plug.8bf", i, nullptr, "entry"), 1);
    ASSERT_EQ(RegisterBuiltinFilters(nullptr), 1);
    EXPECT_EQ(m_registry.GetFilterCount(), 7 + BUILTIN_FILTER_COUNT);

    std::vector<std::string> texts;
    std::vector<BuiltinFilterCallback> callbacks;
    for (int c = 0; c < m_registry.GetCategoryCount(); ++c)
        for (int i = 0; const CPlugInEntry* entry = m_registry.GetFilter(c, i); ++i)
            if (entry->GetCallback())
            {
                texts.push_back(std::string(m_registry.GetCategory(c)->GetName()) + "|" +
                                entry->GetName() + "|" + entry->GetModulePath());
                callbacks.push_back(entry->GetCallback());
                EXPECT_EQ(entry->GetEntryIndex(), 7) << "the count when registration began";
            }
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(BUILTIN_FILTER_COUNT));
    EXPECT_EQ(texts[0], "&Sharpen|&Basic...|Test");
    EXPECT_EQ(texts[13], "&Distort|Whirl&pool...|Test");
    EXPECT_EQ(texts[27], "&Other|&Threshold...|Test");
    for (int i = 0; i < BUILTIN_FILTER_COUNT; ++i)
        EXPECT_EQ(callbacks[static_cast<std::size_t>(i)], GetBuiltinFilterCallback(i)) << i;
    EXPECT_EQ(GetBuiltinFilterCallback(BUILTIN_FILTER_SHARPEN), &OnFilterSharpen);
    EXPECT_EQ(GetBuiltinFilterCallback(BUILTIN_FILTER_COLORIZE), &OnFilterColorize);
    EXPECT_EQ(GetBuiltinFilterCallback(BUILTIN_FILTER_THRESHOLD), &OnFilterThreshold);
    EXPECT_EQ(GetBuiltinFilterCallback(BUILTIN_FILTER_COUNT), nullptr);
}

TEST_F(BuiltinFilterListsTest, WithoutADocumentEveryFilterBeepsButFishEye)
{
    ASSERT_EQ(g_app, nullptr);
    for (int i = 0; i < BUILTIN_FILTER_COUNT; ++i)
    {
        const std::size_t beeps = w32::HarnessBeepLog().size();
        EXPECT_EQ(GetBuiltinFilterCallback(i)(), 0);
        EXPECT_EQ(w32::HarnessBeepLog().size() - beeps, i == BUILTIN_FILTER_FISH_EYE ? 0u : 1u)
            << i;
    }
    EXPECT_TRUE(w32::HarnessDialogLog().empty());
    // Colorize waits for a current gradient; the others can always run.
    EXPECT_EQ(IsBuiltinFilterAvailable(OnFilterColorize), 0);
    EXPECT_EQ(IsBuiltinFilterAvailable(OnFilterFindEdge), 1);
    EXPECT_EQ(HandleFilterCommand(3710), 0);
}

// ---- on an open document of the running program ----

// The system error dialog, counted.
class CCountingErrorDialog final : public ISystemErrorDialog
{
public:
    int Run() override
    {
        ++m_shown;
        return 0;
    }
    int m_shown = 0;
};

class BuiltinFilterDocumentTest : public kiln_test::CProgramDocumentTest
{
protected:
    void InstallStepServices() override
    {
        m_previousErrors = g_systemErrorDialogService.Get();
        g_systemErrorDialogService.Install(&m_errors);
    }
    void RemoveStepServices() override
    {
        g_systemErrorDialogService.Install(m_previousErrors);
        w32::SetTestDiskSpace(false, 0, 0);
        w32::SetTestMemoryStatus(nullptr);
    }

    // An open document of one selected object painted with a pattern per channel.
    static CObjectLayer* Open(int mode = COLOR_MODE_RGB)
    {
        CColorTable* table = nullptr;
        if (mode == COLOR_MODE_INDEXED)
        {
            table = new CColorTable;
            table->SetGrayRamp();
        }
        auto* composition =
            new CComposition(300, 200, 1, 300.0, 0, mode, MakeWhiteColor(mode), 0, table);
        auto* object =
            new CObjectLayer(300, 200, mode, MakeWhiteColor(mode), GetModeChannelCount(mode), 3, 0);
        for (int c = 0; c < GetModeChannelCount(mode); ++c)
            kiln_test::PaintLevel(object->GetLevel(0), c,
                                  [c](int x, int y) { return (x * (c + 1) + y * 3) & 255; });
        EXPECT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        OpenComposition(composition, CIntPoint(400, 300));
        return object;
    }
    static CImageDocument* Document() { return g_app->GetActiveDocument(); }
    static std::vector<int> Ids(CObjectLayer* object)
    {
        return engine_test::JournalIds(object->GetJournal(), GetOperationRegistry());
    }
    // The ids a filter added to the object's journal, without the group marks.
    static std::vector<int> Added(CObjectLayer* object, BuiltinFilterCallback filter)
    {
        const std::vector<int> before = Ids(object);
        Call(filter);
        const std::vector<int> after = Ids(object);
        EXPECT_GE(after.size(), before.size());
        std::vector<int> added(after.begin() + static_cast<long>(before.size()), after.end());
        added.erase(std::remove(added.begin(), added.end(), OP_GROUP_BEGIN), added.end());
        return added;
    }
    // The filter run and the modeless dialog it opened answered.
    static int Call(BuiltinFilterCallback filter)
    {
        const int result = filter();
        w32::HarnessPumpUntilIdle();
        return result;
    }
    // The next parameter dialog: its caption, first label and the fields as it showed them
    // noted, then OK (with the values typed first, when given) or Cancel.
    void AnswerParameterDialog(bool ok, std::vector<std::string> values = {})
    {
        w32::HarnessQueueDialogScript(
            [this, ok, values](const w32::HarnessDialog& d)
            {
                std::string seen = d.m_caption + ": " + w32::HarnessItemText(d.m_hwnd, FIRST_LABEL);
                for (int i = 0; i < PARAMETER_DIALOG_MAX; ++i)
                    if (IsWindowVisible(GetDlgItem(d.m_hwnd, ParameterBoxId(i))))
                        seen += " " + w32::HarnessItemText(d.m_hwnd, ParameterBoxId(i));
                m_dialogs.push_back(seen);
                for (std::size_t i = 0; i < values.size(); ++i)
                    SetDlgItemTextA(d.m_hwnd, ParameterBoxId(static_cast<int>(i)),
                                    values[i].c_str());
                if (ok)
                    w32::HarnessPressOk(d.m_hwnd);
                else
                    w32::HarnessPressCancel(d.m_hwnd);
            });
    }
    // The swap room set so that the open documents leave `tiles` tiles.
    // The page file counts as swap room too: it is taken away first.
    static void LeaveSwapTiles(long tiles)
    {
        Document()->RefreshMemorySize();
        MEMORYSTATUS noPageFile{};
        noPageFile.dwLength = sizeof noPageFile;
        GlobalMemoryStatus(&noPageFile);
        noPageFile.dwTotalPageFile = 0;
        noPageFile.dwAvailPageFile = 0;
        w32::SetTestMemoryStatus(&noPageFile);
        w32::SetTestDiskSpace(true, 0, 1ull << 40);
        const long none = GetAvailableSwapTiles();
        w32::SetTestDiskSpace(true, 1000 * TILE_ROOM, 1ull << 40);
        const long perThousand = GetAvailableSwapTiles() - none;
        ASSERT_GT(perThousand, 0);
        const long long room = (tiles - none) * 1000LL / perThousand;
        ASSERT_GE(room, 0);
        w32::SetTestDiskSpace(true, static_cast<unsigned long long>(room) * TILE_ROOM, 1ull << 40);
        ASSERT_EQ(GetAvailableSwapTiles(), tiles);
    }
    static std::size_t Beeps() { return w32::HarnessBeepLog().size(); }
    // The first parameter byte of the object's last record of the operation, or -1.
    static int FirstParameter(CObjectLayer* object, int id)
    {
        COperationJournal* journal = object->GetJournal();
        int value = -1;
        for (int i = 0; i < journal->GetCount(); ++i)
        {
            std::uint8_t bytes[MAX_RECORD_BYTES] = {};
            int position = -1;
            if (journal->GetRecord(i, &position, bytes) &&
                GetOperationRegistry()->GetIdAt(position) == id)
                value = bytes[0];
        }
        return value;
    }

    CCountingErrorDialog m_errors;
    ISystemErrorDialog* m_previousErrors = nullptr;
    std::vector<std::string> m_dialogs;
};

TEST_F(BuiltinFilterDocumentTest, TheDialogDescribesTheFilterAndPreparesTheUndoOnOk)
{
    RunWith(
        [&]
        {
            CObjectLayer* object = Open();
            ASSERT_EQ(Document()->FlipHorizontal(), 1);
            ASSERT_NE(Document()->GetUndoRecord()->m_kind, UNDO_NONE);
            AnswerParameterDialog(true);
            EXPECT_EQ(Added(object, OnFilterEmboss), std::vector<int>{OP_EMBOSS});
            EXPECT_EQ(Document()->GetUndoRecord()->m_kind, UNDO_NONE) << "the object edit began";
            EXPECT_EQ(Document()->GetComposition()->IsModified(), 1);

            // Tint asks per colour mode.
            AnswerParameterDialog(false);
            Call(OnFilterTint);
            CloseAllDocumentWindows();
            Open(COLOR_MODE_CMYK);
            AnswerParameterDialog(false);
            Call(OnFilterTint);
        });
    EXPECT_EQ(m_dialogs,
              (std::vector<std::string>{Text(3351) + ": " + Text(9020) + ": 1 +45 100",
                                        Text(3355) + ": " + Text(9002) + ": 255 0 0",
                                        Text(3355) + ": " + Text(9005) + ": 100 0 0"}));
}

TEST_F(BuiltinFilterDocumentTest, PosterizeAndTintAskTheSelectedObjectsGuardTheOthersTheFilterRun)
{
    RunWith(
        [&]
        {
            CObjectLayer* object = Open();
            const long push = object->EstimateStepMemory();
            const long spare = object->EstimateFilterMemory();
            ASSERT_LT(push, spare);
            // Room for the selected objects' step, not for a filter run's spare planes.
            LeaveSwapTiles(push);
            for (BuiltinFilterCallback filter :
                 {OnFilterPosterize, OnFilterTint, OnFilterEmboss, OnFilterGaussianBlur})
            {
                // A cancelled preview leaves its tiles in the swap count: the room is set again.
                LeaveSwapTiles(push);
                const std::size_t dialogs = m_dialogs.size();
                const std::size_t boxes = m_boxes.size();
                AnswerParameterDialog(false);
                Call(filter);
                const bool selectedGuard = filter == OnFilterPosterize || filter == OnFilterTint;
                EXPECT_EQ(m_dialogs.size() - dialogs, selectedGuard ? 1u : 0u);
                EXPECT_EQ(m_boxes.size() - boxes, selectedGuard ? 0u : 1u);
                w32::HarnessResetDialogs();
            }
            // Solarize records at once after the selected objects' guard.
            EXPECT_EQ(Added(object, OnFilterSolarize), std::vector<int>{OP_SOLARIZE});
            LeaveSwapTiles(push - 1);
            const std::size_t boxes = m_boxes.size();
            EXPECT_EQ(Added(object, OnFilterSolarize), std::vector<int>{});
            EXPECT_EQ(m_boxes.size(), boxes + 1) << "the guard's message";
        });
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_NE(m_boxes.back().find("Insufficient Swap disk space"), std::string::npos);
}

TEST_F(BuiltinFilterDocumentTest, RefusalsLeaveTheDocumentAsItWas)
{
    RunWith(
        [&]
        {
            CObjectLayer* object = Open();
            ASSERT_EQ(Document()->FlipHorizontal(), 1);
            const int kind = Document()->GetUndoRecord()->m_kind;
            const std::vector<int> ids = Ids(object);

            // No selected object: a beep instead of the dialog.
            object->SetSelected(0);
            std::size_t beeps = Beeps();
            EXPECT_EQ(OnFilterMedian(), 0);
            EXPECT_EQ(Beeps(), beeps + 1);
            object->SetSelected(1);

            // A failed swap guard ends quietly after its message.
            LeaveSwapTiles(0);
            beeps = Beeps();
            const std::size_t boxes = m_boxes.size();
            EXPECT_EQ(OnFilterGaussianBlur(), 0);
            EXPECT_EQ(m_boxes.size(), boxes + 1);
            EXPECT_EQ(Beeps(), beeps);
            w32::SetTestDiskSpace(false, 0, 0);

            // A failed commit of the pending transforms ends after the system error.
            int cancelled = 0;
            ASSERT_EQ(object->TransformObjectLevels(CMatrix2x2(2.0, 0.0, 0.0, 2.0), 0, &cancelled),
                      1);
            ASSERT_NE(object->GetUntransformedCopy(), nullptr);
            {
                kiln_test::CRefusingHeap refusing(0);
                EXPECT_EQ(OnFilterGaussianBlur(), 0);
            }
            EXPECT_EQ(m_errors.m_shown, 1);
            EXPECT_EQ(Beeps(), beeps);

            EXPECT_TRUE(m_dialogs.empty());
            EXPECT_EQ(Document()->GetUndoRecord()->m_kind, kind);
            EXPECT_EQ(Ids(object), ids);
        });
}

TEST_F(BuiltinFilterDocumentTest, TintInAGreyDocumentBeepsBeforeAnyGuardOrDialog)
{
    RunWith(
        [&]
        {
            Open(COLOR_MODE_GRAY);
            LeaveSwapTiles(0);
            const std::size_t beeps = Beeps();
            EXPECT_EQ(OnFilterTint(), 0);
            EXPECT_EQ(Beeps(), beeps + 1);
            EXPECT_TRUE(m_boxes.empty()) << "no guard asked";
            EXPECT_TRUE(m_dialogs.empty());
        });
}

TEST_F(BuiltinFilterDocumentTest, AnIndexedDocumentKeepsItsColourTableForTheUndo)
{
    RunWith(
        [&]
        {
            Open(COLOR_MODE_INDEXED);
            ASSERT_EQ(Document()->FlipHorizontal(), 1);
            AnswerParameterDialog(true);
            Call(OnFilterAddNoise);
            ASSERT_EQ(m_dialogs.size(), 1u);
            EXPECT_EQ(Document()->GetUndoRecord()->m_kind, UNDO_COLOR_TABLE)
                << "the colour table's undo in place of the object edit";
        });
}

TEST_F(BuiltinFilterDocumentTest, EntriesRecordTheCompoundOperationsTheyName)
{
    RunWith(
        [&]
        {
            CObjectLayer* object = Open();
            const struct
            {
                BuiltinFilterCallback filter;
                bool dialog;
                std::vector<int> ids;
            } cases[] = {
                {OnFilterGaussianBlur, true, {OP_GAUSSIAN_PASS_1, OP_GAUSSIAN_PASS_2}},
                {OnFilterSharpen, true, {OP_CONVOLVE_3X3}},
                {OnFilterSimpleBlur, true, {OP_CONVOLVE_3X3}},
                {OnFilterFindEdge, false, {OP_CONVOLVE_3X3, OP_INVERT}},
                {OnFilterMedian, true, {OP_MEDIAN}},
            };
            for (const auto& c : cases)
            {
                if (c.dialog)
                    AnswerParameterDialog(true);
                EXPECT_EQ(Added(object, c.filter), c.ids);
            }
            EXPECT_EQ(m_dialogs.size(), 4u) << "Find Edge has no dialog";
            ASSERT_FALSE(m_dialogs.empty());
            EXPECT_EQ(m_dialogs[0], Text(3336) + ": " + Text(9011) + ": 3");
            EXPECT_EQ(FirstParameter(object, OP_GAUSSIAN_PASS_2), 3) << "the default radius";

            // A value typed into the field is the value recorded.
            AnswerParameterDialog(true, {"7"});
            EXPECT_EQ(Added(object, OnFilterThreshold), std::vector<int>{OP_THRESHOLD});
            EXPECT_EQ(FirstParameter(object, OP_THRESHOLD), 7);
        });
}

} // namespace
