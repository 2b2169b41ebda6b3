// Shared pieces of the dialog and control tests: a clean headless screen per test, a parent
// window that records the notifications its controls send, and small input helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "platform/win32/testing/headless_screen.h"

namespace dlgtest
{

struct CNote
{
    UINT m_message;
    int m_id;
    int m_code;
    HWND m_from;
};

inline std::vector<CNote>& Notes()
{
    static std::vector<CNote> notes;
    return notes;
}

// The notification codes of one control id, in order.
inline std::vector<int> CodesOf(int id, UINT message = WM_COMMAND)
{
    std::vector<int> codes;
    for (const CNote& n : Notes())
        if (n.m_message == message && n.m_id == id)
            codes.push_back(n.m_code);
    return codes;
}

inline bool Saw(int id, int code)
{
    for (const CNote& n : Notes())
        if (n.m_message == WM_COMMAND && n.m_id == id && n.m_code == code)
            return true;
    return false;
}

inline LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_COMMAND:
        Notes().push_back(
            CNote{message, LOWORD(wParam), static_cast<short>(HIWORD(wParam)), (HWND)lParam});
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        Notes().push_back(CNote{message, GetDlgCtrlID((HWND)lParam), LOWORD(wParam), (HWND)lParam});
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

inline const char* const HOST_CLASS = "DlgTestHost";

inline HWND MakeHost(int width = 400, int height = 300)
{
    static bool registered = false;
    if (!registered)
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = HostProc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = HOST_CLASS;
        RegisterClassA(&wc);
        registered = true;
    }
    HWND host = CreateWindowExA(0, HOST_CLASS, "Host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20,
                                20, width, height, nullptr, nullptr, nullptr, nullptr);
    w32::HarnessPumpUntilIdle();
    return host;
}

inline HWND MakeControl(HWND parent, const char* cls, const char* text, DWORD style, int x, int y,
                        int w, int h, int id)
{
    HWND c = CreateWindowExA(0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                             (HMENU)(INT_PTR)id, nullptr, nullptr);
    w32::HarnessPumpUntilIdle();
    return c;
}

// A client point of a window on the screen.
inline POINT OnScreen(HWND hwnd, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

inline void ClickAt(HWND hwnd, int x, int y)
{
    POINT p = OnScreen(hwnd, x, y);
    w32::HarnessClick(p.x, p.y);
    w32::HarnessPumpUntilIdle();
}

inline void ClickCentre(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    ClickAt(hwnd, r.right / 2, r.bottom / 2);
}

inline void Press(UINT vk)
{
    w32::HarnessKeyPress(vk);
    w32::HarnessPumpUntilIdle();
}

inline void Chord(std::initializer_list<UINT> modifiers, UINT vk)
{
    w32::HarnessKeyChord(modifiers, vk);
    w32::HarnessPumpUntilIdle();
}

inline void Type(const char* text)
{
    w32::HarnessTypeText(text);
    w32::HarnessPumpUntilIdle();
}

inline std::string Text(HWND hwnd)
{
    char buffer[1024];
    GetWindowTextA(hwnd, buffer, sizeof(buffer));
    return buffer;
}

inline std::pair<DWORD, DWORD> Selection(HWND edit)
{
    DWORD from = 0, to = 0;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    return {from, to};
}

class DialogTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        Notes().clear();
    }
    void TearDown() override
    {
        CDialogScreenTest::TearDown();
        Notes().clear();
    }
};

} // namespace dlgtest
