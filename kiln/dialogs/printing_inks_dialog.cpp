#include "kiln/dialogs/printing_inks_dialog.h"

#include <array>
#include <memory>
#include <string>

#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/color_dialog_common.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/color_swatch_box.h"
#include "kiln/formats/dispatch.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"
#include "kiln/ui/shared_draw.h"
#include "kiln/ui/ui_services.h"
#include "kiln/ui/ui_shell.h"

using namespace w32;

namespace
{

constexpr int FILE_FORMAT_INKS = 22;
constexpr int CMY_SWATCH = 6;

const DialogItem INKS_ITEMS[] = {
    DlgLText("C:", -1, 12, 17, 12, 10),
    DlgLText("M:", -1, 12, 36, 12, 10),
    DlgLText("Y:", -1, 12, 55, 12, 10),
    DlgLText("CM:", -1, 50, 9, 16, 10),
    DlgLText("CY:", -1, 51, 28, 16, 10),
    DlgLText("MY:", -1, 50, 47, 16, 10),
    DlgLText("CMY:", -1, 45, 66, 20, 10),
    DlgLText("Red:", 6, 97, 11, 25, 10),
    DlgEditText(INKS_RED, 188, 10, 17, 12, ES_AUTOHSCROLL),
    DlgLText("Green:", 7, 97, 37, 25, 10),
    DlgEditText(INKS_GREEN, 188, 36, 17, 12, ES_AUTOHSCROLL),
    DlgLText("Blue:", 8, 97, 63, 25, 10),
    DlgEditText(INKS_BLUE, 188, 62, 17, 12, ES_AUTOHSCROLL),
    DlgLText("Gray Balance:", -1, 9, 90, 60, 10),
    DlgLText("Cyan:", 12, 18, 113, 25, 10),
    DlgEditText(INKS_CYAN_GAMMA, 78, 112, 19, 12, ES_AUTOHSCROLL),
    DlgLText("Magenta:", 13, 126, 114, 30, 10),
    DlgEditText(INKS_MAGENTA_GAMMA, 185, 113, 20, 12, ES_AUTOHSCROLL),
    DlgLText("Yellow:", 14, 18, 139, 25, 10),
    DlgEditText(INKS_YELLOW_GAMMA, 78, 139, 19, 12, ES_AUTOHSCROLL),
    DlgPushButton("Load...", INKS_LOAD, 234, 62, 40, 14),
    DlgPushButton("Save...", INKS_SAVE, 234, 83, 40, 14),
    DlgPushButton("Reset", INKS_RESET, 234, 114, 40, 14),
    DlgAutoCheckBox("Preview", INKS_PREVIEW, 234, 135, 60, 12),
    DlgLText("", -1, 219, 10, 1, 145),
    DlgDefPushButton("OK", IDOK, 234, 10, 40, 14),
    DlgPushButton("Cancel", IDCANCEL, 234, 31, 40, 14),
};
const DialogTemplate INKS_TEMPLATE{"Printing Inks", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   0, 0, 286, 168, "MS Sans Serif", 8, INKS_ITEMS, std::size(INKS_ITEMS)};

struct CInksDialog
{
    HWND m_dialog = nullptr;
    bool m_initialising = false;
    bool m_syncing = false;
    int m_preview = 1;
    bool m_previewed = false;
    std::array<std::unique_ptr<CColorSwatchBox>, INK_COUNT> m_swatches;
    int m_selected = CMY_SWATCH;
    std::array<std::unique_ptr<CDialogSlider>, 3> m_rgb;
    std::array<std::unique_ptr<CDecimalSlider>, 3> m_gamma;
    // The tables as the dialog found them, for Cancel after previews.
    CGridSet m_workingAtOpen{};
    CGridSet m_editAtOpen{};
};

std::unique_ptr<CInksDialog> g_inks;

std::string DefaultInksPath()
{
    return KcbFilePath(IDS_DEFAULT_INKS_FILE);
}

int SliderWidth(const CDecimalSlider& slider)
{
    return slider.m_maximum - slider.m_minimum;
}

void SyncSlidersFromInk(CInksDialog& t)
{
    t.m_syncing = true;
    CColor color = t.m_swatches[t.m_selected]->GetColor();
    for (int k = 2; k >= 0; --k)
    {
        t.m_rgb[k]->SetValue(color.GetChannel(k) & 0xFF, 0);
        t.m_rgb[k]->UpdateEditText();
    }
    t.m_syncing = false;
}

void PreviewInks(CInksDialog& t)
{
    IColorDialogShell* shell = GetColorDialogShell();
    if (!t.m_preview || !shell->IsActiveDocumentCmyk())
        return;
    CColor c[INK_COUNT];
    for (int i = 0; i < INK_COUNT; ++i)
        c[i] = t.m_swatches[i]->GetColor();
    BuildInkModelTables(c[0], c[1], c[2], c[3], c[4], c[5], c[6], t.m_gamma[0]->GetValue(),
                        t.m_gamma[1]->GetValue(), t.m_gamma[2]->GetValue());
    t.m_previewed = true;
    shell->RedrawActiveDocument();
}

void PreviewCallback()
{
    if (g_inks && !g_inks->m_syncing)
        PreviewInks(*g_inks);
}

void ApplySlidersToInk(CInksDialog& t)
{
    CColor color(static_cast<int>(t.m_rgb[0]->GetValue()), static_cast<int>(t.m_rgb[1]->GetValue()),
                 static_cast<int>(t.m_rgb[2]->GetValue()), 0);
    t.m_swatches[t.m_selected]->SetColor(color);
    t.m_swatches[t.m_selected]->DrawColor();
    PreviewInks(t);
}

void ApplySlidersCallback()
{
    if (g_inks && !g_inks->m_syncing)
        ApplySlidersToInk(*g_inks);
}

void SetGammaSliderFromValue(double g, CDecimalSlider& slider)
{
    int span = SliderWidth(slider);
    int d = g == 0.0 ? span : static_cast<int>(span * 0.5 / g);
    slider.SetPosition(std::clamp(span - d, slider.m_minimum, slider.m_maximum));
}

void PutGamma(CInksDialog& t, int k, int position)
{
    t.m_syncing = true;
    t.m_gamma[k]->SetPosition(position);
    t.m_gamma[k]->UpdateEditText();
    t.m_syncing = false;
}

void ResetInksFromTables(CInksDialog& t)
{
    // Each ink at its corner of the cube: (magenta row, cyan column, yellow slice).
    static const int CORNERS[INK_COUNT][3] = {{0, 8, 0}, {8, 0, 0}, {0, 0, 8}, {8, 8, 0},
                                              {0, 8, 8}, {8, 0, 8}, {8, 8, 8}};
    const CGridSet& edit = g_separationTables.m_cmyToRgbEdit;
    for (int i = 0; i < INK_COUNT; ++i)
    {
        const int* p = CORNERS[i];
        t.m_swatches[i]->SetColor(CColor(edit.Grid(0, p[2])[p[0]][p[1]], edit.Grid(1, p[2])[p[0]][p[1]],
                                         edit.Grid(2, p[2])[p[0]][p[1]], std::uint8_t{0}));
    }
    for (int k = 0; k < 3; ++k)
    {
        CDecimalSlider& s = *t.m_gamma[k];
        PutGamma(t, k, s.m_minimum + (s.m_maximum - s.m_minimum) / 2);
    }
}

int ReadInkFile(CInksDialog& t, const char* path)
{
    CInkFileRecord record{};
    if (!ReadInkSetFile(path, &record))
        return 0;
    for (int i = 0; i < INK_COUNT; ++i)
        t.m_swatches[i]->SetColor(CColor(record.m_inks[i][0], record.m_inks[i][1], record.m_inks[i][2],
                                         std::uint8_t{0}));
    for (int k = 0; k < 3; ++k)
        PutGamma(t, k, std::clamp(static_cast<int>(record.m_gammaPositions[k]), t.m_gamma[k]->m_minimum,
                                  t.m_gamma[k]->m_maximum));
    return 1;
}

// A failed write is reported; the previous file stays (the writer goes through a temporary).
int WriteInkFile(CInksDialog& t, const char* path)
{
    CInkFileRecord record{};
    for (int i = 0; i < INK_COUNT; ++i)
    {
        CColor c = t.m_swatches[i]->GetColor();
        for (int k = 0; k < 3; ++k)
            record.m_inks[i][k] = static_cast<std::uint8_t>(c.GetChannel(k) & 0xFF);
    }
    for (int k = 0; k < 3; ++k)
        record.m_gammaPositions[k] = t.m_gamma[k]->m_position;
    if (WriteInkSetFile(path, record))
        return 1;
    ShowErrorBox(IDS_CANNOT_WRITE_FILE);
    return 0;
}

void PaintInksDialog(CInksDialog& t)
{
    HDC dc = BeginControlDraw(t.m_dialog);
    for (auto& s : t.m_swatches)
        s->DrawColor();
    t.m_swatches[t.m_selected]->SetHighlight(1);
    SyncSlidersFromInk(t);
    for (auto& s : t.m_rgb)
        s->Draw(dc, 1);
    for (auto& s : t.m_gamma)
        s->Draw(dc, 1);
    for (int id : {INKS_RED, INKS_GREEN, INKS_BLUE, INKS_CYAN_GAMMA, INKS_MAGENTA_GAMMA, INKS_YELLOW_GAMMA})
        DrawDialogItemFrame(t.m_dialog, id);
    EndControlDraw(t.m_dialog);
}

void Initialise(CInksDialog& t)
{
    HWND d = t.m_dialog;
    t.m_workingAtOpen = g_separationTables.m_cmyToRgb;
    t.m_editAtOpen = g_separationTables.m_cmyToRgbEdit;
    t.m_preview = ReadSettingBool(IDS_KEY_GENERAL_PREVIEW, 1) ? 1 : 0;
    CheckDlgButton(d, INKS_PREVIEW, t.m_preview ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(d, INKS_PREVIEW), GetColorDialogShell()->IsActiveDocumentCmyk());
    int size[2] = {27, 27};
    MapDialogPoint(d, &size[0], &size[1]);
    static const int ORIGINS[INK_COUNT][2] = {{48, 31},  {48, 68},  {48, 105}, {133, 15},
                                              {133, 52}, {133, 89}, {133, 126}};
    int rgbKind = 0;
    for (int i = 0; i < INK_COUNT; ++i)
    {
        int x = ORIGINS[i][0], y = ORIGINS[i][1];
        MapDialogPoint(d, &x, &y);
        t.m_swatches[i] = std::make_unique<CColorSwatchBox>(d, CIntRect(x, y, x + size[0], y + size[1]),
                                                            SWATCH_SQUARE, CColor(), rgbKind);
    }
    t.m_selected = CMY_SWATCH;
    for (int k = 0; k < 3; ++k)
    {
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(d, 6 + k, INKS_RED + k, &x, &y, &width);
        t.m_rgb[k] = std::make_unique<CDialogSlider>(d, x, y, width, 0.0, 255.0, -1, INKS_RED + k, 0, 0.0);
        t.m_rgb[k]->SetChangedCallback(ApplySlidersCallback);
    }
    SyncSlidersFromInk(t);
    for (int k = 0; k < 3; ++k)
    {
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(d, 12 + k, INKS_CYAN_GAMMA + k, &x, &y, &width);
        t.m_gamma[k] = std::make_unique<CDecimalSlider>(d, POINT{x, y}, width, INKS_CYAN_GAMMA + k, width / 2);
        t.m_gamma[k]->SetChangedCallback(PreviewCallback);
    }
    if (!ReadInkFile(t, DefaultInksPath().c_str()))
        ResetInksFromTables(t);
    CenterWindowOnScreen(d);
}

void Release(bool restoreTables)
{
    if (!g_inks)
        return;
    if (restoreTables && g_inks->m_previewed)
    {
        // A cancelled edit never changes how CMYK documents show.
        g_separationTables.m_cmyToRgb = g_inks->m_workingAtOpen;
        g_separationTables.m_cmyToRgbEdit = g_inks->m_editAtOpen;
        GetColorDialogShell()->RedrawActiveDocument();
    }
    g_inks.reset();
}

void OnButtonDown(CInksDialog& t, CIntPoint point)
{
    POINT p{point.x, point.y};
    for (auto& s : t.m_rgb)
        if (s->OnButtonDown(p))
            return;
    for (auto& s : t.m_gamma)
        if (s->OnButtonDown(p))
            return;
    for (int i = 0; i < INK_COUNT; ++i)
        if (t.m_swatches[i]->HitTest(point))
        {
            if (i != t.m_selected)
            {
                t.m_swatches[t.m_selected]->SetHighlight(0);
                t.m_selected = i;
                t.m_swatches[i]->SetHighlight(1);
                SyncSlidersFromInk(t);
            }
            return;
        }
}

void OnCommand(CInksDialog& t, int id)
{
    HWND d = t.m_dialog;
    switch (id)
    {
    case IDOK:
    {
        SetFocus(d);
        WriteSettingBool(IDS_KEY_GENERAL_PREVIEW, t.m_preview);
        t.m_preview = 1;
        PreviewInks(t);
        WriteInkFile(t, DefaultInksPath().c_str());
        EndDialog(d, 0);
        Release(false);
        break;
    }
    case IDCANCEL:
        EndDialog(d, 0);
        Release(true);
        break;
    case INKS_PREVIEW:
        t.m_preview = IsDlgButtonChecked(d, INKS_PREVIEW) == BST_CHECKED ? 1 : 0;
        break;
    case INKS_LOAD:
    {
        char path[256] = "";
        if (GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_INKS, 0, path, sizeof(path)) &&
            ReadInkFile(t, path))
            PaintInksDialog(t);
        SetFocus(d);
        break;
    }
    case INKS_SAVE:
    {
        char path[256] = "";
        if (GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_INKS, 1, path, sizeof(path)) &&
            WriteInkFile(t, path))
            SetFileTypeInfo(path, FILE_FORMAT_INKS);
        SetFocus(d);
        break;
    }
    case INKS_RED:
    case INKS_GREEN:
    case INKS_BLUE:
    {
        if (!t.m_syncing && TakeTypedSliderValue(d, id, *t.m_rgb[id - INKS_RED]))
            ApplySlidersToInk(t);
        break;
    }
    case INKS_CYAN_GAMMA:
    case INKS_MAGENTA_GAMMA:
    case INKS_YELLOW_GAMMA:
        if (!t.m_syncing)
            SetGammaSliderFromValue(GetDialogItemNumber(d, id), *t.m_gamma[id - INKS_CYAN_GAMMA]);
        break;
    case INKS_RESET:
        ResetInksFromTables(t);
        PreviewInks(t);
        PaintInksDialog(t);
        break;
    default:
        break;
    }
}

} // namespace

INT_PTR CALLBACK PrintingInksDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        g_inks = std::make_unique<CInksDialog>();
        g_inks->m_dialog = dialog;
        g_inks->m_initialising = true;
        Initialise(*g_inks);
        g_inks->m_initialising = false;
        return 1;
    case WM_COMMAND:
        if (g_inks && !g_inks->m_initialising)
            OnCommand(*g_inks, LOWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        if (g_inks)
            OnButtonDown(*g_inks, CIntPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_PAINT:
        if (g_inks)
        {
            PAINTSTRUCT ps;
            BeginPaint(dialog, &ps);
            PaintInksDialog(*g_inks);
            EndPaint(dialog, &ps);
            return 1;
        }
        return 0;
    default:
        return DefaultColorDialogMessage(message, wParam, lParam);
    }
}

int ShowPrintingInksDialog()
{
    RegisterPrintingInksDialog();
    return RunColorDialog("INKS_DIALOG", PrintingInksDialogProc);
}

bool GetInksDialogSwatch(int index, RECT* rect)
{
    if (!g_inks || index < 0 || index >= INK_COUNT)
        return false;
    const CIntRect& r = g_inks->m_swatches[index]->GetRect();
    *rect = RECT{r.left, r.top, r.right, r.bottom};
    return true;
}

int GetInksDialogSelectedSwatch()
{
    return g_inks ? g_inks->m_selected : -1;
}

bool GetInksDialogGammaSlider(int index, int* position, int* width)
{
    if (!g_inks || index < 0 || index > 2)
        return false;
    *position = g_inks->m_gamma[index]->m_position;
    *width = SliderWidth(*g_inks->m_gamma[index]);
    return true;
}

void RegisterPrintingInksDialog()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterDialogTemplate(GetModuleHandleA(nullptr), "INKS_DIALOG", &INKS_TEMPLATE);
}
