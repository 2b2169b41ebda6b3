// The view's arrange commands on its live selection (Format > Align, Center and Draw Order and
// the same items of the context menu and the palettes). The view hides its pop-out palettes and
// takes the selection's handles away before calling; afterwards, for an align, it enters
// MODE_SELECT; for every command it redraws the area returned (in page-bitmap pixels, through
// CPapersetView::RedrawRect) and marks the project changed.
#pragma once

#include <mfc.h>

class CDrawable;
class CSelection;

struct AlignRequest {
    double value;           // inches, when there is no reference
    CDrawable* reference;   // the object or page aligned to, or none
    int kind;               // CDrawable::AlignTo's kind
};

// The per-object step: to the value, or to the reference's rectangle (a project's page
// rectangle, any other object's bounds moved by its offset); the reference itself stays.
void AlignObjectCallback(CDrawable* object, void* request);
// Fits a moved object's tracker to its output rectangle and angle.
void SyncTrackerCallback(CDrawable* object, void* unused);

// Both take the undo snapshot ("Align", action 2), align every selected object, update the
// page's output rectangles and fit the trackers. They return the old and new areas united.
CRect AlignSelectionToValue(CSelection& selection, CSelection& undoCopy, CDrawable* page, double value, int kind,
                            CPoint scroll);
CRect AlignSelectionToObject(CSelection& selection, CSelection& undoCopy, CDrawable* page, CDrawable* reference,
                             int kind, CPoint scroll);

// Align Left, Top, Right or Bottom (kinds 1-4): one object to the page rectangle's edge, several
// to the first selected object's edge.
CRect AlignSelectionEdge(CSelection& selection, CSelection& undoCopy, CDrawable* page, int kind, CPoint scroll);
// Center Page (kind 7, always on the page), Center Vertical (8) and Center Horizontal (9): on the
// page with fewer than two objects, else on the first selected object.
CRect CenterSelection(CSelection& selection, CSelection& undoCopy, CDrawable* page, int kind, CPoint scroll);

// Bring to Front and Send to Back: every selected object to the end or the start of its
// parent's list (a container stays where it is when brought to the front); the undo snapshot is
// emptied, so Undo is unavailable until the next undoable edit.
CRect BringSelectionToFront(CSelection& selection, CSelection& undoCopy, CPoint scroll);
CRect SendSelectionToBack(CSelection& selection, CSelection& undoCopy, CPoint scroll);

// The update rule of all nine commands: at least one object selected.
BOOL CanArrangeSelection(CSelection& selection);
