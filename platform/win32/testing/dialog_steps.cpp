#include "platform/win32/testing/dialog_steps.h"

#include <win32_harness.h>

#include <deque>
#include <memory>

namespace w32test
{

void RunSteps(std::vector<std::function<void()>> steps)
{
    auto left = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
    auto next = [left]()
    {
        if (left->empty())
            return false;
        std::function<void()> step = left->front();
        left->pop_front();
        step();
        return true;
    };
    next();
    w32::HarnessSetIdleHook(next);
}

std::string ComboTextOf(HWND dialog, int id)
{
    LRESULT i = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    if (i < 0)
        return "";
    char text[256] = "";
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    return text;
}

std::vector<std::string> ComboEntriesOf(HWND dialog, int id)
{
    std::vector<std::string> out;
    LRESULT count = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
    {
        char text[256] = "";
        SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

HWND ChildDialogWith(HWND dialog, int id)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, id))
            return child;
    return nullptr;
}

} // namespace w32test
