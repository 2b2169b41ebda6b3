// The dialog manager's and the standard controls' shared engine pieces.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

namespace w32
{

// ---------------------------------------------------------------------------------------------
// Dialogs

struct CDialogInfo
{
    DLGPROC m_proc = nullptr;
    LPARAM m_initParam = 0;
    HFONT m_font = nullptr;
    bool m_ownsFont = false;
    SIZE m_baseUnits{8, 16};
    int m_defId = 0; // 0: none set
    HWND m_focusSave = nullptr;
    bool m_modal = false;
    bool m_ended = false;
    INT_PTR m_result = 0;
    bool m_inInit = false;
    std::string m_templateName;
};

CDialogInfo* FindDialogInfo(HWND hwnd);
// Dialog units to pixels with a font's base units, rounded to the nearest pixel.
int MapDialogX(const SIZE& base, int v);
int MapDialogY(const SIZE& base, int v);
// The dialog a control belongs to (its parent when that is a dialog), or null.
HWND DialogOfControl(HWND control);

// Creates a dialog from a template; `onCreated` runs after WM_INITDIALOG, before it is shown.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal, const std::string& name);
// Runs a modal dialog to its end. `onShown` runs once the dialog is shown and painted (the
// message box offers itself to the harness there); it may end the dialog at once.
INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc,
                       LPARAM param, const std::string& name,
                       const std::function<void(HWND)>& onShown);

// Called by every standard control when it takes the focus, so that the default push button
// can follow the focus.
void DialogNoteFocus(HWND control);
// Moves the focus to a control as the keyboard would: edits get their text selected.
void DialogSetFocus(HWND dialog, HWND control);

// ---------------------------------------------------------------------------------------------
// Controls

// Each control kind keeps its state beside the window, made at WM_NCCREATE and dropped at
// WM_NCDESTROY, so that programs that superclass a control keep every window byte to themselves.
template <typename T>
class CControlStore
{
public:
    T* Find(HWND hwnd)
    {
        auto it = m_map.find(hwnd);
        return it == m_map.end() ? nullptr : it->second.get();
    }
    T* Make(HWND hwnd)
    {
        auto& slot = m_map[hwnd];
        slot = std::make_unique<T>();
        return slot.get();
    }
    void Drop(HWND hwnd) { m_map.erase(hwnd); }

private:
    std::unordered_map<HWND, std::unique_ptr<T>> m_map;
};

// WM_COMMAND to the parent with the control's id and a notification code.
void NotifyParent(HWND control, int code);
// The brush for drawing a control, asked of its parent with a WM_CTLCOLOR* message.
HBRUSH ControlColorBrush(HWND control, HDC dc, UINT message);
// Text of a window as a string.
std::string WindowText(HWND hwnd);
// Selects the control's font into the DC; returns the previous font.
HGDIOBJ SelectControlFont(HWND control, HDC dc, HFONT font);
// Height of a line of the font.
int FontLineHeight(HFONT font);
// Removes '&' prefixes the way DrawText shows them; returns the mnemonic (lower case) or 0.
char MnemonicOf(const std::string& text);
bool IsUtf8Continuation(unsigned char c);
DWORD StyleOf(HWND hwnd);
// Registers one of the system's control classes: double clicks, the given cursor, no brush.
void RegisterControlClass(const char* name, WNDPROC proc, LPCSTR cursor, UINT extraStyle = 0);

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClasses();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
void RegisterDialogClass();

// An edit inside a combo box hands the list keys to the combo box (true when it took the key);
// its dialog code gains the combo box's wish for Enter and Escape while the list is down.
bool ComboWantsEditKey(HWND edit, UINT vk, bool alt);
LRESULT ComboEditDlgCode(HWND edit, WPARAM wParam, LPARAM lParam);

// The list box's owner-draw and notifications go to the combo box when it belongs to one.
void ListBoxAttachCombo(HWND list, HWND combo);

// ---------------------------------------------------------------------------------------------
// Clipboard

// Frees everything the clipboard holds (tests and shut-down).
void ClipboardReset();
// Lets the x11 side serve and fetch on a given display (tests); null closes it.
bool ClipboardUseDisplay(const char* displayName);
// Answers waiting requests of other programs on the x11 side.
void ClipboardServeX11();

// ---------------------------------------------------------------------------------------------
// Harness

// Offers an open dialog to the harness hook or the queued scripts.
void OfferDialog(HWND dialog, HWND owner, const std::string& templateName, bool modal);
void LogDialogResult(HWND dialog, INT_PTR result);
// Resets the dialog hooks and logs with the rest of the harness.
void ResetDialogHarness();

} // namespace w32
