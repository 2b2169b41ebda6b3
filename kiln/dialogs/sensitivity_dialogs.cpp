#include "kiln/dialogs/sensitivity_dialogs.h"

#include "kiln/dialogs/color_dialog_common.h"
#include "kiln/dialogs/slider_dialog.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"

#include <win32.h>

#include <iterator>
#include <memory>

using namespace w32;

namespace
{

constexpr int STATIC_LINE = -1;
// The brush style whose dabs carry colour: only it takes the colour and blackness dynamics.
constexpr int ARTISTIC_STYLE = 0;

// ---- templates -------------------------------------------------------------------------------

enum SizeItem
{
    SIZE_MINIMUM_LABEL = 3,
    SIZE_MINIMUM = 4,
    SIZE_COUNT_LABEL = 5,
    SIZE_COUNT = 6,
};

const DialogItem SIZE_ITEMS[] = {
    DlgLText("Minimum Size:", SIZE_MINIMUM_LABEL, 5, 12, 80, 8, SS_LEFTNOWORDWRAP),
    DlgEditText(SIZE_MINIMUM, 87, 11, 23, 12, ES_AUTOHSCROLL),
    DlgLText("Num Sizes:", SIZE_COUNT_LABEL, 5, 44, 80, 8, SS_LEFTNOWORDWRAP),
    DlgEditText(SIZE_COUNT, 87, 43, 23, 12, ES_AUTOHSCROLL),
    DlgControl("static", "", STATIC_LINE, WS_VISIBLE | SS_BLACKRECT, 123, 7, 1, 57),
    DlgDefPushButton("OK", IDOK, 136, 6, 40, 14),
    DlgPushButton("Cancel", IDCANCEL, 136, 24, 40, 14),
};
const DialogTemplate SIZE_TEMPLATE{"",
                                   DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   0,
                                   0,
                                   184,
                                   76,
                                   "MS Sans Serif",
                                   8,
                                   SIZE_ITEMS,
                                   std::size(SIZE_ITEMS)};

enum SensitivityItem
{
    SENSITIVITY_LABEL = 3,
    SENSITIVITY_AMOUNT = 4,
};

const DialogItem SENSITIVITY_ITEMS[] = {
    DlgLText(" ..", SENSITIVITY_LABEL, 6, 14, 86, 8, SS_LEFTNOWORDWRAP),
    DlgEditText(SENSITIVITY_AMOUNT, 94, 11, 25, 13, ES_AUTOHSCROLL),
    DlgAutoCheckBox("Size", 6, 6, 41, 74, 12),
    DlgAutoCheckBox("Concentration", 7, 6, 57, 74, 12),
    DlgAutoCheckBox("Blackness", 8, 6, 73, 74, 12),
    DlgAutoCheckBox("Angle", 9, 5, 89, 75, 12),
    DlgAutoCheckBox("Hue", 10, 83, 41, 51, 12),
    DlgAutoCheckBox("Lightness", 11, 83, 57, 51, 12),
    DlgAutoCheckBox("Saturation", 12, 82, 73, 52, 12),
    DlgAutoCheckBox("Scatter", 13, 82, 89, 52, 12),
    DlgControl("static", "", STATIC_LINE, WS_VISIBLE | SS_BLACKRECT, 136, 7, 1, 91),
    DlgDefPushButton("OK", IDOK, 150, 7, 40, 14),
    DlgPushButton("Cancel", IDCANCEL, 150, 26, 40, 14),
};
const DialogTemplate SENSITIVITY_TEMPLATE{"",
                                          DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                          0,
                                          0,
                                          199,
                                          106,
                                          "MS Sans Serif",
                                          8,
                                          SENSITIVITY_ITEMS,
                                          std::size(SENSITIVITY_ITEMS)};

// The check box of each dynamics target row, and whether only the Artistic style offers it.
struct CTargetBox
{
    int m_box;
    bool m_artisticOnly;
};
const CTargetBox TARGET_BOXES[DYN_TARGET_COUNT] = {
    {6, false},  // Size
    {9, false},  // Angle
    {7, false},  // Concentration
    {8, true},   // Blackness
    {13, false}, // Scatter
    {10, true},  // Hue
    {11, true},  // Lightness
    {12, true},  // Saturation
};
// The rows whose entry the amount shows: the first that is not 0 in this order.
const int AMOUNT_ROW_ORDER[DYN_TARGET_COUNT] = {
    DYN_TARGET_SIZE,      DYN_TARGET_CONCENTRATION, DYN_TARGET_BLACKNESS,
    DYN_TARGET_ANGLE,     DYN_TARGET_HUE,           DYN_TARGET_LIGHTNESS,
    DYN_TARGET_SATURATION, DYN_TARGET_SCATTER};
// The caption and the input's name of each column.
const int COLUMN_TITLES[DYN_SOURCE_COUNT] = {IDS_PRESSURE_SENSITIVITY, IDS_SPEED_SENSITIVITY,
                                             IDS_SPEED_SENSITIVITY + 1, IDS_SPEED_SENSITIVITY + 2,
                                             IDS_SPEED_SENSITIVITY + 3};
const int COLUMN_NAMES[DYN_SOURCE_COUNT] = {
    IDS_SENSITIVITY_INPUT_PRESSURE, IDS_SENSITIVITY_INPUT_PRESSURE + 1,
    IDS_SENSITIVITY_INPUT_PRESSURE + 2, IDS_SENSITIVITY_INPUT_PRESSURE + 3,
    IDS_SENSITIVITY_INPUT_RANDOM};

void RegisterSensitivityDialogs()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    HINSTANCE module = GetModuleHandleA(nullptr);
    RegisterDialogTemplate(module, "BRSHSHAPE_DIALOG", &SIZE_TEMPLATE);
    RegisterDialogTemplate(module, "SENSTY_DIALOG", &SENSITIVITY_TEMPLATE);
}

bool RunDialog(const char* name, DLGPROC procedure)
{
    RegisterSensitivityDialogs();
    return RunColorDialog(name, procedure) != 0;
}

// A slider under a label and its edit; null when it could not be made.
CDialogSlider* MakeSliderUnder(HWND dialog, int labelId, int editId, double minimum,
                               double maximum, double start)
{
    int x = 0, y = 0, width = 0;
    GetSliderPlacement(dialog, labelId, editId, &x, &y, &width);
    return new CDialogSlider(dialog, x, y, width, minimum, maximum, -1, editId, 0, start);
}

// ---- Size Sensitivity ------------------------------------------------------------------------

struct CSizeState
{
    bool initialising = false;
    CBrushDescriptor* brush = nullptr;
    std::unique_ptr<CDialogSlider> minimum;
    std::unique_ptr<CDialogSlider> count;
};
CSizeState g_size;

bool ApplySizeSensitivity(HWND)
{
    CSizeState& s = g_size;
    if (s.minimum)
        s.brush->SetParam(BRUSH_PARAM_MIN_SIZE, static_cast<std::int32_t>(s.minimum->GetValue()));
    if (s.count)
        s.brush->SetParam(BRUSH_PARAM_NUM_SIZES, static_cast<std::int32_t>(s.count->GetValue()));
    // The brush sets keep the change at exit, as after the Sensitivity dialog.
    if (IEditorDialogShell* shell = GetEditorDialogShell())
        shell->MarkBrushSetsModified();
    return true;
}

INT_PTR CALLBACK SizeSensitivityProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CSizeState& s = g_size;
    switch (message)
    {
    case WM_INITDIALOG:
        s.initialising = true;
        SetWindowTextFromString(dialog, IDS_SIZE_SENSITIVITY);
        s.minimum.reset(MakeSliderUnder(dialog, SIZE_MINIMUM_LABEL, SIZE_MINIMUM, 1, 100,
                                        s.brush->GetParam(BRUSH_PARAM_MIN_SIZE)));
        s.count.reset(MakeSliderUnder(dialog, SIZE_COUNT_LABEL, SIZE_COUNT, 1, 64,
                                      s.brush->GetParam(BRUSH_PARAM_NUM_SIZES)));
        CenterWindowOnScreen(dialog);
        s.initialising = false;
        return FALSE;
    case WM_PAINT:
    {
        CDialogSlider* const sliders[] = {s.minimum.get(), s.count.get()};
        PaintDialogSliders(dialog, sliders);
        DrawDialogItemFrame(dialog, SIZE_MINIMUM);
        DrawDialogItemFrame(dialog, SIZE_COUNT);
        return TRUE;
    }
    default:
    {
        CDialogSlider* const sliders[] = {s.minimum.get(), s.count.get()};
        const int boxes[] = {SIZE_MINIMUM, SIZE_COUNT};
        return HandleSliderBoxesMessage(dialog, message, wParam, lParam, sliders, boxes,
                                        s.initialising, ApplySizeSensitivity, [] {
                                            g_size.minimum.reset();
                                            g_size.count.reset();
                                        });
    }
    }
}

// ---- Sensitivity -----------------------------------------------------------------------------

struct CSensitivityState
{
    bool initialising = false;
    CBrushDescriptor* brush = nullptr;
    int column = 0;
    std::unique_ptr<CDialogSlider> amount;
};
CSensitivityState g_sensitivity;

void FillSensitivity(HWND dialog)
{
    CSensitivityState& s = g_sensitivity;
    SetWindowTextFromString(dialog, static_cast<UINT>(COLUMN_TITLES[s.column]));
    SetWindowTextFromString(GetDlgItem(dialog, SENSITIVITY_LABEL),
                            static_cast<UINT>(COLUMN_NAMES[s.column]));
    int amount = 100;
    for (int row : AMOUNT_ROW_ORDER)
        if (const int entry = s.brush->GetDynamics(row, s.column); entry != 0)
        {
            amount = entry;
            break;
        }
    s.amount.reset(MakeSliderUnder(dialog, SENSITIVITY_LABEL, SENSITIVITY_AMOUNT, 1, 100, amount));
    const bool artistic = s.brush->GetParam(BRUSH_PARAM_STYLE) == ARTISTIC_STYLE;
    for (int row = 0; row < DYN_TARGET_COUNT; ++row)
    {
        const CTargetBox& box = TARGET_BOXES[row];
        const bool offered = !box.m_artisticOnly || artistic;
        EnableDialogItem(dialog, box.m_box, offered);
        const bool checked = offered && s.brush->GetDynamics(row, s.column) > 0;
        CheckDlgButton(dialog, box.m_box, checked ? BST_CHECKED : BST_UNCHECKED);
    }
}

bool ApplySensitivity(HWND dialog)
{
    CSensitivityState& s = g_sensitivity;
    // Without a slider there is no amount to store.
    if (!s.amount)
        return true;
    const auto amount = static_cast<std::int32_t>(s.amount->GetValue());
    for (int row = 0; row < DYN_TARGET_COUNT; ++row)
    {
        // A box the style does not offer was shown clear, and clears its row.
        const bool checked = IsDlgButtonChecked(dialog, TARGET_BOXES[row].m_box) == BST_CHECKED &&
                             IsWindowEnabled(GetDlgItem(dialog, TARGET_BOXES[row].m_box));
        s.brush->SetDynamics(row, s.column, checked ? amount : 0);
    }
    if (IEditorDialogShell* shell = GetEditorDialogShell())
        shell->MarkBrushSetsModified();
    return true;
}

INT_PTR CALLBACK SensitivityProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CSensitivityState& s = g_sensitivity;
    switch (message)
    {
    case WM_INITDIALOG:
        s.initialising = true;
        FillSensitivity(dialog);
        CenterWindowOnScreen(dialog);
        s.initialising = false;
        return FALSE;
    case WM_PAINT:
    {
        CDialogSlider* const sliders[] = {s.amount.get()};
        PaintDialogSliders(dialog, sliders);
        return TRUE;
    }
    default:
    {
        CDialogSlider* const sliders[] = {s.amount.get()};
        const int boxes[] = {SENSITIVITY_AMOUNT};
        return HandleSliderBoxesMessage(dialog, message, wParam, lParam, sliders, boxes,
                                        s.initialising, ApplySensitivity,
                                        [] { g_sensitivity.amount.reset(); });
    }
    }
}

} // namespace

bool ShowSizeSensitivityDialog(CBrushDescriptor* brush)
{
    if (!brush)
        return false;
    g_size.brush = brush;
    const bool shown = RunDialog("BRSHSHAPE_DIALOG", SizeSensitivityProc);
    g_size.minimum.reset();
    g_size.count.reset();
    g_size.brush = nullptr;
    return shown;
}

bool ShowSensitivityDialog(CBrushDescriptor* brush, int column)
{
    if (!brush || column < 0 || column >= DYN_SOURCE_COUNT)
        return false;
    g_sensitivity.brush = brush;
    g_sensitivity.column = column;
    const bool shown = RunDialog("SENSTY_DIALOG", SensitivityProc);
    g_sensitivity.amount.reset();
    g_sensitivity.brush = nullptr;
    return shown;
}
