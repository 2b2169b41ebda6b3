// The harness's view of dialogs: the hook and scripts that see each dialog as it opens, reading
// its controls, typing into them and clicking them, and the log of how dialogs ended.
#include <deque>
#include <strings.h>

#include "platform/win32/dialogs/dialog_internal.h"

namespace w32
{

namespace
{

struct CDialogHarness
{
    HarnessDialogHook m_hook;
    std::deque<HarnessDialogHook> m_scripts;
    std::vector<HarnessDialogRecord> m_log;
};

CDialogHarness& State()
{
    static auto* state = new CDialogHarness();
    return *state;
}

void Collect(HWND parent, std::vector<HWND>& out, int depth)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    {
        if ((GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && depth < 8)
            Collect(c, out, depth + 1);
        else
            out.push_back(c);
    }
}

} // namespace

void OfferDialog(HWND dialog, HWND owner, const std::string& templateName, bool modal)
{
    CDialogHarness& h = State();
    HarnessDialogHook hook = h.m_hook;
    if (!hook && !h.m_scripts.empty())
    {
        hook = std::move(h.m_scripts.front());
        h.m_scripts.pop_front();
    }
    if (!hook)
        return;
    HarnessDialog d;
    d.m_hwnd = dialog;
    d.m_owner = owner;
    d.m_caption = WindowText(dialog);
    d.m_templateName = templateName;
    d.m_modal = modal;
    char cls[32] = "";
    GetClassNameA(dialog, cls, sizeof(cls));
    d.m_isMessageBox = templateName == "#MessageBox";
    hook(d);
}

void LogDialogResult(HWND dialog, INT_PTR result)
{
    HarnessDialogRecord record;
    record.m_caption = WindowText(dialog);
    CDialogInfo* info = FindDialogInfo(dialog);
    record.m_templateName = info ? info->m_templateName : "";
    record.m_result = result;
    State().m_log.push_back(record);
}

void ResetDialogHarness()
{
    CDialogHarness& h = State();
    h.m_hook = nullptr;
    h.m_scripts.clear();
    h.m_log.clear();
}

void HarnessSetDialogHook(HarnessDialogHook hook)
{
    State().m_hook = std::move(hook);
}

void HarnessQueueDialogScript(HarnessDialogHook script)
{
    State().m_scripts.push_back(std::move(script));
}

std::vector<HarnessDialogItem> HarnessDialogItems(HWND dialog)
{
    std::vector<HarnessDialogItem> items;
    if (!dialog || !IsWindow(dialog))
        return items;
    std::vector<HWND> controls;
    Collect(dialog, controls, 0);
    for (HWND c : controls)
    {
        HarnessDialogItem item;
        item.m_hwnd = c;
        item.m_id = GetDlgCtrlID(c);
        char cls[64] = "";
        GetClassNameA(c, cls, sizeof(cls));
        item.m_className = cls;
        item.m_text = WindowText(c);
        GetWindowRect(c, &item.m_rect);
        item.m_style = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE));
        item.m_visible = IsWindowVisible(c) != FALSE;
        item.m_enabled = IsWindowEnabled(c) != FALSE;
        if (strcasecmp(cls, "button") == 0)
            item.m_check = static_cast<int>(SendMessageA(c, BM_GETCHECK, 0, 0));
        items.push_back(item);
    }
    return items;
}

std::string HarnessItemText(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? WindowText(item) : std::string();
}

void HarnessTypeIntoItem(HWND dialog, int id, const char* text)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return;
    if (FindDialogInfo(dialog))
        SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)item, TRUE);
    else
    {
        SetFocus(item);
        SendMessageA(item, EM_SETSEL, 0, -1);
    }
    HarnessTypeText(text);
}

void HarnessClickItem(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return;
    RECT r;
    GetWindowRect(item, &r);
    HarnessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

const std::vector<HarnessDialogRecord>& HarnessDialogLog()
{
    return State().m_log;
}

void HarnessResetDialogs()
{
    ResetDialogHarness();
    ClipboardReset();
}

} // namespace w32
