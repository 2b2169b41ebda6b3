#include "kiln/dialogs/channel_ops_dialog.h"

#include "kiln/color/color_modes.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/ui/dialog_items.h"

#include <win32.h>

#include <cstdint>
#include <cstdio>
#include <iterator>

namespace
{

using namespace w32;

constexpr DWORD MODAL_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

constexpr short RowY(int row)
{
    return static_cast<short>(8 + 18 * row);
}
constexpr DialogItem Label(const char* text, int id, int row)
{
    return DlgLText(text, id, 8, static_cast<short>(RowY(row) + 2), 56, 8);
}
// A drop-down list's height holds its opened list.
constexpr DialogItem List(int row)
{
    return DlgComboBox(CHANOPS_FIRST_LIST + 2 * row, 66, RowY(row), 96, 80,
                       CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
}
constexpr DialogItem Number(int lists)
{
    return DlgEditText(CHANNEL_OPS_NUMBER_FIELD(lists), 66, RowY(lists), 40, 12,
                       ES_AUTOHSCROLL | WS_TABSTOP);
}
constexpr DialogItem Ok(int row)
{
    return DlgDefPushButton("OK", IDOK, 56, static_cast<short>(RowY(row) + 4), 50, 14);
}
constexpr DialogItem Cancel(int row)
{
    return DlgPushButton("Cancel", IDCANCEL, 112, static_cast<short>(RowY(row) + 4), 50, 14);
}
constexpr int LabelId(int row)
{
    return CHANOPS_FIRST_LIST + 2 * row - 1;
}

const DialogItem ONE_ITEMS[] = {Label("Source:", LabelId(0), 0), List(0),
                                Label("Offset:", LabelId(1), 1), Number(1), Ok(2), Cancel(2)};
const DialogItem TWO_ITEMS[] = {Label("From Channel:", LabelId(0), 0), List(0),
                                Label("To Channel:", LabelId(1), 1), List(1), Ok(2), Cancel(2)};
const DialogItem THREE_ITEMS[] = {Label("Source 1:", LabelId(0), 0),    List(0),
                                  Label("Source 2:", LabelId(1), 1),    List(1),
                                  Label("Destination:", LabelId(2), 2), List(2),
                                  Label("Offset:", LabelId(3), 3),      Number(3),
                                  Ok(4),                                Cancel(4)};
const DialogItem FOUR_ITEMS[] = {Label("Source 1:", LabelId(0), 0),    List(0),
                                 Label("Source 2:", LabelId(1), 1),    List(1),
                                 Label("Destination:", LabelId(2), 2), List(2),
                                 Ok(3),                                Cancel(3)};
const DialogItem FIVE_ITEMS[] = {Label("Source 1:", LabelId(0), 0),    List(0),
                                 Label("Source 2:", LabelId(1), 1),    List(1),
                                 Label("Mask:", LabelId(2), 2),        List(2),
                                 Label("Destination:", LabelId(3), 3), List(3),
                                 Ok(4),                                Cancel(4)};

constexpr short Height(int rows)
{
    return static_cast<short>(32 + 18 * rows);
}

const DialogTemplate ONE_TEMPLATE{"Channel Op", MODAL_STYLE, 0, 0, 172, Height(2), "MS Sans Serif",
                                  8, ONE_ITEMS, std::size(ONE_ITEMS)};
const DialogTemplate TWO_TEMPLATE{"Channel Op", MODAL_STYLE, 0, 0, 172, Height(2), "MS Sans Serif",
                                  8, TWO_ITEMS, std::size(TWO_ITEMS)};
const DialogTemplate THREE_TEMPLATE{"Channel Op", MODAL_STYLE, 0, 0, 172, Height(4),
                                    "MS Sans Serif", 8, THREE_ITEMS, std::size(THREE_ITEMS)};
const DialogTemplate FOUR_TEMPLATE{"Channel Op", MODAL_STYLE, 0, 0, 172, Height(3),
                                   "MS Sans Serif", 8, FOUR_ITEMS, std::size(FOUR_ITEMS)};
const DialogTemplate FIVE_TEMPLATE{"Channel Op", MODAL_STYLE, 0, 0, 172, Height(4),
                                   "MS Sans Serif", 8, FIVE_ITEMS, std::size(FIVE_ITEMS)};

struct CTemplateEntry
{
    const char* m_name;
    const DialogTemplate* m_template;
};
const CTemplateEntry TEMPLATES[] = {
    {"CHANOPS_DIALOG_ONE", &ONE_TEMPLATE},     {"CHANOPS_DIALOG_TWO", &TWO_TEMPLATE},
    {"CHANOPS_DIALOG_THREE", &THREE_TEMPLATE}, {"CHANOPS_DIALOG_FOUR", &FOUR_TEMPLATE},
    {"CHANOPS_DIALOG_FIVE", &FIVE_TEMPLATE},
};

// One dialog at a time: what the opening filled in and OK reads.
struct CChannelOpsState
{
    CDocumentWindow* m_window = nullptr;
    int m_captionId = 0;
    int m_operation = 0;
    CChannelOpsLayout m_layout{};
    int m_channels = 0;
    int m_colorMode = 0;
    bool m_opening = false;
    CChannelOpsChoice m_choice;
} g_state;

bool HasComposite(int colorMode)
{
    return colorMode == COLOR_MODE_RGB || colorMode == COLOR_MODE_CMYK;
}

// "New" would add a channel to the one selected object: with several selected the channel
// count is 0 and the entry would stand for channel 0 of every one of them, and an object with
// every channel plane taken has no room for another.
bool OffersNewChannel()
{
    return g_state.m_channels > 0 && g_state.m_channels < MAX_TILE_CHANNELS;
}

void FillList(HWND dialog, int id, bool last)
{
    const int mode = g_state.m_colorMode;
    char text[64];
    if (HasComposite(mode))
    {
        LoadResString(mode == COLOR_MODE_RGB ? IDS_MODE_RGB : IDS_MODE_CMYK, text, sizeof(text));
        AddComboString(dialog, id, text);
    }
    for (int i = 0; i < g_state.m_channels; ++i)
    {
        if (i < GetModeChannelCount(static_cast<ColorMode>(mode)))
            GetChannelName(static_cast<ColorMode>(mode), i, text, sizeof(text));
        else
            std::snprintf(text, sizeof(text), "# %d", i + 1);
        AddComboString(dialog, id, text);
    }
    if (last && OffersNewChannel())
    {
        LoadResString(IDS_CHANNEL_OPS_NEW, text, sizeof(text));
        AddComboString(dialog, id, text);
    }
    EndComboFill(dialog, id);
    SetComboSelection(dialog, id, 1);
}

// The lists' values and the number; false (with message 1022) when a single first channel
// would be stored through a composite in a middle list.
bool ReadChoice(HWND dialog, CChannelOpsChoice* choice)
{
    const int lists = g_state.m_layout.m_lists;
    const bool composite = HasComposite(g_state.m_colorMode);
    *choice = CChannelOpsChoice();
    for (int i = 0; i < lists; ++i)
    {
        const int position = GetComboSelection(dialog, CHANOPS_FIRST_LIST + 2 * i) - 1;
        choice->m_values[i] = composite ? position - 1 : position;
    }
    choice->m_count = lists;
    if (g_state.m_layout.m_numberField)
    {
        int number = 0;
        if (!GetDialogItemInteger(dialog, CHANNEL_OPS_NUMBER_FIELD(lists), &number))
            number = 0;
        choice->m_values[choice->m_count++] = number;
    }
    choice->m_newChannel = OffersNewChannel() && choice->m_values[lists - 1] == g_state.m_channels;
    if (choice->m_values[0] != -1)
        for (int i = 1; i < lists - 1; ++i)
            if (choice->m_values[i] == -1)
            {
                ShowErrorBox(IDS_COMPOSITE_INTO_SINGLE_CHANNEL);
                return false;
            }
    return true;
}

// Records the confirmed operation on the window's selected objects.
void RecordChoice(const CChannelOpsChoice& choice)
{
    IEditorDialogShell* shell = GetEditorDialogShell();
    CImageDocument* document = shell ? shell->GetWindowDocument(g_state.m_window) : nullptr;
    if (!document)
        return;
    CComposition* c = document->GetComposition();
    if (!CheckSwapForSelectedChannels(document, choice.m_newChannel ? 1 : 0))
        return;
    // The undo record and the modified flag change only once the operation is confirmed.
    document->BeginObjectEdit();
    if (!c->CheckpointSelectedObjects(0))
    {
        ReportSystemError();
        return;
    }
    if (choice.m_newChannel)
    {
        CObjectLayer* top = c->GetTopSelectedObject();
        // An operation into a channel that was not made would write past the object's planes.
        if (!top || !top->RecordAddChannel(255))
        {
            ReportSystemError();
            shell->RefreshAfterChange(g_state.m_window, 1, 1);
            return;
        }
        shell->UpdateMenus();
    }
    std::int32_t values[CHANOPS_MAX_LISTS + 1];
    for (int i = 0; i < choice.m_count; ++i)
        values[i] = choice.m_values[i];
    if (!c->ApplyToSelectedObjects(g_state.m_operation, values, choice.m_count))
        ReportSystemError();
    shell->RefreshAfterChange(g_state.m_window, 1, 1);
    shell->SetChannelsRefreshPending(g_state.m_window);
}

INT_PTR CALLBACK ChannelOpsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        g_state.m_opening = true;
        CenterWindowOnScreen(dialog);
        SetWindowTextFromString(dialog, static_cast<UINT>(g_state.m_captionId));
        const int lists = g_state.m_layout.m_lists;
        for (int i = 0; i < lists; ++i)
            FillList(dialog, CHANOPS_FIRST_LIST + 2 * i, i == lists - 1);
        g_state.m_opening = false;
        return TRUE;
    }
    if (message == WM_COMMAND)
    {
        if (g_state.m_opening)
            return TRUE;
        const int id = LOWORD(wParam);
        if (id == IDOK)
        {
            FocusWindow(dialog);
            CChannelOpsChoice choice;
            if (!ReadChoice(dialog, &choice))
                return TRUE;
            g_state.m_choice = choice;
            RecordChoice(choice);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL)
        {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    INT_PTR result = 0;
    return HandleDialogCtlColor(wParam, lParam, &result, message);
}

void RegisterTemplates()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    HINSTANCE module = GetModuleHandleA(nullptr);
    for (const CTemplateEntry& entry : TEMPLATES)
        RegisterDialogTemplate(module, entry.m_name, entry.m_template);
}

} // namespace

bool FindChannelOpsLayout(int operation, CChannelOpsLayout* layout)
{
    CChannelOpsLayout found{};
    switch (operation)
    {
    case OP_CHANNEL_FILL:
    case OP_CHANNEL_MAP:
        found = {TEMPLATES[0].m_name, 1, true};
        break;
    case OP_CHANNEL_COPY:
        found = {TEMPLATES[1].m_name, 2, false};
        break;
    case OP_CHANNEL_ADD:
    case OP_CHANNEL_SUBTRACT:
    case OP_CHANNEL_BLEND:
        found = {TEMPLATES[2].m_name, 3, true};
        break;
    case OP_CHANNEL_DIFFERENCE:
    case OP_CHANNEL_COMBINE:
    case OP_CHANNEL_MINIMUM:
    case OP_CHANNEL_MAXIMUM:
        found = {TEMPLATES[3].m_name, 3, false};
        break;
    case OP_CHANNEL_BLEND_MASKED:
        found = {TEMPLATES[4].m_name, 4, false};
        break;
    default:
        return false;
    }
    if (layout)
        *layout = found;
    return true;
}

const CChannelOpsChoice& GetLastChannelOpsChoice()
{
    return g_state.m_choice;
}

bool ShowChannelOpsDialog(CDocumentWindow* window, int captionId, int operation)
{
    CChannelOpsLayout layout;
    if (!FindChannelOpsLayout(operation, &layout))
        return false;
    IEditorDialogShell* shell = GetEditorDialogShell();
    if (!shell)
        return false;
    RegisterTemplates();
    g_state = CChannelOpsState();
    g_state.m_window = window;
    g_state.m_captionId = captionId;
    g_state.m_operation = operation;
    g_state.m_layout = layout;
    shell->GetChannelOpsSource(window, &g_state.m_colorMode, &g_state.m_channels);
    const INT_PTR ended = DialogBoxParamA(GetModuleHandleA(nullptr), layout.m_templateName,
                                          GetFrameWindow(), ChannelOpsProc, 0);
    return ended != -1;
}
