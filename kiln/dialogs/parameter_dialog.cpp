#include "kiln/dialogs/parameter_dialog.h"

#include <win32.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/object_modified_flags.h"
#include "kiln/dialogs/slider_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/kernels/builtin_filters.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"
#include "kiln/ui/window_helpers.h"

using namespace w32;

namespace
{

constexpr DWORD MODELESS_STYLE =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
constexpr int LINE_ID = 20;

// The captions are replaced by the title, the labels and boxes at opening.
const DialogItem ONE_ITEMS[] = {
    DlgLText("", ParameterLabelId(0), 8, 10, 64, 8),
    DlgEditText(ParameterBoxId(0), 76, 8, 36, 12, ES_AUTOHSCROLL),
    DlgControl("static", "", LINE_ID, SS_BLACKRECT | WS_VISIBLE, 122, 4, 1, 42),
    DlgDefPushButton("OK", IDOK, 128, 8, 36, 14),
    DlgPushButton("Cancel", IDCANCEL, 128, 28, 36, 14),
};
const DialogItem TWO_ITEMS[] = {
    DlgLText("", ParameterLabelId(0), 8, 10, 80, 8),
    DlgEditText(ParameterBoxId(0), 92, 8, 40, 12, ES_AUTOHSCROLL),
    DlgLText("", ParameterLabelId(1), 8, 34, 80, 8),
    DlgEditText(ParameterBoxId(1), 92, 32, 40, 12, ES_AUTOHSCROLL),
    DlgControl("static", "", LINE_ID, SS_BLACKRECT | WS_VISIBLE, 142, 4, 1, 51),
    DlgDefPushButton("OK", IDOK, 148, 8, 36, 14),
    DlgPushButton("Cancel", IDCANCEL, 148, 28, 36, 14),
};
const DialogItem THREE_ITEMS[] = {
    DlgLText("", ParameterLabelId(0), 8, 10, 80, 8),
    DlgEditText(ParameterBoxId(0), 92, 8, 40, 12, ES_AUTOHSCROLL),
    DlgLText("", ParameterLabelId(1), 8, 36, 80, 8),
    DlgEditText(ParameterBoxId(1), 92, 34, 40, 12, ES_AUTOHSCROLL),
    DlgLText("", ParameterLabelId(2), 8, 62, 80, 8),
    DlgEditText(ParameterBoxId(2), 92, 60, 40, 12, ES_AUTOHSCROLL),
    DlgControl("static", "", LINE_ID, SS_BLACKRECT | WS_VISIBLE, 142, 4, 1, 79),
    DlgDefPushButton("OK", IDOK, 148, 8, 36, 14),
    DlgPushButton("Cancel", IDCANCEL, 148, 28, 36, 14),
};
const DialogTemplate ONE_TEMPLATE{"General",      MODELESS_STYLE, 0, 0, 169, 50, "MS Sans Serif", 8,
                                  ONE_ITEMS,      std::size(ONE_ITEMS)};
const DialogTemplate TWO_TEMPLATE{"General",      MODELESS_STYLE, 0, 0, 190, 59, "MS Sans Serif", 8,
                                  TWO_ITEMS,      std::size(TWO_ITEMS)};
const DialogTemplate THREE_TEMPLATE{"General",     MODELESS_STYLE, 0, 0, 189, 87, "MS Sans Serif",
                                    8,             THREE_ITEMS,    std::size(THREE_ITEMS)};

// The one parameter dialog.
struct CParameterState
{
    HWND m_dialog = nullptr;
    CDocumentWindow* m_window = nullptr;
    CImageDocument* m_document = nullptr;
    CFilterParamSpec m_spec;
    int m_count = 0;
    bool m_indexed = false;
    bool m_paletteMode = false;
    CDialogSlider* m_sliders[PARAMETER_DIALOG_MAX] = {};
    bool m_initialising = false;
    bool m_refreshPending = false;
    // The colour table as it was at opening (indexed documents), which every preview starts
    // from and Cancel puts back.
    CColorTable* m_savedTable = nullptr;
    CObjectModifiedFlags m_modified;
};

CParameterState g_state;
bool g_registered = false;

IEditorDialogShell* Shell()
{
    return GetEditorDialogShell();
}

int KeyOf(int key)
{
    return key > 0 ? key : -1;
}

// The record the operation takes: the integer part of each value, of tenths for a decimal one.
int CollectParameters(std::int32_t* values)
{
    for (int i = 0; i < g_state.m_count; ++i)
    {
        CDialogSlider* slider = g_state.m_sliders[i];
        double v = slider ? slider->GetValue() : 0.0;
        if (slider)
        {
            slider->ClampToRange(&v);
            slider->SaveSetting();
        }
        values[i] = static_cast<std::int32_t>(std::trunc(slider && slider->IsDecimal() ? v * 10.0 : v));
    }
    return g_state.m_count;
}

void CopyTableEntries(CColorTable* to, const CColorTable& from)
{
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
    {
        const std::uint8_t* e = from.GetEntry(i);
        to->SetEntry(i, e[0], e[1], e[2]);
    }
}

// The composition's table rebuilt from the one kept at opening; other operations leave it.
void ApplyParametersToColorTable(const std::int32_t* values)
{
    CComposition* c = g_state.m_document->GetComposition();
    CColorTable* table = c ? c->GetColorTable() : nullptr;
    if (!table || !g_state.m_savedTable)
        return;
    const CColorTable& source = *g_state.m_savedTable;
    auto at = [&](int i) { return i < g_state.m_count ? static_cast<int>(values[i]) : 0; };
    switch (g_state.m_spec.m_operation)
    {
    case OP_CONTRAST_CURVE:
        table->AdjustBrightnessContrast(at(0), at(1), source);
        break;
    case OP_HUE_SATURATION:
        table->AdjustHueLightnessSaturation(at(0), at(1), at(2), source);
        break;
    case OP_EXPONENTIAL_TONE:
        table->AdjustChannelGamma(at(0), at(1), at(2), source);
        break;
    default:
        return;
    }
    Shell()->RedrawDocumentWindow(g_state.m_window);
}

void DocumentPreviewCallback(CDocumentWindow*)
{
    if (IsLeftButtonDown() || !g_state.m_document)
        return;
    std::int32_t values[PARAMETER_DIALOG_MAX] = {};
    const int n = CollectParameters(values);
    if (g_state.m_indexed)
        ApplyParametersToColorTable(values);
    else
        g_state.m_document->GetComposition()->ApplyToSelectedObjects(g_state.m_spec.m_operation,
                                                                     values, n);
}

void PalettePreviewCallback(CObjectLayer* preview)
{
    if (IsLeftButtonDown() || !preview)
        return;
    std::int32_t values[PARAMETER_DIALOG_MAX] = {};
    const int n = CollectParameters(values);
    preview->RecordOperationInts(g_state.m_spec.m_operation, values, n);
}

void RefreshPreview()
{
    g_state.m_refreshPending = false;
    if (g_state.m_indexed)
        DocumentPreviewCallback(g_state.m_window);
    else if (g_state.m_paletteMode)
        Shell()->GetPreviewBox()->Refresh();
    else
        Shell()->UpdateLivePreview(g_state.m_window);
}

// The box's text as a number, the locale's separator taken as the point; *read false when it
// does not begin with one (the value is then 0).
double ReadParameterBox(HWND dialog, int id, bool* read)
{
    char text[64] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    DecimalToDot(text);
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    const bool ok = end != text && std::isfinite(v);
    if (read)
        *read = ok;
    return ok ? v : 0.0;
}

void InitParameterDialog(HWND dialog)
{
    const CFilterParamSpec& spec = g_state.m_spec;
    char text[256] = "";
    LoadResString(static_cast<UINT>(spec.m_title), text, sizeof text);
    SetWindowTextA(dialog, text);
    for (int i = g_state.m_count - 1; i >= 0; --i)
    {
        char label[200] = "";
        LoadResString(static_cast<UINT>(spec.m_labels[i]), label, sizeof label);
        std::snprintf(text, sizeof text, "%s:", label);
        SetDlgItemTextA(dialog, ParameterLabelId(i), text);
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(dialog, ParameterLabelId(i), ParameterBoxId(i), &x, &y, &width);
        const int key = KeyOf(spec.m_keys[i]);
        const double start = std::trunc(spec.m_defaults[i]);
        auto* slider = new CDialogSlider(dialog, x, y, width, std::trunc(spec.m_minimums[i]),
                                         std::trunc(spec.m_maximums[i]), key, ParameterBoxId(i),
                                         spec.m_tenths[i], start);
        // A key never written starts from the description's value rather than from 0.
        if (key != -1 && std::isnan(ReadSettingDouble(key, std::numeric_limits<double>::quiet_NaN())))
        {
            slider->SetValue(start, 1);
            slider->FormatValue(text, sizeof text);
            SetDialogItemTextIfChanged(dialog, ParameterBoxId(i), text);
        }
        g_state.m_sliders[i] = slider;
    }
    CenterWindowOnScreen(dialog);
    if (g_state.m_indexed)
        DocumentPreviewCallback(g_state.m_window);
    else if (g_state.m_paletteMode)
        Shell()->GetPreviewBox()->BeginPreview(PalettePreviewCallback);
    else
        Shell()->BeginLivePreview(g_state.m_window, DocumentPreviewCallback);
}

void CloseParameterDialog()
{
    HWND dialog = g_state.m_dialog;
    FreeDialogSliders(g_state.m_sliders);
    delete g_state.m_savedTable;
    g_state.m_savedTable = nullptr;
    g_state.m_modified.Clear();
    g_state.m_dialog = nullptr;
    g_state.m_window = nullptr;
    g_state.m_document = nullptr;
    Shell()->LeaveDialogState(dialog);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
}

// Each box's number goes to its slider, which limits it to the range; text that is not a
// number counts as 0, as it does while typing.
void TakeParameterBoxes(HWND dialog)
{
    for (int i = 0; i < g_state.m_count; ++i)
    {
        bool read = false;
        const double v = ReadParameterBox(dialog, ParameterBoxId(i), &read);
        g_state.m_sliders[i]->SetValue(read ? v : 0.0, 1);
    }
}

void OnOk(HWND dialog)
{
    // A box whose change is still to be shown refreshes as it loses the focus.
    SetFocus(dialog);
    TakeParameterBoxes(dialog);
    std::int32_t values[PARAMETER_DIALOG_MAX] = {};
    const int n = CollectParameters(values);
    CComposition* c = g_state.m_document->GetComposition();
    if (g_state.m_indexed)
    {
        // The undo keeps the table as it was at opening; the adjustment is then made again
        // from it.
        if (c->GetColorTable() && g_state.m_savedTable)
            CopyTableEntries(c->GetColorTable(), *g_state.m_savedTable);
        if (!g_state.m_document->RecordColorTableUndo())
            ReportSystemError();
        ApplyParametersToColorTable(values);
        Shell()->UpdateMenus();
        CloseParameterDialog();
        return;
    }
    // The previewed step is taken back and recorded again once the edit has begun, so that
    // beginning it (which clears the document's undo) cannot take the step's history.
    if (g_state.m_paletteMode)
        Shell()->GetPreviewBox()->EndPreview();
    else
        Shell()->EndLivePreview(g_state.m_window, 1);
    g_state.m_document->BeginObjectEdit();
    c->CheckpointSelectedObjects(0);
    c->ApplyToSelectedObjects(g_state.m_spec.m_operation, values, n);
    Shell()->RefreshAfterChange(g_state.m_window, 1, 1);
    CloseParameterDialog();
}

void OnCancel()
{
    if (g_state.m_indexed)
    {
        CComposition* c = g_state.m_document->GetComposition();
        if (c->GetColorTable() && g_state.m_savedTable)
            CopyTableEntries(c->GetColorTable(), *g_state.m_savedTable);
        Shell()->RedrawDocumentWindow(g_state.m_window);
    }
    else if (g_state.m_paletteMode)
        Shell()->GetPreviewBox()->EndPreview();
    else
        Shell()->EndLivePreview(g_state.m_window, 1);
    g_state.m_modified.Restore(g_state.m_document->GetComposition());
    CloseParameterDialog();
}

void OnBoxCommand(HWND dialog, int id, int code)
{
    if (!g_state.m_refreshPending && (code == EN_SETFOCUS || code == EN_KILLFOCUS))
        return;
    if (code == EN_CHANGE)
        g_state.m_refreshPending = true;
    const int i = (id - 4) / 3;
    if (CDialogSlider* slider = g_state.m_sliders[i])
        slider->SetValue(ReadParameterBox(dialog, id, nullptr), 0);
    // A slider drag renders nothing; its end refreshes.
    if (IsLeftButtonDown())
        return;
    RefreshPreview();
}

INT_PTR CALLBACK ParameterDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        g_state.m_dialog = dialog;
        g_state.m_refreshPending = false;
        g_state.m_initialising = true;
        InitParameterDialog(dialog);
        Shell()->EnterDialogState(dialog, ParameterDialogProc);
        g_state.m_initialising = false;
        return TRUE;
    case WM_PAINT:
        PaintDialogSliders(dialog, g_state.m_sliders);
        return TRUE;
    case WM_LBUTTONDOWN:
        // The preview follows the drag once the button is up.
        if (PressDialogSliders(lParam, g_state.m_sliders) && g_state.m_refreshPending &&
            g_state.m_dialog)
            RefreshPreview();
        return TRUE;
    case WM_LBUTTONUP:
        return TRUE;
    case WM_DESTROY:
        // Destroyed from outside (the application's end): nothing more is previewed or kept.
        if (dialog == g_state.m_dialog)
        {
            FreeDialogSliders(g_state.m_sliders);
            delete g_state.m_savedTable;
            g_state = CParameterState();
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
        else if (id >= 4 && (id - 4) % 3 == 0 && (id - 4) / 3 < g_state.m_count)
            OnBoxCommand(dialog, id, code);
        return TRUE;
    }
    default:
    {
        INT_PTR result = 0;
        return HandleDialogCtlColor(wParam, lParam, &result, message);
    }
    }
}

void RegisterTemplates()
{
    if (g_registered)
        return;
    HINSTANCE module = GetModuleHandleA(nullptr);
    RegisterDialogTemplate(module, PARAMETER_DIALOG_ONE, &ONE_TEMPLATE);
    RegisterDialogTemplate(module, PARAMETER_DIALOG_TWO, &TWO_TEMPLATE);
    RegisterDialogTemplate(module, PARAMETER_DIALOG_THREE, &THREE_TEMPLATE);
    g_registered = true;
}

} // namespace

int ShowParameterDialog(CDocumentWindow* window, const CFilterParamSpec& spec)
{
    IEditorDialogShell* shell = Shell();
    CImageDocument* document = shell ? shell->GetWindowDocument(window) : nullptr;
    if (g_state.m_dialog && !IsWindow(g_state.m_dialog))
        g_state = CParameterState();
    if (g_state.m_dialog || !document || !document->GetComposition())
        return 0;
    RegisterTemplates();
    int n = 0;
    while (n < FILTER_PARAM_FIELDS && spec.m_labels[n] != 0)
        ++n;
    // The templates hold three parameters; no caller passes more.
    if (n > PARAMETER_DIALOG_MAX)
        n = PARAMETER_DIALOG_MAX;
    g_state.m_window = window;
    g_state.m_document = document;
    g_state.m_spec = spec;
    g_state.m_count = n;
    const int mode = document->GetColorMode();
    g_state.m_indexed = mode == COLOR_MODE_INDEXED;
    g_state.m_paletteMode =
        !g_state.m_indexed && mode == COLOR_MODE_RGB && shell->IsLivePreviewEnabled() &&
        shell->GetPreviewBox() != nullptr;
    g_state.m_modified.Keep(document->GetComposition());
    if (g_state.m_indexed && document->GetComposition()->GetColorTable())
    {
        g_state.m_savedTable = document->GetComposition()->GetColorTable()->Clone();
        if (!g_state.m_savedTable)
        {
            ReportSystemError();
            return 0;
        }
    }
    const char* name = n == 2 ? PARAMETER_DIALOG_TWO
                       : n == 3 ? PARAMETER_DIALOG_THREE
                                : PARAMETER_DIALOG_ONE;
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), name, GetFrameWindow(),
                                     ParameterDialogProc, 0);
    if (!dialog)
    {
        FreeDialogSliders(g_state.m_sliders);
        delete g_state.m_savedTable;
        g_state = CParameterState();
        ReportSystemError();
        return 0;
    }
    return 1;
}

HWND GetParameterDialog()
{
    return g_state.m_dialog;
}
