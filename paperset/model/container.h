// A drawable that owns an ordered list of child drawables: the first is drawn first
// (at the back), hit testing runs from the last.
#pragma once

#include "drawable.h"

class CContainer : public CDrawable {
    DECLARE_SERIAL(CContainer)
public:
    CContainer();
    // Deep: a clone of every child of the source, each with this container as parent.
    CContainer(const CContainer& other);
    ~CContainer() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void DrawClipped(CDrawContext* context, const CRect& clip) override;
    void DrawFill(CDrawContext* context) override;
    void Draw(CDrawContext* context) override;
    void DrawShape(CDrawContext* context) override;
    CDrawable* HitTest(CPoint point) override;
    int CountObjects() override;
    void LoadPersonalField(const char* section) override;
    void SavePersonalField(const char* section) override;
    // Returns 0 when the visitor rejects the container itself (no child visited), else 1.
    int ForEach(DrawableVisitor visitor, void* data) override;
    // The first drawable the predicate accepts, the container itself first; children
    // searched from the head (forward) or from the tail.
    CDrawable* FindFirst(DrawablePredicate predicate, void* data, BOOL forward = TRUE) override;
    void Refit(int flag) override;
    void UpdateBoundsFromOutput() override;
    void ScaleBy(CDoublePoint factors) override;
    void UpdateOutputWith(CDoublePoint offset, CDoublePoint scale) override;
    void UpdateMarginPixels(CDoublePoint scale) override;
    CRect GetPixelRect() override;

    // Each takes ownership of obj and makes this container its parent.
    virtual void AddTail(CDrawable* obj);
    virtual void InsertBefore(CDrawable* ref, CDrawable* obj);
    virtual void AddHead(CDrawable* obj);
    virtual void InsertAfter(CDrawable* ref, CDrawable* obj);
    // Hands obj back to the caller (not deleted; its parent cleared).
    virtual void Remove(CDrawable* obj);
    // Hands oldObj back to the caller and takes ownership of newObj in its place.
    virtual void Replace(CDrawable* oldObj, CDrawable* newObj);
    virtual void DeleteAll();
    virtual void Reorder(CDrawable* obj, BOOL forward, BOOL far);

    // Calls fn with each child in list order (no descent).
    void ForEachChild(DrawableCallback fn, void* data);
    CDrawable* GetFirstChild() const;
    int GetChildCount() const { return int(m_children.GetCount()); }
    CDrawable* GetChild(int index) const;
    BOOL HasChild(const CDrawable* obj) const;

    CObList m_children;

protected:
    // Reads the stored children; each must be a new drawable whose parent is this container.
    void LoadChildren(CArchive& ar);
};

// The page rectangles of a and b united at 1/10000 inch.
CDoubleRect UnionPageRect(CDrawable* a, CDrawable* b);
// The bounds moved by the offset.
CDoubleRect GetPageRectOf(const CDrawable* object);
