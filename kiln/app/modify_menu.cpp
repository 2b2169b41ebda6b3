// The Modify menu's commands and enabling.
#include "kiln/app/modify_menu.h"

#include <iterator>

#include "kiln/app/builtin_filter_commands.h"
#include "kiln/app/document_window.h"
#include "kiln/app/window_procs.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/dialogs/color_settings_dialogs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/messages.h"
#include "kiln/kernels/builtin_filters.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/resources/command_ids.h"
#include "kiln/tiles/swap_files.h"

namespace
{

const CChannelOperationEntry CHANNEL_OPERATIONS[] = {
    {ID_MODIFY_CHANNEL_FIRST, 3374, OP_CHANNEL_COPY},
    {ID_MODIFY_CHANNEL_FIRST + 1, 3376, OP_CHANNEL_MINIMUM},
    {ID_MODIFY_CHANNEL_FIRST + 2, 3377, OP_CHANNEL_MAXIMUM},
    {ID_MODIFY_CHANNEL_FIRST + 3, 3379, OP_CHANNEL_BLEND},
    {ID_MODIFY_CHANNEL_FIRST + 4, 3378, OP_CHANNEL_BLEND_MASKED},
    {ID_MODIFY_CHANNEL_FIRST + 5, 3370, OP_CHANNEL_ADD},
    {ID_MODIFY_CHANNEL_FIRST + 6, 3371, OP_CHANNEL_SUBTRACT},
    {ID_MODIFY_CHANNEL_FIRST + 7, 3380, OP_CHANNEL_COMBINE},
    {ID_MODIFY_CHANNEL_FIRST + 8, 3373, OP_CHANNEL_MAP},
    {ID_MODIFY_CHANNEL_FIRST + 9, 3375, OP_CHANNEL_DIFFERENCE},
};

// The built-in adjustments' dialogs. Color Balance names its fields by the colour mode.
struct CAdjustmentRow
{
    int m_commandId;
    int m_title;
    int m_labels[3];
    double m_minimums[3];
    double m_maximums[3];
    int m_operation;
};

const CAdjustmentRow BRIGHTNESS_CONTRAST = {ID_MODIFY_BRIGHTNESS_CONTRAST,
                                            3331,
                                            {9000, 9001, 0},
                                            {-100, -100, 0},
                                            {100, 100, 0},
                                            OP_CONTRAST_CURVE};
const CAdjustmentRow HUE_SATURATION = {ID_MODIFY_HUE_SATURATION, 3333,
                                       {9008, 9009, 9010},       {-180, -100, -100},
                                       {180, 100, 100},          OP_HUE_SATURATION};
const CAdjustmentRow BALANCE_RGB = {ID_MODIFY_COLOR_BALANCE, 3332,
                                    {9002, 9003, 9004},      {-100, -100, -100},
                                    {100, 100, 100},         OP_EXPONENTIAL_TONE};
const CAdjustmentRow BALANCE_CMYK = {ID_MODIFY_COLOR_BALANCE, 3332,
                                     {9005, 9006, 9007},      {-100, -100, -100},
                                     {100, 100, 100},         OP_EXPONENTIAL_TONE};
const CAdjustmentRow BALANCE_GRAY = {ID_MODIFY_COLOR_BALANCE, 3332, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                                     OP_EXPONENTIAL_TONE};

const CAdjustmentRow* FindAdjustment(int commandId, int colorMode)
{
    switch (commandId)
    {
    case ID_MODIFY_BRIGHTNESS_CONTRAST:
        return &BRIGHTNESS_CONTRAST;
    case ID_MODIFY_HUE_SATURATION:
        return &HUE_SATURATION;
    case ID_MODIFY_COLOR_BALANCE:
        if (colorMode == COLOR_MODE_CMYK)
            return &BALANCE_CMYK;
        return colorMode == COLOR_MODE_GRAY ? &BALANCE_GRAY : &BALANCE_RGB;
    default:
        return nullptr;
    }
}

// The commands that do their work in a dialog.
bool OpensDialog(int id)
{
    switch (id)
    {
    case ID_MODIFY_INDEXED:
    case ID_MODIFY_LEVELS:
    case ID_MODIFY_COLOR_INDEX_TABLE:
    case ID_MODIFY_CURVES:
    case ID_MODIFY_SELECTIVE_COLOR:
    case ID_MODIFY_GCR_UCR:
    case ID_MODIFY_RESIZE_OBJECT:
    case ID_MODIFY_RESIZE_DOCUMENT:
    case ID_MODIFY_ROTATE_ARBITRARY:
        return true;
    default:
        return id >= ID_MODIFY_CHANNEL_FIRST && id <= ID_MODIFY_CHANNEL_LAST;
    }
}

// The dialogs that are not there yet leave everything as it is.
class CAbsentModifyDialogs final : public IModifyDialogs
{
public:
    int HasDialog(int commandId) override { return commandId == ID_MODIFY_GCR_UCR; }
    int ShowPaletteOptionsDialog(int*) override { return 0; }
    void ShowLevelsDialog(CDocumentWindow*) override {}
    void ShowCurvesDialog(CDocumentWindow*) override {}
    void ShowSelectiveColorDialog(CDocumentWindow*) override {}
    void ShowColorIndexTableDialog(CImageDocument*) override {}
    void ShowGcrUcrDialog() override { ::ShowGcrUcrDialog(); }
    void ShowChannelOpsDialog(CDocumentWindow*, int, int) override {}
    int ShowResizeImageDialog(CImageDocument*) override { return 1; }
    void ShowResizeObjectDialog(CDocumentWindow*, CObjectLayer*) override {}
    void ShowRotateDialog(CImageDocument*, CObjectLayer*) override {}
};

CAbsentModifyDialogs g_absentDialogs;
CModifyMenuHandler g_modifyMenu;

// The preparation steps of a command, in this order; the first that fails ends the command
// silently (each reports its own failure).
enum PrepareStep
{
    COMMIT_TRANSFORMS = 1,
    SWAP_FOR_SELECTED = 2,
    SWAP_FOR_FILTER = 4,
    BEGIN_EDIT = 8,
};

bool Prepare(CImageDocument* document, int steps)
{
    if ((steps & COMMIT_TRANSFORMS) && !document->CommitTransforms())
        return false;
    if ((steps & SWAP_FOR_SELECTED) && !CheckSwapForSelectedObjects(document))
        return false;
    if ((steps & SWAP_FOR_FILTER) && !CheckSwapForFilterRun(document))
        return false;
    if (steps & BEGIN_EDIT)
        document->BeginObjectEdit();
    return true;
}

int SelectedCount(CImageDocument* document)
{
    return document->GetComposition()->CountSelectedObjects();
}

// A command whose dialog is not there is refused as a grey one is, before it touches the
// document.
bool RefusedForDialog(int commandId)
{
    if (IsModifyDialogThere(commandId))
        return false;
    SoundBeep();
    return true;
}

// A document command's failure opens the system error dialog.
void Checked(int result)
{
    if (!result)
        ReportSystemError();
}

void RunChannelOperation(CApplication& app, int id)
{
    const CChannelOperationEntry* op = FindChannelOperation(id);
    app.ChannelOperation(op->m_title, op->m_operation);
}

// The document's own commands; without a document they do nothing.
template <int (CImageDocument::*Command)()>
void RunOnDocument(CApplication& app, int)
{
    if (CImageDocument* document = app.GetActiveDocument())
        Checked((document->*Command)());
}
template <int Clockwise>
void RunRotate90(CApplication& app, int)
{
    if (CImageDocument* document = app.GetActiveDocument())
        Checked(document->Rotate90(Clockwise));
}
template <int Mode>
void RunColorMode(CApplication& app, int)
{
    app.SetDocumentColorMode(Mode);
}

bool ModifyEnabled(const CModifyMenuState& s, int id)
{
    return IsModifyCommandEnabled(id, s) && IsModifyDialogThere(id);
}

using Row = CModifyCommandRow;
constexpr auto E = ModifyEnabled;

// In the menu's order; the rows that beep carry no menu item (accelerators and other senders
// reach them).
const Row MODIFY_ROWS[] = {
    {ID_MODIFY_DIRECT_MODE, [](CApplication& a, int) { a.SetDirectMode(); }, E, true},
    {ID_MODIFY_KILN_MODE, [](CApplication& a, int) { a.SetKilnMode(); }, E, true},
    {ID_MODIFY_RGB, RunColorMode<COLOR_MODE_RGB>, E, true},
    {ID_MODIFY_GRAY, RunColorMode<COLOR_MODE_GRAY>, E, true},
    {ID_MODIFY_INDEXED, RunColorMode<COLOR_MODE_INDEXED>, E, true},
    {ID_MODIFY_CMYK, RunColorMode<COLOR_MODE_CMYK>, E, true, false, true},
    {ID_MODIFY_INVERT, [](CApplication& a, int) { a.InvertSelection(); }, E, true},
    {ID_MODIFY_LEVELS, [](CApplication& a, int) { a.ShowLevels(); }, E, true},
    {ID_MODIFY_BRIGHTNESS_CONTRAST, [](CApplication& a, int) { a.ShowBrightnessContrast(); }, E,
     true},
    {ID_MODIFY_HUE_SATURATION, [](CApplication& a, int) { a.ShowHueSaturation(); }, E, true},
    {ID_MODIFY_COLOR_INDEX_TABLE, [](CApplication& a, int) { a.ShowColorIndexTable(); }, E, true},
    {ID_MODIFY_CURVES, [](CApplication& a, int) { a.ShowCurves(); }, E, true, false, true},
    {ID_MODIFY_COLOR_BALANCE, [](CApplication& a, int) { a.ShowColorBalance(); }, E, true, false,
     true},
    {ID_MODIFY_EQUALIZE, [](CApplication& a, int) { a.EqualizeSelection(); }, E, true, false,
     true},
    {ID_MODIFY_SELECTIVE_COLOR, [](CApplication& a, int) { a.ShowSelectiveColor(); }, E, true,
     false, true},
    {ID_MODIFY_GCR_UCR, [](CApplication& a, int) { a.ShowGcrUcr(); }, E, true, false, true},
    {ID_MODIFY_CHANNEL_FIRST, RunChannelOperation, E, true, false, true},
    {ID_MODIFY_CHANNEL_FIRST + 1, RunChannelOperation, E, true, false, true},
    {ID_MODIFY_CHANNEL_FIRST + 2, RunChannelOperation, E, true, false, true},
    {ID_MODIFY_CHANNEL_FIRST + 3, RunChannelOperation, E, true, false, true},
    {ID_MODIFY_CHANNEL_FIRST + 4, RunChannelOperation, E, true, false, true},
    {ID_MODIFY_CHANNEL_FIRST + 5, RunChannelOperation, E, true, false, true},
    {ID_MODIFY_CHANNEL_FIRST + 6, RunChannelOperation, E, true, false, true},
    {ID_MODIFY_CHANNEL_FIRST + 7, RunChannelOperation, E, true, false, true},
    {ID_MODIFY_CHANNEL_FIRST + 8, RunChannelOperation, E, true, false, true},
    {ID_MODIFY_CHANNEL_FIRST + 9, RunChannelOperation, E, true, false, true},
    {ID_MODIFY_RESIZE_OBJECT, [](CApplication& a, int) { a.ShowResizeObject(); }, E, true},
    {ID_MODIFY_RESIZE_DOCUMENT, [](CApplication& a, int) { a.ShowResizeDocument(); }, E, true},
    {ID_MODIFY_FLIP_HORIZONTAL, [](CApplication& a, int) { a.FlipHorizontal(); }, E, true},
    {ID_MODIFY_FLIP_VERTICAL, [](CApplication& a, int) { a.FlipVertical(); }, E, true},
    {ID_MODIFY_ROTATE_CCW, RunRotate90<0>, E, true},
    {ID_MODIFY_ROTATE_CW, RunRotate90<1>, E, true},
    {ID_MODIFY_ROTATE_ARBITRARY, [](CApplication& a, int) { a.ShowRotateArbitrary(); }, E, true},
    {ID_MODIFY_UNTRANSFORM, RunOnDocument<&CImageDocument::Untransform>, E, true},
    {ID_MODIFY_BRING_TO_FRONT, RunOnDocument<&CImageDocument::BringToFront>, E, true},
    {ID_MODIFY_MOVE_FORWARD, RunOnDocument<&CImageDocument::MoveForward>, E, true},
    {ID_MODIFY_MOVE_BACKWARD, RunOnDocument<&CImageDocument::MoveBackward>, E, true},
    {ID_MODIFY_SEND_TO_BACK, RunOnDocument<&CImageDocument::SendToBack>, E, true},
    {ID_MODIFY_ALIGN_LEFT, RunOnDocument<&CImageDocument::AlignLeft>, E, true},
    {ID_MODIFY_ALIGN_RIGHT, RunOnDocument<&CImageDocument::AlignRight>, E, true},
    {ID_MODIFY_ALIGN_TOP, RunOnDocument<&CImageDocument::AlignTop>, E, true},
    {ID_MODIFY_ALIGN_BOTTOM, RunOnDocument<&CImageDocument::AlignBottom>, E, true},
    {ID_MODIFY_ALIGN_CENTER, RunOnDocument<&CImageDocument::AlignCenter>, E, true},
    {ID_MODIFY_ALIGN_CENTER_TO_PAGE, RunOnDocument<&CImageDocument::CenterToPage>, E, true},
};

const Row* FindModifyRow(int commandId)
{
    return FindCommandRow(MODIFY_ROWS, std::size(MODIFY_ROWS), commandId);
}

void RunAdjustment(CImageDocument* document, int commandId)
{
    CFilterParamSpec spec;
    if (!GetModifyAdjustmentSpec(commandId, document->GetColorMode(), &spec))
        return;
    RunBuiltinFilter(spec.m_title, spec.m_labels, spec.m_minimums, spec.m_maximums,
                     spec.m_defaults, spec.m_tenths, spec.m_keys, spec.m_operation);
}

} // namespace

const CModifyCommandRow* GetModifyMenuRows(std::size_t* count)
{
    if (count)
        *count = std::size(MODIFY_ROWS);
    return MODIFY_ROWS;
}

CServiceSlot<IModifyDialogs> g_modifyDialogsService("modify dialogs");

int IsModifyCommand(int commandId)
{
    return FindModifyRow(commandId) != nullptr;
}

int IsItemlessModifyCommand(int commandId)
{
    const CModifyCommandRow* row = FindModifyRow(commandId);
    return row && row->m_beepsWhenGrey;
}

CModifyMenuState GetModifyMenuState(CImageDocument* document)
{
    CModifyMenuState state;
    if (!document || !document->GetComposition())
        return state;
    const CComposition* c = document->GetComposition();
    state.m_hasDocument = 1;
    state.m_selectedObjects = c->CountSelectedObjects();
    state.m_objects = c->GetObjectCount();
    state.m_colorMode = document->GetColorMode();
    state.m_kilnMode = document->IsKilnMode();
    state.m_hasUntransformed = document->HasUntransformedCopies();
    return state;
}

int IsModifyCommandEnabled(int id, const CModifyMenuState& s)
{
    if (!s.m_hasDocument)
        return 0;
    const bool indexed = s.m_colorMode == COLOR_MODE_INDEXED;
    const bool gray = s.m_colorMode == COLOR_MODE_GRAY;
    if (id >= ID_MODIFY_BRING_TO_FRONT && id <= ID_MODIFY_SEND_TO_BACK)
        return s.m_objects > 1;
    if (id >= ID_MODIFY_ALIGN_LEFT && id <= ID_MODIFY_ALIGN_CENTER)
        return s.m_selectedObjects > 1;
    if (s.m_selectedObjects < 1)
        return 0;
    if (id >= ID_MODIFY_CHANNEL_FIRST && id <= ID_MODIFY_CHANNEL_LAST)
        return !indexed;
    switch (id)
    {
    case ID_MODIFY_DIRECT_MODE:
    case ID_MODIFY_RGB:
    case ID_MODIFY_GRAY:
    case ID_MODIFY_CMYK:
    case ID_MODIFY_INVERT:
    case ID_MODIFY_BRIGHTNESS_CONTRAST:
    case ID_MODIFY_RESIZE_OBJECT:
    case ID_MODIFY_RESIZE_DOCUMENT:
    case ID_MODIFY_FLIP_HORIZONTAL:
    case ID_MODIFY_FLIP_VERTICAL:
    case ID_MODIFY_ROTATE_CCW:
    case ID_MODIFY_ROTATE_CW:
    case ID_MODIFY_ROTATE_ARBITRARY:
    case ID_MODIFY_ALIGN_CENTER_TO_PAGE:
        return 1;
    case ID_MODIFY_KILN_MODE:
        return !indexed;
    case ID_MODIFY_INDEXED:
        return !s.m_kilnMode;
    case ID_MODIFY_LEVELS:
    case ID_MODIFY_CURVES:
    case ID_MODIFY_EQUALIZE:
        return !indexed;
    case ID_MODIFY_SELECTIVE_COLOR:
        return !indexed && !gray;
    case ID_MODIFY_GCR_UCR:
        return s.m_colorMode == COLOR_MODE_CMYK;
    case ID_MODIFY_HUE_SATURATION:
    case ID_MODIFY_COLOR_BALANCE:
        return !gray;
    case ID_MODIFY_COLOR_INDEX_TABLE:
        return indexed;
    case ID_MODIFY_UNTRANSFORM:
        return s.m_hasUntransformed != 0;
    default:
        return 0;
    }
}

int IsModifyDialogThere(int commandId)
{
    return !OpensDialog(commandId) || GetModifyDialogs().HasDialog(commandId);
}

const CChannelOperationEntry* FindChannelOperation(int commandId)
{
    for (const CChannelOperationEntry& e : CHANNEL_OPERATIONS)
        if (e.m_commandId == commandId)
            return &e;
    return nullptr;
}

int GetModifyAdjustmentSpec(int commandId, int colorMode, CFilterParamSpec* spec)
{
    const CAdjustmentRow* row = FindAdjustment(commandId, colorMode);
    if (!row)
        return 0;
    *spec = CFilterParamSpec();
    spec->m_title = row->m_title;
    spec->m_operation = row->m_operation;
    for (int i = 0; i < 3; ++i)
    {
        spec->m_labels[i] = row->m_labels[i];
        spec->m_minimums[i] = row->m_minimums[i];
        spec->m_maximums[i] = row->m_maximums[i];
    }
    return 1;
}

IModifyDialogs& GetAbsentModifyDialogs()
{
    return g_absentDialogs;
}

IModifyDialogs& GetModifyDialogs()
{
    IModifyDialogs* dialogs = g_modifyDialogsService.Require();
    return dialogs ? *dialogs : static_cast<IModifyDialogs&>(g_absentDialogs);
}

CModifyMenuHandler* GetModifyMenuHandler()
{
    return &g_modifyMenu;
}

int CModifyMenuHandler::HandleCommand(CApplication* app, int commandId)
{
    return app ? app->OnModifyCommand(commandId) : 0;
}

void CModifyMenuHandler::DisableMenu(CApplication* app)
{
    if (app)
        app->DisableModifyMenu();
}

void CModifyMenuHandler::UpdateMenu(CApplication* app)
{
    if (app)
        app->UpdateModifyMenu();
}

// ---- the application's Modify operations ----

void CApplication::DisableModifyMenu()
{
    GreyCommandRows(MODIFY_ROWS, std::size(MODIFY_ROWS));
}

void CApplication::UpdateModifyMenu()
{
    const CModifyMenuState state = GetModifyMenuState(GetActiveDocument());
    if (!state.m_hasDocument)
        return;
    EnableAllowedCommandRows(MODIFY_ROWS, std::size(MODIFY_ROWS), state);
}

int CApplication::OnModifyCommand(int id)
{
    const CModifyCommandRow* row = FindModifyRow(id);
    if (!row || !row->m_run)
        return 0;
    if (row->m_beepsWhenGrey && row->m_enabled &&
        !row->m_enabled(GetModifyMenuState(GetActiveDocument()), id))
    {
        SoundBeep();
        return 1;
    }
    row->m_run(*this, id);
    return 1;
}

void CApplication::SetDirectMode()
{
    if (CImageDocument* document = GetActiveDocument())
        document->ConvertWorkMode(0, nullptr);
}

void CApplication::SetKilnMode()
{
    CImageDocument* document = GetActiveDocument();
    if (document && document->GetColorMode() != COLOR_MODE_INDEXED)
        document->ConvertWorkMode(1, nullptr);
}

void CApplication::SetDocumentColorMode(int colorMode)
{
    CImageDocument* document = GetActiveDocument();
    if (!document)
        return;
    if (colorMode != COLOR_MODE_INDEXED)
    {
        document->SetColorMode(colorMode);
        return;
    }
    if (RefusedForDialog(ID_MODIFY_INDEXED))
        return;
    int choice = 0;
    if (GetModifyDialogs().ShowPaletteOptionsDialog(&choice))
        document->SetColorModeIndexed(choice);
}

void CApplication::InvertSelection()
{
    CImageDocument* document = GetActiveDocument();
    if (!document)
        return;
    CComposition* c = document->GetComposition();
    CDocumentWindow* window = document->GetView();
    if (document->GetColorMode() == COLOR_MODE_INDEXED)
    {
        // The colour table is inverted; the index planes stay as they are.
        if (!c->GetColorTable() || !document->RecordColorTableUndo())
            return;
        c->GetColorTable()->Invert();
        if (window)
        {
            window->RedrawAll();
            window->MarkAllRefreshes(1);
        }
        return;
    }
    if (!Prepare(document, COMMIT_TRANSFORMS | SWAP_FOR_SELECTED | BEGIN_EDIT))
        return;
    c->CheckpointSelectedObjects(0);
    Checked(c->ApplyToSelectedObjects(OP_INVERT, nullptr, 0));
    if (window)
    {
        window->InvalidateObjects(1);
        window->RestartRenderJob();
        window->MarkAllRefreshes(1);
    }
}

void CApplication::ShowLevels()
{
    if (RefusedForDialog(ID_MODIFY_LEVELS))
        return;
    CImageDocument* document = GetActiveDocument();
    if (!document || SelectedCount(document) < 1)
    {
        SoundBeep();
        return;
    }
    // The dialog begins the edit when it is confirmed: a cancelled one keeps the undo.
    if (Prepare(document, COMMIT_TRANSFORMS | SWAP_FOR_SELECTED))
        GetModifyDialogs().ShowLevelsDialog(document->GetView());
}

void CApplication::ShowCurves()
{
    if (RefusedForDialog(ID_MODIFY_CURVES))
        return;
    CImageDocument* document = GetActiveDocument();
    if (!document)
        return;
    if (SelectedCount(document) < 1)
    {
        SoundBeep();
        return;
    }
    // The dialog begins the edit when it is confirmed: a cancelled one leaves the undo record.
    if (Prepare(document, COMMIT_TRANSFORMS | SWAP_FOR_SELECTED))
        GetModifyDialogs().ShowCurvesDialog(document->GetView());
}

void CApplication::ShowBrightnessContrast()
{
    CImageDocument* document = GetActiveDocument();
    if (!document)
    {
        SoundBeep();
        return;
    }
    if (Prepare(document, SWAP_FOR_SELECTED))
        RunAdjustment(document, ID_MODIFY_BRIGHTNESS_CONTRAST);
}

void CApplication::ShowHueSaturation()
{
    CImageDocument* document = GetActiveDocument();
    if (document && Prepare(document, SWAP_FOR_SELECTED))
        RunAdjustment(document, ID_MODIFY_HUE_SATURATION);
}

void CApplication::ShowColorIndexTable()
{
    if (RefusedForDialog(ID_MODIFY_COLOR_INDEX_TABLE))
        return;
    CImageDocument* document = GetActiveDocument();
    if (document && document->GetColorMode() == COLOR_MODE_INDEXED)
        GetModifyDialogs().ShowColorIndexTableDialog(document);
}

void CApplication::ShowColorBalance()
{
    CImageDocument* document = GetActiveDocument();
    if (!document)
    {
        SoundBeep();
        return;
    }
    if (Prepare(document, SWAP_FOR_SELECTED))
        RunAdjustment(document, ID_MODIFY_COLOR_BALANCE);
}

void CApplication::EqualizeSelection()
{
    CImageDocument* document = GetActiveDocument();
    if (!document)
    {
        SoundBeep();
        return;
    }
    CDocumentWindow* window = document->GetView();
    // The window begins the edit once it has a table to record.
    if (!window || !Prepare(document, COMMIT_TRANSFORMS | SWAP_FOR_SELECTED))
        return;
    window->EqualizeSelectedObjects();
    window->InvalidateObjects(1);
    window->RestartRenderJob();
    window->SetMenuRefreshPending(1);
    window->SetDocumentRefreshPending(1);
}

void CApplication::ShowSelectiveColor()
{
    if (RefusedForDialog(ID_MODIFY_SELECTIVE_COLOR))
        return;
    CImageDocument* document = GetActiveDocument();
    if (!document || SelectedCount(document) < 1)
        return;
    // The dialog begins the edit once it is confirmed: a cancelled one leaves the undo.
    if (Prepare(document, COMMIT_TRANSFORMS | SWAP_FOR_SELECTED))
        GetModifyDialogs().ShowSelectiveColorDialog(document->GetView());
}

void CApplication::ShowGcrUcr()
{
    if (RefusedForDialog(ID_MODIFY_GCR_UCR))
        return;
    CImageDocument* document = GetActiveDocument();
    if (document && Prepare(document, SWAP_FOR_FILTER))
        GetModifyDialogs().ShowGcrUcrDialog();
}

void CApplication::ChannelOperation(int title, int operation)
{
    if (RefusedForDialog(ID_MODIFY_CHANNEL_FIRST))
        return;
    CImageDocument* document = GetActiveDocument();
    if (!document)
    {
        SoundBeep();
        return;
    }
    if (SelectedCount(document) < 1)
        return;
    // The dialog's OK begins the object edit: a cancelled one leaves the undo record and the
    // modified flag as they were.
    if (Prepare(document, COMMIT_TRANSFORMS | SWAP_FOR_FILTER))
        GetModifyDialogs().ShowChannelOpsDialog(document->GetView(), title, operation);
}

void CApplication::ShowResizeObject()
{
    if (RefusedForDialog(ID_MODIFY_RESIZE_OBJECT))
        return;
    CImageDocument* document = GetActiveDocument();
    if (!document)
        return;
    if (CObjectLayer* object = document->GetComposition()->GetTopSelectedObject())
        GetModifyDialogs().ShowResizeObjectDialog(document->GetView(), object);
}

void CApplication::ShowResizeDocument()
{
    if (RefusedForDialog(ID_MODIFY_RESIZE_DOCUMENT))
        return;
    if (CImageDocument* document = GetActiveDocument())
        Checked(GetModifyDialogs().ShowResizeImageDialog(document));
}

void CApplication::FlipHorizontal()
{
    if (CImageDocument* document = GetActiveDocument())
        Checked(document->FlipHorizontal());
}

void CApplication::FlipVertical()
{
    if (CImageDocument* document = GetActiveDocument())
        Checked(document->FlipVertical());
}

void CApplication::ShowRotateArbitrary()
{
    if (RefusedForDialog(ID_MODIFY_ROTATE_ARBITRARY))
        return;
    CImageDocument* document = GetActiveDocument();
    if (!document)
        return;
    if (CObjectLayer* object = document->GetComposition()->GetTopSelectedObject())
        GetModifyDialogs().ShowRotateDialog(document, object);
}
