// The window manager's engine: the window tree, classes, the message queue, timers, input
// state, update regions. The Win32 functions of this folder are thin facades over it.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <win32.h>

#include "platform/win32/host/host.h"

namespace w32
{

// A set of disjoint rectangles; the update regions and visible areas of windows.
class CRectSet
{
public:
    CRectSet() = default;
    explicit CRectSet(const RECT& rect) { Add(rect); }

    bool IsEmpty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    RECT Bounds() const;
    void Clear() { m_rects.clear(); }
    void Add(const RECT& rect);
    void Add(const CRectSet& other);
    void Subtract(const RECT& rect);
    void Subtract(const CRectSet& other);
    void Intersect(const RECT& rect);
    void Intersect(const CRectSet& other);
    void Offset(int dx, int dy);
    bool Intersects(const RECT& rect) const;
    bool Contains(POINT point) const;

private:
    std::vector<RECT> m_rects;
};

bool WmRectEmpty(const RECT& r);
RECT WmRectIntersect(const RECT& a, const RECT& b);
RECT WmRectOffset(const RECT& r, int dx, int dy);
RECT WmMakeRect(int left, int top, int right, int bottom);
bool WmRectContains(const RECT& r, POINT p);

struct CWindowClass
{
    std::string m_name;
    ATOM m_atom = 0;
    UINT m_style = 0;
    WNDPROC m_proc = nullptr;
    int m_clsExtra = 0;
    int m_wndExtra = 0;
    HINSTANCE m_instance = nullptr;
    HICON m_icon = nullptr;
    HICON m_iconSmall = nullptr;
    HCURSOR m_cursor = nullptr;
    HBRUSH m_background = nullptr;
    std::string m_menuName;
    LPCSTR m_menuNameId = nullptr; // an integer resource id, or null
    bool m_system = false;         // found for every module, never unregistered by programs
    std::vector<LONG_PTR> m_classExtra;
};

struct CScrollBarState
{
    int m_min = 0;
    int m_max = 100;
    UINT m_page = 0;
    int m_pos = 0;
    int m_trackPos = 0;
    UINT m_disabledArrows = 0;
    bool m_tracking = false; // the thumb is being dragged: drawn at m_trackPos
};

struct CWindowState
{
    HWND m_handle = nullptr;
    CWindowClass* m_class = nullptr;
    WNDPROC m_proc = nullptr;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    std::string m_text;
    HINSTANCE m_instance = nullptr;
    UINT_PTR m_id = 0; // child id (WS_CHILD) or the menu handle as a number
    HMENU m_menu = nullptr;
    HWND m_parent = nullptr; // the desktop for top-level windows
    HWND m_owner = nullptr;
    std::vector<HWND> m_children; // top of the z-order first
    RECT m_window{};              // in the parent's client coordinates
    RECT m_client{};              // in the parent's client coordinates too
    std::vector<LONG_PTR> m_extra;
    LONG_PTR m_userData = 0;
    HICON m_icons[2]{};
    bool m_ncActive = false; // the caption shows the active look

    // Painting
    CRectSet m_update; // client coordinates
    bool m_erasePending = false;
    bool m_frameUpdate = false; // the non-client area must be painted
    bool m_internalPaint = false;
    bool m_inPaint = false;
    bool m_redrawOff = false;

    // Placement while minimised or maximised
    RECT m_normal{};
    POINT m_minPos{-1, -1};
    POINT m_maxPos{-1, -1};
    bool m_restoreToMaximized = false;

    CScrollBarState m_scroll[2];

    bool m_creating = true;
    bool m_destroying = false;
    bool m_sentDestroy = false;
};

struct CTimer
{
    HWND m_hwnd = nullptr;
    UINT_PTR m_id = 0;
    UINT m_elapse = 0;
    TIMERPROC m_proc = nullptr;
    DWORD m_due = 0;
};

// A host event taken into the window manager, with the key's state before it.
struct CRawInput
{
    HostEvent m_event;
    bool m_wasDown = false;
};

struct CCaret
{
    HWND m_hwnd = nullptr;
    HBITMAP m_bitmap = nullptr;
    int m_width = 0;
    int m_height = 0;
    POINT m_pos{};
    int m_hideCount = 1;
    bool m_on = false; // drawn (inverted) now
    DWORD m_nextBlink = 0;
};

// The screen under a shown window of a CS_SAVEBITS class.
struct CSavedBits
{
    HWND m_window = nullptr;
    RECT m_rect{}; // screen coordinates, within the screen
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    std::vector<uint32_t> m_pixels; // m_rect's rows, top-down
    CRectSet m_stale;               // where a window under it may have drawn since
};

struct CWindowManager
{
    std::unordered_map<HWND, std::unique_ptr<CWindowState>> m_windows;
    uintptr_t m_nextHandle = 0x10020;
    std::vector<std::unique_ptr<CWindowClass>> m_classes;
    ATOM m_nextAtom = 0xC100;
    HWND m_desktop = nullptr;

    std::deque<MSG> m_posted;
    std::deque<MSG> m_input;     // input messages already aimed at a window
    std::deque<CRawInput> m_raw; // taken from the host, not yet turned into messages
    bool m_quitPending = false;
    int m_quitCode = 0;
    std::vector<CTimer> m_timers;
    UINT_PTR m_nextThreadTimer = 0x7FF0;

    HWND m_focus = nullptr;
    HWND m_active = nullptr;
    HWND m_capture = nullptr;
    BYTE m_keyState[256]{};   // as of the last message taken from the queue
    BYTE m_asyncState[256]{}; // as of the last event taken from the host
    POINT m_cursorPos{};
    RECT m_clipCursor{};
    bool m_clipCursorOn = false;
    HCURSOR m_cursor = nullptr;
    int m_cursorShowCount = 0;
    DWORD m_lastMessageTime = 0;
    POINT m_lastMessagePos{};

    // Double clicks
    HWND m_lastClickHwnd = nullptr;
    int m_lastClickButton = -1;
    int m_lastClickHit = 0;
    DWORD m_lastClickTime = 0;
    POINT m_lastClickPoint{};
    UINT m_doubleClickTime = 500;

    // Keys typed by the last key-down per virtual key, for TranslateMessage
    std::map<UINT, std::string> m_keyText;
    bool m_menuKeyAlone = false;
    HWND m_mouseWindow = nullptr; // window the cursor was last over

    CCaret m_caret;
    UINT m_caretBlinkTime = 530;

    std::map<std::string, UINT> m_registeredMessages;
    UINT m_nextRegisteredMessage = 0xC000;

    int m_sendDepth = 0;
    bool m_hostChecked = false;
    bool m_hostReady = false;

    std::vector<CSavedBits> m_savedBits;
};

CWindowManager& Wm();
CWindowState* FindWindowState(HWND hwnd);
// Creates the desktop window and chooses the host the first time.
void EnsureWindowManager();
void EnsureHost();
// The screen presenter of the drawing engine: drawing shown as it happens, GdiFlush at once.
void PresentChangedScreen();
void FlushScreenNow();

// Geometry
POINT ClientOriginOnScreen(const CWindowState* w);
RECT WindowRectOnScreen(const CWindowState* w);
RECT ClientRectOnScreen(const CWindowState* w);
bool IsTopLevel(const CWindowState* w);
bool IsReallyVisible(const CWindowState* w); // it and every ancestor visible
HWND TopLevelOf(HWND hwnd);
// The part of the screen the window (or its client area) shows, with parents', siblings' and
// (for WS_CLIPCHILDREN) children's clipping applied.
CRectSet VisibleScreenArea(const CWindowState* w, bool wholeWindow, bool clipChildren);

// Saved bits (CS_SAVEBITS): kept when such a top-level window shows, put back where it hides
// except where a window under it may have drawn in between; RestoreBitsUnder answers the part
// of the exposed area it did not put back, which the caller invalidates as usual.
void SaveBitsUnder(CWindowState* w);
CRectSet RestoreBitsUnder(CWindowState* w, const CRectSet& exposed);
void ForgetSavedBits(HWND hwnd);
// A window is about to draw in the area (screen coordinates): copies under it go stale there.
void DiscardSavedBitsUnder(HWND drawn, const CRectSet& screenArea);
void DiscardAllSavedBits();
// The screen area a window's device context may draw in, ignoring the windows over it.
CRectSet IntendedDrawingArea(const CWindowState* w, bool wholeWindow,
                             const std::vector<RECT>* clip);

// Painting
void InvalidateScreenArea(const CRectSet& screenArea, HWND except);
void AddUpdate(CWindowState* w, const CRectSet& clientArea, bool erase, bool frame,
               bool allChildren);
bool NeedsPaint(const CWindowState* w);
HWND FindWindowToPaint(HWND filter);
void PaintNonClient(HWND hwnd);
void InvalidateWholeWindow(HWND hwnd, bool erase);

// Messages
LRESULT SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void RemoveMessagesFor(HWND hwnd);
void KillTimersOf(HWND hwnd);
bool WaitForWork(bool mayBlock);
void PumpHost(size_t maxEvents);
void TakeInputEvent(const HostEvent& e);
bool CookRawInput(HWND filter, UINT filterMin, UINT filterMax);

// Input and activation
void SetActive(HWND hwnd, bool byMouse);
void ActivateSomeOtherWindow(HWND leaving);
void FocusLeavingWindow(HWND hwnd);
void CaretTick();
void CaretHideForPaint(HWND hwnd);
void CaretShowAfterPaint(HWND hwnd);

// Non-client
RECT ComputeClientFromWindow(CWindowState* w, const RECT& window);
LRESULT NonClientHitTest(HWND hwnd, POINT screen);
void GetMinMaxInfo(HWND hwnd, MINMAXINFO* info);
void DestroyCaretOf(HWND hwnd);
void DrawSystemIcon(HDC dc, int x, int y, HICON icon);
HCURSOR SystemCursor(LPCSTR id);
int CursorSystemId(HCURSOR cursor);
HWND WindowAtPoint(POINT screen, bool skipDisabled);
bool MinMaximize(HWND hwnd, int command, RECT* newRect);
LRESULT DefaultTextMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Copies text into a caller's buffer: at most size - 1 bytes and a NUL, never half a UTF-8
// character. Returns the bytes copied.
int CopyTextOut(const std::string& text, LPSTR buffer, int size);
int FrameThickness(DWORD style, DWORD exStyle);
int MenuBarHeightFor(CWindowState* w, int width);
void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen);
void TrackMoveSize(HWND hwnd, WPARAM command, POINT screen);

// Key name helpers
UINT CharacterForKey(UINT vk, bool shift, bool capsLock);

} // namespace w32
