#include "kiln/dialogs/separation_table_dialogs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/color_dialog_common.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/color_swatch_box.h"
#include "kiln/formats/dispatch.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"
#include "kiln/ui/shared_draw.h"
#include "kiln/ui/ui_services.h"
#include "kiln/ui/ui_shell.h"

using namespace w32;

namespace
{

constexpr int TOOL_EYEDROPPER = 12;
constexpr int FILE_FORMAT_KEY_TABLE = 16;
constexpr int CELLS = GRID_POINTS * GRID_POINTS;

// ---- templates ---------------------------------------------------------------------------

const DialogItem RGB_ITEMS[] = {
    DlgLText("Cyan:", 6, 120, 16, 21, 8),
    DlgEditText(TABLE_OUTPUT_0, 196, 13, 16, 12, ES_AUTOHSCROLL),
    DlgLText("Magenta:", 7, 120, 39, 36, 8),
    DlgEditText(TABLE_OUTPUT_1, 196, 36, 16, 12, ES_AUTOHSCROLL),
    DlgLText("Yellow:", 8, 120, 62, 27, 8),
    DlgEditText(TABLE_OUTPUT_2, 196, 59, 16, 12, ES_AUTOHSCROLL),
    DlgLText("Red:", -1, 132, 88, 22, 8),
    DlgLText("Green:", -1, 126, 106, 28, 8),
    DlgLText("Blue:", -1, 131, 124, 23, 8),
    DlgLText("0", TABLE_READOUT_0, 157, 88, 20, 8),
    DlgLText("0", TABLE_READOUT_1, 157, 106, 20, 8),
    DlgLText("0", TABLE_READOUT_2, 157, 124, 20, 8),
    DlgLText("", -1, 225, 12, 1, 120),
    DlgDefPushButton("OK", IDOK, 241, 13, 36, 14),
    DlgPushButton("Cancel", IDCANCEL, 241, 32, 36, 14),
    DlgPushButton("Load...", TABLE_LOAD, 241, 65, 36, 14),
    DlgPushButton("Save...", TABLE_SAVE, 241, 84, 36, 14),
    DlgPushButton("Auto", TABLE_AUTO, 241, 117, 36, 14),
};
const DialogTemplate RGB_TEMPLATE{"RGB to CMY Table", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  0, 0, 288, 143, "Helv", 7, RGB_ITEMS, std::size(RGB_ITEMS)};

const DialogItem CMY_ITEMS[] = {
    DlgLText("Red:", 6, 120, 18, 21, 8),
    DlgEditText(TABLE_OUTPUT_0, 197, 15, 16, 12, ES_AUTOHSCROLL),
    DlgLText("Green:", 7, 120, 41, 26, 8),
    DlgEditText(TABLE_OUTPUT_1, 197, 38, 16, 12, ES_AUTOHSCROLL),
    DlgLText("Blue:", 8, 120, 64, 23, 8),
    DlgEditText(TABLE_OUTPUT_2, 197, 61, 16, 12, ES_AUTOHSCROLL),
    DlgLText("Cyan:", -1, 132, 90, 22, 8),
    DlgLText("Magenta:", -1, 120, 108, 36, 8),
    DlgLText("Yellow:", -1, 128, 126, 28, 8),
    DlgLText("0", TABLE_READOUT_0, 157, 90, 20, 8),
    DlgLText("0", TABLE_READOUT_1, 157, 108, 20, 8),
    DlgLText("0", TABLE_READOUT_2, 157, 126, 20, 8),
    DlgLText("", -1, 226, 13, 1, 120),
    DlgDefPushButton("OK", IDOK, 240, 13, 36, 14),
    DlgPushButton("Cancel", IDCANCEL, 240, 32, 36, 14),
    DlgPushButton("Load...", TABLE_LOAD, 240, 65, 36, 14),
    DlgPushButton("Save...", TABLE_SAVE, 240, 84, 36, 14),
    DlgPushButton("Auto", TABLE_AUTO, 240, 117, 36, 14),
};
const DialogTemplate CMY_TEMPLATE{"CMY to RGB Table", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  0, 0, 288, 143, "Helv", 7, CMY_ITEMS, std::size(CMY_ITEMS)};

// ---- the two directions ------------------------------------------------------------------

struct CTableKind
{
    const char* m_template;
    int m_fileStringId;
    const char* m_modeName; // in message 1036
    int (*m_read)(const char*);
    int (*m_write)(const char*);
    int m_progressTitle;
    int (*m_build)();
    CGridSet& (*m_grids)();
    int m_colorKind;
    bool m_percent; // sliders 0..100 of 255, else 0..255
    ColorMode m_pickMode;
    bool m_frameEdits;
};

CGridSet& RgbGrids()
{
    return g_separationTables.m_rgbToCmy;
}

CGridSet& CmyEditGrids()
{
    return g_separationTables.m_cmyToRgbEdit;
}

const CTableKind RGB_TO_CMY{"RGB2CMY_DIALOG", 2015, "RGB", ReadKcbRgbFile, WriteKcbRgbFile, 3010,
                            BuildRgbToCmyTables, RgbGrids, SWATCH_CMYK, true, COLOR_MODE_CMYK, true};
const CTableKind CMY_TO_RGB{"CMY2RGB_DIALOG", 2011, "CMYK", ReadKcbCmyFile, WriteKcbCmyFile, 3011,
                            BuildCmyToRgbTables, CmyEditGrids, 0, false, COLOR_MODE_RGB, false};

// ---- the dialog's state, from WM_INITDIALOG to OK or Cancel ------------------------------

struct CTableDialog
{
    const CTableKind* m_kind = nullptr;
    HWND m_dialog = nullptr;
    bool m_initialising = false;
    bool m_syncing = false; // the dialog's own writes into the edit boxes
    int m_slice = 0;
    std::array<std::array<CColor, CELLS>, GRID_POINTS> m_cells{};
    std::vector<std::unique_ptr<CColorSwatchBox>> m_cellSwatches;
    std::vector<std::unique_ptr<CColorSwatchBox>> m_sliceSwatches;
    int m_cell = 0;
    std::array<std::unique_ptr<CDialogSlider>, 3> m_sliders;
    int m_savedTool = 0;
    ColorPickCallback m_savedPick = nullptr;
    CTableDialogLayout m_layout{};

    CColor& Current() { return m_cells[m_slice][m_cell]; }
};

std::unique_ptr<CTableDialog> g_table;

int ReadTableFile(const CTableKind& kind)
{
    return kind.m_read(KcbFilePath(static_cast<unsigned>(kind.m_fileStringId)).c_str());
}

// Writes the grid set to the path; a failure is reported (the previous file stays).
bool WriteTableFile(const CTableKind& kind, const char* path)
{
    if (kind.m_write(path))
        return true;
    ShowErrorBox(IDS_CANNOT_WRITE_FILE);
    return false;
}

void LoadCellsFromGrids(CTableDialog& t)
{
    const CGridSet& grids = t.m_kind->m_grids();
    for (int s = 0; s < GRID_POINTS; ++s)
        for (int r = 0; r < GRID_POINTS; ++r)
            for (int c = 0; c < GRID_POINTS; ++c)
                t.m_cells[s][r * 9 + c] = CColor(grids.Grid(0, s)[r][c], grids.Grid(1, s)[r][c],
                                                 grids.Grid(2, s)[r][c], std::uint8_t{0});
}

void StoreCellsToGrids(CTableDialog& t)
{
    CGridSet& grids = t.m_kind->m_grids();
    for (int s = 0; s < GRID_POINTS; ++s)
        for (int r = 0; r < GRID_POINTS; ++r)
            for (int c = 0; c < GRID_POINTS; ++c)
                for (int o = 0; o < 3; ++o)
                    grids.Grid(o, s)[r][c] =
                        static_cast<std::uint8_t>(t.m_cells[s][r * 9 + c].GetChannel(o) & 0xFF);
}

void FillDefaultCells(CTableDialog& t)
{
    static const int THIRD[GRID_POINTS] = {255, 223, 191, 159, 127, 95, 63, 31, 0};
    for (int s = 0; s < GRID_POINTS; ++s)
        for (int r = 0; r < GRID_POINTS; ++r)
            for (int c = 0; c < GRID_POINTS; ++c)
                t.m_cells[s][r * 9 + c] = CColor((9 - r) * 28, (9 - c) * 28, THIRD[s], 0);
}

void ShowSlice(CTableDialog& t)
{
    for (int i = 0; i < CELLS; ++i)
    {
        t.m_cellSwatches[i]->SetColor(t.m_cells[t.m_slice][i]);
        t.m_cellSwatches[i]->DrawColor();
    }
}

double SliderFromByte(const CTableKind& kind, int b)
{
    return kind.m_percent ? b * 100.0 / 255.0 : b;
}

int ByteFromSlider(const CTableKind& kind, double v)
{
    // The small bias keeps a value that came from a byte on that byte.
    double b = kind.m_percent ? v * 255.0 / 100.0 + 1e-9 : v;
    return std::clamp(static_cast<int>(b), 0, 255);
}

void SyncSlidersFromCell(CTableDialog& t)
{
    t.m_syncing = true;
    for (int o = 0; o < 3; ++o)
        if (t.m_sliders[o])
        {
            t.m_sliders[o]->SetValue(SliderFromByte(*t.m_kind, t.Current().GetChannel(o) & 0xFF), 0);
            t.m_sliders[o]->UpdateEditText();
        }
    t.m_syncing = false;
}

void ApplySlidersToCell(CTableDialog& t)
{
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    for (int o = 0; o < 3; ++o)
        bytes[o] = static_cast<std::uint8_t>(ByteFromSlider(*t.m_kind, t.m_sliders[o]->GetValue()));
    CColor color;
    color.SetFromBytes(bytes);
    t.m_cellSwatches[t.m_cell]->SetColor(color);
    t.Current().SetFromBytes(bytes);
    t.m_cellSwatches[t.m_cell]->DrawColor();
}

void ApplySlidersCallback()
{
    if (g_table && !g_table->m_syncing)
        ApplySlidersToCell(*g_table);
}

void UpdateCoordinateLabels(CTableDialog& t)
{
    int row = t.m_cell / 9, column = t.m_cell % 9;
    HWND d = t.m_dialog;
    if (t.m_kind->m_percent)
    {
        auto unit = [](int i) { return std::min(i * 32, 255); };
        SetDialogItemInt(d, TABLE_READOUT_0, unit(row));
        SetDialogItemInt(d, TABLE_READOUT_1, unit(column));
        SetDialogItemInt(d, TABLE_READOUT_2, unit(t.m_slice));
    }
    else
    {
        auto percent = [](int i) { return std::min(static_cast<int>(i * 12.5), 100); };
        SetDialogItemInt(d, TABLE_READOUT_0, percent(column));
        SetDialogItemInt(d, TABLE_READOUT_1, percent(row));
        SetDialogItemInt(d, TABLE_READOUT_2, percent(t.m_slice));
    }
}

void SelectCell(CTableDialog& t, int index)
{
    t.m_cellSwatches[t.m_cell]->SetHighlight(0);
    t.m_cell = index;
    t.m_cellSwatches[t.m_cell]->SetHighlight(1);
    SyncSlidersFromCell(t);
    UpdateCoordinateLabels(t);
}

void OnTableColorPicked(int mode, const CColor& color, const CColor&, int flag)
{
    if (!flag || !g_table)
        return;
    CTableDialog& t = *g_table;
    CColor converted;
    ConvertColor(mode, color, t.m_kind->m_pickMode, &converted);
    std::uint8_t bytes[4];
    converted.ToBytes(bytes);
    if (t.m_kind->m_pickMode != COLOR_MODE_CMYK)
        bytes[3] = 0;
    t.m_cellSwatches[t.m_cell]->SetColor(converted);
    t.Current().SetFromBytes(bytes);
    t.m_cellSwatches[t.m_cell]->DrawColor();
    SyncSlidersFromCell(t);
}

void ReleaseTableDialog()
{
    if (!g_table)
        return;
    IColorDialogShell* shell = GetColorDialogShell();
    shell->SetCurrentTool(g_table->m_savedTool);
    shell->SetColorPickCallback(g_table->m_savedPick);
    g_table.reset();
}

void Layout(CTableDialog& t)
{
    int pairs[4][2] = {{13, 13}, {25, 25}, {13, 13 + 226}, {25, 25}};
    for (auto& p : pairs)
        MapDialogPoint(t.m_dialog, &p[0], &p[1]);
    t.m_layout = CTableDialogLayout{pairs[0][0], pairs[0][1], pairs[1][0], pairs[1][1],
                                    pairs[2][0], pairs[2][1], pairs[3][0], pairs[3][1]};
}

void Initialise(CTableDialog& t)
{
    const CTableKind& kind = *t.m_kind;
    const CTableDialogLayout& l = t.m_layout;
    t.m_slice = 0;
    for (int r = 0; r < GRID_POINTS; ++r)
        for (int c = 0; c < GRID_POINTS; ++c)
        {
            CIntRect rect(l.m_boardLeft + c * l.m_cellWidth, l.m_boardTop + r * l.m_cellHeight,
                          l.m_boardLeft + (c + 1) * l.m_cellWidth, l.m_boardTop + (r + 1) * l.m_cellHeight);
            t.m_cellSwatches.push_back(
                std::make_unique<CColorSwatchBox>(t.m_dialog, rect, SWATCH_SQUARE, CColor(), kind.m_colorKind));
        }
    for (int i = 0; i < GRID_POINTS; ++i)
    {
        CColor color;
        if (kind.m_percent)
            ConvertColor(COLOR_MODE_RGB, CColor(0, 0, 28 * i, 0), COLOR_MODE_CMYK, &color);
        else
            ConvertColor(COLOR_MODE_CMYK, CColor(0, 0, 28 * i, 0), COLOR_MODE_RGB, &color);
        CIntRect rect(l.m_sliceLeft + i * l.m_sliceWidth, l.m_sliceTop,
                      l.m_sliceLeft + (i + 1) * l.m_sliceWidth, l.m_sliceTop + l.m_sliceHeight);
        t.m_sliceSwatches.push_back(
            std::make_unique<CColorSwatchBox>(t.m_dialog, rect, SWATCH_ELLIPSE, color, kind.m_colorKind));
    }
    if (ReadTableFile(kind))
        LoadCellsFromGrids(t);
    else
    {
        ShowErrorBox(IDS_CANNOT_READ_COLOR_TABLE, kind.m_modeName);
        FillDefaultCells(t);
    }
    t.m_cell = 0;
    t.m_cellSwatches[0]->SetHighlight(1);
    t.m_sliceSwatches[0]->SetHighlight(1);
    for (int k = 0; k < 3; ++k)
    {
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(t.m_dialog, 6 + k, TABLE_OUTPUT_0 + k, &x, &y, &width);
        t.m_sliders[k] = std::make_unique<CDialogSlider>(t.m_dialog, x, y, width, 0.0,
                                                         kind.m_percent ? 100.0 : 255.0, -1,
                                                         TABLE_OUTPUT_0 + k, 0, 0.0);
        t.m_sliders[k]->SetChangedCallback(ApplySlidersCallback);
    }
    SyncSlidersFromCell(t);
    for (int id : {TABLE_READOUT_0, TABLE_READOUT_1, TABLE_READOUT_2})
        SetDialogItemInt(t.m_dialog, id, 0);
    IColorDialogShell* shell = GetColorDialogShell();
    t.m_savedTool = shell->GetCurrentTool();
    t.m_savedPick = shell->GetColorPickCallback();
    shell->SetCurrentTool(TOOL_EYEDROPPER);
    shell->SetColorPickCallback(OnTableColorPicked);
    ShowSlice(t);
    CenterWindowOnScreen(t.m_dialog);
}

// The board, the slice buttons, the highlights and the sliders.
void DrawAll(CTableDialog& t)
{
    HDC dc = BeginControlDraw(t.m_dialog);
    ShowSlice(t);
    for (auto& s : t.m_sliceSwatches)
        s->DrawColor();
    t.m_cellSwatches[t.m_cell]->SetHighlight(1);
    t.m_sliceSwatches[t.m_slice]->SetHighlight(1);
    SyncSlidersFromCell(t);
    for (auto& slider : t.m_sliders)
        slider->Draw(dc, 1);
    if (t.m_kind->m_frameEdits)
        for (int id : {TABLE_OUTPUT_0, TABLE_OUTPUT_1, TABLE_OUTPUT_2})
            DrawDialogItemFrame(t.m_dialog, id);
    EndControlDraw(t.m_dialog);
}

void Paint(CTableDialog& t)
{
    PAINTSTRUCT ps;
    BeginPaint(t.m_dialog, &ps);
    DrawAll(t);
    EndPaint(t.m_dialog, &ps);
}

void OnButtonDown(CTableDialog& t, CIntPoint point)
{
    bool selected = false;
    int taken = -1;
    for (int i = 0; i < CELLS && taken < 0; ++i)
        if (t.m_cellSwatches[i]->HitTest(point) && i != t.m_cell)
            taken = i;
    if (taken >= 0)
    {
        SelectCell(t, taken);
        selected = true;
    }
    else
    {
        for (int i = 0; i < GRID_POINTS; ++i)
        {
            CColorSwatchBox& swatch = *t.m_sliceSwatches[i];
            if (!swatch.HitTest(point) || !swatch.TrackPress())
                continue;
            t.m_sliceSwatches[t.m_slice]->SetHighlight(0);
            t.m_slice = i;
            swatch.SetHighlight(1);
            UpdateCoordinateLabels(t);
            SyncSlidersFromCell(t);
            selected = true;
            break;
        }
    }
    if (selected)
    {
        ShowSlice(t);
        return;
    }
    POINT p{point.x, point.y};
    for (auto& slider : t.m_sliders)
        if (slider->OnButtonDown(p))
            break;
}

void OnCommand(CTableDialog& t, int id)
{
    const CTableKind& kind = *t.m_kind;
    HWND d = t.m_dialog;
    switch (id)
    {
    case IDOK:
    {
        SetFocus(d);
        StoreCellsToGrids(t);
        WriteTableFile(kind, KcbFilePath(static_cast<unsigned>(kind.m_fileStringId)).c_str());
        EndDialog(d, 0);
        ReleaseTableDialog();
        break;
    }
    case IDCANCEL:
        EndDialog(d, 0);
        ReleaseTableDialog();
        break;
    case TABLE_LOAD:
    {
        char path[256] = "";
        if (GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_KEY_TABLE, 0, path, sizeof(path)) && kind.m_read(path))
        {
            LoadCellsFromGrids(t);
            for (auto& s : t.m_sliceSwatches)
                s->SetHighlight(0);
            DrawAll(t);
        }
        break;
    }
    case TABLE_SAVE:
    {
        char path[256] = "";
        if (GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_KEY_TABLE, 1, path, sizeof(path)))
        {
            StoreCellsToGrids(t);
            if (WriteTableFile(kind, path))
                SetFileTypeInfo(path, FILE_FORMAT_KEY_TABLE);
        }
        break;
    }
    case TABLE_AUTO:
        BeginProgress(static_cast<unsigned>(kind.m_progressTitle), 729, 1);
        if (kind.m_build())
        {
            LoadCellsFromGrids(t);
            ShowSlice(t);
        }
        EndProgress();
        break;
    case TABLE_OUTPUT_0:
    case TABLE_OUTPUT_1:
    case TABLE_OUTPUT_2:
    {
        // The dialog's own writes (selecting a cell) never change the cell: a box that shows
        // its slider's number already is left alone, so a byte is not cut to whole percent.
        if (!t.m_syncing && TakeTypedSliderValue(d, id, *t.m_sliders[id - TABLE_OUTPUT_0]))
            ApplySlidersToCell(t);
        break;
    }
    default:
        break;
    }
}

INT_PTR TableDialogProc(const CTableKind& kind, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        g_table = std::make_unique<CTableDialog>();
        g_table->m_kind = &kind;
        g_table->m_dialog = dialog;
        g_table->m_initialising = true;
        Layout(*g_table);
        Initialise(*g_table);
        g_table->m_initialising = false;
        return 1;
    case WM_COMMAND:
        if (g_table && !g_table->m_initialising)
            OnCommand(*g_table, LOWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        if (g_table)
            OnButtonDown(*g_table, CIntPoint(static_cast<short>(LOWORD(lParam)),
                                             static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_KEYDOWN:
        if (g_table)
        {
            int step = wParam == VK_LEFT || wParam == VK_UP ? -1 : wParam == VK_RIGHT || wParam == VK_DOWN ? 1 : 0;
            if (step)
                SelectCell(*g_table, (g_table->m_cell + step + CELLS) % CELLS);
        }
        return 0;
    case WM_PAINT:
        if (g_table)
        {
            Paint(*g_table);
            return 1;
        }
        return 0;
    default:
        return DefaultColorDialogMessage(message, wParam, lParam);
    }
}

int RunTableDialog(const CTableKind& kind, DLGPROC proc)
{
    RegisterSeparationTableDialogs();
    return RunColorDialog(kind.m_template, proc);
}

} // namespace

INT_PTR CALLBACK RgbToCmyTableDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return TableDialogProc(RGB_TO_CMY, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK CmyToRgbTableDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return TableDialogProc(CMY_TO_RGB, dialog, message, wParam, lParam);
}

int ShowRgbToCmyTableDialog()
{
    return RunTableDialog(RGB_TO_CMY, RgbToCmyTableDialogProc);
}

int ShowCmyToRgbTableDialog()
{
    return RunTableDialog(CMY_TO_RGB, CmyToRgbTableDialogProc);
}

bool GetTableDialogLayout(CTableDialogLayout* layout)
{
    if (!g_table)
        return false;
    *layout = g_table->m_layout;
    return true;
}

bool GetTableDialogSelection(int* cell, int* slice)
{
    if (!g_table)
        return false;
    *cell = g_table->m_cell;
    *slice = g_table->m_slice;
    return true;
}

void RegisterSeparationTableDialogs()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    HINSTANCE module = GetModuleHandleA(nullptr);
    RegisterDialogTemplate(module, "RGB2CMY_DIALOG", &RGB_TEMPLATE);
    RegisterDialogTemplate(module, "CMY2RGB_DIALOG", &CMY_TEMPLATE);
}
