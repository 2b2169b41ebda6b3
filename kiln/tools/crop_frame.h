// The crop frame: the rectangle with four corner handles that the Crop tool's first drag leaves
// on a document window, adjusted by its handles until a click crops to it or discards it. The
// window holds it as its drag preview, draws it again over whatever it repaints and asks it
// for the cursor.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/tools/tool_options.h"

// What the frame needs of the window that shows it. All drawing inverts.
class ICropFrameWindow
{
public:
    // Client point to full-resolution image coordinates, and back (truncated).
    virtual CRealPoint ViewToImage(CIntPoint p) const = 0;
    virtual CIntPoint ImageToView(CRealPoint p) const = 0;
    // The part of the client area that shows the document; the whole client area.
    virtual CIntRect GetViewRect() const = 0;
    virtual CIntRect GetClientRect() const = 0;
    // Nested; the drawing between them goes to one device context.
    virtual void BeginFrameDrawing() = 0;
    virtual void EndFrameDrawing() = 0;
    virtual void SaveDrawState() = 0;
    virtual void RestoreDrawState() = 0;
    virtual void IntersectClip(const CIntRect& rect) = 0;
    virtual void DrawXorRect(const CIntRect& rect) = 0;
    virtual void InvertRect(const CIntRect& rect) = 0;
    // The live input, read at the moment of the call.
    virtual int IsButtonDown() = 0;
    virtual CIntPoint GetCursorPosition() = 0;
    virtual int IsShiftDown() = 0;
    virtual int IsAltDown() = 0;
    virtual int IsCropToolCurrent() = 0;
    virtual void ConfineCursor(const CIntRect& clientRect) = 0;
    virtual void ReleaseCursor() = 0;
    // A few entries of the window's background refresh; what they repaint gets the window's
    // overlays, this frame among them, drawn again.
    virtual void RefreshSomeEntries() = 0;
    // A drag changed the frame (full-resolution image coordinates): its size for the readout.
    virtual void ShowFrameSize(const CRealRect& rect) = 0;

protected:
    ~ICropFrameWindow() = default;
};

// A window's drag preview: a frame with corner handles that inverts itself (drawing it twice
// removes it) and answers the cursor over it.
class CHandleFrame : public CCountedAllocation
{
public:
    virtual ~CHandleFrame() = default;
    // Within the clip rectangle and the window's view rectangle.
    virtual void Draw(ICropFrameWindow* window, const CIntRect& clip) = 0;
    virtual int GetCursor(CIntPoint point, ICropFrameWindow* window) = 0;
};

// Handles: 1 top left, 2 top right, 3 bottom right, 4 bottom left.
constexpr int CROP_HANDLE_COUNT = 4;
// Cursor ids over a handle, inside the frame (plain and with Alt) and outside it.
constexpr int CROP_CURSOR_HANDLE = 1;
constexpr int CROP_CURSOR_INSIDE = 38;
constexpr int CROP_CURSOR_INSIDE_ALT = 32;
constexpr int CROP_CURSOR_OUTSIDE = 24;

// Both above 0 or both below 0; a zero offset counts as differing.
bool HaveSameSign(int a, int b);

// Where the first drag's corner goes for the cursor: mode 0 with Shift held at the press and
// mode 1 tie one axis to the other through the press point (view coordinates).
CIntPoint ConstrainCropPoint(CIntPoint press, CIntPoint cursor, const CToolSizeSettings& settings,
                             bool shiftAtPress);
// A handle drag with Shift: the handle moves on a diagonal through the press point.
CIntPoint DiagonalHandlePoint(CIntPoint press, CIntPoint cursor);

class CCropFrame final : public CHandleFrame
{
public:
    // Empty, at the origin.
    CCropFrame() = default;
    explicit CCropFrame(const CRealRect& rect) : m_rect(rect) {}
    // Nothing to release.
    ~CCropFrame() override = default;

    // Full-resolution image coordinates.
    const CRealRect& GetRect() const { return m_rect; }
    void SetRect(const CRealRect& rect) { m_rect = rect; }
    // The crop size record read when the frame is made.
    void SetSettings(const CToolSizeSettings& settings) { m_settings = settings; }
    const CToolSizeSettings& GetSettings() const { return m_settings; }
    // Whether the handles are on screen with the frame: from the end of the first drag on.
    int AreHandlesShown() const { return m_handlesShown; }

    CIntRect GetViewRect(ICropFrameWindow* window) const;
    // The frame, then the handles in the order 1, 2, 4, 3.
    void Draw(ICropFrameWindow* window);
    void Draw(ICropFrameWindow* window, const CIntRect& clip) override;
    void DrawHandles(ICropFrameWindow* window);
    // The 6 x 6 square about the handle's point, which lies one pixel inside the corner.
    CIntRect GetHandleRect(int handle, ICropFrameWindow* window) const;
    // Tests 1, 2, 3, 4 in that order; 1 with the handle's number when one holds the point.
    int HitHandle(CIntPoint point, int* handle, ICropFrameWindow* window) const;
    int GetCursor(CIntPoint point, ICropFrameWindow* window) override;
    // The handle's two sides to the point's image position, at least one full-resolution pixel
    // short of the opposite sides.
    void MoveHandle(CIntPoint point, int handle, ICropFrameWindow* window);

    // The first drag, from the press until the button is released; the frame is on screen
    // with its handles afterwards.
    void DragNew(ICropFrameWindow* window, CIntPoint press);
    // 0 when the press is on no handle; else the handle drag runs and gives 1.
    int DragHandle(ICropFrameWindow* window, CIntPoint press);

private:
    void DrawParts(ICropFrameWindow* window, const CIntRect* clip, bool frame, bool handles);

    CRealRect m_rect;
    CToolSizeSettings m_settings;
    int m_handlesShown = 0;
};
