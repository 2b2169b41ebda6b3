// The dialog manager: dialogs made from templates, the modal loop, the dialog class's default
// procedure, and the keyboard interface (IsDialogMessageA): Tab order, group arrows, Enter,
// Escape and mnemonics, with the default push button following the focus.
#include <algorithm>
#include <cctype>
#include <memory>
#include <strings.h>
#include <unordered_map>

#include "platform/win32/dialogs/dialog_internal.h"
#include "platform/win32/host/host.h"
#include "platform/win32/user/wm_harness_internal.h"
#include "platform/win32/user/wm_hooks.h"
#include "platform/win32/user/wm_internal.h"

namespace w32
{

namespace
{

const char* const DIALOG_CLASS = "#32770";

std::unordered_map<HWND, std::unique_ptr<CDialogInfo>>& Dialogs()
{
    static auto* dialogs = new std::unordered_map<HWND, std::unique_ptr<CDialogInfo>>();
    return *dialogs;
}

void ForgetDialog(HWND hwnd)
{
    auto& dialogs = Dialogs();
    auto it = dialogs.find(hwnd);
    if (it == dialogs.end())
        return;
    if (it->second->m_ownsFont && it->second->m_font)
        DeleteObject(it->second->m_font);
    dialogs.erase(it);
}

void ForgetDeadDialogs()
{
    auto& dialogs = Dialogs();
    std::vector<HWND> dead;
    for (auto& entry : dialogs)
        if (!IsWindow(entry.first))
            dead.push_back(entry.first);
    for (HWND h : dead)
        ForgetDialog(h);
}

UINT DlgCode(HWND hwnd, WPARAM key = 0, MSG* msg = nullptr)
{
    return hwnd ? static_cast<UINT>(SendMessageA(hwnd, WM_GETDLGCODE, key, (LPARAM)msg)) : 0;
}

// A control's own styles decide, so that a dialog still hidden during WM_INITDIALOG has its tab
// order already.
bool IsUsable(HWND hwnd)
{
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's controls in tab order; children of a WS_EX_CONTROLPARENT child are taken in its
// place, so that a nested panel's controls join the dialog's order.
void CollectControls(HWND parent, std::vector<HWND>& out, int depth = 0)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    {
        if ((GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && depth < 8)
        {
            if (IsUsable(c))
                CollectControls(c, out, depth + 1);
            continue;
        }
        out.push_back(c);
    }
}

std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> out;
    CollectControls(dialog, out);
    return out;
}

// The position in `list` of the control or of the listed window that contains it.
int IndexOf(const std::vector<HWND>& list, HWND control)
{
    for (HWND h = control; h; h = GetParent(h))
    {
        auto it = std::find(list.begin(), list.end(), h);
        if (it != list.end())
            return static_cast<int>(it - list.begin());
    }
    return -1;
}

// The direct child (or listed nested control) of the dialog that holds `hwnd`.
HWND ControlHolding(HWND dialog, HWND hwnd)
{
    std::vector<HWND> list = Controls(dialog);
    int i = IndexOf(list, hwnd);
    return i >= 0 ? list[static_cast<size_t>(i)] : nullptr;
}

bool IsPushButtonStyle(HWND hwnd)
{
    char cls[16];
    if (!GetClassNameA(hwnd, cls, sizeof(cls)) || strcasecmp(cls, "button") != 0)
        return false;
    DWORD type = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// Shows as default the focused push button, or when the focus is elsewhere the dialog's
// default button; every other push button loses the default look.
void UpdateDefaultButton(HWND dialog, HWND focus)
{
    CDialogInfo* info = FindDialogInfo(dialog);
    if (!info)
        return;
    HWND want = nullptr;
    if (focus && IsChild(dialog, focus) &&
        (DlgCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        want = focus;
    else if (info->m_defId)
        want = GetDlgItem(dialog, info->m_defId);
    for (HWND c : Controls(dialog))
    {
        if (c != want && (DlgCode(c) & DLGC_DEFPUSHBUTTON) && IsPushButtonStyle(c))
            SendMessageA(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (want && (DlgCode(want) & DLGC_UNDEFPUSHBUTTON) && IsPushButtonStyle(want))
        SendMessageA(want, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void RestoreFocus(HWND dialog, CDialogInfo* info)
{
    HWND target = info->m_focusSave;
    if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsUsable(target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target)
        DialogSetFocus(dialog, target);
}

// A mnemonic typed in the dialog: a button with that '&' letter is clicked, a static text (or
// group box) sends the focus to the control after it.
bool HandleMnemonic(HWND dialog, HWND focus, unsigned char ch)
{
    if (ch < 0x20 || ch >= 0x80)
        return false;
    char wanted = static_cast<char>(std::tolower(ch));
    std::vector<HWND> list = Controls(dialog);
    if (list.empty())
        return false;
    int start = IndexOf(list, focus);
    int n = static_cast<int>(list.size());
    for (int step = 1; step <= n; ++step)
    {
        HWND c = list[static_cast<size_t>(((start < 0 ? -1 : start) + step + n) % n)];
        if (!(GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE))
            continue;
        UINT code = DlgCode(c);
        if (!(code & (DLGC_STATIC | DLGC_BUTTON)))
            continue;
        if ((code & DLGC_STATIC) && (GetWindowLongA(c, GWL_STYLE) & SS_NOPREFIX) &&
            !(code & DLGC_BUTTON))
        {
            char cls[16];
            if (GetClassNameA(c, cls, sizeof(cls)) && strcasecmp(cls, "static") == 0)
                continue;
        }
        if (MnemonicOf(WindowText(c)) != wanted)
            continue;
        if (code & DLGC_STATIC)
        {
            HWND next = GetNextDlgTabItem(dialog, c, FALSE);
            if (next)
                DialogSetFocus(dialog, next);
            return true;
        }
        if (!IsWindowEnabled(c))
            continue;
        DialogSetFocus(dialog, c);
        SendMessageA(c, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

LRESULT DefaultDialogMessage(HWND hwnd, CDialogInfo* info, UINT message, WPARAM wParam,
                             LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        return info && info->m_proc ? FALSE : TRUE;
    case WM_ERASEBKGND:
    {
        HDC dc = (HDC)wParam;
        HBRUSH brush = (HBRUSH)SendMessageA(hwnd, WM_CTLCOLORDLG, wParam, (LPARAM)hwnd);
        if (!brush)
            brush = GetSysColorBrush(COLOR_BTNFACE);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, brush);
        return 1;
    }
    case WM_ACTIVATE:
        if (!info)
            break;
        if (LOWORD(wParam) == WA_INACTIVE)
        {
            HWND f = GetFocus();
            if (f && IsChild(hwnd, f))
                info->m_focusSave = f;
        }
        else if (!HIWORD(wParam))
            RestoreFocus(hwnd, info);
        return 0;
    case WM_SETFOCUS:
        if (info)
            RestoreFocus(hwnd, info);
        return 0;
    case WM_CLOSE:
    {
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            MessageBeep(0);
        else
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
        return 0;
    }
    case WM_NEXTDLGCTL:
    {
        HWND target;
        if (LOWORD(lParam))
            target = (HWND)wParam;
        else
        {
            HWND current = ControlHolding(hwnd, GetFocus());
            target = GetNextDlgTabItem(hwnd, current, wParam != 0);
        }
        if (target && IsWindow(target))
            DialogSetFocus(hwnd, target);
        return 0;
    }
    case DM_GETDEFID:
        if (info && info->m_defId)
            return MAKELRESULT(info->m_defId, DC_HASDEFID);
        return 0;
    case DM_SETDEFID:
        if (info)
        {
            info->m_defId = static_cast<int>(wParam);
            UpdateDefaultButton(hwnd, GetFocus());
        }
        return TRUE;
    case DM_REPOSITION:
        return 0;
    case WM_SETFONT:
        if (info)
        {
            if (info->m_ownsFont && info->m_font && info->m_font != (HFONT)wParam)
                DeleteObject(info->m_font);
            info->m_ownsFont = false;
            info->m_font = (HFONT)wParam;
        }
        return 0;
    case WM_GETFONT:
        return info ? (LRESULT)info->m_font : 0;
    case WM_NCDESTROY:
        ForgetDialog(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The result a dialog procedure gives for the messages whose answer is the procedure's return
// value itself rather than DWL_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    switch (message)
    {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

HWND OwnerTopLevel(HWND owner)
{
    if (!owner || !IsWindow(owner))
        return nullptr;
    while (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD)
    {
        HWND p = GetParent(owner);
        if (!p)
            break;
        owner = p;
    }
    return owner;
}

LPCSTR ItemClassName(LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return name;
    switch (LOWORD((ULONG_PTR)name))
    {
    case 0x80:
        return "button";
    case 0x81:
        return "edit";
    case 0x82:
        return "static";
    case 0x83:
        return "listbox";
    case 0x84:
        return "scrollbar";
    case 0x85:
        return "combobox";
    default:
        return name;
    }
}

// Creates the dialog and its controls and runs WM_INITDIALOG, leaving it hidden.
HWND BuildDialog(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc,
                 LPARAM param, bool modal, const std::string& name)
{
    RegisterStandardControls();
    ForgetDeadDialogs();
    if (!t)
        return nullptr;
    DWORD style = t->m_style;
    bool child = (style & WS_CHILD) != 0;
    HWND parent = child ? owner : OwnerTopLevel(owner);
    if (child && !parent)
        return nullptr;

    SIZE base{8, 16};
    HFONT font = nullptr;
    bool ownsFont = false;
    if (t->m_fontFace && *t->m_fontFace)
    {
        int points = t->m_pointSize > 0 ? t->m_pointSize : 8;
        base = DialogFontBaseUnits(t->m_fontFace, points);
        font = CreateFontA(-(points * 96 + 36) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                           0, 0, 0, 0, t->m_fontFace);
        ownsFont = font != nullptr;
    }

    int clientW = MapDialogX(base, t->m_cx);
    int clientH = MapDialogY(base, t->m_cy);
    DWORD exStyle = t->m_exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (child && (style & DS_CONTROL))
        exStyle |= WS_EX_CONTROLPARENT;
    if (style & DS_SYSMODAL)
        exStyle |= WS_EX_TOPMOST;
    DWORD createStyle = style & ~WS_VISIBLE;
    HMENU menu = nullptr;
    if (t->m_menu && !child)
        menu = LoadMenuA(instance, t->m_menu);
    RECT frame{0, 0, clientW, clientH};
    AdjustWindowRectEx(&frame, createStyle, menu != nullptr, exStyle);
    int w = frame.right - frame.left;
    int h = frame.bottom - frame.top;
    int x = MapDialogX(base, t->m_x);
    int y = MapDialogY(base, t->m_y);
    if (!child)
    {
        int screenW = GetSystemMetrics(SM_CXSCREEN);
        int screenH = GetSystemMetrics(SM_CYSCREEN);
        if (style & (DS_CENTER | DS_CENTERMOUSE))
        {
            x = (screenW - w) / 2;
            y = (screenH - h) / 2;
        }
        else if (parent && !(style & DS_ABSALIGN))
        {
            POINT origin{0, 0};
            ClientToScreen(parent, &origin);
            x += origin.x;
            y += origin.y;
        }
        x = std::max(0, std::min(x, screenW - w));
        y = std::max(0, std::min(y, screenH - h));
    }

    LPCSTR className = t->m_className ? t->m_className : DIALOG_CLASS;
    HWND hwnd = CreateWindowExA(exStyle, className, t->m_caption ? t->m_caption : "", createStyle,
                                x, y, w, h, parent, child ? nullptr : menu, instance, nullptr);
    if (!hwnd)
    {
        if (ownsFont)
            DeleteObject(font);
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    auto info = std::make_unique<CDialogInfo>();
    info->m_proc = proc;
    info->m_initParam = param;
    info->m_font = font ? font : (HFONT)GetStockObject(SYSTEM_FONT);
    info->m_ownsFont = ownsFont;
    info->m_baseUnits = base;
    info->m_modal = modal;
    info->m_templateName = name;
    CDialogInfo* live = info.get();
    Dialogs()[hwnd] = std::move(info);
    SetWindowLongA(hwnd, DWL_DLGPROC, (LONG_PTR)proc);

    if (ownsFont)
    {
        live->m_ownsFont = false; // WM_SETFONT must not free the font it is handed
        SendMessageA(hwnd, WM_SETFONT, (WPARAM)font, FALSE);
        if (CDialogInfo* again = FindDialogInfo(hwnd))
            again->m_ownsFont = true;
    }

    for (size_t i = 0; i < t->m_itemCount; ++i)
    {
        const DialogItem& item = t->m_items[i];
        // Sizes map on their own, as the place does, so that a one-unit line keeps its pixels.
        int ix = MapDialogX(base, item.m_x);
        int iy = MapDialogY(base, item.m_y);
        RECT r{ix, iy, ix + MapDialogX(base, item.m_cx), iy + MapDialogY(base, item.m_cy)};
        HWND c = CreateWindowExA(
            item.m_exStyle | WS_EX_NOPARENTNOTIFY, ItemClassName(item.m_className),
            item.m_text ? item.m_text : "", item.m_style | WS_CHILD, r.left, r.top,
            r.right - r.left, r.bottom - r.top, hwnd, (HMENU)(INT_PTR)item.m_id, instance, nullptr);
        if (!IsWindow(hwnd))
            return nullptr;
        if (!c)
        {
            if (!(style & DS_NOFAILCREATE))
            {
                DestroyWindow(hwnd);
                return nullptr;
            }
            continue;
        }
        SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (font)
            SendMessageA(c, WM_SETFONT, (WPARAM)font, FALSE);
        CDialogInfo* now = FindDialogInfo(hwnd);
        if (now && !now->m_defId && (DlgCode(c) & DLGC_DEFPUSHBUTTON))
            now->m_defId = item.m_id;
    }

    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (CDialogInfo* now = FindDialogInfo(hwnd))
        now->m_inInit = true;
    LRESULT focusIt = SendMessageA(hwnd, WM_INITDIALOG, (WPARAM)first, param);
    if (!IsWindow(hwnd))
        return nullptr;
    CDialogInfo* now = FindDialogInfo(hwnd);
    if (!now)
        return hwnd;
    now->m_inInit = false;
    if (focusIt && first && IsWindow(first))
    {
        now->m_focusSave = first;
        DialogSetFocus(hwnd, first);
    }
    else
    {
        HWND f = GetFocus();
        if (f && IsChild(hwnd, f))
            now->m_focusSave = f;
    }
    return hwnd;
}

LRESULT CALLBACK DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProcA(hwnd, message, wParam, lParam);
}

// True when a headless modal loop could never be woken: no input or messages are waiting, no
// timer runs and the harness's idle hook has nothing to add.
bool NothingWillCome()
{
    if (!HostIsHeadless())
        return false;
    if (!Wm().m_timers.empty())
        return false;
    if (HarnessPendingInput() > 0)
        return false;
    MSG m;
    if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE))
        return false;
    return !RunHeadlessIdleHook();
}

} // namespace

CDialogInfo* FindDialogInfo(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto& dialogs = Dialogs();
    auto it = dialogs.find(hwnd);
    return it == dialogs.end() ? nullptr : it->second.get();
}

HWND DialogOfControl(HWND control)
{
    HWND parent = control ? GetParent(control) : nullptr;
    for (int depth = 0; parent && depth < 8; ++depth)
    {
        if (FindDialogInfo(parent))
            return parent;
        if (!(GetWindowLongA(parent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
            break;
        parent = GetParent(parent);
    }
    return nullptr;
}

void RegisterDialogClass()
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DialogClassProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = DIALOG_CLASS;
    RegisterSystemClass(wc);
}

void RegisterStandardControls()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterDialogClass();
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClasses();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
}

void DialogNoteFocus(HWND control)
{
    HWND dialog = DialogOfControl(control);
    CDialogInfo* info = FindDialogInfo(dialog);
    if (!info)
        return;
    info->m_focusSave = control;
    UpdateDefaultButton(dialog, control);
}

void DialogSetFocus(HWND dialog, HWND control)
{
    if (!control)
        return;
    if (DlgCode(control) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    if (dialog)
        UpdateDefaultButton(dialog, GetFocus());
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal, const std::string& name)
{
    return BuildDialog(instance, t, owner, proc, param, modal, name);
}

INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc,
                       LPARAM param, const std::string& name,
                       const std::function<void(HWND)>& onShown)
{
    EnsureHost();
    if (t)
        owner = OwnerTopLevel(owner);
    HWND dialog = BuildDialog(instance, t, owner, proc, param, true, name);
    if (!dialog)
        return -1;
    if (t->m_style & WS_CHILD)
        owner = OwnerTopLevel(owner);
    bool ownerDisabled = false;
    if (owner && IsWindowEnabled(owner))
    {
        EnableWindow(owner, FALSE);
        ownerDisabled = true;
    }
    CDialogInfo* info = FindDialogInfo(dialog);
    if (info && !info->m_ended && IsWindow(dialog))
    {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
        CurrentHost().Present();
        if (onShown)
            onShown(dialog);
        info = FindDialogInfo(dialog);
        if (info && !info->m_ended)
            OfferDialog(dialog, owner, name, true);
    }

    bool quit = false;
    int quitCode = 0;
    bool cancelSent = false;
    bool idleSent = false;
    for (;;)
    {
        info = FindDialogInfo(dialog);
        if (!info || info->m_ended || !IsWindow(dialog))
            break;
        MSG m;
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        {
            idleSent = false;
            if (m.message == WM_QUIT)
            {
                quit = true;
                quitCode = static_cast<int>(m.wParam);
                break;
            }
            if (!IsDialogMessageA(dialog, &m))
            {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            continue;
        }
        if (owner && !idleSent && !(t->m_style & DS_NOIDLEMSG))
        {
            idleSent = true;
            SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)dialog);
            continue;
        }
        if (NothingWillCome())
        {
            // Nobody can answer on a headless screen: take what Escape would, and if the
            // dialog ignores that, end it with IDCANCEL so that no test ever blocks.
            if (!cancelSent)
            {
                cancelSent = true;
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             (LPARAM)GetDlgItem(dialog, IDCANCEL));
            }
            else
                EndDialog(dialog, IDCANCEL);
            continue;
        }
        WaitMessage();
    }
    info = FindDialogInfo(dialog);
    INT_PTR result = info && info->m_ended ? info->m_result : 0;
    // The owner comes back before the dialog goes, so that activation returns to it.
    if (ownerDisabled && owner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    LogDialogResult(dialog, result);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (owner && IsWindow(owner) && IsWindowVisible(owner) && !GetActiveWindow())
        SetActiveWindow(owner);
    else if (owner && IsWindow(owner) && IsWindowVisible(owner))
        SetActiveWindow(owner);
    if (quit)
        PostQuitMessage(quitCode);
    return result;
}

} // namespace w32

using namespace w32;

namespace
{

const DialogTemplate* FindTemplate(HINSTANCE instance, LPCSTR name)
{
    const void* data = nullptr;
    size_t size = 0;
    if (!name)
        return nullptr;
    if (!FindResourceData(instance, RT_DIALOG, name, &data, &size) &&
        !(instance && FindResourceData(nullptr, RT_DIALOG, name, &data, &size)))
        return nullptr;
    if (!data || size != sizeof(DialogTemplate))
        return nullptr;
    return static_cast<const DialogTemplate*>(data);
}

std::string TemplateName(LPCSTR name)
{
    if (!name)
        return "";
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(LOWORD((ULONG_PTR)name));
    return name;
}

} // namespace

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam)
{
    RegisterStandardControls();
    const DialogTemplate* t = FindTemplate(instance, templateName);
    if (!t)
        return -1;
    return RunModalDialog(instance, t, owner, dialogProc, initParam, TemplateName(templateName),
                          nullptr);
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                       HWND owner, DLGPROC dialogProc, LPARAM initParam)
{
    if (!dialogTemplate)
        return -1;
    return RunModalDialog(instance, dialogTemplate, owner, dialogProc, initParam, "", nullptr);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                       HWND owner, DLGPROC dialogProc, LPARAM initParam)
{
    return CreateDialogFromTemplate(instance, dialogTemplate, owner, dialogProc, initParam, false,
                                    "");
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam)
{
    RegisterStandardControls();
    const DialogTemplate* t = FindTemplate(instance, templateName);
    if (!t)
        return nullptr;
    std::string name = TemplateName(templateName);
    HWND dialog = CreateDialogFromTemplate(instance, t, owner, dialogProc, initParam, false, name);
    if (dialog && (t->m_style & WS_VISIBLE))
    {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
        OfferDialog(dialog, GetWindow(dialog, GW_OWNER), name, false);
    }
    return dialog;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    CDialogInfo* info = FindDialogInfo(dialog);
    if (!info)
        return FALSE;
    info->m_ended = true;
    info->m_result = result;
    if (info->m_modal)
        PostMessageA(dialog, WM_NULL, 0, 0);
    else
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CDialogInfo* info = FindDialogInfo(dialog);
    DLGPROC proc = info ? reinterpret_cast<DLGPROC>(GetWindowLongA(dialog, DWL_DLGPROC)) : nullptr;
    if (info && !proc)
        proc = info->m_proc;
    if (proc)
    {
        SetWindowLongA(dialog, DWL_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (!IsWindow(dialog))
            return handled;
        info = FindDialogInfo(dialog);
        if (handled)
            return AnswersDirectly(message) ? handled : GetWindowLongA(dialog, DWL_MSGRESULT);
    }
    return DefaultDialogMessage(dialog, info, message, wParam, lParam);
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg)
{
    if (!dialog || !msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    switch (msg->message)
    {
    case WM_KEYDOWN:
    {
        UINT code = DlgCode(msg->hwnd, msg->wParam, msg);
        if (code & DLGC_WANTMESSAGE)
            break;
        HWND control = ControlHolding(dialog, msg->hwnd);
        switch (msg->wParam)
        {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                break;
            SendMessageA(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        {
            if (code & DLGC_WANTARROWS)
                break;
            bool previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, control, previous);
            if (next && next != control)
            {
                DialogSetFocus(dialog, next);
                if ((DlgCode(next) & DLGC_RADIOBUTTON) &&
                    (static_cast<DWORD>(GetWindowLongA(next, GWL_STYLE)) & BS_TYPEMASK) ==
                        BS_AUTORADIOBUTTON)
                    SendMessageA(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN:
        {
            int id;
            HWND button;
            if (control && (DlgCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) &&
                IsWindowEnabled(control))
            {
                button = control;
                id = GetDlgCtrlID(control);
            }
            else
            {
                LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
                button = GetDlgItem(dialog, id);
            }
            if (button && !IsWindowEnabled(button))
                MessageBeep(0);
            else
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
            return TRUE;
        }
        case VK_ESCAPE:
        {
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel))
                MessageBeep(0);
            else
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
            return TRUE;
        }
        default:
            break;
        }
        break;
    }
    case WM_CHAR:
    {
        UINT code = DlgCode(msg->hwnd, msg->wParam, msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
            break;
        if (msg->wParam == '\t' && (code & DLGC_WANTTAB))
            break;
        if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)
            return TRUE;
        if (HandleMnemonic(dialog, msg->hwnd, static_cast<unsigned char>(msg->wParam)))
            return TRUE;
        break;
    }
    case WM_SYSCHAR:
        if (HandleMnemonic(dialog, msg->hwnd, static_cast<unsigned char>(msg->wParam)))
            return TRUE;
        break;
    default:
        break;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!dialog || !IsWindow(dialog))
        return nullptr;
    std::vector<HWND> list = Controls(dialog);
    int n = static_cast<int>(list.size());
    if (n == 0)
        return nullptr;
    int start = control ? IndexOf(list, control) : -1;
    if (start < 0)
        start = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step)
    {
        int i = previous ? (start - step + 2 * n) % n : (start + step) % n;
        HWND c = list[static_cast<size_t>(i)];
        if ((GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP) && IsUsable(c))
            return c;
    }
    return control;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!dialog || !IsWindow(dialog))
        return nullptr;
    std::vector<HWND> list = Controls(dialog);
    int n = static_cast<int>(list.size());
    if (n == 0)
        return nullptr;
    int at = control ? IndexOf(list, control) : 0;
    if (at < 0)
        at = 0;
    auto isGroupStart = [&](int i)
    { return (GetWindowLongA(list[static_cast<size_t>(i)], GWL_STYLE) & WS_GROUP) != 0; };
    int first = at;
    while (first > 0 && !isGroupStart(first))
        --first;
    int end = at + 1;
    while (end < n && !isGroupStart(end))
        ++end;
    int size = end - first;
    for (int step = 1; step < size; ++step)
    {
        int offset = previous ? (at - first - step + 2 * size) % size : (at - first + step) % size;
        HWND c = list[static_cast<size_t>(first + offset)];
        if (IsUsable(c))
            return c;
    }
    return list[static_cast<size_t>(at)];
}
