#include "kiln/dialogs/color_settings_dialogs.h"

#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/color_dialog_common.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_slider.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace w32;

namespace
{

// ---- templates -------------------------------------------------------------------------------

enum BlackItem
{
    BLACK_START_LABEL = 4,
    BLACK_START = 5,
    BLACK_LIMIT_LABEL = 6,
    BLACK_LIMIT = 7,
    BLACK_GAMMA_LABEL = 8,
    BLACK_GAMMA = 9,
};

const DialogItem BLACK_ITEMS[] = {
    DlgLText("Start:", BLACK_START_LABEL, 160, 14, 40, 8),
    DlgEditText(BLACK_START, 204, 12, 30, 12),
    DlgLText("Ink Limit:", BLACK_LIMIT_LABEL, 160, 44, 40, 8),
    DlgEditText(BLACK_LIMIT, 204, 42, 30, 12),
    DlgLText("Gamma:", BLACK_GAMMA_LABEL, 160, 74, 40, 8),
    DlgEditText(BLACK_GAMMA, 204, 72, 30, 12),
    DlgDefPushButton("OK", IDOK, 160, 146, 36, 14),
    DlgPushButton("Cancel", IDCANCEL, 200, 146, 36, 14),
};
const DialogTemplate BLACK_TEMPLATE{"Black Curve", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    0, 0, 250, 170, "MS Sans Serif", 8, BLACK_ITEMS,
                                    std::size(BLACK_ITEMS)};

enum GcrItem
{
    GCR_RADIO = 3,
    UCR_RADIO = 4,
    GCR_START_LABEL = 5,
    GCR_START = 6,
    GCR_START_PERCENT = 7,
    GCR_LIMIT_LABEL = 8,
    GCR_LIMIT = 9,
    GCR_LIMIT_PERCENT = 10,
    GCR_COVERAGE_LABEL = 11,
    GCR_COVERAGE = 12,
    GCR_PERCENT_LABEL = 13,
    GCR_PERCENT = 14,
    GCR_PERCENT_SIGN = 15,
    GCR_COVERAGE_PERCENT = 16,
    GCR_PERCENT_SLIDER_AREA = 17,
};

const DialogItem GCR_ITEMS[] = {
    DlgAutoRadioButton("GCR", GCR_RADIO, 10, 8, 40, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("UCR", UCR_RADIO, 60, 8, 40, 10),
    DlgLText("Start Point:", GCR_START_LABEL, 10, 28, 72, 8),
    DlgEditText(GCR_START, 86, 26, 30, 12),
    DlgLText("%", GCR_START_PERCENT, 120, 28, 8, 8),
    DlgLText("Black Ink Limit:", GCR_LIMIT_LABEL, 10, 54, 72, 8),
    DlgEditText(GCR_LIMIT, 86, 52, 30, 12),
    DlgLText("%", GCR_LIMIT_PERCENT, 120, 54, 8, 8),
    DlgLText("Max Ink Coverage:", GCR_COVERAGE_LABEL, 10, 80, 72, 8),
    DlgEditText(GCR_COVERAGE, 86, 78, 30, 12),
    DlgLText("%", GCR_COVERAGE_PERCENT, 120, 80, 8, 8),
    DlgLText("Percent:", GCR_PERCENT_LABEL, 10, 106, 72, 8),
    DlgEditText(GCR_PERCENT, 86, 104, 30, 12),
    DlgLText("%", GCR_PERCENT_SIGN, 120, 106, 8, 8),
    DlgControl("static", "", GCR_PERCENT_SLIDER_AREA, WS_CHILD | SS_LEFT, 4, 116, 118, 10),
    DlgDefPushButton("OK", IDOK, 138, 8, 40, 14),
    DlgPushButton("Cancel", IDCANCEL, 138, 26, 40, 14),
};
const DialogTemplate GCR_TEMPLATE{"GCR/UCR", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  0, 0, 188, 134, "MS Sans Serif", 8, GCR_ITEMS, std::size(GCR_ITEMS)};

enum GammaItem
{
    GAMMA_RED_LABEL = 3,
    GAMMA_RED = 4,
    GAMMA_GREEN_LABEL = 5,
    GAMMA_GREEN = 6,
    GAMMA_BLUE_LABEL = 7,
    GAMMA_BLUE = 8,
    GAMMA_USE = 9,
    GAMMA_RED_NOTE = 10,
    GAMMA_GREEN_NOTE = 11,
    GAMMA_BLUE_NOTE = 12,
};

const DialogItem GAMMA_ITEMS[] = {
    DlgLText("Red:", GAMMA_RED_LABEL, 10, 12, 30, 8),
    DlgEditText(GAMMA_RED, 44, 10, 30, 12),
    DlgLText("(0.5 .. 3.0)", GAMMA_RED_NOTE, 80, 12, 50, 8),
    DlgLText("Green:", GAMMA_GREEN_LABEL, 10, 30, 30, 8),
    DlgEditText(GAMMA_GREEN, 44, 28, 30, 12),
    DlgLText("(0.5 .. 3.0)", GAMMA_GREEN_NOTE, 80, 30, 50, 8),
    DlgLText("Blue:", GAMMA_BLUE_LABEL, 10, 48, 30, 8),
    DlgEditText(GAMMA_BLUE, 44, 46, 30, 12),
    DlgLText("(0.5 .. 3.0)", GAMMA_BLUE_NOTE, 80, 48, 50, 8),
    DlgAutoCheckBox("Use Gamma", GAMMA_USE, 10, 66, 60, 10),
    DlgDefPushButton("OK", IDOK, 140, 10, 40, 14),
    DlgPushButton("Cancel", IDCANCEL, 140, 28, 40, 14),
};
const DialogTemplate GAMMA_TEMPLATE{"Gamma", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    0, 0, 190, 84, "MS Sans Serif", 8, GAMMA_ITEMS,
                                    std::size(GAMMA_ITEMS)};

int RunDialog(const char* name, DLGPROC proc)
{
    RegisterColorSettingsDialogs();
    return RunColorDialog(name, proc);
}

CDialogSlider* SliderUnder(HWND dialog, int labelId, int fieldId, double minimum, double maximum, int key,
                           int decimal, double start)
{
    int x = 0, y = 0, width = 0;
    GetSliderPlacement(dialog, labelId, fieldId, &x, &y, &width);
    return new CDialogSlider(dialog, x, y + 4, width, minimum, maximum, key, fieldId, decimal, start);
}

void DeleteSliders(std::vector<CDialogSlider*>& sliders)
{
    for (CDialogSlider* slider : sliders)
        delete slider;
    sliders.clear();
}

void PaintSliders(HWND dialog, const std::vector<CDialogSlider*>& sliders)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    for (CDialogSlider* slider : sliders)
        if (slider)
            slider->Draw(dc, 1);
    EndPaint(dialog, &ps);
}

bool OfferPress(HWND, LPARAM lParam, const std::vector<CDialogSlider*>& sliders)
{
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    for (CDialogSlider* slider : sliders)
        if (slider && slider->OnButtonDown(p))
            return true;
    return false;
}

// ---- black curve ------------------------------------------------------------------------------

struct CBlackState
{
    bool initialising = false;
    std::vector<CDialogSlider*> sliders; // start, ink limit, gamma
    int left = 15, baseline = 160, side = 128;
};
CBlackState g_black;

void RedrawBlackCurve(HWND dialog)
{
    CBlackState& s = g_black;
    if (s.sliders.size() != 3 || s.side <= 0)
        return;
    std::uint8_t table[256];
    BuildBlackGenerationTable(table, static_cast<std::int32_t>(s.sliders[0]->GetValue()),
                              static_cast<std::int32_t>(s.sliders[1]->GetValue()), s.sliders[2]->GetValue());
    int n = s.side;
    double step = 256.0 / n;
    std::vector<POINT> points(n);
    for (int i = 0; i < n; ++i)
    {
        int position = std::min(static_cast<int>(i * step), 255);
        int value = static_cast<int>(table[position] / step);
        points[i] = POINT{s.left + 1 + i, s.baseline - value};
    }
    HDC dc = GetDC(dialog);
    RECT plot{s.left + 1, s.baseline - n + 1, s.left + n + 1, s.baseline + 1};
    FillRect(dc, &plot, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HPEN old = static_cast<HPEN>(SelectObject(dc, GetStockObject(BLACK_PEN)));
    Polyline(dc, points.data(), n);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
}

void FrameBlackPlot(HWND dialog)
{
    CBlackState& s = g_black;
    HDC dc = GetDC(dialog);
    RECT frame{s.left, s.baseline - s.side, s.left + s.side + 2, s.baseline + 2};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(dialog, dc);
}

// ---- GCR / UCR --------------------------------------------------------------------------------

struct CGcrState
{
    bool initialising = false;
    std::vector<CDialogSlider*> sliders; // start, black limit, max coverage, percent
    int mode = GCR_RADIO;
};
CGcrState g_gcr;

void SetGcrUcrMode(HWND dialog, int radioId)
{
    CGcrState& s = g_gcr;
    s.mode = radioId;
    bool gcr = radioId == GCR_RADIO;
    for (int id : {GCR_PERCENT_LABEL, GCR_PERCENT, GCR_PERCENT_SIGN})
        ShowDialogItem(dialog, id, gcr);
    if (s.sliders.size() != 4)
        return;
    if (gcr)
        s.sliders[3]->Show();
    else
    {
        s.sliders[3]->Hide();
        RECT area = GetDialogItemRect(dialog, GCR_PERCENT_SLIDER_AREA);
        RECT drawn = s.sliders[3]->GetDrawRect();
        UnionRect(&area, &area, &drawn);
        HDC dc = GetDC(dialog);
        FillRect(dc, &area, GetUiFaceBrush());
        ReleaseDC(dialog, dc);
    }
}

// ---- gamma ------------------------------------------------------------------------------------

bool g_gammaInitialising = false;

// The field's number when it lies in the gamma range; else the message and the field selected.
bool ReadGammaField(HWND dialog, int id, double* value)
{
    if (GetDialogItemDouble(dialog, id, value) && *value >= MIN_DISPLAY_GAMMA && *value <= MAX_DISPLAY_GAMMA)
        return true;
    ShowErrorBox(IDS_NUMBER_BETWEEN, MIN_DISPLAY_GAMMA, MAX_DISPLAY_GAMMA);
    SelectDialogItemText(dialog, id);
    return false;
}

} // namespace

void RegisterColorSettingsDialogs()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    HINSTANCE module = GetModuleHandleA(nullptr);
    RegisterDialogTemplate(module, "BLACK_DIALOG", &BLACK_TEMPLATE);
    RegisterDialogTemplate(module, "GCRUCR_DIALOG", &GCR_TEMPLATE);
    RegisterDialogTemplate(module, "GAMMA_DIALOG", &GAMMA_TEMPLATE);
}

int ShowBlackDialog()
{
    return RunDialog("BLACK_DIALOG", BlackDialogProc);
}

int ShowGcrUcrDialog()
{
    return RunDialog("GCRUCR_DIALOG", GcrUcrDialogProc);
}

int ShowGammaDialog()
{
    return RunDialog("GAMMA_DIALOG", GammaDialogProc);
}

INT_PTR CALLBACK BlackDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CBlackState& s = g_black;
    switch (message)
    {
    case WM_INITDIALOG:
    {
        s.initialising = true;
        s.left = 15;
        s.baseline = 160;
        s.side = 128;
        MapDialogPoint(dialog, &s.left, &s.baseline);
        int side = s.side, unused = 0;
        MapDialogPoint(dialog, &side, &unused);
        s.side = side;
        std::int32_t start = 0, limit = 0;
        double gamma = 0;
        GetBlackSettings(&start, &limit, &gamma);
        DeleteSliders(s.sliders);
        s.sliders.push_back(SliderUnder(dialog, BLACK_START_LABEL, BLACK_START, 1, 100, -1, 0, start));
        s.sliders.push_back(SliderUnder(dialog, BLACK_LIMIT_LABEL, BLACK_LIMIT, 1, 100, -1, 0, limit));
        s.sliders.push_back(SliderUnder(dialog, BLACK_GAMMA_LABEL, BLACK_GAMMA, 0, 5, -1, 1, gamma));
        for (CDialogSlider* slider : s.sliders)
            if (slider)
                slider->SetValueCallback(RedrawBlackCurve);
        CenterWindowOnScreen(dialog);
        s.initialising = false;
        return FALSE;
    }
    case WM_PAINT:
        PaintSliders(dialog, s.sliders);
        RedrawBlackCurve(dialog);
        FrameBlackPlot(dialog);
        return TRUE;
    case WM_LBUTTONDOWN:
        OfferPress(dialog, lParam, s.sliders);
        return TRUE;
    case WM_COMMAND:
    {
        if (s.initialising || s.sliders.size() != 3)
            return TRUE;
        int id = LOWORD(wParam);
        if (id == BLACK_START || id == BLACK_LIMIT || id == BLACK_GAMMA)
        {
            if (HIWORD(wParam) != EN_CHANGE)
                return TRUE;
            CDialogSlider* slider = s.sliders[(id - BLACK_START) / 2];
            slider->SetValue(id == BLACK_GAMMA ? GetDialogItemNumber(dialog, id)
                                               : static_cast<double>(GetDialogItemLong(dialog, id)),
                             0);
            RedrawBlackCurve(dialog);
            return TRUE;
        }
        if (id == IDOK)
        {
            FocusWindow(dialog);
            SetBlackSettings(static_cast<std::int32_t>(s.sliders[0]->GetValue()),
                             static_cast<std::int32_t>(s.sliders[1]->GetValue()), s.sliders[2]->GetValue());
        }
        if (id == IDOK || id == IDCANCEL)
        {
            EndDialog(dialog, 0);
            DeleteSliders(s.sliders);
        }
        return TRUE;
    }
    default:
        return DefaultColorDialogMessage(message, wParam, lParam);
    }
}

INT_PTR CALLBACK GcrUcrDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CGcrState& s = g_gcr;
    switch (message)
    {
    case WM_INITDIALOG:
    {
        s.initialising = true;
        DeleteSliders(s.sliders);
        s.sliders.push_back(SliderUnder(dialog, GCR_START_LABEL, GCR_START, 1, 100, IDS_KEY_GCR_START_POINT, 0, 1));
        s.sliders.push_back(SliderUnder(dialog, GCR_LIMIT_LABEL, GCR_LIMIT, 1, 100, IDS_KEY_GCR_BLACK_LIMIT, 0, 1));
        s.sliders.push_back(
            SliderUnder(dialog, GCR_COVERAGE_LABEL, GCR_COVERAGE, 200, 400, IDS_KEY_GCR_MAX_COVERAGE, 0, 200));
        s.sliders.push_back(SliderUnder(dialog, GCR_PERCENT_LABEL, GCR_PERCENT, 1, 100, IDS_KEY_GCR_PERCENT, 0, 1));
        int radio = ReadSettingBool(IDS_KEY_GCR_USED, 1) ? GCR_RADIO : UCR_RADIO;
        CheckRadioButton(dialog, GCR_RADIO, UCR_RADIO, radio);
        SetGcrUcrMode(dialog, radio);
        SelectDialogItemText(dialog, GCR_START);
        CenterWindowOnScreen(dialog);
        s.initialising = false;
        return FALSE;
    }
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        for (CDialogSlider* slider : s.sliders)
            if (slider && slider->IsShown())
                slider->Draw(dc, 1);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
        OfferPress(dialog, lParam, s.sliders);
        return TRUE;
    case WM_COMMAND:
    {
        if (s.initialising || s.sliders.size() != 4)
            return TRUE;
        int id = LOWORD(wParam);
        if (id == GCR_RADIO || id == UCR_RADIO)
        {
            if (HIWORD(wParam) == BN_CLICKED)
                SetGcrUcrMode(dialog, id);
            return TRUE;
        }
        const int fields[] = {GCR_START, GCR_LIMIT, GCR_COVERAGE, GCR_PERCENT};
        for (int i = 0; i < 4; ++i)
            if (id == fields[i])
            {
                FollowSliderEdit(dialog, wParam, s.sliders[i]);
                return TRUE;
            }
        if (id == IDOK)
        {
            FocusWindow(dialog);
            int gcr = IsDlgButtonChecked(dialog, GCR_RADIO) == BST_CHECKED ? 1 : 0;
            WriteSettingBool(IDS_KEY_GCR_USED, gcr);
            for (CDialogSlider* slider : s.sliders)
                slider->SaveSetting();
            GetColorDialogShell()->ApplyGcrUcr(gcr, static_cast<int>(s.sliders[1]->GetValue()),
                                               static_cast<int>(s.sliders[2]->GetValue()),
                                               static_cast<int>(s.sliders[0]->GetValue()),
                                               static_cast<int>(s.sliders[3]->GetValue()));
        }
        if (id == IDOK || id == IDCANCEL)
        {
            EndDialog(dialog, 0);
            DeleteSliders(s.sliders);
        }
        return TRUE;
    }
    default:
        return DefaultColorDialogMessage(message, wParam, lParam);
    }
}

INT_PTR CALLBACK GammaDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        g_gammaInitialising = true;
        SetDialogItemFloat(dialog, GAMMA_RED, ReadSettingDouble(IDS_KEY_RED_GAMMA, 1.4));
        SetDialogItemFloat(dialog, GAMMA_GREEN, ReadSettingDouble(IDS_KEY_GREEN_GAMMA, 1.4));
        SetDialogItemFloat(dialog, GAMMA_BLUE, ReadSettingDouble(IDS_KEY_BLUE_GAMMA, 1.4));
        SelectDialogItemText(dialog, GAMMA_RED);
        CheckDlgButton(dialog, GAMMA_USE, ReadSettingBool(IDS_KEY_USE_GAMMA, 0) ? BST_CHECKED : BST_UNCHECKED);
        CenterWindowOnScreen(dialog);
        g_gammaInitialising = false;
        return FALSE;
    case WM_COMMAND:
    {
        if (g_gammaInitialising)
            return TRUE;
        int id = LOWORD(wParam);
        if (id == IDOK)
        {
            FocusWindow(dialog);
            double red = 0, green = 0, blue = 0;
            if (!ReadGammaField(dialog, GAMMA_RED, &red) || !ReadGammaField(dialog, GAMMA_GREEN, &green) ||
                !ReadGammaField(dialog, GAMMA_BLUE, &blue))
                return TRUE;
            int use = IsDlgButtonChecked(dialog, GAMMA_USE) == BST_CHECKED ? 1 : 0;
            BuildGammaTables(red, green, blue);
            SetGammaEnabled(use);
            WriteSettingBool(IDS_KEY_USE_GAMMA, use);
            WriteSettingDouble(IDS_KEY_RED_GAMMA, red);
            WriteSettingDouble(IDS_KEY_GREEN_GAMMA, green);
            WriteSettingDouble(IDS_KEY_BLUE_GAMMA, blue);
            for (CWindow* window = FirstDocumentWindow(); window; window = NextDocumentWindow(window))
                window->InvalidateAll();
            GetColorDialogShell()->RedrawAfterGammaChange();
            EndDialog(dialog, 0);
        }
        else if (id == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    }
    default:
        return DefaultColorDialogMessage(message, wParam, lParam);
    }
}
