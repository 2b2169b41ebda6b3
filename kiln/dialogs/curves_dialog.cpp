#include "kiln/dialogs/curves_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "kiln/color/color_modes.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/curve_editor.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/object_modified_flags.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_types.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/shared_draw.h"

using namespace w32;

namespace
{

const char* const CURVES_TEMPLATE_NAME = "CURVES_DIALOG";

constexpr int INPUT_LABEL = 51;
constexpr int OUTPUT_LABEL = 52;

constexpr DWORD MODELESS_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

const DialogItem CURVES_ITEMS[] = {
    DlgLText("Channel:", CURVES_CHANNEL_LABEL, 8, 8, 34, 8),
    DlgComboBox(CURVES_CHANNEL, 42, 6, 50, 60, CBS_DROPDOWNLIST),
    DlgEditText(CURVES_INPUT_FIRST + 0, 10, 162, 18, 12),
    DlgEditText(CURVES_INPUT_FIRST + 1, 31, 162, 18, 12),
    DlgEditText(CURVES_INPUT_FIRST + 2, 52, 162, 18, 12),
    DlgEditText(CURVES_INPUT_FIRST + 3, 73, 162, 18, 12),
    DlgEditText(CURVES_INPUT_FIRST + 4, 94, 162, 18, 12),
    DlgLText("Input:", INPUT_LABEL, 116, 164, 28, 8),
    DlgEditText(CURVES_OUTPUT_FIRST + 0, 10, 177, 18, 12),
    DlgEditText(CURVES_OUTPUT_FIRST + 1, 31, 177, 18, 12),
    DlgEditText(CURVES_OUTPUT_FIRST + 2, 52, 177, 18, 12),
    DlgEditText(CURVES_OUTPUT_FIRST + 3, 73, 177, 18, 12),
    DlgEditText(CURVES_OUTPUT_FIRST + 4, 94, 177, 18, 12),
    DlgLText("Output:", OUTPUT_LABEL, 116, 179, 28, 8),
    DlgDefPushButton("OK", IDOK, 130, 20, 36, 14),
    DlgPushButton("Cancel", IDCANCEL, 130, 38, 36, 14),
    DlgPushButton("Load...", CURVES_LOAD, 130, 60, 36, 14),
    DlgPushButton("Save...", CURVES_SAVE, 130, 78, 36, 14),
};
const DialogTemplate CURVES_TEMPLATE{"Curves", MODELESS_STYLE, 0, 0, 172, 151, "Helv", 8,
                                     CURVES_ITEMS, std::size(CURVES_ITEMS)};

constexpr CIntPoint GRAPH_ORIGIN(20, 45);
constexpr CIntPoint GRAPH_SIZE(CURVE_GRAPH_SIZE, CURVE_GRAPH_SIZE);
constexpr int MODE_BUTTON_X[5] = {20, 54, 92, 130, 164};
constexpr int MODE_BUTTON_Y = 220;
constexpr int PICTURE_SIZE = 16;

// Cursors of the Eyedropper by pick mode.
constexpr int CURSOR_EYEDROPPER = 14;
constexpr int CURSOR_BLACK_POINT = 34;
constexpr int CURSOR_MID_POINT = 35;
constexpr int CURSOR_WHITE_POINT = 36;

// ---- the pictures ----------------------------------------------------------------------------

using Picture = std::array<std::uint8_t, PICTURE_SIZE * PICTURE_SIZE / 8>;

void SetBit(Picture& p, int x, int y)
{
    if (x < 0 || y < 0 || x >= PICTURE_SIZE || y >= PICTURE_SIZE)
        return;
    const int i = y * PICTURE_SIZE + x;
    p[static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
}

Picture Diagonal()
{
    Picture p{};
    for (int i = 0; i < PICTURE_SIZE; ++i)
        SetBit(p, i, PICTURE_SIZE - 1 - i);
    return p;
}

Picture ModePicture(int mode)
{
    Picture p = Diagonal();
    switch (mode)
    {
    case CURVE_MODE_THREE_POINT:
        for (int c : {4, 8, 12})
            for (int dx = -1; dx <= 0; ++dx)
                for (int dy = -1; dy <= 0; ++dy)
                    SetBit(p, c + dx, PICTURE_SIZE - 1 - c + dy);
        break;
    case CURVE_MODE_SHIFT:
        for (int i = 0; i < PICTURE_SIZE; i += 2)
            SetBit(p, i, PICTURE_SIZE - 5 - i);
        break;
    case CURVE_MODE_SLOPE:
        for (int i = 0; i < PICTURE_SIZE; ++i)
            SetBit(p, i, PICTURE_SIZE - 1 - i / 2);
        break;
    case CURVE_MODE_S_CURVE:
        for (int i = 0; i < PICTURE_SIZE; i += 2)
        {
            const double t = static_cast<double>(i) / (PICTURE_SIZE - 1);
            const double s = t * t * (3.0 - 2.0 * t);
            SetBit(p, i, PICTURE_SIZE - 1 - static_cast<int>(std::lround(s * (PICTURE_SIZE - 1))));
        }
        break;
    default:
        break;
    }
    return p;
}

// A pipette from the top right down to its tip at the bottom left: a filled tip for the black
// point, an outlined one for the white point.
Picture EyedropperPicture(bool filledTip)
{
    Picture p{};
    for (int i = 5; i <= 12; ++i)
    {
        SetBit(p, i, 15 - i);
        SetBit(p, i + 1, 15 - i);
        SetBit(p, i, 16 - i);
    }
    for (int dx = 0; dx < 3; ++dx)
        SetBit(p, 12 + dx, 1 + dx);
    for (int y = 10; y <= 14; ++y)
        for (int x = 1; x <= 5; ++x)
        {
            const bool inTip = x + (14 - y) <= 5;
            const bool edge = x == 1 || y == 14 || x + (14 - y) == 5;
            if (inTip && (filledTip || edge))
                SetBit(p, x, y);
        }
    return p;
}

// ---- the dialog's state ------------------------------------------------------------------------

struct CCurvesDialog
{
    HWND m_dialog = nullptr;
    CDocumentWindow* m_window = nullptr;
    CImageDocument* m_document = nullptr;
    std::unique_ptr<CCurveEditor> m_editor;
    std::vector<std::unique_ptr<CMonoGraphBitmap>> m_modeButtons;
    std::unique_ptr<CMonoGraphBitmap> m_blackPoint;
    std::unique_ptr<CMonoGraphBitmap> m_whitePoint;
    // Per node i: input up, input down, output up, output down at 4 i .. 4 i + 3.
    std::vector<std::unique_ptr<CTriangleMarker>> m_arrows;
    int m_trackedArrow = -1;
    bool m_toolsTaken = false;
    int m_savedTool = 0;
    ColorPickCallback m_savedPick = nullptr;
    IEditorDialogShell::CursorHook m_savedCursor = nullptr;
    bool m_initialising = false;
    bool m_boxGuard = false;
    bool m_paletteMode = false;
    bool m_previewing = false;
    // Each object's modified flag when the dialog opened, given back by Cancel.
    CObjectModifiedFlags m_modified;
    CCurvesDialogLayout m_layout;
    CIntPoint m_inputLabel;
    CIntPoint m_outputLabel;
    RECT m_inputBox{};
    RECT m_outputBox{};
};

std::unique_ptr<CCurvesDialog> g_curves;
bool g_registered = false;

IEditorDialogShell* Shell()
{
    return GetEditorDialogShell();
}

CIntRect ItemRect(HWND dialog, int id)
{
    const RECT r = GetDialogItemRect(dialog, id);
    return CIntRect(r.left, r.top, r.right, r.bottom);
}

void MoveItem(HWND dialog, int id, int x, int y)
{
    SetWindowPos(GetDlgItem(dialog, id), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Layout(CCurvesDialog& d)
{
    HWND w = d.m_dialog;
    const CIntRect ok = ItemRect(w, IDOK);
    const int h = ok.Height();
    const CIntRect list = ItemRect(w, CURVES_CHANNEL);
    const CIntRect label = ItemRect(w, CURVES_CHANNEL_LABEL);
    const int a = (CURVE_GRAPH_SIZE - list.Width() - label.Width()) / 2;
    MoveItem(w, CURVES_CHANNEL_LABEL, GRAPH_ORIGIN.x + a, 40 - list.Height());
    MoveItem(w, CURVES_CHANNEL, GRAPH_ORIGIN.x + a + label.Width(), 40 - list.Height() - 3);
    const int cancelY = 30 + h + 5;
    const int loadY = cancelY + h + 13;
    const int saveY = loadY + h + 5;
    MoveItem(w, IDOK, 215, 30);
    MoveItem(w, IDCANCEL, 215, cancelY);
    MoveItem(w, CURVES_LOAD, 215, loadY);
    MoveItem(w, CURVES_SAVE, 215, saveY);
    const int saveWidth = ItemRect(w, CURVES_SAVE).Width();
    const int e = saveY + h + 13;
    const int blackX = 215 + (saveWidth - 42) / 2;
    d.m_layout.m_blackPoint = CIntRect(blackX, e, blackX + PICTURE_SIZE, e + PICTURE_SIZE);
    d.m_layout.m_whitePoint =
        CIntRect(blackX + 26, e, blackX + 26 + PICTURE_SIZE, e + PICTURE_SIZE);
    const int row1 = e + h + 5;
    const int row2 = row1 + label.Height() + 3;
    d.m_inputLabel = CIntPoint(223, row1 + 1);
    d.m_outputLabel = CIntPoint(216, row2 + 1);
    d.m_inputBox = RECT{262, row1, 282, row1 + 12};
    d.m_outputBox = RECT{262, row2, 282, row2 + 12};
    for (int m = 0; m < 5; ++m)
        d.m_layout.m_modeButtons[m] = CIntRect(MODE_BUTTON_X[m], MODE_BUTTON_Y,
                                               MODE_BUTTON_X[m] + PICTURE_SIZE,
                                               MODE_BUTTON_Y + PICTURE_SIZE);
    int x = 0, shortHeight = 330, tallHeight = 440;
    MapDialogPoint(w, &x, &shortHeight);
    MapDialogPoint(w, &x, &tallHeight);
    d.m_layout.m_shortHeight = shortHeight;
    d.m_layout.m_tallHeight = tallHeight;
    RECT window{};
    GetWindowRect(w, &window);
    const int width = 215 + 2 * GetSystemMetrics(SM_CXDLGFRAME) + saveWidth + 20;
    SetWindowPos(w, nullptr, 0, 0, width, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
}

void SetTall(CCurvesDialog& d, bool tall)
{
    RECT window{};
    GetWindowRect(d.m_dialog, &window);
    SetWindowPos(d.m_dialog, nullptr, 0, 0, window.right - window.left,
                 tall ? d.m_layout.m_tallHeight : d.m_layout.m_shortHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
    InvalidateRect(d.m_dialog, nullptr, TRUE);
}

// One name per entry: the composite first when there is one, then the mode's channels.
void FillEntries(CCurvesDialog& d, int colorMode, int n, bool composite)
{
    char text[64];
    int k = 0;
    if (composite)
    {
        GetColorModeName(colorMode, text, sizeof text);
        AddComboString(d.m_dialog, CURVES_CHANNEL, text);
        ++k;
    }
    for (int c = 0; k < n; ++k, ++c)
    {
        if (!GetChannelName(colorMode, c, text, sizeof text))
            std::snprintf(text, sizeof text, "# %d", c + 1);
        AddComboString(d.m_dialog, CURVES_CHANNEL, text);
    }
    EndComboFill(d.m_dialog, CURVES_CHANNEL);
}

void MakeArrows(CCurvesDialog& d)
{
    for (int i = 0; i < CURVE_BOX_NODES; ++i)
    {
        int x = 0, top = 0, bottom = 0;
        GetDialogItemEdgePoint(d.m_dialog, CURVES_INPUT_FIRST + i, true, &x, &top);
        d.m_arrows.push_back(std::make_unique<CTriangleMarker>(
            d.m_dialog, CIntPoint(x, top - 15), 2, CURVES_INPUT_FIRST + i, 0));
        d.m_arrows.push_back(std::make_unique<CTriangleMarker>(
            d.m_dialog, CIntPoint(x, top - 2), 3, CURVES_INPUT_FIRST + i, 0));
        GetDialogItemEdgePoint(d.m_dialog, CURVES_OUTPUT_FIRST + i, false, &x, &bottom);
        d.m_arrows.push_back(std::make_unique<CTriangleMarker>(
            d.m_dialog, CIntPoint(x, bottom + 2), 2, CURVES_OUTPUT_FIRST + i, 0));
        d.m_arrows.push_back(std::make_unique<CTriangleMarker>(
            d.m_dialog, CIntPoint(x, bottom + 15), 3, CURVES_OUTPUT_FIRST + i, 0));
        d.m_layout.m_inputUp[i] = d.m_arrows[4 * i]->GetRect();
        d.m_layout.m_inputDown[i] = d.m_arrows[4 * i + 1]->GetRect();
        d.m_layout.m_outputUp[i] = d.m_arrows[4 * i + 2]->GetRect();
        d.m_layout.m_outputDown[i] = d.m_arrows[4 * i + 3]->GetRect();
    }
}

// ---- the previews ------------------------------------------------------------------------------

void CurvesDocumentPreviewCallback(CDocumentWindow* window)
{
    if (g_curves && g_curves->m_editor)
        Shell()->ApplyChannelTables(window, g_curves->m_editor->GetTables());
}

// The three RGB channels' tables through the composite table, and a fourth left zero.
void CurvesPalettePreviewCallback(CObjectLayer* preview)
{
    if (!g_curves || !g_curves->m_editor || !preview)
        return;
    const CChannelLutSet& source = g_curves->m_editor->GetTables();
    if (source.GetCount() < 4)
        return;
    CChannelLutSet tables(4);
    if (!tables.IsValid())
        return;
    const std::uint8_t* composite = source.GetTable(0);
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < LUT_ENTRIES; ++v)
            tables.GetTable(c)[v] = composite[source.GetTable(c + 1)[v]];
    Shell()->RecordPreviewChannelTables(preview, tables);
}

// ---- closing -----------------------------------------------------------------------------------

void FreeCurvesState()
{
    if (!g_curves)
        return;
    if (g_curves->m_toolsTaken)
    {
        IColorDialogShell* colors = GetColorDialogShell();
        colors->SetCurrentTool(g_curves->m_savedTool);
        colors->SetColorPickCallback(g_curves->m_savedPick);
        Shell()->SetEyedropperCursorHook(g_curves->m_savedCursor);
    }
    g_curves.reset();
}

void EndPreview(CCurvesDialog& d, bool cancel)
{
    if (!d.m_previewing)
        return;
    d.m_previewing = false;
    if (d.m_paletteMode)
    {
        if (CPreviewBox* box = Shell()->GetPreviewBox())
            box->EndPreview();
    }
    else
        Shell()->EndLivePreview(d.m_window, cancel ? 1 : 0);
}

void Close(CCurvesDialog& d)
{
    HWND dialog = d.m_dialog;
    CDocumentWindow* window = d.m_window;
    Shell()->LeaveDialogState(dialog);
    FreeCurvesState();
    DestroyWindow(dialog);
    if (window)
        Shell()->UpdateWindowNow(window);
}

void OnOk(CCurvesDialog& d)
{
    SetFocus(d.m_dialog);
    // The preview's step is taken back and the tables recorded once the edit has begun, so
    // that the undo record is cleared only when the change is made, and cleared before it.
    EndPreview(d, true);
    if (d.m_document)
        d.m_document->BeginObjectEdit();
    d.m_editor->ApplyToDocument();
    Close(d);
}

void OnCancel(CCurvesDialog& d)
{
    EndPreview(d, true);
    d.m_modified.Restore(d.m_document ? d.m_document->GetComposition() : nullptr);
    Close(d);
}

// ---- the controls ------------------------------------------------------------------------------

void PressModeButton(CCurvesDialog& d, int mode)
{
    for (auto& button : d.m_modeButtons)
        button->Release();
    if (mode >= CURVE_MODE_FREE && mode <= CURVE_MODE_S_CURVE)
        d.m_modeButtons[static_cast<std::size_t>(mode - 1)]->Press();
}

void OnBoxChange(CCurvesDialog& d, int id)
{
    if (d.m_boxGuard)
        return;
    const long value = GetDialogItemLong(d.m_dialog, id);
    const bool input = id < CURVES_OUTPUT_FIRST;
    const int node = input ? id - CURVES_INPUT_FIRST : id - CURVES_OUTPUT_FIRST;
    if (d.m_editor->SetNodeFromPercent(node, input ? value : -1, input ? -1 : value))
        d.m_editor->RefreshTableAndPreview();
}

// Asked by an arrow before each step: the node moves one percent or the step is refused.
int OnArrowStep(int boxId)
{
    if (!g_curves || g_curves->m_trackedArrow < 0)
        return 0;
    CCurvesDialog& d = *g_curves;
    const int arrow = d.m_trackedArrow;
    const int step = arrow % 2 == 0 ? 1 : -1;
    const CTriangleMarker& marker = *d.m_arrows[static_cast<std::size_t>(arrow)];
    const long value = static_cast<long>(marker.GetValue()) + step;
    // Below 0 a down arrow does nothing; -1 would also read as "keep this coordinate".
    if (value < 0)
        return 0;
    const bool input = boxId < CURVES_OUTPUT_FIRST;
    const int node = arrow / 4;
    if (!d.m_editor->SetNodeFromPercent(node, input ? value : -1, input ? -1 : value))
        return 0;
    d.m_editor->RefreshTableAndPreview();
    return 1;
}

void OnButtonDown(CCurvesDialog& d, CIntPoint point)
{
    if (d.m_blackPoint->HitTest(point))
    {
        d.m_blackPoint->Press();
        d.m_whitePoint->Release();
        d.m_editor->SetPickMode(CURVE_PICK_BLACK);
    }
    else if (d.m_whitePoint->HitTest(point))
    {
        d.m_whitePoint->Press();
        d.m_blackPoint->Release();
        d.m_editor->SetPickMode(CURVE_PICK_WHITE);
    }
    else
    {
        d.m_blackPoint->Release();
        d.m_whitePoint->Release();
        d.m_editor->SetPickMode(CURVE_PICK_NONE);
    }
    if (d.m_editor->OnButtonDown(point))
        return;
    for (int m = 0; m < 5; ++m)
    {
        if (!d.m_modeButtons[static_cast<std::size_t>(m)]->HitTest(point))
            continue;
        PressModeButton(d, m + 1);
        const bool boxes = m + 1 == CURVE_MODE_THREE_POINT;
        d.m_boxGuard = boxes;
        d.m_editor->ChangeMode(m + 1);
        SetTall(d, boxes);
        d.m_boxGuard = false;
        return;
    }
    for (std::size_t i = 0; i < d.m_arrows.size(); ++i)
    {
        d.m_trackedArrow = static_cast<int>(i);
        d.m_boxGuard = true;
        const int taken = d.m_arrows[i]->TrackMouse(point);
        d.m_boxGuard = false;
        d.m_trackedArrow = -1;
        if (taken)
            break;
    }
}

void OnLoad(CCurvesDialog& d)
{
    char path[256] = "";
    if (!GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_CURVE, 0, path, sizeof path))
        return;
    int file = NO_FILE;
    if (FileOpen(&file, path, OPEN_READ))
    {
        d.m_boxGuard = true;
        const bool read = d.m_editor->Read(file);
        d.m_boxGuard = false;
        FileClose(file);
        if (read)
        {
            // The loaded mode's button and form, as a mode button would leave them.
            PressModeButton(d, d.m_editor->GetMode());
            SetTall(d, d.m_editor->GetMode() == CURVE_MODE_THREE_POINT);
        }
    }
    InvalidateRect(d.m_dialog, nullptr, FALSE);
    SetFocus(d.m_dialog);
}

void OnSave(CCurvesDialog& d)
{
    char path[256] = "";
    if (!GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_CURVE, 1, path, sizeof path))
        return;
    int file = NO_FILE;
    if (FileOpen(&file, path, OPEN_CREATE))
    {
        const bool written = d.m_editor->Write(file);
        FileClose(file);
        // A file cut short would be refused when loaded; none is left behind.
        if (written)
            SetFileTypeInfo(path, FILE_FORMAT_CURVE);
        else
            FileDelete(path);
    }
    SetFocus(d.m_dialog);
}

void OnCommand(CCurvesDialog& d, int id, int code)
{
    switch (id)
    {
    case IDOK:
        OnOk(d);
        return;
    case IDCANCEL:
        OnCancel(d);
        return;
    case CURVES_LOAD:
        OnLoad(d);
        return;
    case CURVES_SAVE:
        OnSave(d);
        return;
    case CURVES_CHANNEL:
    {
        d.m_boxGuard = true;
        const int entry = GetComboSelection(d.m_dialog, CURVES_CHANNEL) - 1;
        d.m_editor->SelectEntry(entry);
        d.m_boxGuard = false;
        return;
    }
    default:
        if (code == EN_CHANGE && id >= CURVES_INPUT_FIRST && id < CURVES_OUTPUT_FIRST + 5)
            OnBoxChange(d, id);
        return;
    }
}

void DrawLabel(HWND dialog, CIntPoint corner, int stringId)
{
    char text[64] = "";
    LoadResString(static_cast<UINT>(stringId), text, sizeof text - 1);
    std::size_t length = std::strlen(text);
    text[length] = ':';
    text[length + 1] = '\0';
    DrawTextInBox(dialog, RECT{corner.x, corner.y, corner.x + 12, corner.y + 12},
                  POINT{corner.x + 1, corner.y + 1}, text);
}

void Paint(CCurvesDialog& d)
{
    RECT frame{18, 43, 183, 208};
    InvalidateRect(d.m_dialog, &frame, FALSE);
    PAINTSTRUCT ps;
    BeginPaint(d.m_dialog, &ps);
    EndPaint(d.m_dialog, &ps);
    HDC dc = BeginControlDraw(d.m_dialog);
    SharedMoveTo(CIntPoint(18, 43));
    SharedLineTo(CIntPoint(182, 43));
    SharedLineTo(CIntPoint(182, 207));
    SharedLineTo(CIntPoint(18, 207));
    SharedLineTo(CIntPoint(18, 43));
    d.m_editor->Redraw();
    for (auto& button : d.m_modeButtons)
        button->Draw(dc);
    d.m_blackPoint->Draw(dc);
    d.m_whitePoint->Draw(dc);
    for (auto& arrow : d.m_arrows)
        arrow->Draw(dc, false);
    EndControlDraw(d.m_dialog);
    DrawLabel(d.m_dialog, d.m_inputLabel, IDS_CURVES_INPUT);
    DrawLabel(d.m_dialog, d.m_outputLabel, IDS_CURVES_OUTPUT);
    d.m_editor->RepaintReadout();
}

bool Initialise(CCurvesDialog& d)
{
    IEditorDialogShell* shell = Shell();
    Layout(d);
    shell->EnterDialogState(d.m_dialog, CurvesDialogProc);
    CComposition* c = d.m_document ? d.m_document->GetComposition() : nullptr;
    if (!c)
        return false;
    const int colorMode = c->GetColorMode();
    const int n = shell->GetAdjustmentChannelCount(d.m_window);
    const bool composite = shell->HasCompositeChannel(d.m_window) != 0;
    if (n < 1 || n > CURVE_MAX_ENTRIES)
        return false;
    FillEntries(d, colorMode, n, composite);
    SetComboSelection(d.m_dialog, CURVES_CHANNEL, 1);
    d.m_modified.Keep(c);
    CPreviewBox* box = shell->GetPreviewBox();
    d.m_paletteMode =
        shell->IsLivePreviewEnabled() && colorMode == COLOR_MODE_RGB && n == 4 && box;
    const int inputs[5] = {8, 9, 10, 11, 12};
    const int outputs[5] = {13, 14, 15, 16, 17};
    d.m_editor = std::make_unique<CCurveEditor>(d.m_dialog, GRAPH_ORIGIN, GRAPH_SIZE, n, inputs,
                                                outputs, d.m_paletteMode, d.m_window, colorMode,
                                                composite);
    if (!d.m_editor->IsValid())
        return false;
    d.m_editor->SetReadoutBoxes(d.m_inputBox, d.m_outputBox);
    d.m_previewing = true;
    if (d.m_paletteMode)
        box->BeginPreview(CurvesPalettePreviewCallback);
    else
        shell->BeginLivePreview(d.m_window, CurvesDocumentPreviewCallback);
    for (int m = 1; m <= 5; ++m)
    {
        const Picture picture = ModePicture(m);
        d.m_modeButtons.push_back(std::make_unique<CMonoGraphBitmap>(
            d.m_dialog, picture.data(), d.m_layout.m_modeButtons[m - 1]));
        if (!d.m_modeButtons.back()->IsValid())
            return false;
    }
    PressModeButton(d, CURVE_MODE_FREE);
    MakeArrows(d);
    for (auto& arrow : d.m_arrows)
        arrow->SetCallback(OnArrowStep);
    const Picture black = EyedropperPicture(true);
    const Picture white = EyedropperPicture(false);
    d.m_blackPoint =
        std::make_unique<CMonoGraphBitmap>(d.m_dialog, black.data(), d.m_layout.m_blackPoint);
    d.m_whitePoint =
        std::make_unique<CMonoGraphBitmap>(d.m_dialog, white.data(), d.m_layout.m_whitePoint);
    if (!d.m_blackPoint->IsValid() || !d.m_whitePoint->IsValid())
        return false;
    IColorDialogShell* colors = GetColorDialogShell();
    d.m_savedTool = colors->GetCurrentTool();
    d.m_savedPick = colors->GetColorPickCallback();
    d.m_savedCursor = shell->GetEyedropperCursorHook();
    d.m_toolsTaken = true;
    colors->SetCurrentTool(CURVES_EYEDROPPER_TOOL);
    colors->SetColorPickCallback(CurvesEyedropperCallback);
    shell->SetEyedropperCursorHook(CurvesCursorCallback);
    SetTall(d, false);
    CenterWindowOnScreen(d.m_dialog);
    return true;
}

} // namespace

void CurvesEyedropperCallback(int colorMode, const CColor& current, const CColor&, int pressed)
{
    if (!g_curves || !g_curves->m_editor)
        return;
    CCurvesDialog& d = *g_curves;
    if (pressed && (d.m_blackPoint->IsPressed() || d.m_whitePoint->IsPressed()))
        d.m_editor->SetEndsFromSample(colorMode, current);
    else
        d.m_editor->ShowSampleMark(colorMode, current, pressed);
}

void CurvesCursorCallback(int* cursor)
{
    if (!cursor || !g_curves || !g_curves->m_editor)
        return;
    switch (g_curves->m_editor->GetPickMode())
    {
    case CURVE_PICK_NONE:
        *cursor = CURSOR_EYEDROPPER;
        break;
    case CURVE_PICK_BLACK:
        *cursor = CURSOR_BLACK_POINT;
        break;
    case 2:
        *cursor = CURSOR_MID_POINT;
        break;
    case CURVE_PICK_WHITE:
        *cursor = CURSOR_WHITE_POINT;
        break;
    default:
        *cursor = 1;
        break;
    }
}

INT_PTR CALLBACK CurvesDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        if (!g_curves)
            return TRUE;
        CCurvesDialog& d = *g_curves;
        d.m_dialog = dialog;
        d.m_initialising = true;
        const bool made = Initialise(d);
        d.m_initialising = false;
        if (!made)
        {
            MessageBeep(0);
            EndPreview(d, true);
            Shell()->LeaveDialogState(dialog);
            FreeCurvesState();
            DestroyWindow(dialog);
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (g_curves && !g_curves->m_initialising && g_curves->m_editor)
            OnCommand(*g_curves, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_PAINT:
        if (g_curves && g_curves->m_editor && g_curves->m_blackPoint)
        {
            Paint(*g_curves);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEMOVE:
        if (g_curves && g_curves->m_editor)
            g_curves->m_editor->OnMouseMove(CIntPoint(static_cast<short>(LOWORD(lParam)),
                                                      static_cast<short>(HIWORD(lParam))));
        return TRUE;
    case WM_LBUTTONDOWN:
        if (g_curves && g_curves->m_editor && g_curves->m_blackPoint)
            OnButtonDown(*g_curves, CIntPoint(static_cast<short>(LOWORD(lParam)),
                                              static_cast<short>(HIWORD(lParam))));
        return TRUE;
    case WM_SETCURSOR:
        return TRUE;
    default:
    {
        INT_PTR result = 0;
        return HandleDialogCtlColor(wParam, lParam, &result, message);
    }
    }
}

void RegisterCurvesDialog()
{
    if (g_registered)
        return;
    RegisterDialogTemplate(GetModuleHandleA(nullptr), CURVES_TEMPLATE_NAME, &CURVES_TEMPLATE);
    g_registered = true;
}

int ShowCurvesDialog(CDocumentWindow* window)
{
    IEditorDialogShell* shell = Shell();
    CImageDocument* document = shell->GetWindowDocument(window);
    CComposition* c = document ? document->GetComposition() : nullptr;
    if (g_curves || !c || c->GetObjectCount() < 1 || c->GetColorMode() == COLOR_MODE_INDEXED)
    {
        MessageBeep(0);
        return 1;
    }
    RegisterCurvesDialog();
    g_curves = std::make_unique<CCurvesDialog>();
    g_curves->m_window = window;
    g_curves->m_document = document;
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), CURVES_TEMPLATE_NAME,
                                     GetFrameWindow(), CurvesDialogProc, 0);
    if (!dialog)
    {
        g_curves.reset();
        MessageBeep(0);
        return 1;
    }
    if (g_curves)
        ShowWindow(dialog, SW_SHOW);
    return 1;
}

HWND GetCurvesDialog()
{
    return g_curves ? g_curves->m_dialog : nullptr;
}

CCurveEditor* GetCurvesEditor()
{
    return g_curves ? g_curves->m_editor.get() : nullptr;
}

bool GetCurvesDialogLayout(CCurvesDialogLayout* layout)
{
    if (!g_curves || !layout)
        return false;
    *layout = g_curves->m_layout;
    return true;
}
