// What the UI toolkit needs of the application shell above it. The start-up installs one
// object in g_uiShellService. These are questions with a natural answer when there is no
// shell (no full screen, no Picker, nothing to refresh): a program without a user interface
// (the resource generators, the batch tools) installs the shell that gives those answers.
#pragma once

#include <win32.h>

#include "kiln/foundation/service_slot.h"

class CColor;
class CPane;

// The shell's key numbers and cursor numbers, as the window procedures pass them.
using KeyCode = int;
using CursorId = int;

class IUiShell
{
public:
    virtual bool IsFullScreen() { return false; }
    // The active document window, which stays above any window brought to the top.
    virtual HWND GetActiveDocumentWindow() { return nullptr; }
    // The status bar's height at the bottom of the frame's client area (0 without one).
    virtual int GetStatusBarHeight() { return 0; }
    // The menus follow a change of the shown palettes.
    virtual void RefreshMenus() {}
    // A control's help text in the status bar (null clears it).
    virtual void ShowHelpText(const char* /*text*/) {}
    // The pointer moved over a palette group window, off any document.
    virtual void OnPointerOverPalette() {}
    // The Picker palette's colour in a colour mode; false when there is no Picker.
    virtual bool GetPickerColor(int /*colorMode*/, CColor* /*color*/) { return false; }
    virtual void SetPickerColor(int /*colorMode*/, const CColor& /*color*/) {}
    // Brings the Picker palette to the front of its group.
    virtual void ShowPickerPalette() {}
    // A double click on a tool button.
    virtual void ShowToolPalettes() {}
    // The Tool Options palette selects its current tool's page instead of showing its
    // controls' child windows; true when the pane is that palette and it did so.
    virtual bool ShowToolOptionsPage(CPane* /*pane*/) { return false; }
    // The start-up window whose status line the splash status is drawn into, or null.
    virtual HWND GetSplashWindow() { return nullptr; }
    // The application's current modeless dialog, forgotten when it is destroyed.
    virtual HWND GetModelessDialog() { return nullptr; }
    virtual void ForgetModelessDialog() {}

protected:
    ~IUiShell() = default;
};

extern CServiceSlot<IUiShell> g_uiShellService;

// The shell of a program without a user interface: no full screen, no Picker, nothing to
// refresh.
IUiShell& GetNoUiShell();
// The installed shell. An empty slot is the missing-service error; the caller then gets the
// no-shell answers, so nothing is drawn or refreshed.
IUiShell* GetUiShell();
