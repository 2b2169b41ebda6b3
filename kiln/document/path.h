// CPath: a chain of cubic Bezier segments through anchor points, open or closed, in
// full-resolution image pixels. Drawing in the document window is inverting, so every change of
// what shows is made between an erase (a draw of the old state) and a draw of the new one.
#pragma once

#include "kiln/document/anchor_point.h"
#include "kiln/foundation/pointer_list.h"

class CPolygon;

// The 64 x 64 three-plane picture of a path collection for the Paths palette.
class CPathThumbnail : public CCountedAllocation
{
public:
    static constexpr int SIDE = 64;
    void Clear();
    std::uint8_t* PlanePointer(int x, int y, int plane) { return &m_planes[plane][y][x]; }
    std::uint8_t GetPixel(int x, int y, int plane) const { return m_planes[plane][y][x]; }
    // Value v in all three planes; points outside the picture are ignored.
    void SetPixel(int x, int y, std::uint8_t v);

private:
    std::uint8_t m_planes[3][SIDE][SIDE] = {};
};

// The anchors of one path; the path deletes them.
class CAnchorList : public CPointerList
{
public:
    ~CAnchorList() override;
};

class CPath : public CBaseObject
{
public:
    CPath() = default;
    ~CPath() override;
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    int GetCount() const { return m_anchors.GetCount(); }
    // Anchor i, or null outside 0 .. count - 1.
    CAnchorPoint* GetAnchor(int i) const;
    bool HasNoSegment() const { return GetCount() < 2; }
    // n - 1 on an open path, n on a closed one, 0 below two anchors.
    int GetSegmentCount() const;
    int IsClosed() const { return m_closed; }
    void SetClosed(int flag) { m_closed = flag; }
    int IsEnded() const { return m_ended; }
    void SetEnded(int flag) { m_ended = flag; }
    int IsActive() const { return m_active; }
    void SetActive(int flag) { m_active = flag; }

    // A new cusp anchor: before the first when that is selected and the path has more than one
    // anchor, else appended; *index is where it went. False (path unchanged) out of memory.
    bool AddAnchor(CRealPoint point, int* index);
    bool InsertAnchor(CRealPoint point, int i);
    // Takes ownership of the anchor, inserted before position i (appended at count); on a
    // failure the anchor is not taken and false returned.
    bool InsertAnchorObject(CAnchorPoint* anchor, int i);
    void RemoveAnchor(int i);
    bool CanExtend() const;
    bool OnlyFirstSelected() const;
    bool OnlyLastSelected() const;
    bool HasSelected() const;
    bool GetSelectedKind(int* kind) const;
    // B(t) of segment i; the next anchor wraps to 0 only on a closed path.
    CRealPoint PointAt(int i, double t) const;
    // The end anchor of segment i: i + 1, or 0 for the closing segment.
    int SegmentEnd(int i) const { return i + 1 < GetCount() ? i + 1 : 0; }

    bool HitAnchor(CIntPoint click, IPathView* window, bool preferAnchor, int* index,
                   AnchorPart* part) const;
    bool HitFirstAnchor(CIntPoint click, IPathView* window, int* index) const;
    bool HitLastAnchor(CIntPoint click, IPathView* window, int* index) const;
    bool HitSegment(CIntPoint click, IPathView* window, int i, double* t) const;
    bool HitCurve(CIntPoint click, IPathView* window, int* segment, double* t) const;

    void DrawSegment(IPathView* window, const CIntRect& clip, int i) const;
    void DrawAnchor(IPathView* window, int i) const;
    void DrawAll(IPathView* window, const CIntRect& clip) const;
    void DrawAroundAnchor(IPathView* window, const CIntRect& clip, int i) const;
    void DrawSelectedParts(IPathView* window, const CIntRect& clip) const;
    void SelectAnchorsInRect(IPathView* window, const CIntRect& rect, bool toggle);
    void ShowAllAnchors(IPathView* window);
    void HideAnchors(IPathView* window);
    void UnshowAnchors(IPathView* window);
    void DeleteSelectedAnchors(IPathView* window, const CIntRect& clip);
    void MakeSelectedSymmetrical(IPathView* window, const CIntRect& clip);

    void Offset(CRealPoint v);
    void OffsetSelected(CRealPoint v);
    void SetKindOfSelected(AnchorKind kind);
    // The split of segment i: points of the old curve at 1/3 and 2/3 of the new range.
    void FitSplitHandles(int i, CRealPoint a, CRealPoint b);
    bool Transform(const CMatrix2x2& m1, CRealPoint o1, const CMatrix2x2& m2, CRealPoint o2);

    // Polygons for bounds, stroking and masks; false at the first point that cannot be stored
    // (the polygon keeps what it got and the caller discards it).
    bool Flatten(CPolygon* polygon) const;
    // The object scales anchor 0 to the level (it may be null: the scaling is the pyramid's).
    bool FlattenAtLevel(CPolygon* polygon, const CObjectLayer* object, int level) const;
    // The tile's rectangle at the level is the window of interest; the outline is always closed.
    bool FlattenInTile(CPolygon* polygon, const CObjectLayer* object, CIntPoint tile,
                       int level) const;

    // Null when out of memory; the copy is active.
    CPath* Clone() const;
    bool Assign(const CPath& other);
    void Clear();
    bool Equals(const CPath& other) const;

    // The path record: anchor count (bounded by the bytes left), anchors, closed, ended.
    int Read(int file, double resolution);
    int Write(int file, double resolution) const;
    // Onto the square (4, 4)-(size - 4, size - 4) of the thumbnail, the bounds filling it.
    bool RenderThumbnail(CPathThumbnail* thumbnail, int size, const CRealRect& bounds) const;
    // The clip text, coordinates divided by the composite's level-0 width and height; false at
    // the first failed write.
    bool WriteEpsClip(int file, int width, int height) const;

private:
    bool AppendFlattenedSegment(CPolygon* polygon, int i, int level) const;

    CAnchorList m_anchors;
    std::int32_t m_closed = 0;
    std::int32_t m_ended = 0;
    std::int32_t m_active = 1;
};
