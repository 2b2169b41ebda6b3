// CAnchorPoint: one anchor of a Bezier path with the offsets of its two control handles, in
// full-resolution image pixels, and the display flags that the pen tools drive.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/real_geometry.h"

#include <cstdint>

class IPathView;
class CObjectLayer;

enum AnchorKind : std::int32_t
{
    ANCHOR_SYMMETRICAL = 1,
    ANCHOR_CUSP = 2,
};

enum AnchorPart : std::int32_t
{
    PART_ANCHOR = 0,
    PART_IN_HANDLE = 1,
    PART_OUT_HANDLE = 2,
};

// The resolution every path record is written and read with, in every container (".pth",
// PXD, LRG): at 72 the stored unit is one whole pixel, so a record read back equals the one
// written; at any other resolution the truncation after scaling loses up to a pixel.
constexpr double PATH_RECORD_RESOLUTION = 72.0;

// The stored anchor record: nine signed 32-bit values.
constexpr int ANCHOR_RECORD_BYTES = 36;

// A coordinate as the record stores it: trunc(trunc(v) * r / 72) * 65536 in 64 bits; false
// when it does not fit a signed 32-bit value (or v is not finite).
bool PathCoordinateToRecord(double v, double resolution, std::int32_t* stored);
double PathCoordinateFromRecord(std::int32_t stored, double resolution);

class CAnchorPoint : public CBaseObject
{
public:
    CAnchorPoint() = default;
    explicit CAnchorPoint(CRealPoint point) : m_anchor(point) {}
    ~CAnchorPoint() override;
    CAnchorPoint(const CAnchorPoint&) = delete;
    CAnchorPoint& operator=(const CAnchorPoint&) = delete;

    // The segment from this anchor to `next`.
    CRealPoint PointOnSegment(const CAnchorPoint& next, double t) const;
    // Pieces for drawing (straightTest on) or hit testing (off) in a window.
    int GetViewSteps(const CAnchorPoint& next, IPathView* window, bool straightTest) const;
    // Pieces for flattening at a resolution level.
    int GetLevelSteps(const CAnchorPoint& next, int level) const;
    // Shared by both: trunc(d / 5), at least 10 (one when the straight test finds a line).
    static int StepsForDistance(double d);
    bool HasStraightHandlesTo(const CAnchorPoint& next) const;

    void Draw(IPathView* window) const;
    void DrawInHandle(IPathView* window) const;
    void DrawOutHandle(IPathView* window) const;
    CIntRect GetViewBox(IPathView* window) const;
    CIntRect GetImageBox() const;
    bool HitPart(CIntPoint click, IPathView* window, AnchorPart* part, bool preferAnchor) const;

    int NearerHandle(CRealPoint point) const;
    static int ChooseDragHandle() { return PART_OUT_HANDLE; }
    bool IsStraightJoin(const CAnchorPoint& next) const;
    bool HasZeroHandleCoordinate() const;
    void ReshapeThrough(CAnchorPoint& next, double t, CRealPoint target, bool forceMidpoint);
    bool ControlBoxIntersects(const CAnchorPoint& next, int level, const CRealRect& rect) const;
    void Offset(CRealPoint v) { m_anchor = m_anchor + v; }
    // Anchor and handle ends each go p -> m2 (m1 p + o1) + o2; the handles stay offsets.
    void Transform(const CMatrix2x2& m1, CRealPoint o1, const CMatrix2x2& m2, CRealPoint o2);
    bool Equals(const CAnchorPoint& other) const;
    // Anchor, handles, shown, selected and kind; null when out of memory.
    CAnchorPoint* Clone() const;
    // The ANCHOR_RECORD_BYTES record; coordinates scaled by resolution / 72.
    int Read(int file, double resolution);
    int Write(int file, double resolution) const;

    CRealPoint GetAnchor() const { return m_anchor; }
    void SetAnchor(CRealPoint p) { m_anchor = p; }
    CRealPoint GetInHandle() const { return m_inHandle; }
    void SetInHandle(CRealPoint p) { m_inHandle = p; }
    CRealPoint GetOutHandle() const { return m_outHandle; }
    void SetOutHandle(CRealPoint p) { m_outHandle = p; }
    CRealPoint GetInHandleEnd() const { return m_anchor + m_inHandle; }
    CRealPoint GetOutHandleEnd() const { return m_anchor + m_outHandle; }
    int IsShown() const { return m_shown; }
    void SetShown(int flag) { m_shown = flag; }
    int IsSelected() const { return m_selected; }
    void SetSelected(int flag) { m_selected = flag; }
    int GetShowInHandle() const { return m_showInHandle; }
    void SetShowInHandle(int flag) { m_showInHandle = flag; }
    int GetShowOutHandle() const { return m_showOutHandle; }
    void SetShowOutHandle(int flag) { m_showOutHandle = flag; }
    AnchorKind GetKind() const { return m_kind; }
    void SetKind(AnchorKind kind) { m_kind = kind; }

private:
    CRealPoint m_anchor;
    CRealPoint m_inHandle;
    CRealPoint m_outHandle;
    std::int32_t m_shown = 0;
    std::int32_t m_selected = 0;
    std::int32_t m_showInHandle = 0;
    std::int32_t m_showOutHandle = 0;
    AnchorKind m_kind = ANCHOR_CUSP;
};
