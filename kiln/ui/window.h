// The base of kiln's window objects. Each window of the program keeps its object in its first
// window word; the window procedures turn messages into the virtual operations below, and the
// shared helpers ask the object what kind of window it is.
//
// The virtual operations keep one fixed order, which every window kind relies on: the document
// window keeps all 78 in this order and appends its own after them. Never insert, remove or move
// one; a new operation of the base goes in as a non-virtual member.
//
//   1 ~CWindow            21 IsDocumentWindow     41 SetClientSize        61 IsLeftButtonDownNow
//   2 SetScrollX          22 IsPaletteWindow      42 GetMaxClientSize     62 CaptureMouse
//   3 SetScrollY          23 IsVisible            43 SetPosition          63 ReleaseMouse
//   4 BeginScroll         24 GetClientBounds      44 MoveBy               64 DrawXorLine
//   5 EndScroll           25 GetClientArea        45 GetPosition          65 DrawXorDottedLine
//   6 OnSize              26 ScreenToClientPoint  46 BringToTop           66 DrawXorRect
//   7 GetCursor           27 ClientToScreenPoint  47 Show                 67 DrawXorRectPen
//   8 OnTimer             28 OnBeforeRedrawAll    48 Hide                 68 DrawXorEllipse
//   9 QueryClose          29 InvalidateAll        49 SetTitle             69 DrawXorEllipsePen
//  10 Close               30 InvalidateRect       50 Activate             70 DrawXorPolyline
//  11 GetMousePosition    31 InvalidateTwoRects   51 SetHorzScroll        71 DrawXorQuad
//  12 OnMouseMove         32 RedrawAll            52 SetVertScroll        72 InvertRectAt
//  13 OnButtonUp          33 UpdateNow            53 SetHorzScrollPos     73 FillRectColor
//  14 OnButtonDown        34 ScrollContents       54 SetVertScrollPos     74 DrawLine
//  15 OnDoubleClick       35 BeginDraw            55 SetTimer             75 DrawBlackLine
//  16 OnKey               36 EndDraw              56 ConfineCursor        76 FrameRectBlack
//  17 OnFocus             37 PushDC               57 ReleaseCursor        77 DrawPixel
//  18 OnPaint             38 PopDC                58 ConfineCursorToFrame 78 DrawBevelFrame
//  19 OnCommand           39 IntersectClip        59 ReleaseCursorConfinement
//  20 OnActivate          40 ExcludeClip          60 FlushMouseMessages
#pragma once

#include <win32.h>

#include <vector>

#include "kiln/foundation/int_geometry.h"
#include "kiln/ui/ui_shell.h"

class CPane;
class CPointArray;
class CRgbaBitmap;

// The window's drawing record; the window handle comes first.
struct WindowPort
{
    HWND m_hwnd = nullptr;
    HDC m_hdc = nullptr;
    int m_drawNesting = 0;
    int m_horzPageStep = 0;
    int m_horzLineStep = 0;
    int m_vertPageStep = 0;
    int m_vertLineStep = 0;
};

class CWindow
{
public:
    // The first pane becomes the current one; null gives a window without panes.
    explicit CWindow(CPane* firstPane = nullptr);
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // ---- virtual operations, in their fixed order (see the table above) ----
    virtual ~CWindow();
    virtual void SetScrollX(int position);
    virtual void SetScrollY(int position);
    virtual void BeginScroll();
    virtual void EndScroll();
    virtual void OnSize(CIntPoint newClientSize);
    // Nonzero when the window answered: the cursor and the client rectangle it holds for.
    virtual int GetCursor(CIntRect* rect, CursorId* cursor);
    virtual void OnTimer();
    // Nonzero lets the window close.
    virtual int QueryClose();
    // Sends WM_CLOSE; QueryClose may refuse it.
    virtual void Close();
    // The pointer in client coordinates.
    virtual void GetMousePosition(CIntPoint* point);
    virtual int OnMouseMove(CIntPoint point);
    virtual void OnButtonUp(CIntPoint point);
    virtual void OnButtonDown(CIntPoint point);
    virtual void OnDoubleClick(CIntPoint point);
    virtual void OnKey(KeyCode key, int character);
    virtual void OnFocus(int gained);
    // 0 reports an internal error.
    virtual int OnPaint(const CIntRect& update);
    virtual void OnCommand(int commandId);
    // The window and its current pane are activated (nonzero) or deactivated.
    virtual void OnActivate(int active);
    virtual bool IsDocumentWindow() const { return false; }
    virtual bool IsPaletteWindow() const { return false; }
    virtual bool IsVisible() const;
    // The client rectangle (origin at 0, 0).
    virtual CIntRect GetClientBounds() const;
    virtual CIntRect GetClientArea() const;
    virtual CIntPoint ScreenToClientPoint(CIntPoint screen) const;
    virtual CIntPoint ClientToScreenPoint(CIntPoint client) const;
    // Called by RedrawAll and InvalidateAll before they invalidate.
    virtual void OnBeforeRedrawAll();
    virtual void InvalidateAll();
    // Nothing for an empty rectangle; never erases.
    virtual void InvalidateRect(const CIntRect& rect);
    // Their union when they overlap, else each.
    virtual void InvalidateTwoRects(const CIntRect& a, const CIntRect& b);
    virtual void RedrawAll();
    virtual void UpdateNow();
    virtual void ScrollContents(const CIntRect& rect, CIntPoint delta);
    // Nested: the device context is taken at the outermost BeginDraw (the paint DC while a paint
    // is under way) and released at the outermost EndDraw.
    virtual HDC BeginDraw();
    virtual void EndDraw();
    // SaveDC / RestoreDC of the drawing context, at most 5 deep; deeper is an internal error
    // and returns 0.
    virtual int PushDC();
    virtual void PopDC();
    // With no clip region the client rectangle is taken as the clip first.
    virtual void IntersectClip(const CIntRect& rect);
    virtual void ExcludeClip(const CIntRect& rect);
    // Resizes the window (no move, no Z-order change) to give its client area this size.
    virtual void SetClientSize(CIntPoint size);
    virtual CIntPoint GetMaxClientSize() const;
    // In the parent's client coordinates (the screen for a top-level window).
    virtual void SetPosition(CIntPoint topLeft);
    virtual void MoveBy(CIntPoint offset);
    virtual CIntPoint GetPosition() const;
    // Top of the Z order without moving or sizing; the active document window stays above.
    virtual void BringToTop();
    virtual void Show();
    virtual void Hide();
    virtual void SetTitle(const char* text);
    virtual void Activate();
    // Unless full-screen mode is on, the bar's range and position; the steps are always kept.
    virtual void SetHorzScroll(int minimum, int maximum, int position, int page, int line);
    virtual void SetVertScroll(int minimum, int maximum, int position, int page, int line);
    virtual void SetHorzScrollPos(int position);
    virtual void SetVertScrollPos(int position);
    // One-shot: OnTimer follows once after the ticks (1/60 s each).
    virtual void SetTimer(int ticks);
    virtual void ConfineCursor(const CIntRect& clientRect);
    virtual void ReleaseCursor();
    // The frame window's screen rectangle with its top edge 5 pixels lower.
    virtual void ConfineCursorToFrame();
    virtual void ReleaseCursorConfinement();
    // Removes every queued mouse message of the window.
    virtual void FlushMouseMessages();
    // The left button's state now, for polling loops.
    virtual bool IsLeftButtonDownNow() const;
    virtual void CaptureMouse();
    virtual void ReleaseMouse();
    // XOR shapes (drawing one twice removes it), inside BeginDraw/EndDraw or on their own.
    virtual void DrawXorLine(CIntPoint from, CIntPoint to);
    virtual void DrawXorDottedLine(CIntPoint from, CIntPoint to);
    virtual void DrawXorRect(const CIntRect& rect);
    virtual void DrawXorRectPen(const CIntRect& rect, int penWidth);
    virtual void DrawXorEllipse(const CIntRect& rect);
    // An inside-frame pen of the width.
    virtual void DrawXorEllipsePen(const CIntRect& rect, int penWidth);
    virtual void DrawXorPolyline(const CPointArray& points, bool closed);
    virtual void DrawXorQuad(const CIntPoint corners[4]);
    // Right and bottom edges exclusive.
    virtual void InvertRectAt(const CIntRect& rect);
    virtual void FillRectColor(const CIntRect& rect, COLORREF color);
    virtual void DrawLine(CIntPoint from, CIntPoint to, COLORREF color);
    virtual void DrawBlackLine(CIntPoint from, CIntPoint to);
    virtual void FrameRectBlack(const CIntRect& rect);
    virtual void DrawPixel(CIntPoint point, COLORREF color);
    // Top and left lines in one colour, bottom and right in the other.
    virtual void DrawBevelFrame(const CIntRect& rect, COLORREF topLeft, COLORREF bottomRight);
    // ---- end of the virtual operations ----

    // Text in a rectangle: DrawText flags, the stock OEM fixed face at a pixel height.
    void DrawLabelText(const char* text, const CIntRect& rect, COLORREF color, UINT format,
                       bool bold, bool italic, int pixelHeight);
    // The width DrawLabelText gives a text on one line (0 without a screen).
    static int MeasureLabelText(const char* text, int pixelHeight, bool bold = false);
    // The picture at a point, or the part of it inside source (picture coordinates), clipped to
    // the client area.
    void BlitImage(const CRgbaBitmap& picture, CIntPoint at);
    void BlitImage(const CRgbaBitmap& picture, const CIntRect& source, CIntPoint at);
    // The grow box (15 x 14) at the bottom-right corner, when it meets the update rectangle.
    void DrawGrowBox(const CIntRect& update);
    // The window's screen rectangle moved by the offset, inverted and clipped to the frame.
    void DrawMoveFrame(CIntPoint offset);
    void EraseMoveFrame(CIntPoint offset) { DrawMoveFrame(offset); }
    // An XOR frame from the press until the left button is released, its size held between
    // smallest and largest; the final size.
    CIntPoint TrackResize(CIntPoint start, CIntPoint smallest, CIntPoint largest);
    // The polyline in XOR follows the pointer (offset = pointer - start) until the left button
    // is released; the callback runs after every move; the final offset.
    CIntPoint TrackRubberBand(CIntPoint start, const CIntPoint* points, int count,
                              void (*callback)());

    WindowPort* GetPort() { return &m_port; }
    HWND GetHandle() const { return m_port.m_hwnd; }
    // Ties the object to its window (first window word); null unties it.
    void SetHandle(HWND hwnd);
    // The current pane.
    CPane* GetDocument() const;
    // Appends a pane; the first one becomes current. The window does not own it.
    void AddPane(CPane* pane);
    void RemovePane(CPane* pane);
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    CPane* GetPane(int index) const;
    int GetCurrentPaneIndex() const { return m_currentPane; }
    void SetCurrentPaneIndex(int index);

    // The object stored in a window's first word, or null.
    static CWindow* FromHandle(HWND hwnd);
    // Turns a message into the virtual operations; false when the message is not one of them
    // (the caller then passes it on). Window procedures of every kind call it.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Ticks of 1/60 s as timer milliseconds.
    static UINT TicksToMilliseconds(int ticks);

protected:
    WindowPort m_port;
    std::vector<CPane*> m_panes;
    int m_currentPane;
    int m_pushDepth;
    HDC m_paintDC;
    CIntRect m_lastConfine;

private:
    HDC TakeDC();
    void GiveDC(HDC dc);
};
