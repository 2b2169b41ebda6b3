#include "kiln/dialogs/selective_color_dialog.h"

#include <win32.h>

#include <cmath>
#include <cstdint>
#include <iterator>

#include "kiln/color/color_modes.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/object_modified_flags.h"
#include "kiln/dialogs/slider_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"
#include "kiln/ui/window_helpers.h"

using namespace w32;

namespace
{

constexpr DWORD MODELESS_STYLE =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
constexpr int MAX_CHANNELS = 4;

const DialogItem SELCOL_ITEMS[] = {
    DlgComboBox(SELCOL_RANGE_LIST, 8, 8, 96, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgLText("Cyan", SELCOL_FIRST_LABEL + 0, 8, 30, 50, 8),
    DlgEditText(SELCOL_FIRST_BOX + 0, 64, 28, 40, 12, ES_AUTOHSCROLL),
    DlgLText("Magenta", SELCOL_FIRST_LABEL + 1, 8, 52, 50, 8),
    DlgEditText(SELCOL_FIRST_BOX + 1, 64, 50, 40, 12, ES_AUTOHSCROLL),
    DlgLText("Yellow", SELCOL_FIRST_LABEL + 2, 8, 74, 50, 8),
    DlgEditText(SELCOL_FIRST_BOX + 2, 64, 72, 40, 12, ES_AUTOHSCROLL),
    DlgLText("Black", SELCOL_FIRST_LABEL + 3, 8, 96, 50, 8),
    DlgEditText(SELCOL_FIRST_BOX + 3, 64, 94, 40, 12, ES_AUTOHSCROLL),
    DlgDefPushButton("OK", IDOK, 120, 8, 40, 14),
    DlgPushButton("Cancel", IDCANCEL, 120, 28, 40, 14),
};
const DialogTemplate SELCOL_DIALOG{"Selective Color", MODELESS_STYLE, 0, 0, 168, 124,
                                   "MS Sans Serif",   8,              SELCOL_ITEMS,
                                   std::size(SELCOL_ITEMS)};

// The list's texts in list order; the position is the corner of the colour cube the operation
// works on.
const int RANGE_NAMES[SELCOL_RANGE_COUNT] = {9025, 9030, 9026, 9028, 9027, 9029, 9032, 9031};
const int RGB_LABELS[3] = {3066, 3067, 3068};

struct CSelectiveColorState
{
    HWND m_dialog = nullptr;
    CDocumentWindow* m_window = nullptr;
    CImageDocument* m_document = nullptr;
    int m_mode = COLOR_MODE_RGB;
    int m_channels = 3;
    bool m_paletteMode = false;
    bool m_initialising = false;
    CDialogSlider* m_sliders[MAX_CHANNELS] = {};
    CObjectModifiedFlags m_modified;
};

CSelectiveColorState g_state;
bool g_registered = false;

IEditorDialogShell* Shell()
{
    return GetEditorDialogShell();
}

// The range, then the integer part of each channel's strength.
int CollectSelectiveColor(std::int32_t* values)
{
    const int selection = g_state.m_dialog ? GetComboSelection(g_state.m_dialog, SELCOL_RANGE_LIST) : 1;
    values[0] = selection > 0 ? selection - 1 : 0;
    for (int i = 0; i < g_state.m_channels; ++i)
        values[i + 1] = g_state.m_sliders[i]
                            ? static_cast<std::int32_t>(std::trunc(g_state.m_sliders[i]->GetValue()))
                            : 0;
    return g_state.m_channels + 1;
}

void DocumentPreviewCallback(CDocumentWindow*)
{
    if (!g_state.m_document)
        return;
    std::int32_t values[MAX_CHANNELS + 1] = {};
    const int n = CollectSelectiveColor(values);
    g_state.m_document->GetComposition()->ApplyToSelectedObjects(OP_SELECTIVE_COLOR, values, n);
}

void PalettePreviewCallback(CObjectLayer* preview)
{
    if (!preview)
        return;
    std::int32_t values[MAX_CHANNELS + 1] = {};
    const int n = CollectSelectiveColor(values);
    preview->RecordOperationInts(OP_SELECTIVE_COLOR, values, n);
}

void RefreshPreview()
{
    if (g_state.m_paletteMode)
        Shell()->GetPreviewBox()->Refresh();
    else
        Shell()->UpdateLivePreview(g_state.m_window);
}

void CloseSelectiveColorDialog()
{
    HWND dialog = g_state.m_dialog;
    FreeDialogSliders(g_state.m_sliders);
    g_state.m_modified.Clear();
    g_state.m_dialog = nullptr;
    g_state.m_window = nullptr;
    g_state.m_document = nullptr;
    Shell()->LeaveDialogState(dialog);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
}

void InitSelectiveColorDialog(HWND dialog)
{
    CComposition* c = g_state.m_document->GetComposition();
    g_state.m_mode = c->GetColorMode();
    g_state.m_channels = GetModeChannelCount(g_state.m_mode) >= 4 ? 4 : 3;
    for (int id : RANGE_NAMES)
    {
        char text[64] = "";
        LoadResString(static_cast<UINT>(id), text, sizeof text);
        AddComboString(dialog, SELCOL_RANGE_LIST, text);
    }
    EndComboFill(dialog, SELCOL_RANGE_LIST);
    SetComboSelection(dialog, SELCOL_RANGE_LIST, 1);
    for (int i = 0; i < g_state.m_channels; ++i)
    {
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(dialog, SELCOL_FIRST_LABEL + i, SELCOL_FIRST_BOX + i, &x, &y, &width);
        g_state.m_sliders[i] =
            new CDialogSlider(dialog, x, y, width, -100.0, 100.0, -1, SELCOL_FIRST_BOX + i, 0, 0.0);
    }
    if (g_state.m_mode == COLOR_MODE_RGB)
    {
        for (int i = 0; i < 3; ++i)
            SetWindowTextFromString(GetDlgItem(dialog, SELCOL_FIRST_LABEL + i),
                                    static_cast<UINT>(RGB_LABELS[i]));
        ShowDialogItem(dialog, SELCOL_FIRST_LABEL + 3, 0);
        ShowDialogItem(dialog, SELCOL_FIRST_BOX + 3, 0);
    }
    CenterWindowOnScreen(dialog);
    if (g_state.m_paletteMode)
        Shell()->GetPreviewBox()->BeginPreview(PalettePreviewCallback);
    else
        Shell()->BeginLivePreview(g_state.m_window, DocumentPreviewCallback);
}

void OnOk(HWND dialog)
{
    SetFocus(dialog);
    std::int32_t values[MAX_CHANNELS + 1] = {};
    const int n = CollectSelectiveColor(values);
    // The previewed step is taken back and recorded again once the edit has begun, so that
    // beginning it (which clears the document's undo) cannot take the step's history.
    if (g_state.m_paletteMode)
        Shell()->GetPreviewBox()->EndPreview();
    else
        Shell()->EndLivePreview(g_state.m_window, 1);
    CComposition* c = g_state.m_document->GetComposition();
    g_state.m_document->BeginObjectEdit();
    c->CheckpointSelectedObjects(0);
    c->ApplyToSelectedObjects(OP_SELECTIVE_COLOR, values, n);
    Shell()->RefreshAfterChange(g_state.m_window, 1, 1);
    CloseSelectiveColorDialog();
}

void OnCancel()
{
    if (g_state.m_paletteMode)
        Shell()->GetPreviewBox()->EndPreview();
    else
        Shell()->EndLivePreview(g_state.m_window, 1);
    g_state.m_modified.Restore(g_state.m_document->GetComposition());
    CloseSelectiveColorDialog();
}

INT_PTR CALLBACK SelectiveColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        g_state.m_dialog = dialog;
        g_state.m_initialising = true;
        InitSelectiveColorDialog(dialog);
        Shell()->EnterDialogState(dialog, SelectiveColorDialogProc);
        g_state.m_initialising = false;
        return TRUE;
    case WM_PAINT:
        PaintDialogSliders(dialog, g_state.m_sliders);
        return TRUE;
    case WM_LBUTTONDOWN:
    {
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        for (CDialogSlider* slider : g_state.m_sliders)
            if (slider)
            {
                const double before = slider->GetValue();
                if (!slider->OnButtonDown(point))
                    continue;
                // The drag wrote its box at every step; the preview follows once, at its end.
                if (std::fabs(slider->GetValue() - before) >= 0.001 && g_state.m_dialog)
                    RefreshPreview();
                break;
            }
        return TRUE;
    }
    case WM_DESTROY:
        // Destroyed from outside (the application's end): nothing more is previewed.
        if (dialog == g_state.m_dialog)
        {
            FreeDialogSliders(g_state.m_sliders);
            g_state = CSelectiveColorState();
        }
        return FALSE;
    case WM_COMMAND:
    {
        if (g_state.m_initialising || dialog != g_state.m_dialog)
            return TRUE;
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == IDOK)
            OnOk(dialog);
        else if (id == IDCANCEL)
            OnCancel();
        else if (id == SELCOL_RANGE_LIST)
        {
            if (code == CBN_SELCHANGE)
                RefreshPreview();
        }
        else if (id >= SELCOL_FIRST_BOX && id < SELCOL_FIRST_BOX + g_state.m_channels)
        {
            CDialogSlider* slider = g_state.m_sliders[id - SELCOL_FIRST_BOX];
            if (!slider)
                return TRUE;
            const double before = slider->GetValue();
            slider->SetValue(static_cast<double>(GetDialogItemLong(dialog, id)), 0);
            if (std::fabs(slider->GetValue() - before) >= 0.001)
                RefreshPreview();
        }
        return TRUE;
    }
    default:
    {
        INT_PTR result = 0;
        return HandleDialogCtlColor(wParam, lParam, &result, message);
    }
    }
}

} // namespace

int ShowSelectiveColorDialog(CDocumentWindow* window)
{
    IEditorDialogShell* shell = Shell();
    CImageDocument* document = shell ? shell->GetWindowDocument(window) : nullptr;
    if (g_state.m_dialog && !IsWindow(g_state.m_dialog))
        g_state = CSelectiveColorState();
    if (g_state.m_dialog || !document || !document->GetComposition())
        return 0;
    const int mode = document->GetComposition()->GetColorMode();
    if (mode != COLOR_MODE_RGB && mode != COLOR_MODE_CMYK)
        return 0;
    if (!g_registered)
    {
        RegisterDialogTemplate(GetModuleHandleA(nullptr), SELECTIVE_COLOR_TEMPLATE, &SELCOL_DIALOG);
        g_registered = true;
    }
    g_state.m_window = window;
    g_state.m_document = document;
    g_state.m_paletteMode = mode == COLOR_MODE_RGB && shell->IsLivePreviewEnabled() &&
                            shell->GetPreviewBox() != nullptr;
    g_state.m_modified.Keep(document->GetComposition());
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), SELECTIVE_COLOR_TEMPLATE,
                                     GetFrameWindow(), SelectiveColorDialogProc, 0);
    if (!dialog)
    {
        FreeDialogSliders(g_state.m_sliders);
        g_state = CSelectiveColorState();
        ReportSystemError();
        return 0;
    }
    return 1;
}

HWND GetSelectiveColorDialog()
{
    return g_state.m_dialog;
}
