// The headless test harness: drives the window manager the way a user would, on the virtual
// screen, and reads the result back. Every user-interface test uses it. Input goes through the
// host exactly like a device's: it waits there until the program's message loop takes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32.h"

namespace w32
{

// Sets the virtual screen's size; the desktop follows and top-level windows get
// WM_DISPLAYCHANGE, as when a display changes mode.
void HarnessSetScreenSize(int width, int height);
// Sets LOGPIXELSX and LOGPIXELSY of the screen (96 until set).
void HarnessSetScreenLogPixels(int dpi);
// Makes the screen report an 8-bit palette display (BITSPIXEL 8, RC_PALETTE) or, off, the
// true-colour display it is (off again after HarnessReset); the pixels stay 32-bit.
void HarnessSetScreenPaletteMode(bool paletteDisplay);

// Turns the virtual clock on (GetTickCount stops following real time) and back off.
void HarnessUseVirtualClock(bool on);

// Input at screen points. Buttons: 0 left, 1 right, 2 middle.
void HarnessMouseMove(int x, int y);
void HarnessMouseDown(int x, int y, int button = 0);
void HarnessMouseUp(int x, int y, int button = 0);
void HarnessClick(int x, int y, int button = 0);
void HarnessDoubleClick(int x, int y, int button = 0);
void HarnessKeyDown(UINT vk);
void HarnessKeyUp(UINT vk);
// Down and up, `repeat` key-downs while held (auto-repeat).
void HarnessKeyPress(UINT vk, int repeat = 1);
// Presses vk while the modifiers (VK_SHIFT, VK_CONTROL, VK_MENU) are held.
void HarnessKeyChord(std::initializer_list<UINT> modifiers, UINT vk);
// Types UTF-8 text: each character as its key (with Shift where needed) carrying the character.
void HarnessTypeText(const char* text);
// Input events still waiting in the host.
size_t HarnessPendingInput();

// Takes and dispatches messages (TranslateMessage included) until none waits; WM_PAINT and due
// timers count as waiting. A WM_QUIT stays pending for the program's own loop. Returns the
// number of messages dispatched; stops after `limit` (a program that keeps itself busy).
int HarnessPumpUntilIdle(int limit = 100000);
// Moves the virtual clock forward by ms in steps, letting every timer fire at its due time,
// pumping messages after each step.
void HarnessAdvanceClock(DWORD ms);

// Read-back
COLORREF HarnessScreenPixel(int x, int y);
bool HarnessSaveScreenshot(const char* path);

struct HarnessWindowInfo
{
    HWND m_hwnd = nullptr;
    std::string m_className;
    std::string m_text;
    RECT m_window{}; // screen coordinates
    RECT m_client{}; // screen coordinates
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    std::vector<HarnessWindowInfo> m_children; // top of the z-order first
};
// The tree under root (the desktop when null).
HarnessWindowInfo HarnessWindowTree(HWND root = nullptr);
// One line per window, indented by depth: class "text" (l,t,r,b) [visible].
std::string HarnessDescribeWindowTree(HWND root = nullptr);

// Message boxes. The hook sees each box once it is shown and painted; it returns the id of the
// button to press (IDOK, IDYES, ...), or 0 to leave the box open for input the hook queued
// (HarnessKeyPress(VK_RETURN), a click on a button...). Without a hook the queued answers are
// used in order; with neither, the box takes its default button at once on the headless
// screen, so that no test ever blocks.
struct HarnessMessageBox
{
    HWND m_hwnd = nullptr;
    HWND m_owner = nullptr;
    std::string m_text;
    std::string m_caption;
    UINT m_type = 0;
    int m_defaultButton = 0;         // the id the box takes on Enter
    std::vector<int> m_buttons;      // ids left to right
    std::vector<RECT> m_buttonRects; // screen coordinates, same order
    int m_answer = 0;                // filled in when the box closes
};
using HarnessMessageBoxHook = std::function<int(const HarnessMessageBox&)>;
void HarnessSetMessageBoxHook(HarnessMessageBoxHook hook);
void HarnessQueueMessageBoxAnswer(int id);
const std::vector<HarnessMessageBox>& HarnessMessageBoxLog();

// MessageBeep calls, in order (the beep type).
const std::vector<UINT>& HarnessBeepLog();

// Called when a message loop on the headless screen would otherwise wait with nothing to
// come; returns true when it queued something (input, a posted message, a clock move).
void HarnessSetIdleHook(std::function<bool()> hook);

// Called when the program asks for everything it drew to be shown now (GdiFlush), after the
// host has shown it: the screen reads back as the user would see it at that moment.
void HarnessSetFlushHook(std::function<void()> hook);

// Destroys every top-level window, clears the queue, timers, input, logs and hooks (the dialog
// hooks and scripts too) and empties the clipboard: a clean screen for the next test.
void HarnessReset();

} // namespace w32

namespace w32
{

// Dialogs. The hook sees each dialog as it opens (a modal one once it is shown and painted, a
// modeless one when CreateDialogParamA shows it) and each message box that the message-box hook
// and the queued answers left open. It reads the controls and queues input with the functions
// below; the dialog's own loop then takes that input. Without a hook the queued scripts are used
// in order. A modal dialog on the headless screen that has nothing left to wait for (no input,
// message or timer, and the idle hook adds nothing) is answered as Escape would, and if that
// does not end it, ended with IDCANCEL, so that no test ever blocks.
struct HarnessDialog
{
    HWND m_hwnd = nullptr;
    HWND m_owner = nullptr;
    std::string m_caption;
    std::string m_templateName; // the name, or "#id" for a numbered template; "" when indirect
    bool m_modal = false;
    bool m_isMessageBox = false;
};
using HarnessDialogHook = std::function<void(const HarnessDialog&)>;
void HarnessSetDialogHook(HarnessDialogHook hook);
void HarnessQueueDialogScript(HarnessDialogHook script);

struct HarnessDialogItem
{
    HWND m_hwnd = nullptr;
    int m_id = 0;
    std::string m_className;
    std::string m_text;
    RECT m_rect{}; // screen coordinates
    DWORD m_style = 0;
    bool m_visible = false;
    bool m_enabled = false;
    int m_check = 0; // BM_GETCHECK of buttons
};
// The dialog's controls in tab order.
std::vector<HarnessDialogItem> HarnessDialogItems(HWND dialog);
std::string HarnessItemText(HWND dialog, int id);
// Moves the focus to the item as Tab would (an edit's text is selected) and queues the text as
// typed keys.
void HarnessTypeIntoItem(HWND dialog, int id, const char* text);
// Queues a click at the centre of the item.
void HarnessClickItem(HWND dialog, int id);

struct HarnessDialogRecord
{
    std::string m_caption;
    std::string m_templateName;
    INT_PTR m_result = 0;
};
// Modal dialogs and message boxes that ended, in order, with the value they returned.
const std::vector<HarnessDialogRecord>& HarnessDialogLog();
// Clears the dialog hook, scripts and log, and empties the clipboard.
void HarnessResetDialogs();

} // namespace w32
