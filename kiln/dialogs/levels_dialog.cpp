#include "kiln/dialogs/levels_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "kiln/color/color_modes.h"
#include "kiln/dialogs/channel_combo.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/levels_model.h"
#include "kiln/dialogs/object_modified_flags.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/image_rows.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/settings.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/shared_draw.h"

namespace
{

using namespace w32;

const char* const LEVELS_TEMPLATE_NAME = "LEVELS_DIALOG";
const char* const LEVELS_OPTIONS_TEMPLATE_NAME = "LEVELS_OPTIONS_DIALOG";

constexpr int TOOL_EYEDROPPER = 12;
constexpr int CURSOR_EYEDROPPER = 14;
constexpr int CURSOR_BLACK_POINT = 34;
constexpr int CURSOR_WHITE_POINT = 36;

constexpr int LABEL_INPUT = 18;
constexpr int LABEL_OUTPUT = 19;
constexpr int LABEL_GAMMA = 20;
constexpr int LABEL_CHANNEL = 21;

// The layout, in client pixels.
constexpr int MARGIN = 15;
constexpr int HISTOGRAM_WIDTH = 256;
constexpr int HISTOGRAM_HEIGHT = LEVELS_HISTOGRAM_BOTTOM - LEVELS_HISTOGRAM_TOP;
constexpr int BOX_WIDTH = 40;
constexpr int BOX_HEIGHT = 20;
constexpr int LABEL_WIDTH = 40;
constexpr int INPUT_ROW = 170;
constexpr int RAMP_TOP = INPUT_ROW + BOX_HEIGHT + 20;
constexpr int RAMP_HEIGHT = 8;
constexpr int OUTPUT_SLIDER_TOP = 223;
constexpr int OUTPUT_ROW = OUTPUT_SLIDER_TOP + 14;
constexpr int CHANNEL_ROW = OUTPUT_ROW + BOX_HEIGHT + 10;
constexpr int BUTTON_LEFT = 316;
constexpr int BUTTON_WIDTH = 80;
constexpr int BUTTON_HEIGHT = 25;
constexpr int CLIENT_WIDTH = BUTTON_LEFT + BUTTON_WIDTH + MARGIN;
constexpr int CLIENT_HEIGHT = CHANNEL_ROW + 22 + MARGIN;

static_assert(OUTPUT_SLIDER_TOP == RAMP_TOP + RAMP_HEIGHT + 5,
              "the output slider lies 5 below the grey ramp");

constexpr DWORD MODELESS_STYLE =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD MODAL_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

// Places in dialog units are rough: the initialisation puts every control at its pixel place.
const DialogItem LEVELS_ITEMS[] = {
    DlgControl("static", "", LEVELS_HISTOGRAM_FRAME, WS_VISIBLE | SS_BLACKFRAME, 10, 13, 190, 86),
    DlgLText("Input:", LABEL_INPUT, 20, 113, 26, 8),
    DlgEditText(LEVELS_INPUT_BLACK, 47, 112, 26, 12, ES_AUTOHSCROLL),
    DlgEditText(LEVELS_INPUT_WHITE, 77, 112, 26, 12, ES_AUTOHSCROLL),
    DlgRText("Gamma:", LABEL_GAMMA, 125, 113, 36, 8),
    DlgEditText(LEVELS_GAMMA, 164, 112, 26, 12, ES_AUTOHSCROLL),
    DlgLText("Output:", LABEL_OUTPUT, 20, 158, 26, 8),
    DlgEditText(LEVELS_OUTPUT_BLACK, 47, 157, 26, 12, ES_AUTOHSCROLL),
    DlgEditText(LEVELS_OUTPUT_WHITE, 77, 157, 26, 12, ES_AUTOHSCROLL),
    DlgLText("Channel:", LABEL_CHANNEL, 20, 178, 30, 8),
    DlgComboBox(LEVELS_CHANNEL, 52, 176, 70, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgDefPushButton("OK", IDOK, 210, 13, 53, 16),
    DlgPushButton("Cancel", IDCANCEL, 210, 33, 53, 16),
    DlgPushButton("Load...", LEVELS_LOAD, 210, 60, 53, 16),
    DlgPushButton("Save...", LEVELS_SAVE, 210, 80, 53, 16),
    DlgPushButton("Auto...", LEVELS_AUTO, 210, 106, 53, 16),
    DlgPushButton("Options...", LEVELS_OPTIONS, 210, 153, 53, 16),
};
const DialogTemplate LEVELS_TEMPLATE{"Levels",       MODELESS_STYLE, 0, 0, 274, 200,
                                     "MS Sans Serif", 8,             LEVELS_ITEMS,
                                     std::size(LEVELS_ITEMS)};

const DialogItem OPTIONS_ITEMS[] = {
    DlgLText("Black Point Cutoff:", 3, 10, 12, 70, 8),
    DlgEditText(LEVELS_OPTIONS_BLACK, 84, 10, 30, 12, ES_AUTOHSCROLL),
    DlgLText("White Point Cutoff:", 6, 10, 30, 70, 8),
    DlgEditText(LEVELS_OPTIONS_WHITE, 84, 28, 30, 12, ES_AUTOHSCROLL),
    DlgDefPushButton("OK", IDOK, 124, 9, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 124, 27, 50, 14),
};
const DialogTemplate OPTIONS_TEMPLATE{"Levels Options", MODAL_STYLE,   0, 0, 184, 50,
                                      "MS Sans Serif",  8,             OPTIONS_ITEMS,
                                      std::size(OPTIONS_ITEMS)};

void RegisterLevelsTemplates()
{
    static bool registered = false;
    if (registered)
        return;
    HINSTANCE module = GetModuleHandleA(nullptr);
    RegisterDialogTemplate(module, LEVELS_TEMPLATE_NAME, &LEVELS_TEMPLATE);
    RegisterDialogTemplate(module, LEVELS_OPTIONS_TEMPLATE_NAME, &OPTIONS_TEMPLATE);
    registered = true;
}

// The eyedropper pictures, 16 x 16 one-bit (1 black): a pipette from the lower left to the
// upper right, its tip filled for the black point and outlined for the white point.
std::vector<std::uint8_t> EyedropperBits(bool filledTip)
{
    bool on[16][16] = {};
    // The bulb.
    for (int y = 1; y <= 4; ++y)
        for (int x = 11; x <= 14; ++x)
            on[y][x] = true;
    // The tube: two diagonal lines.
    for (int i = 0; i < 8; ++i)
    {
        on[11 - i][4 + i] = true;
        on[12 - i][5 + i] = true;
    }
    // The tip.
    for (int y = 11; y <= 14; ++y)
        for (int x = 1; x <= 4; ++x)
            on[y][x] = filledTip || y == 11 || y == 14 || x == 1 || x == 4;
    std::vector<std::uint8_t> bits(32, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (on[y][x])
                bits[(y * 16 + x) / 8] |= static_cast<std::uint8_t>(0x80 >> ((y * 16 + x) % 8));
    return bits;
}

struct CLevelsDialog
{
    HWND m_dialog = nullptr;
    CDocumentWindow* m_window = nullptr;
    CLevelsModel m_model;
    CChannelSelection m_selection;
    int m_current = 0;
    bool m_palette = false;
    bool m_initialising = true;
    bool m_writingBoxes = false;
    bool m_failed = false;
    bool m_previewing = false;
    bool m_adjusted = false;
    int m_blackCutoff = LEVELS_DEFAULT_BLACK_CUTOFF;
    int m_whiteCutoff = LEVELS_DEFAULT_WHITE_CUTOFF;
    std::unique_ptr<CLevelsSlider> m_input;
    std::unique_ptr<CLevelsSlider> m_output;
    std::unique_ptr<CMonoGraphBitmap> m_blackButton;
    std::unique_ptr<CMonoGraphBitmap> m_whiteButton;
    std::vector<std::uint8_t> m_ramp;
    bool m_callbacksInstalled = false;
    int m_savedTool = 0;
    ColorPickCallback m_savedPick = nullptr;
    void (*m_savedCursor)(int*) = nullptr;
    // Each object's changed flag when the dialog opened, given back on Cancel.
    CObjectModifiedFlags m_modified;
};

std::unique_ptr<CLevelsDialog> g_levels;

IEditorDialogShell* Shell()
{
    return GetEditorDialogShell();
}

CComposition* CompositionOf(CDocumentWindow* window)
{
    IEditorDialogShell* shell = Shell();
    CImageDocument* document = shell ? shell->GetWindowDocument(window) : nullptr;
    return document ? document->GetComposition() : nullptr;
}

// ---- drawing ----

void DrawHistogram(CLevelsDialog& d, HDC dc)
{
    RECT area{LEVELS_HISTOGRAM_LEFT, LEVELS_HISTOGRAM_TOP,
              LEVELS_HISTOGRAM_LEFT + HISTOGRAM_WIDTH, LEVELS_HISTOGRAM_BOTTOM};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const long* counts = d.m_model.GetHistogram(d.m_current);
    double sum = 0.0;
    for (int i = 0; i < 256; ++i)
        sum += static_cast<double>(counts[i]);
    if (!(sum > 0.0))
        return;
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    // Ink runs the other way: CMYK columns go from bin 255 at the left.
    const bool reversed = d.m_model.GetColorMode() == COLOR_MODE_CMYK;
    for (int x = 0; x < 256; ++x)
    {
        const double f = std::min(static_cast<double>(counts[reversed ? 255 - x : x]) / sum, 0.015);
        const int h = static_cast<int>(f / 0.015 * HISTOGRAM_HEIGHT);
        if (h <= 0)
            continue;
        MoveToEx(dc, LEVELS_HISTOGRAM_LEFT + x, LEVELS_HISTOGRAM_BOTTOM - 1, nullptr);
        LineTo(dc, LEVELS_HISTOGRAM_LEFT + x, LEVELS_HISTOGRAM_BOTTOM - 1 - h);
    }
    SelectObject(dc, old);
}

void DrawRamp(CLevelsDialog& d, HDC dc)
{
    if (d.m_ramp.empty())
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 256;
    info.bmiHeader.biHeight = -RAMP_HEIGHT;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, LEVELS_HISTOGRAM_LEFT, RAMP_TOP, 256, RAMP_HEIGHT, 0, 0, 0, RAMP_HEIGHT,
                      d.m_ramp.data(), &info, DIB_RGB_COLORS);
}

void DrawAll(CLevelsDialog& d, HDC dc)
{
    if (!dc)
        return;
    DrawHistogram(d, dc);
    if (d.m_input)
        d.m_input->Draw(dc);
    DrawRamp(d, dc);
    if (d.m_output)
        d.m_output->Draw(dc);
    if (d.m_blackButton)
        d.m_blackButton->Draw(dc);
    if (d.m_whiteButton)
        d.m_whiteButton->Draw(dc);
}

void Redraw(CLevelsDialog& d)
{
    HDC dc = GetDC(d.m_dialog);
    DrawAll(d, dc);
    ReleaseDC(d.m_dialog, dc);
}

// ---- entries, boxes and the preview ----

void WriteBox(CLevelsDialog& d, int id, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetDialogItemTextIfChanged(d.m_dialog, id, text);
}

void WriteGammaBox(CLevelsDialog& d, double gamma)
{
    // Truncated to two decimals.
    const double shown = std::trunc(gamma * 100.0 + 1e-9) / 100.0;
    double oldValue = 0.0;
    if (GetDialogItemDouble(d.m_dialog, LEVELS_GAMMA, &oldValue) && oldValue == shown)
        return;
    SetDialogItemFloat(d.m_dialog, LEVELS_GAMMA, shown);
}

void ShowEntry(CLevelsDialog& d)
{
    const CLevelsEntry& e = d.m_model.GetEntry(d.m_current);
    d.m_writingBoxes = true;
    // Ends first opened wide, so that neither new end is held back by an old one.
    d.m_input->SetBlack(0);
    d.m_input->SetWhite(255);
    d.m_input->SetWhite(e.m_inputWhite);
    d.m_input->SetBlack(e.m_inputBlack);
    d.m_input->SetGammaMarker(
        GammaMarkerFor(d.m_input->GetBlack(), d.m_input->GetWhite(), e.m_gamma));
    d.m_output->SetBlack(e.m_outputBlack);
    d.m_output->SetWhite(e.m_outputWhite);
    WriteBox(d, LEVELS_INPUT_BLACK, d.m_input->GetBlack());
    WriteBox(d, LEVELS_INPUT_WHITE, d.m_input->GetWhite());
    WriteBox(d, LEVELS_OUTPUT_BLACK, d.m_output->GetBlack());
    WriteBox(d, LEVELS_OUTPUT_WHITE, d.m_output->GetWhite());
    WriteGammaBox(d, e.m_gamma);
    d.m_writingBoxes = false;
    Redraw(d);
}

// True when the table changed.
bool RebuildCurrent(CLevelsDialog& d)
{
    const std::uint8_t* table = d.m_model.GetTables().GetTable(d.m_current);
    std::uint8_t before[256];
    std::memcpy(before, table, sizeof before);
    d.m_model.RebuildTableFromSliders(d.m_current, d.m_input->GetBlack(),
                                      d.m_input->GetGammaMarker(), d.m_input->GetWhite(),
                                      d.m_output->GetBlack(), d.m_output->GetWhite());
    return std::memcmp(before, table, sizeof before) != 0;
}

void RefreshPreview(CLevelsDialog& d)
{
    if (!d.m_previewing)
        return;
    if (d.m_palette)
    {
        if (CPreviewBox* box = Shell()->GetPreviewBox())
            box->Refresh();
    }
    else
        Shell()->UpdateLivePreview(d.m_window);
    d.m_adjusted = true;
}

// The document's preview: the entry tables through the window, which folds the composite
// table into the channels' own.
void DocumentPreview(CDocumentWindow* window)
{
    if (g_levels)
        Shell()->ApplyChannelTables(window, g_levels->m_model.GetTables());
}

// The Preview palette's picture is RGB: the three channels' combined tables and a fourth that
// is never used, recorded on the preview object.
void PalettePreview(CObjectLayer* preview)
{
    if (!g_levels || !preview)
        return;
    CChannelLutSet combined(3);
    CChannelLutSet tables(4);
    if (!combined.IsValid() || !tables.IsValid())
        return;
    g_levels->m_model.CombineTables(&combined);
    tables.Clear();
    for (int c = 0; c < 3; ++c)
        std::memcpy(tables.GetTable(c), combined.GetTable(c), LUT_ENTRIES);
    struct
    {
        std::int16_t m_indices[32];
        std::int16_t m_count;
    } block{};
    static_assert(sizeof block == 66, "the recorded block is 66 bytes");
    block.m_count = 4;
    CLookupTableStore* store = preview->GetLookupTables();
    if (!store || !store->InternTables(tables, block.m_indices))
        return;
    preview->RecordOperation(OP_APPLY_CHANNEL_TABLES, &block, static_cast<int>(sizeof block));
}

// ---- the eyedropper ----

void OnLevelsPick(int mode, const CColor& color, const CColor& older, int flag)
{
    if (!flag || !g_levels)
        return;
    CLevelsDialog& d = *g_levels;
    int white = -1;
    if (d.m_blackButton && d.m_blackButton->IsPressed())
        white = 0;
    else if (d.m_whiteButton && d.m_whiteButton->IsPressed())
        white = 1;
    if (white < 0)
        return;
    // Once the document shows an adjustment, the colour under it is the adjusted one: the
    // object's colour one step earlier is the one the user points at. The Preview palette
    // leaves the document as it was.
    const CColor& sample = !d.m_palette && d.m_adjusted ? older : color;
    d.m_model.PickPoint(white, mode, sample);
    ShowEntry(d);
    RefreshPreview(d);
}

void LevelsCursor(int* cursor)
{
    if (!cursor)
        return;
    *cursor = CURSOR_EYEDROPPER;
    if (!g_levels)
        return;
    if (g_levels->m_blackButton && g_levels->m_blackButton->IsPressed())
        *cursor = CURSOR_BLACK_POINT;
    else if (g_levels->m_whiteButton && g_levels->m_whiteButton->IsPressed())
        *cursor = CURSOR_WHITE_POINT;
}

// ---- opening and closing ----

void Place(HWND dialog, int id, int x, int y, int width, int height)
{
    if (HWND item = GetDlgItem(dialog, id))
        MoveWindow(item, x, y, width, height, FALSE);
}

void PlaceControls(HWND dialog)
{
    Place(dialog, LEVELS_HISTOGRAM_FRAME, MARGIN, 20, 286, LEVELS_HISTOGRAM_BOTTOM + 10 - 20);
    const int boxesLeft = LEVELS_HISTOGRAM_LEFT + LABEL_WIDTH;
    Place(dialog, LABEL_INPUT, LEVELS_HISTOGRAM_LEFT, INPUT_ROW + 3, LABEL_WIDTH - 2, 16);
    Place(dialog, LEVELS_INPUT_BLACK, boxesLeft, INPUT_ROW, BOX_WIDTH, BOX_HEIGHT);
    Place(dialog, LEVELS_INPUT_WHITE, boxesLeft + BOX_WIDTH + 5, INPUT_ROW, BOX_WIDTH, BOX_HEIGHT);
    const int gammaLeft = LEVELS_HISTOGRAM_LEFT + HISTOGRAM_WIDTH - BOX_WIDTH;
    Place(dialog, LEVELS_GAMMA, gammaLeft, INPUT_ROW, BOX_WIDTH, BOX_HEIGHT);
    Place(dialog, LABEL_GAMMA, gammaLeft - 5 - 50, INPUT_ROW + 3, 50, 16);
    Place(dialog, LABEL_OUTPUT, LEVELS_HISTOGRAM_LEFT, OUTPUT_ROW + 3, LABEL_WIDTH - 2, 16);
    Place(dialog, LEVELS_OUTPUT_BLACK, boxesLeft, OUTPUT_ROW, BOX_WIDTH, BOX_HEIGHT);
    Place(dialog, LEVELS_OUTPUT_WHITE, boxesLeft + BOX_WIDTH + 5, OUTPUT_ROW, BOX_WIDTH,
          BOX_HEIGHT);
    Place(dialog, LABEL_CHANNEL, LEVELS_HISTOGRAM_LEFT, CHANNEL_ROW + 3, 55, 16);
    Place(dialog, LEVELS_CHANNEL, LEVELS_HISTOGRAM_LEFT + 60, CHANNEL_ROW, 110, 120);
    const int buttons[][2] = {{IDOK, 20},         {IDCANCEL, 50},    {LEVELS_LOAD, 90},
                              {LEVELS_SAVE, 120}, {LEVELS_AUTO, 160}, {LEVELS_OPTIONS, 230}};
    for (const auto& b : buttons)
        Place(dialog, b[0], BUTTON_LEFT, b[1], BUTTON_WIDTH, BUTTON_HEIGHT);
    // The window holds the client area with the system's frame and caption.
    RECT r{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The selection the channel list names: with several objects every channel of the mode, as
// the entries are.
CChannelSelection ListedSelection(const CChannelSelection& s)
{
    CChannelSelection listed = s;
    if (s.m_selectedObjects > 1)
    {
        const int n = GetModeChannelCount(s.m_mode);
        listed.m_channelCount = n;
        listed.m_selectedChannels = n >= 32 ? ~0u : (1u << n) - 1;
    }
    return listed;
}

void RestoreCallbacks(CLevelsDialog& d)
{
    if (!d.m_callbacksInstalled)
        return;
    IColorDialogShell* colors = GetColorDialogShell();
    colors->SetCurrentTool(d.m_savedTool);
    colors->SetColorPickCallback(d.m_savedPick);
    Shell()->SetEyedropperCursorHook(d.m_savedCursor);
    d.m_callbacksInstalled = false;
}

bool InitDialog(CLevelsDialog& d, HWND dialog)
{
    d.m_dialog = dialog;
    IEditorDialogShell* shell = Shell();
    d.m_blackCutoff = ReadSettingInt(IDS_KEY_LEVEL_BLACK_PT, LEVELS_DEFAULT_BLACK_CUTOFF);
    d.m_whiteCutoff = ReadSettingInt(IDS_KEY_LEVEL_WHITE_PT, LEVELS_DEFAULT_WHITE_CUTOFF);
    PlaceControls(dialog);
    d.m_input.reset(new CLevelsSlider(dialog, LEVELS_INPUT_SLIDER, LEVELS_INPUT_BLACK, 0,
                                      LEVELS_INPUT_WHITE, true));
    d.m_output.reset(new CLevelsSlider(dialog, LEVELS_OUTPUT_SLIDER, LEVELS_OUTPUT_BLACK, 0,
                                       LEVELS_OUTPUT_WHITE, false));
    FillChannelComboFrom(dialog, LEVELS_CHANNEL, ListedSelection(d.m_selection));
    SetComboSelection(dialog, LEVELS_CHANNEL, 1);
    d.m_current = 0;
    SetDialogItemFloat(dialog, LEVELS_GAMMA, 1.0);
    d.m_palette = shell->IsLivePreviewEnabled() && shell->GetPreviewBox() &&
                  d.m_model.GetColorMode() == COLOR_MODE_RGB && d.m_model.GetEntryCount() == 4;
    d.m_model.SumCompositeHistogram();
    d.m_ramp.assign(256 * RAMP_HEIGHT * 3, 0);
    for (int y = 0; y < RAMP_HEIGHT; ++y)
        for (int x = 0; x < 256; ++x)
            for (int c = 0; c < 3; ++c)
                d.m_ramp[(y * 256 + x) * 3 + c] = static_cast<std::uint8_t>(x);
    const std::vector<std::uint8_t> black = EyedropperBits(true);
    const std::vector<std::uint8_t> white = EyedropperBits(false);
    d.m_blackButton.reset(new CMonoGraphBitmap(dialog, black.data(), LEVELS_BLACK_POINT_BUTTON));
    d.m_whiteButton.reset(new CMonoGraphBitmap(dialog, white.data(), LEVELS_WHITE_POINT_BUTTON));
    if (!d.m_blackButton->IsValid() || !d.m_whiteButton->IsValid())
        return false;

    IColorDialogShell* colors = GetColorDialogShell();
    d.m_savedTool = colors->GetCurrentTool();
    d.m_savedPick = colors->GetColorPickCallback();
    d.m_savedCursor = shell->GetEyedropperCursorHook();
    d.m_callbacksInstalled = true;
    colors->SetCurrentTool(TOOL_EYEDROPPER);
    colors->SetColorPickCallback(OnLevelsPick);
    shell->SetEyedropperCursorHook(LevelsCursor);
    CenterWindowOnScreen(dialog);

    d.m_modified.Keep(CompositionOf(d.m_window));
    d.m_previewing = true;
    if (d.m_palette)
        shell->GetPreviewBox()->BeginPreview(PalettePreview);
    else
        shell->BeginLivePreview(d.m_window, DocumentPreview);
    return true;
}

// Frees the state; the callers have ended the preview.
void CloseDialog(bool confirmed)
{
    std::unique_ptr<CLevelsDialog> d = std::move(g_levels);
    IEditorDialogShell* shell = Shell();
    RestoreCallbacks(*d);
    if (confirmed)
        shell->UpdateMenus();
    const HWND dialog = d->m_dialog;
    shell->LeaveDialogState(dialog);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (confirmed)
        shell->UpdateWindowNow(d->m_window);
}

void Confirm(CLevelsDialog& d)
{
    SetFocus(d.m_dialog);
    IEditorDialogShell* shell = Shell();
    d.m_previewing = false;
    // The edit begins only now, so that a cancelled dialog keeps the document's undo. Beginning
    // it clears the document's undo record, which can take the objects' steps with it (a mode
    // change's does), so the previewed step is taken back first and the tables recorded after.
    if (d.m_palette)
    {
        if (CPreviewBox* box = shell->GetPreviewBox())
            box->EndPreview();
    }
    else
        shell->EndLivePreview(d.m_window, 1);
    shell->BeginAdjustmentEdit(d.m_window);
    shell->ApplyChannelTables(d.m_window, d.m_model.GetTables());
    CloseDialog(true);
}

void Cancel(CLevelsDialog& d)
{
    IEditorDialogShell* shell = Shell();
    d.m_previewing = false;
    if (d.m_palette)
    {
        if (CPreviewBox* box = shell->GetPreviewBox())
            box->EndPreview();
    }
    else
    {
        shell->EndLivePreview(d.m_window, 1);
        // The preview's steps marked the objects changed; taken back, they are as they were.
        d.m_modified.Restore(CompositionOf(d.m_window));
    }
    CloseDialog(false);
}

// ---- commands ----

void OnChannel(CLevelsDialog& d)
{
    const int entry = GetComboSelection(d.m_dialog, LEVELS_CHANNEL) - 1;
    if (entry < 0 || entry >= d.m_model.GetEntryCount() || entry == d.m_current)
        return;
    d.m_current = entry;
    ShowEntry(d);
    if (RebuildCurrent(d))
        RefreshPreview(d);
    SelectDialogItemText(d.m_dialog, LEVELS_INPUT_BLACK);
}

void OnPointBox(CLevelsDialog& d, int id)
{
    int value = 0;
    if (!GetDialogItemInteger(d.m_dialog, id, &value))
        return;
    const bool input = id == LEVELS_INPUT_BLACK || id == LEVELS_INPUT_WHITE;
    const bool black = id == LEVELS_INPUT_BLACK || id == LEVELS_OUTPUT_BLACK;
    CLevelsSlider& slider = input ? *d.m_input : *d.m_output;
    if (value == (black ? slider.GetBlack() : slider.GetWhite()))
        return;
    if (black)
        slider.SetBlack(value);
    else
        slider.SetWhite(value);
    CLevelsEntry& e = d.m_model.GetEntry(d.m_current);
    if (input)
    {
        e.m_inputBlack = slider.GetBlack();
        e.m_inputWhite = slider.GetWhite();
    }
    else
    {
        e.m_outputBlack = slider.GetBlack();
        e.m_outputWhite = slider.GetWhite();
    }
    RebuildCurrent(d);
    Redraw(d);
    RefreshPreview(d);
}

void OnGammaBox(CLevelsDialog& d)
{
    double typed = 0.0;
    if (!GetDialogItemDouble(d.m_dialog, LEVELS_GAMMA, &typed))
        return;
    // A gamma of 0 or less cannot place the marker; the tables' floor holds for the box too.
    const double gamma = LimitLevelsGamma(typed);
    CLevelsEntry& e = d.m_model.GetEntry(d.m_current);
    if (gamma == e.m_gamma)
        return;
    e.m_gamma = gamma;
    d.m_input->SetGammaMarker(
        GammaMarkerFor(d.m_input->GetBlack(), d.m_input->GetWhite(), gamma));
    RebuildCurrent(d);
    Redraw(d);
    RefreshPreview(d);
}

void OnLoad(CLevelsDialog& d)
{
    char path[MAX_PATH] = "";
    if (GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_LEVELS, 0, path, sizeof path))
    {
        int file = NO_FILE;
        if (FileOpen(&file, path, OPEN_READ))
        {
            const int result = d.m_model.Load(file);
            FileClose(file);
            if (result == FILE_OK)
            {
                ShowEntry(d);
                RefreshPreview(d);
            }
        }
    }
    SetFocus(d.m_dialog);
}

void OnSave(CLevelsDialog& d)
{
    char path[MAX_PATH] = "";
    if (GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_LEVELS, 1, path, sizeof path))
    {
        std::vector<CLevelsEntry> entries;
        for (int i = 0; i < d.m_model.GetEntryCount(); ++i)
            entries.push_back(d.m_model.GetEntry(i));
        if (WriteLevelsFilePath(path, entries.data(), static_cast<int>(entries.size())) ==
            FILE_OK)
            SetFileTypeInfo(path, FILE_FORMAT_LEVELS);
    }
    SetFocus(d.m_dialog);
}

void OnAuto(CLevelsDialog& d)
{
    d.m_model.AutoLevels(d.m_current, d.m_blackCutoff, d.m_whiteCutoff);
    ShowEntry(d);
    RefreshPreview(d);
}

void OnOptions(CLevelsDialog& d)
{
    if (ShowLevelsOptionsDialog())
    {
        d.m_blackCutoff = ReadSettingInt(IDS_KEY_LEVEL_BLACK_PT, LEVELS_DEFAULT_BLACK_CUTOFF);
        d.m_whiteCutoff = ReadSettingInt(IDS_KEY_LEVEL_WHITE_PT, LEVELS_DEFAULT_WHITE_CUTOFF);
    }
    SetFocus(d.m_dialog);
}

void OnCommand(CLevelsDialog& d, int id)
{
    switch (id)
    {
    case IDOK:
        Confirm(d);
        break;
    case IDCANCEL:
        Cancel(d);
        break;
    case LEVELS_LOAD:
        OnLoad(d);
        break;
    case LEVELS_SAVE:
        OnSave(d);
        break;
    case LEVELS_AUTO:
        OnAuto(d);
        break;
    case LEVELS_OPTIONS:
        OnOptions(d);
        break;
    case LEVELS_CHANNEL:
        OnChannel(d);
        break;
    case LEVELS_INPUT_BLACK:
    case LEVELS_INPUT_WHITE:
    case LEVELS_OUTPUT_BLACK:
    case LEVELS_OUTPUT_WHITE:
        OnPointBox(d, id);
        break;
    case LEVELS_GAMMA:
        OnGammaBox(d);
        break;
    default:
        break;
    }
}

void OnButtonDown(CLevelsDialog& d, CIntPoint point)
{
    if (d.m_blackButton->HitTest(point))
    {
        d.m_blackButton->Press();
        d.m_whiteButton->Release();
    }
    else if (d.m_whiteButton->HitTest(point))
    {
        d.m_whiteButton->Press();
        d.m_blackButton->Release();
    }
    else
    {
        d.m_blackButton->Release();
        d.m_whiteButton->Release();
    }
    Redraw(d);
    CLevelsEntry& e = d.m_model.GetEntry(d.m_current);
    if (d.m_input->TrackMouse(point))
    {
        e.m_inputBlack = d.m_input->GetBlack();
        e.m_inputWhite = d.m_input->GetWhite();
        e.m_gamma = GammaOfMarker(e.m_inputBlack, d.m_input->GetGammaMarker(), e.m_inputWhite);
        d.m_writingBoxes = true;
        WriteGammaBox(d, e.m_gamma);
        d.m_writingBoxes = false;
    }
    else if (d.m_output->TrackMouse(point))
    {
        e.m_outputBlack = d.m_output->GetBlack();
        e.m_outputWhite = d.m_output->GetWhite();
    }
    else
        return;
    RebuildCurrent(d);
    Redraw(d);
    RefreshPreview(d);
}

INT_PTR CALLBACK LevelsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        if (!g_levels)
            return TRUE;
        g_levels->m_initialising = true;
        if (!InitDialog(*g_levels, dialog))
            g_levels->m_failed = true;
        g_levels->m_initialising = false;
        return TRUE;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        if (g_levels && g_levels->m_dialog == dialog)
            DrawAll(*g_levels, dc);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
        if (g_levels && g_levels->m_dialog == dialog && !g_levels->m_initialising)
        {
            OnButtonDown(*g_levels, CIntPoint(static_cast<short>(LOWORD(lParam)),
                                              static_cast<short>(HIWORD(lParam))));
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        if (g_levels && g_levels->m_dialog == dialog && !g_levels->m_initialising &&
            !g_levels->m_writingBoxes)
        {
            OnCommand(*g_levels, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
    {
        INT_PTR result = 0;
        if (HandleDialogCtlColor(wParam, lParam, &result, message))
            return result;
        return FALSE;
    }
    }
}

INT_PTR CALLBACK LevelsOptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetDialogItemInt(dialog, LEVELS_OPTIONS_BLACK,
                         ReadSettingInt(IDS_KEY_LEVEL_BLACK_PT, LEVELS_DEFAULT_BLACK_CUTOFF));
        SetDialogItemInt(dialog, LEVELS_OPTIONS_WHITE,
                         ReadSettingInt(IDS_KEY_LEVEL_WHITE_PT, LEVELS_DEFAULT_WHITE_CUTOFF));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
        {
            SetFocus(dialog);
            WriteSettingInt(IDS_KEY_LEVEL_BLACK_PT,
                            static_cast<int>(GetDialogItemLong(dialog, LEVELS_OPTIONS_BLACK)));
            WriteSettingInt(IDS_KEY_LEVEL_WHITE_PT,
                            static_cast<int>(GetDialogItemLong(dialog, LEVELS_OPTIONS_WHITE)));
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL)
        {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
    {
        INT_PTR result = 0;
        if (HandleDialogCtlColor(wParam, lParam, &result, message))
            return result;
        return FALSE;
    }
    }
}

// The entries of the window's selection: the composite first when there is one, then the
// selected channels in order (every channel of the mode for several objects).
bool SetUpEntries(CLevelsDialog& d)
{
    IEditorDialogShell* shell = Shell();
    if (!shell->GetLevelsChannelSelection(d.m_window, &d.m_selection))
        return false;
    const int composite = shell->HasCompositeChannel(d.m_window) ? 1 : 0;
    const int count = shell->GetAdjustmentChannelCount(d.m_window);
    const int channelEntries = count - composite;
    if (channelEntries < 1 || count > LEVELS_MAX_ENTRIES)
        return false;
    int channels[LEVELS_MAX_ENTRIES] = {};
    int listed = 0;
    const CChannelSelection listedSelection = ListedSelection(d.m_selection);
    const int total = std::clamp(listedSelection.m_selectedObjects > 1
                                     ? GetModeChannelCount(listedSelection.m_mode)
                                     : listedSelection.m_channelCount,
                                 0, 32);
    for (int c = 0; c < total && listed < LEVELS_MAX_ENTRIES; ++c)
        if (listedSelection.m_selectedChannels & (1u << c))
            channels[listed++] = c;
    // The window's count holds: an object whose channels are not told by a tile yet has all.
    if (listed != channelEntries)
        for (int k = 0; k < channelEntries; ++k)
            channels[k] = k;
    return d.m_model.Setup(d.m_selection.m_mode, composite, channels, channelEntries) != 0;
}

} // namespace

int ShowLevelsDialog(CDocumentWindow* window)
{
    IEditorDialogShell* shell = Shell();
    if (!shell || !window || g_levels)
        return 1;
    std::unique_ptr<CLevelsDialog> d(new CLevelsDialog);
    d->m_window = window;
    CChannelSelection selection;
    if (shell->GetLevelsChannelSelection(window, &selection) &&
        selection.m_mode == COLOR_MODE_INDEXED)
    {
        MessageBeep(0);
        return 1;
    }
    if (!SetUpEntries(*d))
        return 1;
    // The histograms of the channel entries, before anything is shown.
    const int composite = d->m_model.HasComposite();
    const int channelEntries = d->m_model.GetEntryCount() - composite;
    int channels[LEVELS_MAX_ENTRIES];
    long* histograms[LEVELS_MAX_ENTRIES];
    for (int k = 0; k < channelEntries; ++k)
    {
        channels[k] = d->m_model.GetEntryChannel(k + composite);
        histograms[k] = d->m_model.GetHistogram(k + composite);
    }
    int cancelled = 0;
    if (!shell->ComputeLevelsHistograms(window, channels, channelEntries, histograms, &cancelled) ||
        cancelled)
        return 1;

    RegisterLevelsTemplates();
    g_levels = std::move(d);
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), LEVELS_TEMPLATE_NAME,
                                     GetFrameWindow(), LevelsDialogProc, 0);
    if (!dialog || !g_levels || g_levels->m_failed)
    {
        // The half-made dialog goes before the application ever knew of it.
        if (g_levels)
        {
            if (g_levels->m_previewing)
            {
                if (g_levels->m_palette)
                    shell->GetPreviewBox()->EndPreview();
                else
                    shell->EndLivePreview(window, 1);
            }
            RestoreCallbacks(*g_levels);
        }
        g_levels.reset();
        if (dialog && IsWindow(dialog))
            DestroyWindow(dialog);
        return 1;
    }
    shell->EnterDialogState(dialog, LevelsDialogProc);
    return 1;
}

int ShowLevelsOptionsDialog()
{
    RegisterLevelsTemplates();
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), LEVELS_OPTIONS_TEMPLATE_NAME,
                                           GetActiveWindow(), LevelsOptionsProc, 0);
    return result == 1 ? 1 : 0;
}

HWND GetLevelsDialog()
{
    return g_levels ? g_levels->m_dialog : nullptr;
}

const CLevelsModel* GetLevelsDialogModel()
{
    return g_levels ? &g_levels->m_model : nullptr;
}

int GetLevelsDialogEntry()
{
    return g_levels ? g_levels->m_current : -1;
}

void GetLevelsDialogSliders(int input[3], int output[2])
{
    if (!g_levels || !g_levels->m_input)
        return;
    input[0] = g_levels->m_input->GetBlack();
    input[1] = g_levels->m_input->GetGammaMarker();
    input[2] = g_levels->m_input->GetWhite();
    output[0] = g_levels->m_output->GetBlack();
    output[1] = g_levels->m_output->GetWhite();
}
