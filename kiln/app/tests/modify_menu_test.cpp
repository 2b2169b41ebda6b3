// The Modify menu: its enabling rules as a table of document states, the channel operations
// and adjustment dialogs it maps its ids to, the table arithmetic of the lookup-table
// adjustments, and the commands, the live preview and the table adjustments on an open
// document in the running program, with undo and redo and the pixels checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/live_preview.h"
#include "kiln/app/modify_menu.h"
#include "kiln/dialogs/parameter_dialog.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/color/color_table.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/kernels/builtin_filters.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/testing/engine_test_support.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/program_session.h"
#include "kiln/tiles/state_stack.h"

namespace
{

// ---- the rules, free of documents ----

std::set<int> Range(int first, int last)
{
    std::set<int> ids;
    for (int id = first; id <= last; ++id)
        ids.insert(id);
    return ids;
}

std::set<int> operator+(std::set<int> a, const std::set<int>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

std::set<int> EnabledIn(const CModifyMenuState& state)
{
    std::set<int> ids;
    std::size_t count = 0;
    const CModifyCommandRow* rows = GetModifyMenuRows(&count);
    for (std::size_t i = 0; i < count; ++i)
        if (IsModifyCommandEnabled(rows[i].m_id, state))
            ids.insert(rows[i].m_id);
    return ids;
}

CModifyMenuState State(int selected, int objects, int mode, int kiln = 0, int untransformed = 0)
{
    CModifyMenuState s;
    s.m_hasDocument = 1;
    s.m_selectedObjects = selected;
    s.m_objects = objects;
    s.m_colorMode = mode;
    s.m_kilnMode = kiln;
    s.m_hasUntransformed = untransformed;
    return s;
}

TEST(ModifyMenuRules, EachDocumentStateEnablesItsCommands)
{
    // Common to every state with a selection.
    const std::set<int> base = std::set<int>{ID_MODIFY_DIRECT_MODE,
                                             ID_MODIFY_RGB,
                                             ID_MODIFY_GRAY,
                                             ID_MODIFY_CMYK,
                                             ID_MODIFY_INVERT,
                                             ID_MODIFY_BRIGHTNESS_CONTRAST,
                                             ID_MODIFY_RESIZE_OBJECT,
                                             ID_MODIFY_RESIZE_DOCUMENT,
                                             ID_MODIFY_FLIP_HORIZONTAL,
                                             ID_MODIFY_FLIP_VERTICAL,
                                             ID_MODIFY_ROTATE_CCW,
                                             ID_MODIFY_ROTATE_CW,
                                             ID_MODIFY_ROTATE_ARBITRARY,
                                             ID_MODIFY_ALIGN_CENTER_TO_PAGE};
    const std::set<int> channels = Range(ID_MODIFY_CHANNEL_FIRST, ID_MODIFY_CHANNEL_LAST);
    struct Case
    {
        const char* name;
        CModifyMenuState state;
        std::set<int> enabled;
    };
    const Case cases[] = {
        {"no document", CModifyMenuState(), {}},
        {"nothing selected, one object", State(0, 1, COLOR_MODE_RGB), {}},
        {"nothing selected, three objects", State(0, 3, COLOR_MODE_RGB),
         Range(ID_MODIFY_BRING_TO_FRONT, ID_MODIFY_SEND_TO_BACK)},
        {"RGB", State(1, 1, COLOR_MODE_RGB),
         base +
             std::set<int>{ID_MODIFY_KILN_MODE, ID_MODIFY_INDEXED, ID_MODIFY_LEVELS,
                           ID_MODIFY_HUE_SATURATION, ID_MODIFY_CURVES, ID_MODIFY_COLOR_BALANCE,
                           ID_MODIFY_EQUALIZE, ID_MODIFY_SELECTIVE_COLOR} +
             channels},
        {"CMYK adds GCR/UCR", State(1, 1, COLOR_MODE_CMYK),
         base +
             std::set<int>{ID_MODIFY_KILN_MODE, ID_MODIFY_INDEXED, ID_MODIFY_LEVELS,
                           ID_MODIFY_HUE_SATURATION, ID_MODIFY_CURVES, ID_MODIFY_COLOR_BALANCE,
                           ID_MODIFY_EQUALIZE, ID_MODIFY_SELECTIVE_COLOR, ID_MODIFY_GCR_UCR} +
             channels},
        {"indexed: only the colour table", State(1, 1, COLOR_MODE_INDEXED),
         base + std::set<int>{ID_MODIFY_INDEXED, ID_MODIFY_HUE_SATURATION,
                              ID_MODIFY_COLOR_INDEX_TABLE, ID_MODIFY_COLOR_BALANCE}},
        {"grey in the Kiln mode with two selected and an untransformed copy",
         State(2, 2, COLOR_MODE_GRAY, 1, 1),
         base +
             std::set<int>{ID_MODIFY_KILN_MODE, ID_MODIFY_LEVELS, ID_MODIFY_CURVES,
                           ID_MODIFY_EQUALIZE, ID_MODIFY_UNTRANSFORM} +
             channels + Range(ID_MODIFY_BRING_TO_FRONT, ID_MODIFY_SEND_TO_BACK) +
             Range(ID_MODIFY_ALIGN_LEFT, ID_MODIFY_ALIGN_CENTER)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnabledIn(c.state), c.enabled) << c.name;
}

TEST(ModifyMenuRules, TheItemlessIdsAreKnownAndHandled)
{
    for (int id : {ID_MODIFY_CMYK, ID_MODIFY_CURVES, ID_MODIFY_COLOR_BALANCE, ID_MODIFY_EQUALIZE,
                   ID_MODIFY_SELECTIVE_COLOR, ID_MODIFY_GCR_UCR, ID_MODIFY_CHANNEL_FIRST, ID_MODIFY_CHANNEL_LAST})
    {
        EXPECT_TRUE(IsItemlessModifyCommand(id)) << id;
        EXPECT_TRUE(IsModifyCommand(id)) << id;
    }
    for (int id :
         {ID_MODIFY_INVERT, ID_MODIFY_LEVELS, ID_MODIFY_RESIZE_OBJECT, ID_MODIFY_UNTRANSFORM})
        EXPECT_FALSE(IsItemlessModifyCommand(id)) << id;
    EXPECT_FALSE(IsModifyCommand(ID_MODIFY_CHANNEL_LAST + 1));
    EXPECT_FALSE(IsModifyCommand(10905));
}

TEST(ModifyMenuRules, ChannelOperationIdsMapToTheirTitlesAndOperations)
{
    const CChannelOperationEntry expected[] = {
        {ID_MODIFY_CHANNEL_FIRST, 3374, 63},
        {ID_MODIFY_CHANNEL_FIRST + 1, 3376, 74},
        {ID_MODIFY_CHANNEL_FIRST + 2, 3377, 75},
        {ID_MODIFY_CHANNEL_FIRST + 3, 3379, 76},
        {ID_MODIFY_CHANNEL_FIRST + 4, 3378, 77},
        {ID_MODIFY_CHANNEL_FIRST + 5, 3370, 70},
        {ID_MODIFY_CHANNEL_FIRST + 6, 3371, 71},
        {ID_MODIFY_CHANNEL_FIRST + 7, 3380, 73},
        {ID_MODIFY_CHANNEL_FIRST + 8, 3373, 62},
        {ID_MODIFY_CHANNEL_FIRST + 9, 3375, 72},
    };
    for (const CChannelOperationEntry& e : expected)
    {
        const CChannelOperationEntry* found = FindChannelOperation(e.m_commandId);
        ASSERT_NE(found, nullptr) << e.m_commandId;
        EXPECT_EQ(found->m_title, e.m_title) << e.m_commandId;
        EXPECT_EQ(found->m_operation, e.m_operation) << e.m_commandId;
    }
    EXPECT_EQ(FindChannelOperation(ID_MODIFY_CHANNEL_FIRST - 1), nullptr);
    EXPECT_EQ(FindChannelOperation(ID_MODIFY_CHANNEL_LAST + 1), nullptr);
}

TEST(ModifyMenuRules, AdjustmentDialogsNameTheirFieldsByColourMode)
{
    struct Case
    {
        int command;
        int mode;
        int title;
        std::vector<int> labels;
        std::vector<double> minimums;
        int operation;
    };
    const Case cases[] = {
        {ID_MODIFY_BRIGHTNESS_CONTRAST,
         COLOR_MODE_RGB,
         3331,
         {9000, 9001},
         {-100, -100},
         OP_CONTRAST_CURVE},
        {ID_MODIFY_HUE_SATURATION,
         COLOR_MODE_CMYK,
         3333,
         {9008, 9009, 9010},
         {-180, -100, -100},
         OP_HUE_SATURATION},
        {ID_MODIFY_COLOR_BALANCE,
         COLOR_MODE_RGB,
         3332,
         {9002, 9003, 9004},
         {-100, -100, -100},
         OP_EXPONENTIAL_TONE},
        {ID_MODIFY_COLOR_BALANCE,
         COLOR_MODE_INDEXED,
         3332,
         {9002, 9003, 9004},
         {-100, -100, -100},
         OP_EXPONENTIAL_TONE},
        {ID_MODIFY_COLOR_BALANCE,
         COLOR_MODE_CMYK,
         3332,
         {9005, 9006, 9007},
         {-100, -100, -100},
         OP_EXPONENTIAL_TONE},
        {ID_MODIFY_COLOR_BALANCE, COLOR_MODE_GRAY, 3332, {}, {}, OP_EXPONENTIAL_TONE},
    };
    for (const Case& c : cases)
    {
        CFilterParamSpec spec;
        ASSERT_EQ(GetModifyAdjustmentSpec(c.command, c.mode, &spec), 1);
        EXPECT_EQ(spec.m_title, c.title);
        EXPECT_EQ(spec.m_operation, c.operation);
        ASSERT_EQ(spec.GetFieldCount(), static_cast<int>(c.labels.size())) << c.command;
        for (int i = 0; i < spec.GetFieldCount(); ++i)
        {
            EXPECT_EQ(spec.m_labels[i], c.labels[i]);
            EXPECT_EQ(spec.m_minimums[i], c.minimums[i]);
            EXPECT_EQ(spec.m_maximums[i], -c.minimums[i]);
            EXPECT_EQ(spec.m_defaults[i], 0.0);
            EXPECT_EQ(spec.m_keys[i], 0) << "values are not remembered";
        }
    }
    CFilterParamSpec spec;
    EXPECT_EQ(GetModifyAdjustmentSpec(ID_MODIFY_LEVELS, COLOR_MODE_RGB, &spec), 0);
}

// ---- the table arithmetic ----

void FillTable(CChannelLutSet& set, int i, const std::function<int(int)>& f)
{
    for (int v = 0; v < LUT_ENTRIES; ++v)
        set.GetTable(i)[v] = static_cast<std::uint8_t>(f(v));
}

TEST(LookupTableAdjustments, TheCompositeTableFollowsEachChannelsOwnButNotCmykBlack)
{
    CChannelLutSet source(5);
    ASSERT_TRUE(source.IsValid());
    FillTable(source, 0, [](int v) { return 255 - v; });         // composite
    FillTable(source, 1, [](int v) { return v / 2; });           // C or R
    FillTable(source, 2, [](int v) { return v; });               // M or G
    FillTable(source, 3, [](int) { return 10; });                // Y or B
    FillTable(source, 4, [](int v) { return v < 128 ? 0 : 255; }); // K

    CChannelLutSet rgb(3);
    FoldChannelTables(source, 1, COLOR_MODE_RGB, &rgb);
    CChannelLutSet cmyk(4);
    FoldChannelTables(source, 1, COLOR_MODE_CMYK, &cmyk);
    for (int v = 0; v < LUT_ENTRIES; ++v)
    {
        EXPECT_EQ(rgb.GetTable(0)[v], 255 - v / 2);
        EXPECT_EQ(rgb.GetTable(1)[v], 255 - v);
        EXPECT_EQ(rgb.GetTable(2)[v], 245);
        EXPECT_EQ(cmyk.GetTable(2)[v], 245);
        EXPECT_EQ(cmyk.GetTable(3)[v], v < 128 ? 0 : 255) << "black keeps its own table";
    }

    CChannelLutSet gray(1);
    FoldChannelTables(source, 0, COLOR_MODE_GRAY, &gray);
    for (int v = 0; v < LUT_ENTRIES; ++v)
        EXPECT_EQ(gray.GetTable(0)[v], 255 - v) << "without folding the source is copied";
}

TEST(LookupTableAdjustments, EqualisationIsTheScaledCumulativeDistribution)
{
    long single[HISTOGRAM_BINS] = {};
    single[100] = 5000;
    std::uint8_t table[HISTOGRAM_BINS] = {};
    ASSERT_EQ(MakeEqualizationTable(single, table), 1);
    for (int v = 0; v < HISTOGRAM_BINS; ++v)
        EXPECT_EQ(table[v], v < 100 ? 0 : 255) << v;

    long halves[HISTOGRAM_BINS] = {};
    halves[10] = 3;
    halves[200] = 1;
    ASSERT_EQ(MakeEqualizationTable(halves, table), 1);
    EXPECT_EQ(table[9], 0);
    EXPECT_EQ(table[10], 191) << "0.75 x 255 truncated";
    EXPECT_EQ(table[199], 191);
    EXPECT_EQ(table[200], 255);

    long empty[HISTOGRAM_BINS] = {};
    std::memset(table, 7, sizeof table);
    EXPECT_EQ(MakeEqualizationTable(empty, table), 0);
    EXPECT_EQ(table[0], 7) << "an empty histogram makes no table";
    EXPECT_EQ(table[255], 7);
}

// ---- on an open document of the running program ----

// The dialogs the commands open, as a log of what was asked of them.
class CFakeModifyDialogs final : public IModifyDialogs
{
public:
    int HasDialog(int) override { return 1; }
    int ShowPaletteOptionsDialog(int* choice) override
    {
        Log("palette options");
        *choice = m_paletteChoice;
        return m_confirm;
    }
    void ShowLevelsDialog(CDocumentWindow*) override { Log("levels"); }
    void ShowCurvesDialog(CDocumentWindow*) override { Log("curves"); }
    void ShowSelectiveColorDialog(CDocumentWindow*) override { Log("selective color"); }
    void ShowColorIndexTableDialog(CImageDocument*) override { Log("color index table"); }
    void ShowGcrUcrDialog() override { Log("gcr/ucr"); }
    void ShowChannelOpsDialog(CDocumentWindow*, int title, int operation) override
    {
        Log("channel ops " + std::to_string(title) + " " + std::to_string(operation));
    }
    int ShowResizeImageDialog(CImageDocument*) override
    {
        Log("resize image");
        return m_resizeResult;
    }
    void ShowResizeObjectDialog(CDocumentWindow*, CObjectLayer*) override { Log("resize object"); }
    // With an angle set, confirmed as the Rotate dialog does.
    void ShowRotateDialog(CImageDocument* document, CObjectLayer* object) override
    {
        Log("rotate");
        if (m_rotateAngle != 0.0)
            m_rotateResult = document->TransformObject(m_rotateAngle, object);
    }

    void Log(const std::string& call) { m_calls.push_back(call); }
    std::vector<std::string> m_calls;
    int m_paletteChoice = 0;
    int m_confirm = 0;
    int m_resizeResult = 1;
    double m_rotateAngle = 0.0;
    int m_rotateResult = -1;
};

// The system error dialog, counted.
using Pixels = std::vector<int>;

long Sum(const std::vector<int>& values)
{
    long sum = 0;
    for (int v : values)
        sum += v;
    return sum;
}

using kiln_test::AllPixels;
using kiln_test::Pixel;

class ModifyDocumentTest : public kiln_test::CProgramDocumentTest
{
protected:
    void TearDown() override
    {
        g_modifyDialogsService.Install(&GetAbsentModifyDialogs());
        CProgramDocumentTest::TearDown();
    }
    void InstallStepServices() override
    {
        m_previousErrors = g_systemErrorDialogService.Get();
        g_systemErrorDialogService.Install(&m_errors);
        g_modifyDialogsService.Install(&m_dialogs);
    }
    void RemoveStepServices() override
    {
        g_modifyDialogsService.Install(&GetAbsentModifyDialogs());
        g_systemErrorDialogService.Install(m_previousErrors);
    }

    // An open document of one selected object painted with a pattern per channel.
    CDocumentWindow* Open(int mode = COLOR_MODE_RGB, int kiln = 0, int width = 300,
                          int height = 200)
    {
        CColorTable* table = nullptr;
        if (mode == COLOR_MODE_INDEXED)
        {
            table = new CColorTable;
            table->SetGrayRamp();
        }
        auto* composition = new CComposition(width, height, 1, 300.0, 0, mode,
                                             MakeWhiteColor(mode), kiln, table);
        EXPECT_NE(composition->GetCompositeImage(), nullptr);
        auto* object = new CObjectLayer(width, height, mode, MakeWhiteColor(mode),
                                        GetModeChannelCount(mode), 3, kiln);
        for (int c = 0; c < GetModeChannelCount(mode); ++c)
            PaintLevel(object->GetLevel(0), c,
                       [c](int x, int y) { return (x * (c + 1) + y * 3) & 255; });
        EXPECT_EQ(composition->AddObject(object, CIntPoint(0, 0)), 1);
        object->SetSelected(1);
        CDocumentWindow* window = OpenComposition(composition, CIntPoint(400, 300));
        EXPECT_EQ(g_app->GetActiveDocument()->GetView(), window);
        return window;
    }
    static CObjectLayer* Object(CDocumentWindow* window, int i = 0)
    {
        return window->GetComposition()->GetObject(i);
    }
    // The command as the menu sends it, after the menu was brought up to date.
    static void Command(int id)
    {
        g_app->DisableMenus();
        g_app->UpdateMenus();
        g_app->RouteCommand(id);
    }
    static std::size_t Beeps() { return w32::HarnessBeepLog().size(); }
    // The next parameter dialog confirmed with the first values typed in (the press reaches the
    // modeless dialog from the queue); its caption and labels are noted.
    void ConfirmParameterDialog(std::vector<std::string> values)
    {
        w32::HarnessQueueDialogScript(
            [this, values](const w32::HarnessDialog& d)
            {
                std::string seen = d.m_caption + ":";
                for (int i = 0; i < PARAMETER_DIALOG_MAX; ++i)
                    if (IsWindowVisible(GetDlgItem(d.m_hwnd, ParameterLabelId(i))))
                    {
                        std::string label = w32::HarnessItemText(d.m_hwnd, ParameterLabelId(i));
                        if (!label.empty() && label.back() == ':')
                            label.pop_back();
                        seen += " " + label;
                    }
                m_parameterDialogs.push_back(seen);
                for (std::size_t i = 0; i < values.size(); ++i)
                    SetDlgItemTextA(d.m_hwnd, ParameterBoxId(static_cast<int>(i)),
                                    values[i].c_str());
                w32::HarnessPressOk(d.m_hwnd);
            });
    }
    // The id of the object's last record.
    static int LastRecordId(CObjectLayer* object)
    {
        const std::vector<int> ids =
            engine_test::JournalIds(object->GetJournal(), GetOperationRegistry());
        return ids.empty() ? 0 : ids.back();
    }

    CFakeModifyDialogs m_dialogs;
    kiln_test::CTestSystemErrorDialog m_errors;
    std::vector<std::string> m_parameterDialogs;
    ISystemErrorDialog* m_previousErrors = nullptr;
};

TEST_F(ModifyDocumentTest, InvertChangesEveryPixelAndUndoAndRedoTakeItBackAndAgain)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        CObjectLayer* object = Object(w);
        const Pixels before = AllPixels(object);
        Command(ID_MODIFY_INVERT);
        const Pixels inverted = AllPixels(object);
        ASSERT_EQ(inverted.size(), before.size());
        for (std::size_t i = 0; i < before.size(); i += 97)
            EXPECT_EQ(inverted[i], 255 - before[i]) << i;
        EXPECT_TRUE(g_app->GetActiveDocument()->CanUndo());
        g_app->UndoDocument();
        EXPECT_EQ(AllPixels(object), before);
        g_app->RedoDocument();
        EXPECT_EQ(AllPixels(object), inverted);
    });
}

TEST_F(ModifyDocumentTest, InvertOfAnIndexedDocumentInvertsTheColourTableOnly)
{
    RunWith([&] {
        CDocumentWindow* w = Open(COLOR_MODE_INDEXED);
        CObjectLayer* object = Object(w);
        CComposition* c = w->GetComposition();
        const Pixels before = AllPixels(object);
        ASSERT_EQ(c->GetColorTable()->GetEntry(10)[0], 10);
        Command(ID_MODIFY_INVERT);
        EXPECT_EQ(c->GetColorTable()->GetEntry(10)[0], 245);
        EXPECT_EQ(c->GetColorTable()->GetEntry(250)[2], 5);
        EXPECT_EQ(AllPixels(object), before) << "the index planes stay";
        g_app->UndoDocument();
        EXPECT_EQ(c->GetColorTable()->GetEntry(10)[0], 10);
        g_app->RedoDocument();
        EXPECT_EQ(c->GetColorTable()->GetEntry(10)[0], 245);
    });
}

TEST_F(ModifyDocumentTest, ItemlessCommandsCheckTheMenuRulesThemselves)
{
    RunWith([&] {
        // An indexed document: Curves, equalisation and the channel operations would rewrite
        // palette indices as tones.
        CDocumentWindow* w = Open(COLOR_MODE_INDEXED);
        CObjectLayer* object = Object(w);
        const Pixels before = AllPixels(object);
        const int step = object->GetHistoryStep();
        for (int id : {ID_MODIFY_CURVES, ID_MODIFY_EQUALIZE, ID_MODIFY_SELECTIVE_COLOR,
                       ID_MODIFY_GCR_UCR, ID_MODIFY_CHANNEL_FIRST, ID_MODIFY_CHANNEL_LAST})
        {
            const std::size_t beeps = Beeps();
            // Straight to the handler, as a stale menu state would let it through.
            EXPECT_EQ(g_app->OnModifyCommand(id), 1);
            EXPECT_EQ(Beeps(), beeps + 1) << id;
        }
        EXPECT_TRUE(m_dialogs.m_calls.empty());
        EXPECT_EQ(object->GetHistoryStep(), step);
        EXPECT_EQ(AllPixels(object), before);

        // Without a selection they beep too; the listed items are silent or beep as the
        // menu has them.
        object->SetSelected(0);
        for (int id : {ID_MODIFY_CMYK, ID_MODIFY_COLOR_BALANCE, ID_MODIFY_CHANNEL_FIRST + 2})
        {
            const std::size_t beeps = Beeps();
            g_app->OnModifyCommand(id);
            EXPECT_EQ(Beeps(), beeps + 1) << id;
        }
        const std::size_t beeps = Beeps();
        g_app->OnModifyCommand(ID_MODIFY_LEVELS);
        EXPECT_EQ(Beeps(), beeps + 1) << "Levels without a selection";
        g_app->OnModifyCommand(ID_MODIFY_RESIZE_OBJECT);
        EXPECT_EQ(Beeps(), beeps + 1) << "Resize Object without a selection does nothing";
        EXPECT_TRUE(m_dialogs.m_calls.empty());
    });
}

TEST_F(ModifyDocumentTest, ApplicableCommandsOpenTheirDialogs)
{
    RunWith([&] {
        CDocumentWindow* w = Open(COLOR_MODE_CMYK);
        (void)w;
        for (int id : {ID_MODIFY_LEVELS, ID_MODIFY_CURVES, ID_MODIFY_SELECTIVE_COLOR,
                       ID_MODIFY_GCR_UCR, ID_MODIFY_CHANNEL_FIRST + 2, ID_MODIFY_CHANNEL_LAST,
                       ID_MODIFY_RESIZE_OBJECT, ID_MODIFY_ROTATE_ARBITRARY, ID_MODIFY_COLOR_INDEX_TABLE})
            Command(id);
        EXPECT_EQ(m_dialogs.m_calls,
                  (std::vector<std::string>{"levels", "curves", "selective color", "gcr/ucr",
                                            "channel ops 3377 75", "channel ops 3375 72",
                                            "resize object", "rotate"}))
            << "Color Index Table is greyed for a CMYK document";
    });
}

TEST_F(ModifyDocumentTest, CommandsWhoseDialogsAreNotThereAreGreyAndLeaveTheDocumentAlone)
{
    RunWith([&] {
        g_modifyDialogsService.Install(&GetAbsentModifyDialogs());
        CDocumentWindow* w = Open();
        CImageDocument* document = g_app->GetActiveDocument();
        CObjectLayer* object = Object(w);
        // An undo record of the document's own, and no change since.
        Command(ID_MODIFY_FLIP_HORIZONTAL);
        const int kind = document->GetUndoRecord()->m_kind;
        ASSERT_NE(kind, 0);
        document->GetComposition()->MarkObjectsModified(0);
        const int step = Object(w)->GetHistoryStep();
        (void)object;
        const int without[] = {ID_MODIFY_INDEXED,         ID_MODIFY_LEVELS,
                               ID_MODIFY_CURVES,          ID_MODIFY_SELECTIVE_COLOR,
                               ID_MODIFY_CHANNEL_FIRST,   ID_MODIFY_CHANNEL_LAST,
                               ID_MODIFY_RESIZE_OBJECT,   ID_MODIFY_RESIZE_DOCUMENT,
                               ID_MODIFY_ROTATE_ARBITRARY};
        for (int id : without)
        {
            std::size_t beeps = Beeps();
            Command(id);
            EXPECT_TRUE(CApplicationBase::IsCommandGreyed(id)) << id;
            EXPECT_EQ(Beeps(), beeps + 1) << id;
            // Straight to the handler, as a stale menu state would let it through.
            beeps = Beeps();
            EXPECT_EQ(g_app->OnModifyCommand(id), 1);
            EXPECT_EQ(Beeps(), beeps + 1) << id;
        }
        // The Ribbon's way in.
        const std::size_t beeps = Beeps();
        g_app->ShowLevels();
        g_app->ShowCurves();
        EXPECT_EQ(Beeps(), beeps + 2);
        EXPECT_EQ(document->GetUndoRecord()->m_kind, kind) << "the undo record stays";
        EXPECT_EQ(document->GetComposition()->IsModified(), 0) << "nothing was changed";
        EXPECT_EQ(Object(w)->GetHistoryStep(), step);
        // The parameter dialog is there.
        for (int id : {ID_MODIFY_BRIGHTNESS_CONTRAST, ID_MODIFY_HUE_SATURATION,
                       ID_MODIFY_COLOR_BALANCE})
            EXPECT_FALSE(CApplicationBase::IsCommandGreyed(id)) << id;

        CloseAllDocumentWindows();
        Open(COLOR_MODE_INDEXED);
        g_app->DisableMenus();
        g_app->UpdateMenus();
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_MODIFY_COLOR_INDEX_TABLE));
        CloseAllDocumentWindows();
        Open(COLOR_MODE_CMYK);
        g_app->DisableMenus();
        g_app->UpdateMenus();
        EXPECT_FALSE(CApplicationBase::IsCommandGreyed(ID_MODIFY_GCR_UCR)) << "its dialog is there";
    });
}

TEST_F(ModifyDocumentTest, TheAdjustmentDialogsAreTitledAndACancelLeavesTheUndoRecord)
{
    std::vector<std::string> seen;
    RunWith([&] {
        // The program's parameter dialog, cancelled.
        CDocumentWindow* w = Open();
        CImageDocument* document = g_app->GetActiveDocument();
        Command(ID_MODIFY_FLIP_HORIZONTAL);
        const int kind = document->GetUndoRecord()->m_kind;
        document->GetComposition()->MarkObjectsModified(0);
        const int step = Object(w)->GetHistoryStep();
        for (int id : {ID_MODIFY_BRIGHTNESS_CONTRAST, ID_MODIFY_HUE_SATURATION,
                       ID_MODIFY_COLOR_BALANCE})
        {
            w32::HarnessQueueDialogScript(
                [&seen](const w32::HarnessDialog& d)
                {
                    char label[64] = "";
                    GetDlgItemTextA(d.m_hwnd, 3, label, sizeof label);
                    seen.push_back(d.m_caption + ": " + label);
                    w32::HarnessPressCancel(d.m_hwnd);
                });
            Command(id);
            // The dialog is modeless: the press reaches it from the queue.
            w32::HarnessPumpUntilIdle();
        }
        EXPECT_EQ(document->GetUndoRecord()->m_kind, kind) << "the undo record stays";
        EXPECT_EQ(document->GetComposition()->IsModified(), 0);
        EXPECT_EQ(Object(w)->GetHistoryStep(), step);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Brightness/Contrast: Brightness:",
                                              "Hue/Saturation: Hue:", "Color Balance: Red:"}));
}

TEST_F(ModifyDocumentTest, AFailedDocumentResizeOpensTheSystemErrorDialog)
{
    RunWith([&] {
        Open();
        Command(ID_MODIFY_RESIZE_DOCUMENT);
        EXPECT_EQ(m_errors.m_runs, 0);
        m_dialogs.m_resizeResult = 0;
        Command(ID_MODIFY_RESIZE_DOCUMENT);
        EXPECT_EQ(m_errors.m_runs, 1);
    });
}

TEST_F(ModifyDocumentTest, BrightnessContrastRecordsItsParametersWithUndo)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        CObjectLayer* object = Object(w);
        const Pixels before = AllPixels(object);
        ConfirmParameterDialog({"40"});
        Command(ID_MODIFY_BRIGHTNESS_CONTRAST);
        w32::HarnessPumpUntilIdle();
        ASSERT_EQ(m_parameterDialogs.size(), 1u);
        EXPECT_EQ(m_parameterDialogs[0], "Brightness/Contrast: Brightness Contrast");
        EXPECT_EQ(LastRecordId(object), OP_CONTRAST_CURVE);
        const Pixels brighter = AllPixels(object);
        EXPECT_GT(Sum(brighter), Sum(before)) << "brighter";
        g_app->UndoDocument();
        EXPECT_EQ(AllPixels(object), before);
        g_app->RedoDocument();
        EXPECT_EQ(AllPixels(object), brighter);

        // Color Balance of a CMYK document asks for cyan, magenta and yellow.
        CloseAllDocumentWindows();
        Open(COLOR_MODE_CMYK);
        ConfirmParameterDialog({});
        Command(ID_MODIFY_COLOR_BALANCE);
        w32::HarnessPumpUntilIdle();
        ASSERT_EQ(m_parameterDialogs.size(), 2u);
        char labels[3][64] = {};
        for (int i = 0; i < 3; ++i)
            LoadResString(static_cast<UINT>(9005 + i), labels[i], sizeof labels[i]);
        EXPECT_EQ(m_parameterDialogs[1], std::string("Color Balance: ") + labels[0] + " " +
                                             labels[1] + " " + labels[2]);
    });
}

TEST_F(ModifyDocumentTest, EqualisationOfTwoValuesMapsThemToTheirCumulativeShares)
{
    RunWith([&] {
        CDocumentWindow* w = Open(COLOR_MODE_GRAY);
        CObjectLayer* object = Object(w);
        // Three quarters of the pixels at 40, the rest at 90.
        PaintLevel(object->GetLevel(0), 0, [](int x, int) { return x < 225 ? 40 : 90; });
        const Pixels before = AllPixels(object);
        Command(ID_MODIFY_EQUALIZE);
        EXPECT_EQ(Pixel(object, 10, 10, 0), 191);
        EXPECT_EQ(Pixel(object, 250, 10, 0), 255);
        g_app->UndoDocument();
        EXPECT_EQ(AllPixels(object), before);
        g_app->RedoDocument();
        EXPECT_EQ(Pixel(object, 10, 10, 0), 191);
    });
}

TEST_F(ModifyDocumentTest, EqualisingNothingVisibleRecordsNothingAndSucceeds)
{
    RunWith([&] {
        CDocumentWindow* w = Open(COLOR_MODE_GRAY, 1);
        CObjectLayer* object = Object(w);
        // The object lies wholly outside the canvas, so no part of it shows.
        object->MoveByAtLevel(CIntPoint(5000, 5000), 0);
        long histogram[HISTOGRAM_BINS] = {};
        int cancelled = 0;
        ASSERT_EQ(w->ComputeHistogram(histogram, -1, &cancelled), 1);
        EXPECT_EQ(std::count(histogram, histogram + HISTOGRAM_BINS, 0L), HISTOGRAM_BINS);
        const int step = object->GetHistoryStep();
        const int undo = object->GetUndoCount();
        EXPECT_EQ(w->EqualizeSelectedObjects(), 1);
        EXPECT_EQ(object->GetHistoryStep(), step);
        EXPECT_EQ(object->GetUndoCount(), undo);

        // Through the menu, the document's undo record and its saved state stay as they were.
        CImageDocument* document = g_app->GetActiveDocument();
        ASSERT_EQ(document->RecordStackingUndo(), 1);
        document->GetComposition()->MarkObjectsModified(0);
        Command(ID_MODIFY_EQUALIZE);
        EXPECT_EQ(document->GetUndoRecord()->m_kind, UNDO_STACKING);
        EXPECT_EQ(document->GetComposition()->IsModified(), 0);
        EXPECT_EQ(object->GetHistoryStep(), step);
    });
}

// What the live preview records: every selected object's colour tables through the window,
// with the composite table inverted and the channels' own tables offset by g_offset.
int g_offset = 0;
void RecordOffsetTables(CDocumentWindow* window)
{
    const int n = window->GetAdjustmentChannelCount();
    CChannelLutSet tables(n);
    ASSERT_TRUE(tables.IsValid());
    FillTable(tables, 0, [](int v) { return 255 - v; });
    for (int i = 1; i < n; ++i)
        FillTable(tables, i, [](int v) { return std::min(255, v + g_offset); });
    window->ApplyChannelTables(tables);
}

TEST_F(ModifyDocumentTest, ACancelledLivePreviewLeavesTheObjectExactlyAsBefore)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        CObjectLayer* object = Object(w);
        const Pixels before = AllPixels(object);
        const int undo = object->GetUndoCount();
        ASSERT_EQ(w->HasCompositeChannel(), 1);
        ASSERT_EQ(w->GetAdjustmentChannelCount(), 4) << "composite, red, green, blue";

        g_offset = 0;
        w->BeginLivePreview(RecordOffsetTables);
        EXPECT_EQ(Pixel(object, 10, 20, 1), 255 - before[300 * 200 + 20 * 300 + 10]);
        g_offset = 30;
        w->UpdateLivePreview();
        g_offset = 60;
        w->UpdateLivePreview();
        EXPECT_EQ(Pixel(object, 0, 0, 0), 255 - 60) << "the last setting shows";
        w->EndLivePreview(1);
        EXPECT_EQ(w->GetLivePreviewCallback(), nullptr);
        EXPECT_EQ(AllPixels(object), before);
        EXPECT_EQ(object->GetUndoCount(), undo) << "no step is left behind";
        EXPECT_FALSE(object->CanRedo()) << "no redo steps are left";

        // Confirmed, the last setting stays as one undoable step.
        g_offset = 5;
        w->BeginLivePreview(RecordOffsetTables);
        g_offset = 10;
        w->UpdateLivePreview();
        w->EndLivePreview(0);
        EXPECT_EQ(Pixel(object, 0, 0, 2), 245);
        EXPECT_EQ(object->GetUndoCount(), undo + 1) << "one step per preview";
        ASSERT_TRUE(object->Undo());
        EXPECT_EQ(AllPixels(object), before);
    });
}

TEST_F(ModifyDocumentTest, ChannelTablesOfAGreyDocumentAreRecordedUnchanged)
{
    RunWith([&] {
        CDocumentWindow* w = Open(COLOR_MODE_GRAY);
        CObjectLayer* object = Object(w);
        EXPECT_EQ(w->HasCompositeChannel(), 0);
        ASSERT_EQ(w->GetAdjustmentChannelCount(), 1);
        const int v = Pixel(object, 7, 3, 0);
        CChannelLutSet tables(1);
        FillTable(tables, 0, [](int x) { return x / 2; });
        ASSERT_EQ(w->ApplyChannelTables(tables), 1);
        EXPECT_EQ(Pixel(object, 7, 3, 0), v / 2);

        // A source with fewer tables than the dialog shows is refused, not read past.
        CChannelLutSet none(0);
        EXPECT_EQ(w->ApplyChannelTables(none), 0);
        EXPECT_EQ(m_errors.m_runs, 1);
        EXPECT_EQ(Pixel(object, 7, 3, 0), v / 2);
    });
}

TEST_F(ModifyDocumentTest, APreviewDoesNothingForAnIndexedDocument)
{
    RunWith([&] {
        CDocumentWindow* w = Open(COLOR_MODE_INDEXED);
        CObjectLayer* object = Object(w);
        const int step = object->GetHistoryStep();
        w->BeginLivePreview(RecordOffsetTables);
        EXPECT_EQ(w->GetLivePreviewCallback(), nullptr);
        EXPECT_EQ(object->GetHistoryStep(), step) << "nothing recorded";
        w->EndLivePreview(1);
        EXPECT_EQ(object->GetHistoryStep(), step);
    });
}

TEST_F(ModifyDocumentTest, FlipAndTurnChangeTheDocumentWithUndoAndRedo)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        CObjectLayer* object = Object(w);
        const Pixels before = AllPixels(object);
        Command(ID_MODIFY_FLIP_HORIZONTAL);
        object = Object(w);
        const Pixels flipped = AllPixels(object);
        ASSERT_EQ(flipped.size(), before.size());
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < 200; y += 37)
                for (int x = 0; x < 300; x += 23)
                    ASSERT_EQ(flipped[(c * 200 + y) * 300 + x], before[(c * 200 + y) * 300 + 299 - x])
                        << x << "," << y << "," << c;
        g_app->UndoDocument();
        EXPECT_EQ(AllPixels(Object(w)), before);
        g_app->RedoDocument();
        EXPECT_EQ(AllPixels(Object(w)), flipped);

        CComposition* c = w->GetComposition();
        Command(ID_MODIFY_ROTATE_CW);
        EXPECT_EQ(c->GetCompositeImage()->GetSize(), CIntPoint(200, 300));
        EXPECT_EQ(Object(w)->GetSize(), CIntPoint(200, 300));
        g_app->UndoDocument();
        EXPECT_EQ(w->GetComposition()->GetCompositeImage()->GetSize(), CIntPoint(300, 200));
    });
}

TEST_F(ModifyDocumentTest, ArrangeAndAlignMoveTheSelectedObjectsWithUndo)
{
    RunWith([&] {
        CDocumentWindow* w = Open();
        CComposition* c = w->GetComposition();
        CObjectLayer* bottom = Object(w);
        auto* top = new CObjectLayer(40, 30, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), 3, 3, 0);
        ASSERT_EQ(c->AddObject(top, CIntPoint(50, 60)), 1);
        bottom->SetSelected(1);
        top->SetSelected(0);
        Command(ID_MODIFY_BRING_TO_FRONT);
        EXPECT_EQ(c->GetObject(1), bottom);
        g_app->UndoDocument();
        EXPECT_EQ(c->GetObject(0), bottom);

        top->SetSelected(1);
        bottom->SetSelected(1);
        Command(ID_MODIFY_ALIGN_LEFT);
        EXPECT_EQ(top->GetPosition().x, bottom->GetPosition().x);
        g_app->UndoDocument();
        EXPECT_EQ(top->GetPosition(), CIntPoint(50, 60));
    });
}

TEST_F(ModifyDocumentTest, UntransformIsOfferedOnceAnObjectIsTurnedAndTakesTheTurnBack)
{
    RunWith([&] {
        CDocumentWindow* w = Open(COLOR_MODE_RGB, 1);
        CObjectLayer* object = Object(w);
        const CIntPoint size = object->GetSize();
        Command(ID_MODIFY_UNTRANSFORM);
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(ID_MODIFY_UNTRANSFORM));
        m_dialogs.m_rotateAngle = 0.5;
        Command(ID_MODIFY_ROTATE_ARBITRARY);
        ASSERT_EQ(m_dialogs.m_rotateResult, 1);
        EXPECT_NE(object->GetSize(), size) << "turned";
        Command(ID_MODIFY_UNTRANSFORM);
        EXPECT_EQ(object->GetSize(), size);
        g_app->UndoDocument();
        EXPECT_NE(object->GetSize(), size) << "the turn is back";
    });
}

TEST_F(ModifyDocumentTest, ColourModeCommandsConvertTheDocumentWithUndo)
{
    RunWith([&] {
        Open();
        auto mode = [] { return g_app->GetActiveDocument()->GetColorMode(); };
        Command(ID_MODIFY_GRAY);
        EXPECT_EQ(mode(), COLOR_MODE_GRAY);
        g_app->UndoDocument();
        EXPECT_EQ(mode(), COLOR_MODE_RGB);
        // The item-less CMYK id, applicable here.
        g_app->OnModifyCommand(ID_MODIFY_CMYK);
        EXPECT_EQ(mode(), COLOR_MODE_CMYK);
        g_app->UndoDocument();
        EXPECT_EQ(mode(), COLOR_MODE_RGB);

        m_dialogs.m_confirm = 0;
        Command(ID_MODIFY_INDEXED);
        EXPECT_EQ(mode(), COLOR_MODE_RGB) << "the palette options were cancelled";
        m_dialogs.m_confirm = 1;
        m_dialogs.m_paletteChoice = 1;
        Command(ID_MODIFY_INDEXED);
        EXPECT_EQ(mode(), COLOR_MODE_INDEXED);
        EXPECT_EQ(m_dialogs.m_calls, (std::vector<std::string>{"palette options", "palette options"}));
        g_app->UndoDocument();
        EXPECT_EQ(mode(), COLOR_MODE_RGB);
    });
}

} // namespace
