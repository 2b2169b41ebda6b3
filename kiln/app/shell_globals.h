// CShell: the shell's window and menu handles, the instance, the interface font, the display
// palette and the registered "CmdLineMsg". WinMain makes it first and deletes it last; the
// application object and the window procedures reach the frame through it. The instance, font,
// palette and start-up window exist before the application object and the frame outlives it,
// so they are not its members; what lives only while the application runs is the application's.
#pragma once

#include <win32.h>

class CShell
{
public:
    // Becomes the current shell, until it is deleted; the one current before comes back then.
    // Registers "CmdLineMsg".
    explicit CShell(HINSTANCE instance);
    // Frees the font and the accelerators when they are still held; the windows are the
    // start-up's to destroy in their order.
    ~CShell();
    CShell(const CShell&) = delete;
    CShell& operator=(const CShell&) = delete;

    // Null when none exists.
    static CShell* Current() { return s_current; }

    HINSTANCE m_instance = nullptr;
    HWND m_frame = nullptr;
    HWND m_mdiClient = nullptr;
    HMENU m_menu = nullptr;
    HACCEL m_accelerators = nullptr;
    HWND m_startupWindow = nullptr;
    HFONT m_uiFont = nullptr;
    HPALETTE m_displayPalette = nullptr;
    UINT m_cmdLineMessage = 0;
    // The 16 ms background timer while the message loop runs; a filter module's run stops it
    // and starts a new one.
    UINT_PTR m_backgroundTimer = 0;

private:
    friend CShell& Shell();
    // The stand-in for when none runs: never current, it keeps nothing of its own.
    struct CNobodys
    {
    };
    explicit CShell(CNobodys) : m_previous(nullptr) {}

    static inline CShell* s_current = nullptr;
    CShell* m_previous;
};

// The current shell; without one (tests, the batch programs) a stand-in whose handles are null
// unless a start-up step ran outside WinMain and set them.
CShell& Shell();
