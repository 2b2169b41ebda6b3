// The parameter dialog and Selective Color driven headless through their boxes, sliders and
// buttons with the stand-in shell, over a document of the engine: the records the previews and
// OK leave, the decimal and keyed parameters, a value beyond the range, a slider drag followed by OK,
// the indexed colour table, and Cancel giving back the objects' modified flags.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor_dialog_shell_stand_in.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/dialogs/parameter_dialog.h"
#include "kiln/dialogs/selective_color_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/settings.h"
#include "kiln/kernels/builtin_filters.h"
#include "kiln/kernels/filter_operations.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/testing/dialog_choices.h"
#include "kiln/testing/files.h"
#include "kiln/testing/image_document_fixture.h"
#include "kiln/ui/dialog_items.h"

namespace
{

using Values = std::vector<std::int32_t>;

// The int parameters of the object's last record of the operation; empty for none.
Values LastRecord(CObjectLayer* object, int id)
{
    Values last;
    COperationJournal* journal = object->GetJournal();
    for (int i = 0; i < journal->GetCount(); ++i)
    {
        std::uint8_t bytes[MAX_RECORD_BYTES] = {};
        int position = -1;
        int length = 0;
        if (!journal->GetRecord(i, &position, bytes, &length) ||
            GetOperationRegistry()->GetIdAt(position) != id)
            continue;
        last.assign(static_cast<std::size_t>(length) / sizeof(std::int32_t), 0);
        std::memcpy(last.data(), bytes, last.size() * sizeof(std::int32_t));
    }
    return last;
}

// The stand-in that also does to the document what the window's preview does: a checkpoint of
// the selected objects before each recording, the step taken back before each update and on a
// cancelled end.
class CPreviewingShell final : public kiln_test::CEditorDialogShellStandIn
{
public:
    void BeginLivePreview(CDocumentWindow* window, DialogPreviewCallback callback) override
    {
        Composition()->CheckpointSelectedObjects(0);
        CEditorDialogShellStandIn::BeginLivePreview(window, callback);
    }
    void UpdateLivePreview(CDocumentWindow* window) override
    {
        TakeBack();
        Composition()->CheckpointSelectedObjects(0);
        CEditorDialogShellStandIn::UpdateLivePreview(window);
    }
    void EndLivePreview(CDocumentWindow* window, int cancel) override
    {
        if (cancel)
            TakeBack();
        CEditorDialogShellStandIn::EndLivePreview(window, cancel);
    }

private:
    CComposition* Composition() { return m_document->GetComposition(); }
    void TakeBack()
    {
        Composition()->UndoSelectedObjects();
        Composition()->DiscardRedoOfAllObjects();
    }
};

class ParameterDialogTest : public CImageDocumentFixture
{
protected:
    void RegisterFactories() override
    {
        ASSERT_TRUE(RegisterToneAndMaskOperations());
        ASSERT_TRUE(RegisterFilterOperations());
    }
    void SetUp() override
    {
        CImageDocumentFixture::SetUp();
        kiln_test::RemoveSettingsFile();
        m_previousShell = g_editorDialogShellService.Get();
        g_editorDialogShellService.Install(&m_shell);
    }
    void TearDown() override
    {
        w32::HarnessReset();
        g_editorDialogShellService.Install(m_previousShell);
        m_documents.clear();
        CImageDocumentFixture::TearDown();
    }
    // A 40 x 30 document of the mode with one selected object, the stand-in's window.
    CObjectLayer* Open(int mode = COLOR_MODE_RGB)
    {
        DocumentPtr document = MakeDocument(40, 30, 0, nullptr, mode);
        if (mode == COLOR_MODE_INDEXED)
        {
            auto* table = new CColorTable;
            table->SetGrayRamp();
            document->GetComposition()->SetColorTable(table);
        }
        CObjectLayer* object = AddObject(document.get(), 40, 30);
        m_shell.m_document = document.get();
        m_shell.m_window = document->GetView() ? document->GetView() : m_windows.Window();
        m_documents.push_back(std::move(document));
        return object;
    }
    CImageDocument* Document() { return m_shell.m_document; }
    HWND OpenFilter(int filter)
    {
        CFilterParamSpec spec;
        EXPECT_EQ(GetBuiltinFilterSpec(filter, Document()->GetColorMode(), &spec), 1);
        EXPECT_EQ(ShowParameterDialog(m_shell.m_window, spec), 1);
        w32::HarnessPumpUntilIdle();
        return m_shell.m_dialog;
    }
    static void Type(HWND dialog, int id, const char* text)
    {
        kiln_test::TypeIntoField(dialog, id, text);
    }
    static void Press(HWND dialog, int id) { kiln_test::PressItem(dialog, id); }
    static std::string Text(HWND dialog, int id) { return w32::HarnessItemText(dialog, id); }

    CPreviewingShell m_shell;
    IEditorDialogShell* m_previousShell = nullptr;
    std::vector<DocumentPtr> m_documents;
};

TEST_F(ParameterDialogTest, DecimalValuesRecordTenthsAndOkRecordsOnceTheEditHasBegun)
{
    CObjectLayer* object = Open();
    HWND dialog = OpenFilter(BUILTIN_FILTER_GLOWING_EDGE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog, GetParameterDialog());
    EXPECT_EQ(m_shell.m_previewBegins, 1);
    // Keys never written start from the description's values.
    EXPECT_EQ(Text(dialog, ParameterBoxId(0)), "5");
    EXPECT_EQ(Text(dialog, ParameterBoxId(1)), "3");
    EXPECT_EQ(LastRecord(object, OP_GLOWING_EDGE), (Values{50, 30}));
    Type(dialog, ParameterBoxId(0), "2.5");
    EXPECT_EQ(LastRecord(object, OP_GLOWING_EDGE), (Values{25, 30})) << "tenths";
    EXPECT_GE(m_shell.m_previewUpdates, 1);
    Press(dialog, IDOK);
    EXPECT_EQ(m_shell.m_dialog, nullptr);
    EXPECT_EQ(GetParameterDialog(), nullptr);
    EXPECT_EQ(m_shell.m_previewEnds, std::vector<int>{1}) << "the preview's step taken back";
    EXPECT_EQ(LastRecord(object, OP_GLOWING_EDGE), (Values{25, 30}));
    EXPECT_EQ(Document()->GetUndoRecord()->m_kind, UNDO_NONE);
    EXPECT_EQ(m_shell.m_refreshes, 1);
    EXPECT_EQ(m_shell.m_dialogStateEnters, 1);
    EXPECT_EQ(m_shell.m_dialogStateLeaves, 1);
    EXPECT_DOUBLE_EQ(ReadSettingDouble(2410, 0.0), 2.5) << "the key keeps the value";
}

TEST_F(ParameterDialogTest, AValueOutsideTheRangeIsPreviewedAndRecordedAtTheLimit)
{
    CObjectLayer* object = Open();
    HWND dialog = OpenFilter(BUILTIN_FILTER_GAUSSIAN_BLUR);
    ASSERT_NE(dialog, nullptr);
    Type(dialog, ParameterBoxId(0), "200");
    EXPECT_EQ(Text(dialog, ParameterBoxId(0)), "200") << "the box keeps the text";
    EXPECT_EQ(LastRecord(object, OP_GAUSSIAN_PASS_2)[0], 128);
    const std::size_t boxes = m_boxes.size();
    Press(dialog, IDOK);
    EXPECT_EQ(m_boxes.size(), boxes) << "nothing is reported";
    EXPECT_EQ(m_shell.m_dialog, nullptr);
    EXPECT_EQ(LastRecord(object, OP_GAUSSIAN_PASS_2)[0], 128);
}

TEST_F(ParameterDialogTest, AnOkRightAfterASliderDragRecordsTheDraggedValue)
{
    CObjectLayer* object = Open();
    HWND dialog = OpenFilter(BUILTIN_FILTER_THRESHOLD);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(Text(dialog, ParameterBoxId(0)), "128");
    int x = 0, y = 0, width = 0;
    GetSliderPlacement(dialog, ParameterLabelId(0), ParameterBoxId(0), &x, &y, &width);
    POINT from{x + 127 * width / 254, y + 2}, to{x + width / 4, y + 2};
    ClientToScreen(dialog, &from);
    ClientToScreen(dialog, &to);
    const int updates = m_shell.m_previewUpdates;
    w32::HarnessMouseMove(from.x, from.y);
    w32::HarnessMouseDown(from.x, from.y);
    w32::HarnessMouseMove((from.x + to.x) / 2, to.y);
    w32::HarnessMouseMove(to.x, to.y);
    w32::HarnessMouseUp(to.x, to.y);
    w32::HarnessPumpUntilIdle();
    const int dragged = std::atoi(Text(dialog, ParameterBoxId(0)).c_str());
    EXPECT_LT(dragged, 128);
    EXPECT_GE(dragged, 1);
    EXPECT_GT(m_shell.m_previewUpdates, updates) << "the preview follows once the drag ended";
    EXPECT_EQ(LastRecord(object, OP_THRESHOLD), (Values{dragged}));
    Press(dialog, IDOK);
    EXPECT_EQ(m_shell.m_dialog, nullptr);
    EXPECT_EQ(LastRecord(object, OP_THRESHOLD), (Values{dragged}));
}

TEST_F(ParameterDialogTest, CancelEndsThePreviewAndGivesTheObjectsTheirModifiedFlags)
{
    CObjectLayer* object = Open();
    Document()->GetComposition()->MarkObjectsModified(0);
    const int kind = Document()->GetUndoRecord()->m_kind;
    HWND dialog = OpenFilter(BUILTIN_FILTER_THRESHOLD);
    ASSERT_NE(dialog, nullptr);
    Type(dialog, ParameterBoxId(0), "40");
    EXPECT_EQ(object->IsModified(), 1) << "the preview's checkpoint";
    Press(dialog, IDCANCEL);
    EXPECT_EQ(m_shell.m_dialog, nullptr);
    EXPECT_EQ(m_shell.m_previewEnds, std::vector<int>{1});
    EXPECT_EQ(object->IsModified(), 0);
    EXPECT_EQ(Document()->GetUndoRecord()->m_kind, kind);
    EXPECT_EQ(m_shell.m_refreshes, 0);
}

TEST_F(ParameterDialogTest, AnIndexedDocumentAdjustsItsColourTableAndCancelPutsItBack)
{
    Open(COLOR_MODE_INDEXED);
    CComposition* c = Document()->GetComposition();
    const std::unique_ptr<CColorTable> before(c->GetColorTable()->Clone());
    CFilterParamSpec spec;
    spec.m_title = 3331;
    spec.m_labels[0] = 9000;
    spec.m_labels[1] = 9001;
    spec.m_minimums[0] = spec.m_minimums[1] = -100;
    spec.m_maximums[0] = spec.m_maximums[1] = 100;
    spec.m_keys[0] = spec.m_keys[1] = -1;
    spec.m_operation = OP_CONTRAST_CURVE;
    for (bool ok : {false, true})
    {
        ASSERT_EQ(ShowParameterDialog(m_shell.m_window, spec), 1);
        HWND dialog = m_shell.m_dialog;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(dialog, ParameterBoxId(0)), "0");
        Type(dialog, ParameterBoxId(0), "40");
        EXPECT_EQ(Text(dialog, ParameterBoxId(0)), "40");
        const std::unique_ptr<CColorTable> expected(before->Clone());
        expected->AdjustBrightnessContrast(40, 0, *before);
        EXPECT_TRUE(c->GetColorTable()->Equals(*expected)) << "previewed in the table";
        EXPECT_EQ(m_shell.m_previewBegins, 0) << "not in the objects";
        Press(dialog, ok ? IDOK : IDCANCEL);
        EXPECT_EQ(m_shell.m_dialog, nullptr);
        if (!ok)
        {
            EXPECT_TRUE(c->GetColorTable()->Equals(*before));
            EXPECT_NE(Document()->GetUndoRecord()->m_kind, UNDO_COLOR_TABLE);
            continue;
        }
        EXPECT_TRUE(c->GetColorTable()->Equals(*expected));
        EXPECT_EQ(Document()->GetUndoRecord()->m_kind, UNDO_COLOR_TABLE);
        ASSERT_EQ(Document()->Undo(), 1);
        EXPECT_TRUE(Document()->GetComposition()->GetColorTable()->Equals(*before));
    }
    EXPECT_GE(m_shell.m_documentRedraws, 2);
}

TEST_F(ParameterDialogTest, SelectiveColorPassesTheRangeAndAStrengthPerChannel)
{
    struct Case
    {
        int mode;
        int range;
        int box;
        const char* typed;
        Values record;
    };
    const Case cases[] = {
        {COLOR_MODE_RGB, 4, 0, "50", {4, 50, 0, 0}},
        {COLOR_MODE_RGB, 0, 2, "150", {0, 0, 0, 100}},
        {COLOR_MODE_CMYK, 7, 3, "-20", {7, 0, 0, 0, -20}},
    };
    for (const Case& c : cases)
    {
        CObjectLayer* object = Open(c.mode);
        ASSERT_EQ(ShowSelectiveColorDialog(m_shell.m_window), 1);
        w32::HarnessPumpUntilIdle();
        HWND dialog = m_shell.m_dialog;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(GetSelectiveColorDialog(), dialog);
        const bool rgb = c.mode == COLOR_MODE_RGB;
        EXPECT_EQ(Text(dialog, SELCOL_FIRST_LABEL), rgb ? "Red" : "Cyan");
        EXPECT_EQ(IsWindowVisible(GetDlgItem(dialog, SELCOL_FIRST_BOX + 3)) != 0, !rgb);
        EXPECT_EQ(SendDlgItemMessageA(dialog, SELCOL_RANGE_LIST, CB_GETCOUNT, 0, 0), 8);
        SendDlgItemMessageA(dialog, SELCOL_RANGE_LIST, CB_SETCURSEL, static_cast<WPARAM>(c.range),
                            0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(SELCOL_RANGE_LIST, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, SELCOL_RANGE_LIST)));
        Type(dialog, SELCOL_FIRST_BOX + c.box, c.typed);
        Press(dialog, IDOK);
        EXPECT_EQ(m_shell.m_dialog, nullptr);
        EXPECT_EQ(LastRecord(object, OP_SELECTIVE_COLOR), c.record) << c.typed;
        EXPECT_EQ(Document()->GetUndoRecord()->m_kind, UNDO_NONE);
    }
    // Neither RGB nor CMYK: nothing opens.
    Open(COLOR_MODE_GRAY);
    EXPECT_EQ(ShowSelectiveColorDialog(m_shell.m_window), 0);
    EXPECT_EQ(m_shell.m_dialog, nullptr);
}

} // namespace
