#include "kiln/tools/text_tool.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/string_items.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tools/text_raster.h"
#include "kiln/ui/dialog_items.h"

#include <cstring>
#include <iterator>

namespace
{

using namespace w32;

const char* const TEXT_TEMPLATE_NAME = "TEXT_DIALOG";

constexpr DWORD MODAL_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD LIST_STYLE = CBS_DROPDOWNLIST | WS_VSCROLL;
constexpr DWORD TEXT_STYLE = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;

const DialogItem TEXT_ITEMS[] = {
    DlgLText("Font:", -1, 7, 9, 20, 8),
    DlgComboBox(TEXT_ITEM_FONT, 30, 7, 130, 120, LIST_STYLE),
    DlgLText("Size:", -1, 168, 9, 18, 8),
    DlgEditText(TEXT_ITEM_SIZE, 188, 7, 24, 12, ES_AUTOHSCROLL),
    DlgComboBox(TEXT_ITEM_UNIT, 214, 7, 36, 50, LIST_STYLE),
    DlgLText("Border:", -1, 7, 27, 26, 8),
    DlgEditText(TEXT_ITEM_BORDER, 35, 25, 24, 12, ES_AUTOHSCROLL),
    DlgLText("pixels", -1, 62, 27, 24, 8),
    DlgLText("  Style", -1, 7, 45, 40, 8),
    DlgAutoCheckBox("Bold", TEXT_ITEM_BOLD, 10, 56, 60, 10),
    DlgAutoCheckBox("Italic", TEXT_ITEM_ITALIC, 10, 68, 60, 10),
    DlgAutoCheckBox("Underline", TEXT_ITEM_UNDERLINE, 10, 80, 60, 10),
    DlgAutoCheckBox("Anti Aliased", TEXT_ITEM_ANTIALIASED, 10, 92, 60, 10),
    DlgLText("  Align", -1, 90, 45, 40, 8),
    DlgAutoRadioButton("Left", TEXT_ITEM_LEFT, 93, 56, 50, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("Center", TEXT_ITEM_CENTER, 93, 68, 50, 10),
    DlgAutoRadioButton("Right", TEXT_ITEM_RIGHT, 93, 80, 50, 10),
    DlgDefPushButton("OK", IDOK, 199, 45, 50, 14, WS_GROUP),
    DlgPushButton("Cancel", IDCANCEL, 199, 63, 50, 14),
    DlgEditText(TEXT_ITEM_TEXT, 7, 108, 242, 70, TEXT_STYLE),
};
const DialogTemplate TEXT_TEMPLATE{"Text",         MODAL_STYLE, 0, 0, 256, 185, "MS Sans Serif", 8,
                                   TEXT_ITEMS,     std::size(TEXT_ITEMS)};

// The style bits that have a check box; the others pass through the settings untouched.
struct StyleBox
{
    int item;
    int bit;
};
const StyleBox STYLE_BOXES[] = {{TEXT_ITEM_BOLD, TEXT_STYLE_BOLD},
                                {TEXT_ITEM_ITALIC, TEXT_STYLE_ITALIC},
                                {TEXT_ITEM_UNDERLINE, TEXT_STYLE_UNDERLINE},
                                {TEXT_ITEM_ANTIALIASED, TEXT_STYLE_ANTIALIASED}};

char* g_lastText = nullptr;
bool g_registered = false;

struct DialogState
{
    CTextEntry* entry;
    int result;
    bool starting;
};

int CALLBACK AddTrueTypeFace(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD, LPARAM list)
{
    if (metrics->tmPitchAndFamily & TMPF_TRUETYPE)
        AddComboString(reinterpret_cast<HWND>(list), TEXT_ITEM_FONT, font->lfFaceName);
    return 1;
}

void StartDialog(HWND dialog)
{
    HDC screen = GetDC(nullptr);
    if (screen)
    {
        EnumFontFamiliesA(screen, nullptr, reinterpret_cast<FONTENUMPROCA>(AddTrueTypeFace),
                          reinterpret_cast<LPARAM>(dialog));
        ReleaseDC(nullptr, screen);
    }
    AddComboString(dialog, TEXT_ITEM_UNIT, "Points");
    AddComboString(dialog, TEXT_ITEM_UNIT, "Pixels");
    const CTextToolSettings settings = ReadTextToolSettings();
    SetComboSelection(dialog, TEXT_ITEM_FONT, settings.font);
    SetComboSelection(dialog, TEXT_ITEM_UNIT, settings.unit);
    SetDialogItemInt(dialog, TEXT_ITEM_SIZE, settings.size);
    SetDialogItemInt(dialog, TEXT_ITEM_BORDER, settings.border);
    for (const StyleBox& box : STYLE_BOXES)
        CheckDlgButton(dialog, box.item, (settings.style & box.bit) ? BST_CHECKED : BST_UNCHECKED);
    const int alignment = settings.alignment == TEXT_ALIGN_RIGHT    ? TEXT_ITEM_RIGHT
                          : settings.alignment == TEXT_ALIGN_CENTER ? TEXT_ITEM_CENTER
                                                                    : TEXT_ITEM_LEFT;
    CheckRadioButton(dialog, TEXT_ITEM_LEFT, TEXT_ITEM_RIGHT, alignment);
    CenterWindowOnScreen(dialog);
    if (g_lastText)
        SetDlgItemTextA(dialog, TEXT_ITEM_TEXT, g_lastText);
    SetFocus(GetDlgItem(dialog, TEXT_ITEM_TEXT));
}

char* CopyText(const char* text)
{
    const std::size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(MemAlloc(length + 1));
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

// The settings from the controls, stored; then the text remembered and split into lines.
int AcceptDialog(HWND dialog, CTextEntry* entry)
{
    CTextToolSettings& settings = entry->settings;
    settings.font = GetComboSelection(dialog, TEXT_ITEM_FONT);
    settings.unit = GetComboSelection(dialog, TEXT_ITEM_UNIT);
    settings.size = static_cast<int>(GetDialogItemLong(dialog, TEXT_ITEM_SIZE));
    settings.border = static_cast<int>(GetDialogItemLong(dialog, TEXT_ITEM_BORDER));
    // Bits without a box keep their stored value.
    int style = ReadTextToolSettings().style;
    for (const StyleBox& box : STYLE_BOXES)
        style = IsDlgButtonChecked(dialog, box.item) == BST_CHECKED ? (style | box.bit)
                                                                     : (style & ~box.bit);
    settings.style = style;
    settings.alignment = IsDlgButtonChecked(dialog, TEXT_ITEM_RIGHT) == BST_CHECKED ? TEXT_ALIGN_RIGHT
                         : IsDlgButtonChecked(dialog, TEXT_ITEM_CENTER) == BST_CHECKED
                             ? TEXT_ALIGN_CENTER
                             : TEXT_ALIGN_LEFT;
    WriteTextToolSettings(settings);

    auto* text = static_cast<char*>(MemAlloc(TEXT_DIALOG_LENGTH + 1));
    if (!text)
        return TEXT_DIALOG_NOTHING;
    GetDlgItemTextA(dialog, TEXT_ITEM_TEXT, text, TEXT_DIALOG_LENGTH + 1);
    char* remembered = CopyText(text);
    char* split = remembered ? CopyText(text) : nullptr;
    MemFree(text);
    if (!split)
    {
        MemFree(remembered);
        return TEXT_DIALOG_NOTHING;
    }
    MemFree(g_lastText);
    g_lastText = remembered;
    // Lines end with the carriage return alone.
    char* out = split;
    for (const char* in = split; *in; ++in)
        if (*in != '\n')
            *out++ = *in;
    *out = 0;
    auto* lines = new CTextLines;
    const int ok = lines && lines->SplitLines(split);
    MemFree(split);
    if (!ok)
    {
        delete lines;
        ReportSystemError();
        return TEXT_DIALOG_NOTHING;
    }
    if (lines->IsBlank())
    {
        delete lines;
        return TEXT_DIALOG_NOTHING;
    }
    GetDlgItemTextA(dialog, TEXT_ITEM_FONT, entry->faceName, TEXT_FACE_BUFFER);
    entry->lines = lines;
    return TEXT_DIALOG_ENTERED;
}

INT_PTR CALLBACK TextDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (message == WM_INITDIALOG)
    {
        state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        state->starting = true;
        StartDialog(dialog);
        state->starting = false;
        return FALSE;
    }
    if (message != WM_COMMAND || !state || state->starting)
        return FALSE;
    if (LOWORD(wParam) == IDOK)
    {
        state->result = AcceptDialog(dialog, state->entry);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL)
    {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

} // namespace

CTextToolSettings ReadTextToolSettings()
{
    const CTextToolSettings defaults;
    CTextToolSettings s;
    s.font = ReadSettingInt(IDS_KEY_TEXT_FONT, defaults.font);
    s.size = ReadSettingInt(IDS_KEY_TEXT_SIZE, defaults.size);
    s.unit = ReadSettingInt(IDS_KEY_TEXT_UNIT, defaults.unit);
    s.style = ReadSettingInt(IDS_KEY_TEXT_STYLE, defaults.style);
    s.alignment = ReadSettingInt(IDS_KEY_TEXT_ALIGN, defaults.alignment);
    s.border = ReadSettingInt(IDS_KEY_TEXT_BORDER, defaults.border);
    return s;
}

void WriteTextToolSettings(const CTextToolSettings& settings)
{
    WriteSettingInt(IDS_KEY_TEXT_FONT, settings.font);
    WriteSettingInt(IDS_KEY_TEXT_SIZE, settings.size);
    WriteSettingInt(IDS_KEY_TEXT_UNIT, settings.unit);
    WriteSettingInt(IDS_KEY_TEXT_STYLE, settings.style);
    WriteSettingInt(IDS_KEY_TEXT_ALIGN, settings.alignment);
    WriteSettingInt(IDS_KEY_TEXT_BORDER, settings.border);
}

int GetTextPixelSize(int size, int unit, double resolution, int resolutionUnit)
{
    if (unit != TEXT_UNIT_POINTS)
        return size;
    double ppi = 0;
    double ppcm = 0;
    NormalizeResolution(resolution, resolutionUnit == RES_PER_CM, &ppi, &ppcm);
    return static_cast<int>(size * ppi / 72);
}

int RunTextDialog(HWND owner, CTextEntry* entry)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    if (!g_registered)
    {
        RegisterDialogTemplate(module, TEXT_TEMPLATE_NAME, &TEXT_TEMPLATE);
        g_registered = true;
    }
    DialogState state{entry, TEXT_DIALOG_NOTHING, false};
    const INT_PTR result = DialogBoxParamA(module, TEXT_TEMPLATE_NAME, owner, TextDialogProc,
                                           reinterpret_cast<LPARAM>(&state));
    if (result == -1)
        return TEXT_DIALOG_FAILED;
    return result == IDOK ? state.result : TEXT_DIALOG_NOTHING;
}

const char* GetRememberedText()
{
    return g_lastText;
}

void FreeTextFontList()
{
    MemFree(g_lastText);
    g_lastText = nullptr;
}

CObjectLayer* MakeTextObject(CComposition* composition, CTextEntry* entry, const CColor& color)
{
    const CTextToolSettings& settings = entry->settings;
    const int mode = composition->GetColorMode();
    const int size = GetTextPixelSize(settings.size, settings.unit, composition->GetResolution(),
                                      composition->GetResolutionUnit());
    CTextLines* lines = entry->lines;
    entry->lines = nullptr;
    auto* block = new CTextBlock(lines, entry->faceName, static_cast<std::uint16_t>(settings.style),
                                 size, settings.alignment, mode, color, settings.border);
    if (!block)
    {
        delete lines;
        ReportSystemError();
        return nullptr;
    }
    CIntPoint extent = MeasureTextBlock(block, composition->GetLevelCount());
    if (settings.style & TEXT_STYLE_ANTIALIASED)
        extent = extent + CIntPoint(4, 4);
    IDocumentApplication* application = g_documentApplicationService.Require();
    const int undoDepth = (application ? application->GetUndoLevels() : 1) + 1;
    const int channels = GetModeChannelCount(mode);
    auto* object = new CObjectLayer(extent.x, extent.y, mode, MakeWhiteColor(mode), channels + 1,
                                    undoDepth, composition->IsKilnMode());
    if (!object || !object->IsValid())
    {
        delete object;
        delete block;
        return nullptr;
    }
    object->SetFillSource(1);
    object->SetTextBlock(block);
    object->SetSelected(1);
    object->RecordSetChannelBit0(channels, 1);
    return object;
}
