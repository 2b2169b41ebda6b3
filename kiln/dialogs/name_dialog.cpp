#include "kiln/dialogs/name_dialog.h"

#include "kiln/foundation/messages.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/ui/dialog_items.h"

#include <win32.h>

#include <cstring>
#include <iterator>

namespace
{

using namespace w32;

const char* const NAME_TEMPLATE_NAME = "GNAME_DIALOG";

constexpr DWORD MODAL_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

// The caption comes from the caller; the template has none.
const DialogItem NAME_ITEMS[] = {
    DlgLText("Name:", NAME_DIALOG_PROMPT, 8, 10, 26, 8),
    DlgEditText(NAME_DIALOG_EDIT, 36, 8, 110, 12, ES_AUTOHSCROLL | WS_TABSTOP),
    DlgDefPushButton("OK", IDOK, 36, 28, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 96, 28, 50, 14),
};
const DialogTemplate NAME_TEMPLATE{"", MODAL_STYLE, 0, 0, 156, 50, "MS Sans Serif", 8,
                                   NAME_ITEMS, std::size(NAME_ITEMS)};

// One dialog at a time.
struct NameDialogState
{
    int m_captionId = 0;
    int m_promptId = 0;
    char* m_name = nullptr;
    int m_maxLength = 0;
    bool m_result = false;
    bool m_opening = false;
} g_state;

INT_PTR CALLBACK NameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        g_state.m_opening = true;
        CenterWindowOnScreen(dialog);
        SetWindowTextFromString(dialog, static_cast<UINT>(g_state.m_captionId));
        char start[NAME_DIALOG_PREFILL + 1] = "";
        std::strncpy(start, g_state.m_name, NAME_DIALOG_PREFILL);
        SetDlgItemTextA(dialog, NAME_DIALOG_EDIT, start);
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
            char typed[256] = "";
            GetDlgItemTextA(dialog, NAME_DIALOG_EDIT, typed, sizeof(typed));
            if (typed[0] && g_state.m_maxLength > 0)
            {
                std::strncpy(g_state.m_name, typed, static_cast<size_t>(g_state.m_maxLength - 1));
                g_state.m_name[g_state.m_maxLength - 1] = '\0';
            }
            g_state.m_result = true;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL)
        {
            g_state.m_result = false;
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    INT_PTR result = 0;
    return HandleDialogCtlColor(wParam, lParam, &result, message);
}

class CNameDialogEntry final : public INameEntry
{
public:
    bool AskName(int captionId, int promptId, char* name, int capacity) override
    {
        return ShowNameDialog(captionId, promptId, name, capacity);
    }
};
CNameDialogEntry g_nameDialogEntry;

bool g_registered = false;

} // namespace

bool ShowNameDialog(int captionId, int promptId, char* name, int maxLength)
{
    if (!name || maxLength < 1)
        return false;
    HINSTANCE module = GetModuleHandleA(NULL);
    if (!g_registered)
    {
        RegisterDialogTemplate(module, NAME_TEMPLATE_NAME, &NAME_TEMPLATE);
        g_registered = true;
    }
    g_state = NameDialogState{captionId, promptId, name, maxLength, false, false};
    const INT_PTR ended =
        DialogBoxParamA(module, NAME_TEMPLATE_NAME, GetActiveWindow(), NameProc, 0);
    if (ended == -1)
    {
        ReportSystemError();
        return false;
    }
    return g_state.m_result;
}

INameEntry& GetNameDialog()
{
    return g_nameDialogEntry;
}
