#include "kiln/dialogs/color_index_table_dialog.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/dialogs/color_dialog_common.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/color_swatch_box.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"
#include "kiln/ui/shared_draw.h"
#include "kiln/ui/ui_colors.h"

using namespace w32;

namespace
{

constexpr int TOOL_EYEDROPPER = 12;
constexpr int CELL_UNITS = 21;

const DialogItem INDEX_ITEMS[] = {
    DlgLText("", INDEX_TABLE_TOP_LEFT, 6, 6, 1, 1),
    DlgLText("", INDEX_TABLE_RIGHT, 154, 6, 1, 1),
    DlgLText("Red", INDEX_RED_LABEL, 164, 8, 30, 8),
    DlgEditText(INDEX_RED, 206, 6, 22, 12, ES_AUTOHSCROLL),
    DlgLText("Green", INDEX_GREEN_LABEL, 164, 32, 30, 8),
    DlgEditText(INDEX_GREEN, 206, 30, 22, 12, ES_AUTOHSCROLL),
    DlgLText("Blue", INDEX_BLUE_LABEL, 164, 56, 30, 8),
    DlgEditText(INDEX_BLUE, 206, 54, 22, 12, ES_AUTOHSCROLL),
    DlgPushButton("Set Matte Color", INDEX_SET_MATTE, 164, 82, 72, 14),
    DlgLText("", INDEX_MATTE_TOP_LEFT, 242, 82, 1, 1),
    DlgLText("", INDEX_MATTE_BOTTOM_RIGHT, 262, 96, 1, 1),
    DlgPushButton("Set Void Color", INDEX_SET_VOID, 164, 102, 72, 14),
    DlgLText("", INDEX_VOID_TOP_LEFT, 242, 102, 1, 1),
    DlgLText("", INDEX_VOID_BOTTOM_RIGHT, 262, 116, 1, 1),
    DlgPushButton("Clear Matte Color", INDEX_CLEAR_MATTE, 164, 122, 72, 14),
    DlgDefPushButton("OK", IDOK, 272, 6, 40, 14),
    DlgPushButton("Cancel", IDCANCEL, 272, 24, 40, 14),
    DlgPushButton("Load...", INDEX_LOAD, 272, 50, 40, 14),
    DlgPushButton("Save...", INDEX_SAVE, 272, 68, 40, 14),
};
const DialogTemplate INDEX_TEMPLATE{"Color Index Table",
                                    DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                                    0,
                                    0,
                                    320,
                                    160,
                                    "Helv",
                                    7,
                                    INDEX_ITEMS,
                                    std::size(INDEX_ITEMS)};

// The dialog's state, from WM_INITDIALOG to OK or Cancel; there is at most one.
struct CIndexDialog
{
    HWND m_dialog = nullptr;
    bool m_initialising = false;
    bool m_syncing = false; // the dialog's own writes into the edit boxes
    CImageDocument* m_document = nullptr;
    CColorTable m_working;
    int m_selected = 0;
    std::vector<std::unique_ptr<CColorSwatchBox>> m_cells;
    std::unique_ptr<CColorSwatchBox> m_matte;
    std::unique_ptr<CColorSwatchBox> m_void;
    std::array<std::unique_ptr<CDialogSlider>, 3> m_sliders;
    int m_savedTool = 0;
    ColorPickCallback m_savedPick = nullptr;
    CIntRect m_table;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    CIntRect m_matteRect;
    CIntRect m_voidRect;
};

std::unique_ptr<CIndexDialog> g_index;
const int RGB_KIND = 0;

CColor EntryColor(const CColorTable& table, int index)
{
    const std::uint8_t* e = table.GetEntry(index);
    return CColor(static_cast<int>(e[0]), static_cast<int>(e[1]), static_cast<int>(e[2]), 0);
}

CColor FaceColor()
{
    return CColor(static_cast<int>(GetRValue(g_uiFaceColor)),
                  static_cast<int>(GetGValue(g_uiFaceColor)),
                  static_cast<int>(GetBValue(g_uiFaceColor)), 0);
}

CIntPoint ItemTopLeft(HWND dialog, int id)
{
    RECT r = GetDialogItemRect(dialog, id);
    return CIntPoint(r.left, r.top);
}

// The cells' rectangles in index order: a row ends where the next cell would reach the
// table's right edge; neighbours overlap by 2 pixels.
std::vector<CIntRect> CellRects(const CIndexDialog& t)
{
    std::vector<CIntRect> rects;
    int x = t.m_table.left + 1;
    int y = t.m_table.top + 1;
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
    {
        rects.emplace_back(x, y, x + t.m_cellWidth, y + t.m_cellHeight);
        x += t.m_cellWidth - 2;
        if (x + t.m_cellWidth > t.m_table.right)
        {
            x = t.m_table.left + 1;
            y += t.m_cellHeight - 2;
        }
    }
    return rects;
}

void Layout(CIndexDialog& t)
{
    HWND d = t.m_dialog;
    CIntPoint topLeft = ItemTopLeft(d, INDEX_TABLE_TOP_LEFT);
    int right = ItemTopLeft(d, INDEX_TABLE_RIGHT).x;
    t.m_table = CIntRect(topLeft.x, topLeft.y, right, topLeft.y + (right - topLeft.x));
    int w = CELL_UNITS, h = CELL_UNITS;
    MapDialogPoint(d, &w, &h);
    t.m_cellWidth = w > 2 ? w : 3;
    t.m_cellHeight = h > 2 ? h : 3;
    CIntPoint m0 = ItemTopLeft(d, INDEX_MATTE_TOP_LEFT);
    CIntPoint m1 = ItemTopLeft(d, INDEX_MATTE_BOTTOM_RIGHT);
    t.m_matteRect = CIntRect(m0.x, m0.y, m1.x - 1, m1.y - 1);
    CIntPoint v0 = ItemTopLeft(d, INDEX_VOID_TOP_LEFT);
    CIntPoint v1 = ItemTopLeft(d, INDEX_VOID_BOTTOM_RIGHT);
    t.m_voidRect = CIntRect(v0.x, v0.y, v1.x - 1, v1.y - 1);
}

void ShowMatteSwatch(CIndexDialog& t)
{
    int matte = t.m_working.GetMatteIndex();
    t.m_matte->SetColor(matte >= 0 && matte < COLOR_TABLE_ENTRIES ? EntryColor(t.m_working, matte)
                                                                   : FaceColor());
    t.m_matte->DrawColor();
}

void ShowVoidSwatch(CIndexDialog& t)
{
    int index = t.m_working.GetVoidIndex();
    if (index >= 0 && index < COLOR_TABLE_ENTRIES)
        t.m_void->SetColor(EntryColor(t.m_working, index));
    t.m_void->DrawColor();
}

// The sliders and their boxes show the selected entry.
void ShowSelectedIndexColor(CIndexDialog& t)
{
    t.m_syncing = true;
    const std::uint8_t* e = t.m_working.GetEntry(t.m_selected);
    for (int k = 0; k < 3; ++k)
        if (t.m_sliders[k])
        {
            t.m_sliders[k]->SetValue(e[k], 0);
            t.m_sliders[k]->UpdateEditText();
        }
    t.m_syncing = false;
}

// The sliders' values become the selected entry and its cell.
void OnIndexSliderChanged()
{
    if (!g_index || g_index->m_syncing)
        return;
    CIndexDialog& t = *g_index;
    int v[3];
    for (int k = 0; k < 3; ++k)
        v[k] = static_cast<int>(t.m_sliders[k]->GetValue());
    t.m_working.SetEntry(t.m_selected, static_cast<std::uint8_t>(v[0]),
                         static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2]));
    t.m_cells[t.m_selected]->SetColor(EntryColor(t.m_working, t.m_selected));
    t.m_cells[t.m_selected]->DrawColor();
}

void SelectEntry(CIndexDialog& t, int index)
{
    if (index < 0 || index >= COLOR_TABLE_ENTRIES)
        return;
    t.m_cells[t.m_selected]->SetHighlight(0);
    t.m_selected = index;
    t.m_cells[t.m_selected]->SetHighlight(1);
    ShowSelectedIndexColor(t);
}

void OnIndexEyedropperPick(int mode, const CColor& color, const CColor&, int flag)
{
    if (!flag || !g_index)
        return;
    CColor rgb;
    ConvertColor(mode, color, COLOR_MODE_RGB, &rgb);
    std::uint8_t bytes[4];
    rgb.ToBytes(bytes);
    SelectEntry(*g_index, g_index->m_working.FindNearest(bytes));
}

void RecolourCells(CIndexDialog& t)
{
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
    {
        t.m_cells[i]->SetColor(EntryColor(t.m_working, i));
        t.m_cells[i]->DrawColor();
    }
    t.m_cells[t.m_selected]->DrawHighlight();
}

void InitColorIndexTable(CIndexDialog& t)
{
    const CColorTable* source = t.m_document->GetComposition()->GetColorTable();
    if (source)
    {
        for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
        {
            const std::uint8_t* e = source->GetEntry(i);
            t.m_working.SetEntry(i, e[0], e[1], e[2]);
        }
        t.m_working.SetMatteIndex(source->GetMatteIndex());
        t.m_working.SetVoidIndex(source->GetVoidIndex());
    }
    for (const CIntRect& rect : CellRects(t))
        t.m_cells.push_back(std::make_unique<CColorSwatchBox>(
            t.m_dialog, rect, SWATCH_SQUARE, EntryColor(t.m_working, static_cast<int>(t.m_cells.size())),
            RGB_KIND));
    t.m_selected = 0;
    t.m_cells[0]->SetHighlight(1);
    t.m_matte = std::make_unique<CColorSwatchBox>(t.m_dialog, t.m_matteRect, SWATCH_SQUARE,
                                                  FaceColor(), RGB_KIND);
    t.m_void = std::make_unique<CColorSwatchBox>(t.m_dialog, t.m_voidRect, SWATCH_SQUARE,
                                                 FaceColor(), RGB_KIND);
    ShowMatteSwatch(t);
    ShowVoidSwatch(t);
    const int labels[3] = {INDEX_RED_LABEL, INDEX_GREEN_LABEL, INDEX_BLUE_LABEL};
    const int edits[3] = {INDEX_RED, INDEX_GREEN, INDEX_BLUE};
    for (int k = 0; k < 3; ++k)
    {
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(t.m_dialog, labels[k], edits[k], &x, &y, &width);
        t.m_sliders[k] =
            std::make_unique<CDialogSlider>(t.m_dialog, x, y, width, 0.0, 255.0, -1, edits[k], 0, 0.0);
        t.m_sliders[k]->SetChangedCallback(OnIndexSliderChanged);
    }
    ShowSelectedIndexColor(t);
    IColorDialogShell* shell = GetColorDialogShell();
    t.m_savedTool = shell->GetCurrentTool();
    t.m_savedPick = shell->GetColorPickCallback();
    shell->SetCurrentTool(TOOL_EYEDROPPER);
    shell->SetColorPickCallback(OnIndexEyedropperPick);
    CenterWindowOnScreen(t.m_dialog);
}

void DrawAll(CIndexDialog& t)
{
    HDC dc = BeginControlDraw(t.m_dialog);
    for (auto& cell : t.m_cells)
        cell->DrawColor();
    t.m_cells[t.m_selected]->SetHighlight(1);
    ShowSelectedIndexColor(t);
    for (auto& slider : t.m_sliders)
        slider->Draw(dc, 1);
    for (CColorSwatchBox* swatch : {t.m_matte.get(), t.m_void.get()})
    {
        swatch->DrawColor();
        DrawFrameRect(t.m_dialog, swatch->GetRect(), 1, true);
    }
    EndControlDraw(t.m_dialog);
}

void OnButtonDown(CIndexDialog& t, CIntPoint point)
{
    POINT p{point.x, point.y};
    for (auto& slider : t.m_sliders)
        if (slider->OnButtonDown(p))
            return;
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
        if (t.m_cells[i]->HitTest(point))
        {
            SelectEntry(t, i);
            return;
        }
}

// Deletes the controls and gives the application back its tool and pick callback.
void CloseColorIndexTable()
{
    if (!g_index)
        return;
    IColorDialogShell* shell = GetColorDialogShell();
    shell->SetCurrentTool(g_index->m_savedTool);
    shell->SetColorPickCallback(g_index->m_savedPick);
    g_index.reset();
}

void EndIndexDialog(HWND dialog)
{
    CloseColorIndexTable();
    DestroyWindow(dialog);
    if (IEditorDialogShell* shell = GetEditorDialogShell())
        shell->LeaveDialogState(dialog);
}

// The working table into the document's, recorded so that Undo brings the old one back.
void ApplyColorIndexTable(CIndexDialog& t)
{
    CComposition* c = t.m_document->GetComposition();
    CColorTable* table = c->GetColorTable();
    if (!table || !t.m_document->RecordColorTableUndo())
    {
        ReportSystemError();
        return;
    }
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
    {
        const std::uint8_t* e = t.m_working.GetEntry(i);
        table->SetEntry(i, e[0], e[1], e[2]);
    }
    table->SetMatteIndex(t.m_working.GetMatteIndex());
    table->SetVoidIndex(t.m_working.GetVoidIndex());
    c->SyncBackgroundToVoidIndex();
    c->UpdateCompositeForAllObjects(1);
    c->MarkObjectsModified(1);
    if (IEditorDialogShell* shell = GetEditorDialogShell())
        shell->RedrawAfterColorTableChange(t.m_document);
}

void OnLoad(CIndexDialog& t)
{
    char path[256] = "";
    if (!GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_COLOR_TABLE, 0, path, sizeof path))
        return;
    if (!ReadColorTableFile(path, &t.m_working))
    {
        ShowErrorBox(IDS_CANNOT_OPEN, path);
        return;
    }
    // A file without a matte index keeps the matte swatch as it was.
    if (t.m_working.GetMatteIndex() >= 0)
        ShowMatteSwatch(t);
    ShowVoidSwatch(t);
    RecolourCells(t);
    InvalidateRect(t.m_dialog, nullptr, FALSE);
}

void OnSave(CIndexDialog& t)
{
    char path[256] = "";
    if (!GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_COLOR_TABLE, 1, path, sizeof path))
        return;
    if (WriteColorTableFile(path, t.m_working))
        SetFileTypeInfo(path, FILE_FORMAT_COLOR_TABLE);
    else
        ShowErrorBox(IDS_CANNOT_WRITE_FILE);
}

void OnCommand(CIndexDialog& t, int id, int code)
{
    HWND d = t.m_dialog;
    switch (id)
    {
    case IDOK:
        FocusWindow(d);
        ApplyColorIndexTable(t);
        EndIndexDialog(d);
        break;
    case IDCANCEL:
        EndIndexDialog(d);
        break;
    case INDEX_LOAD:
        OnLoad(t);
        break;
    case INDEX_SAVE:
        OnSave(t);
        break;
    case INDEX_SET_MATTE:
        t.m_working.SetMatteIndex(t.m_selected);
        ShowMatteSwatch(t);
        break;
    case INDEX_SET_VOID:
        t.m_working.SetVoidIndex(t.m_selected);
        ShowVoidSwatch(t);
        break;
    case INDEX_CLEAR_MATTE:
        t.m_working.SetMatteIndex(NO_MATTE_INDEX);
        ShowMatteSwatch(t);
        break;
    case INDEX_RED:
    case INDEX_GREEN:
    case INDEX_BLUE:
        // The dialog's own writes into a box leave the entry alone.
        if (!t.m_syncing && code == EN_CHANGE &&
            TakeTypedSliderValue(d, id, *t.m_sliders[id - INDEX_RED]))
            OnIndexSliderChanged();
        break;
    default:
        break;
    }
}

} // namespace

INT_PTR CALLBACK ColorIndexTableDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        if (!g_index)
            return 1;
        g_index->m_dialog = dialog;
        g_index->m_initialising = true;
        Layout(*g_index);
        if (IEditorDialogShell* shell = GetEditorDialogShell())
            shell->EnterDialogState(dialog, ColorIndexTableDialogProc);
        InitColorIndexTable(*g_index);
        g_index->m_initialising = false;
        return 1;
    }
    case WM_COMMAND:
        if (g_index && g_index->m_dialog == dialog && !g_index->m_initialising)
            OnCommand(*g_index, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        if (g_index && g_index->m_dialog == dialog)
            OnButtonDown(*g_index, CIntPoint(static_cast<short>(LOWORD(lParam)),
                                             static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_PAINT:
        if (g_index && g_index->m_dialog == dialog)
        {
            PAINTSTRUCT ps;
            BeginPaint(dialog, &ps);
            DrawAll(*g_index);
            EndPaint(dialog, &ps);
            return 1;
        }
        return 0;
    default:
        return DefaultColorDialogMessage(message, wParam, lParam);
    }
}

int ShowColorIndexTableDialog(CImageDocument* document)
{
    if (!document || document->GetColorMode() != COLOR_MODE_INDEXED || g_index)
        return 0;
    RegisterColorIndexTableDialog();
    g_index = std::make_unique<CIndexDialog>();
    g_index->m_document = document;
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "INDEX_DIALOG", GetFrameWindow(),
                                     ColorIndexTableDialogProc, 0);
    if (!dialog)
    {
        CloseColorIndexTable();
        return 0;
    }
    ShowWindow(dialog, SW_SHOW);
    return 1;
}

void RegisterColorIndexTableDialog()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterDialogTemplate(GetModuleHandleA(nullptr), "INDEX_DIALOG", &INDEX_TEMPLATE);
}

int ReadColorTableFile(const char* path, CColorTable* table)
{
    int file = NO_FILE;
    if (!path || !table || !FileOpen(&file, path, OPEN_READ))
        return 0;
    // A short or damaged file must not leave the table half loaded.
    CColorTable read;
    int ok = read.Read(file);
    FileClose(file);
    if (!ok)
        return 0;
    const std::int32_t voidIndex = read.GetVoidIndex();
    const std::int32_t matteIndex = read.GetMatteIndex();
    if (voidIndex < 0 || voidIndex >= COLOR_TABLE_ENTRIES || matteIndex < NO_MATTE_INDEX ||
        matteIndex >= COLOR_TABLE_ENTRIES)
        return 0;
    for (int i = 0; i < COLOR_TABLE_ENTRIES; ++i)
    {
        const std::uint8_t* e = read.GetEntry(i);
        table->SetEntry(i, e[0], e[1], e[2]);
    }
    table->SetVoidIndex(voidIndex);
    table->SetMatteIndex(matteIndex);
    return 1;
}

int WriteColorTableFile(const char* path, const CColorTable& table)
{
    int file = NO_FILE;
    if (!path || !FileOpen(&file, path, OPEN_CREATE))
        return 0;
    int ok = table.Write(file);
    return FileClose(file) && ok;
}

HWND GetColorIndexTableWindow()
{
    return g_index ? g_index->m_dialog : nullptr;
}

const CColorTable* GetColorIndexWorkingTable()
{
    return g_index ? &g_index->m_working : nullptr;
}

int GetColorIndexSelection()
{
    return g_index ? g_index->m_selected : -1;
}

bool GetColorIndexCellRect(int index, CIntRect* rect)
{
    if (!g_index || index < 0 || index >= static_cast<int>(g_index->m_cells.size()))
        return false;
    *rect = g_index->m_cells[index]->GetRect();
    return true;
}

bool GetColorIndexSwatchRects(CIntRect* matte, CIntRect* voidSwatch)
{
    if (!g_index || !g_index->m_matte)
        return false;
    *matte = g_index->m_matte->GetRect();
    *voidSwatch = g_index->m_void->GetRect();
    return true;
}

COLORREF GetColorIndexMatteShown()
{
    return g_index && g_index->m_matte ? g_index->m_matte->GetShownColor() : 0;
}

COLORREF GetColorIndexVoidShown()
{
    return g_index && g_index->m_void ? g_index->m_void->GetShownColor() : 0;
}
