// A list of drawables that live elsewhere or are private copies: the live selection
// (role 0), the undo snapshot with its sources (role 1) and the internal clipboard (role 2).
#pragma once

#include "container.h"

#include <vector>

class CTracker;

enum SelectionRole {
    SELECTION_LIVE = 0,
    SELECTION_SNAPSHOT = 1,
    SELECTION_CLIPBOARD = 2,
};

// What the selection needs of the view beyond the model host: snapping, tracker display,
// the pointer, the scroll position and the changed mark. The view installs it.
class CSelectionHost {
public:
    virtual ~CSelectionHost() = default;
    // The view's snapping of a pixel rectangle to the guides and the grid.
    virtual CRect SnapRect(const CRect& rect, int flag) = 0;
    // The guide snapping of one coordinate; *snapping tells whether snapping is on.
    virtual int SnapCoordinate(int value, BOOL horizontal, BOOL* snapping) = 0;
    virtual void ShowTrackers(BOOL show) = 0;
    // Moves the mouse pointer by the offset when the pointer correction is on; its answer.
    virtual int MovePointer(CPoint offset) = 0;
    virtual CPoint GetScrollPosition() = 0;
    virtual void SetModified() = 0;
};

void SetSelectionHost(CSelectionHost* host);
CSelectionHost* GetSelectionHost();

class CSelection : public CContainer {
public:
    CSelection();
    // A clipboard (role 2) holding a clone of every child of the source.
    explicit CSelection(const CContainer& source);
    CSelection(const CSelection& source) : CSelection(static_cast<const CContainer&>(source)) {}
    ~CSelection() override;

    // A selection is never cloned: none.
    CDrawable* Clone() const override;
    void DrawTracker(CDC* dc, BOOL show) override;
    int CountObjects() override;

    void Assign(const CContainer& source);
    void DrawTrackers(CDC* dc, BOOL show);

    void Select(CDrawable* obj);
    void AddToSelection(CDrawable* obj);
    void DeselectAll();
    void CreateTrackers();
    void AddAll(const CContainer& source);
    void ForEachSelected(DrawableCallback fn, void* data);
    CDrawable* GetFirstChild();

    void DeleteSelected();
    BOOL AddAllToPage();
    void BringForward(BOOL far);
    void SendBackward(BOOL far);

    void RestoreGeometry();
    void RestoreAttributes();
    void DeleteSources();

    CRect GetTrackersRect(int dx, int dy);
    CRect GetInvalidRect(int dx, int dy);
    CRect GetSnappedRect(CPoint offset, int flag);

    int HitTestHandles(CPoint point);
    void RotateTracker(CPoint point);
    void OffsetTrackers(CPoint offset);
    int MoveTrackers(CPoint offset, BOOL movePointer);
    void ApplyTrackers();
    void SetTrackerLeft(int value);
    void SetTrackerRight(int value);
    void SetTrackerTop(int value);
    void SetTrackerBottom(int value);

    CString m_label;
    CObList m_sources;
    LONG m_action;
    LONG m_role;

private:
    // The listed objects, first to last.
    std::vector<CDrawable*> Listed() const;
    void SetTrackerEdge(int value, BOOL horizontal, void (CTracker::*setter)(int));
};
