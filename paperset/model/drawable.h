// The abstract base of everything placed on a page: geometry in inches, attribute
// records, an owned attached object, flags, the derived pixel rectangle and the
// tracker while selected.
#pragma once

#include "attributes.h"
#include "draw_context.h"

class CTracker;
class CModelHost;
class CDrawable;

typedef void (*DrawableCallback)(CDrawable* object, void* argument);
// A visitor that may reject: 0 stops a container's walk before its children.
typedef int (*DrawableVisitor)(CDrawable* object, void* data);
typedef BOOL (*DrawablePredicate)(CDrawable* object, void* argument);

enum DrawableFlag : DWORD {
    DRAWABLE_NO_RESIZE = 1,
    DRAWABLE_NO_MOVE = 2,
    DRAWABLE_NO_ROTATE = 4,
    GROUP_FLAG = 4,
    CONTAINER_FLAG = 8,
    TRACKER_HANDLES = 16,  // the tracker's own copy only: keep a minimum size
    DRAWABLE_NO_INSIDE_MOVE = 128,
};

enum AlignKind {
    ALIGN_LEFT = 1,
    ALIGN_TOP = 2,
    ALIGN_RIGHT = 3,
    ALIGN_BOTTOM = 4,
    ALIGN_SAME_HEIGHT = 5,
    ALIGN_SAME_WIDTH = 6,
    ALIGN_CENTER = 7,
    ALIGN_CENTER_VERT = 8,
    ALIGN_CENTER_HORZ = 9,
    ALIGN_REFIT = 10,
};

// The record carries a run-time class so that archive references can be restricted
// to drawables; concrete classes name their real base.
class CDrawable : public CObject {
    DECLARE_DYNAMIC(CDrawable)
public:
    CDrawable();
    CDrawable(const CDrawable& other);
    ~CDrawable() override;

    void Serialize(CArchive& ar) override;

    virtual void CopyFrom(const CDrawable* other);
    // Returns a new copy owned by the caller.
    virtual CDrawable* Clone() const = 0;
    virtual void Print(CDrawContext* context);
    virtual void DrawClipped(CDrawContext* context, const CRect& clip);
    virtual void DrawBackground(CDrawContext* context);
    virtual void DrawAttached(CDrawContext* context);
    virtual void DrawShadow(CDrawContext* context);
    virtual void DrawFill(CDrawContext* context);
    virtual void DrawOutline(CDrawContext* context);
    virtual void DrawMarginOutline(CDrawContext* context);
    virtual void DrawDropEdge(CDrawContext* context);
    virtual void Draw(CDrawContext* context);
    virtual void DrawShape(CDrawContext* context) = 0;
    virtual void DeleteAttached();
    // Takes ownership of the object (which may be null).
    virtual void SetAttached(CDrawable* object);
    virtual CDrawable* HitTest(CPoint point);
    virtual void CreateTracker();
    virtual void DeleteTracker();
    virtual void DrawTracker(CDC* dc, BOOL show);
    virtual CTracker* GetTracker();
    virtual BOOL HasTracker();
    // Takes ownership of the tracker.
    virtual void SetTracker(CTracker* tracker);
    virtual void CopyTypeAttributes(const CDrawable* other);
    virtual CDoubleRect GetPageRect();
    virtual int CountObjects();
    virtual BOOL IsDrawable();
    virtual BOOL IsProject();
    virtual void LoadPersonalField(const char* section);
    virtual void SavePersonalField(const char* section);
    virtual void SetPersonalField(const char* section, const char* fieldName, const char* defaultText);
    virtual void Show();
    virtual void Hide();
    // Visits the object (containers then their contents); 0 when the visitor rejects the
    // object itself, else 1.
    virtual int ForEach(DrawableVisitor visitor, void* data);
    // The object when the predicate accepts it; containers search their contents from the
    // head (forward) or the tail.
    virtual CDrawable* FindFirst(DrawablePredicate predicate, void* data, BOOL forward = TRUE);
    virtual void SetText(const CString& text);
    virtual CString GetText();
    virtual int GetVerticalAlignment();
    virtual int GetHorizontalAlignment();
    virtual void SetAlignment(int vertical, int horizontal);
    virtual CDrawable* Edit(CModelHost* host, BOOL start);
    virtual void Refit(int flag);
    virtual void UpdateBoundsFromOutput();
    virtual void ScaleBy(CDoublePoint factors);
    virtual void UpdateOutput();
    virtual void UpdateOutputWith(CDoublePoint offset, CDoublePoint scale);
    virtual void UpdateMarginPixels(CDoublePoint scale);
    virtual CRect GetPixelRect();
    virtual CDoubleRect GetExtent(int hint);

    // Plain operations.
    CDoubleRect GetBounds() const { return m_bounds; }
    void SetBounds(const CDoubleRect& rect);
    CDoublePoint GetOffset() const { return m_offset; }
    void SetOffset(const CDoublePoint& offset) { m_offset = offset; }
    void OffsetBy(const CDoublePoint& delta);
    CDoublePoint GetScale() const { return m_scale; }
    void SetScale(const CDoublePoint& scale) { m_scale = scale; }
    void MultiplyScale(const CDoublePoint& factors);
    double GetAngle() const { return m_angle; }
    void SetAngle(double degrees) { m_angle = degrees; }
    CDoubleRect GetMargins() const { return m_margins; }
    void SetMargins(const CDoubleRect& margins) { m_margins = margins; }
    CDoubleRect GetOutputRect() const { return m_outputRect; }
    void SetOutputRect(const CDoubleRect& rect) { m_outputRect = rect; }
    CShading GetBackground() const { return m_background; }
    void SetBackground(const CShading& shading) { m_background = shading; }
    CShading GetFill() const { return m_fill; }
    void SetFill(const CShading& shading) { m_fill = shading; }
    CBorder GetBorder() const { return m_border; }
    void SetBorder(const CBorder& border) { m_border = border; }
    CShadow GetShadow() const { return m_shadow; }
    void SetShadow(const CShadow& shadow) { m_shadow = shadow; }
    void CopyAttributes(const CDrawable* other);
    void SetParent(CDrawable* parent) { m_parent = parent; }
    CDrawable* GetAttached() const { return m_attached; }
    BOOL IsVisible() const { return m_visible != 0; }
    DWORD GetFlags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags = flags; }

    void BringForward(BOOL toEnd);
    void SendBackward(BOOL toEnd);

    // The top-most ancestor when it is a project, else the host's current page.
    CDrawable* GetProject();
    CDoublePoint GetAbsoluteScale();
    CDoublePoint GetAbsoluteOffset();
    CDoublePoint GetMarginScale();
    CDoublePoint GetMarginOrigin();
    void ApplyMarginMap(const CDoublePoint& factors, const CDoublePoint& origin);
    CDoubleRect GetContentRect();
    // Pixel thickness of the left, top, right and bottom edges.
    CDoubleRect GetEdgeThickness();
    CRect GetTrackerPixelRect();
    void AlignTo(int kind, const CDoubleRect& reference);
    // Makes `region` a polygon region of the object's outline.
    BOOL MakeOutlineRgn(CRgn& region);

    CDrawable* m_parent;
    CDoubleRect m_bounds;
    CDoublePoint m_reservedPoint;
    CDoubleRect m_margins;
    double m_angle;
    CDoublePoint m_scale;
    CDoublePoint m_offset;
    CBorder m_border;
    CShading m_background;
    CShading m_fill;
    CShadow m_shadow;
    CDrawable* m_attached;
    DWORD m_reserved;
    DWORD m_visible;
    DWORD m_flags;
    CDoubleRect m_outputRect;
    CDoubleRect m_marginPixels;
    CTracker* m_tracker;

protected:
    // Re-derives what depends on the margin map's vertical factor (text fonts).
    virtual void OnMarginMap(const CDoublePoint& factors) { (void)factors; }
    // Annotation texts keep their place under the margin map.
    virtual BOOL IsAnnotation() const { return FALSE; }

private:
    // Grows an unrotated pixel rectangle by the drop edge and the shadow.
    void AddDropAndShadow(CRect& r);
    CDrawable& operator=(const CDrawable&) = delete;
};

// A copy for the stepped shadow: no shadow, no border, solid fill, no background,
// no attached object. Owned by the caller.
CDrawable* MakeShadowCopy(const CDrawable* object);

// The run-time's shared tracker used for outline hit tests (created on first use).
CTracker* GetSharedTracker();
void DestroySharedTracker();
