// The picture list of the side bars: an owner-drawn list box that shows each item as a picture
// (a clipart file of a folder, or the background picture of a paper style) and lets the user
// drag an item out of the list onto the page.
#pragma once

#include <mfc.h>

#include "paperset/model/filename.h"
#include "paperset/model/geometry.h"

class CDrawable;
class CPaperStyle;

// What the list needs of the view: the paper styles it shows, applying one, dropping a clipart
// file on the page and the current page. The editor installs its implementation at start-up.
class IPreviewListHost {
public:
    virtual ~IPreviewListHost() = default;

    // The n-th (from 0) paper style of that kind among the view's styles, or null.
    virtual CPaperStyle* FindPaperStyleForPage(int n, int kind) = 0;
    // Applies the n-th listed paper style to the project.
    virtual void SelectPaperStyle(int n) = 0;
    // Inserts the clipart file where the mouse was released (screen coordinates).
    virtual void DropClipart(const CString& file, CPoint screenPoint) = 0;
    virtual CDrawable* GetCurrentPage() = 0;
};

void SetPreviewListHost(IPreviewListHost* host);
IPreviewListHost* GetPreviewListHost();

class CPreviewList : public CListBox {
public:
    // The clipart bar's list is (0, 0), the paper bar's (1, 1).
    explicit CPreviewList(int paperStyles = 1, int framed = 0);
    ~CPreviewList() override;

    void SetOptions(int paperStyles, int framed);
    // Lists every file of the folder with that extension, in the order the file system gives
    // them; the number of items added.
    int FillFromFolder(const CString& folder, const CString& extension);
    // Lists the paper styles of one kind (the host's n-th style for n below count, up to the
    // first it does not have); returns count itself.
    int FillPaperStyles(int count, int kind);
    // The full path of an item's file; what follows a ";" of the item is not part of it.
    CFilename GetItemFilename(int index);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // The list is not sorted: every pair compares equal.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    // The cursor a drag out of this list shows.
    UINT GetDragCursorId() const;

    CString m_folder;
    int m_paperStyles;
    int m_framed;

protected:
    // An item's white ground, cyan when it is selected or focused; the rectangle left for its
    // picture.
    static CDoubleRect PaintItemGround(CDC* dc, const CRect& item, UINT state);
    // A picture file drawn into `at`, through its stored thumbnail when useStamp is set.
    static void DrawPictureFile(CDC* dc, const CString& path, const CDoubleRect& at, BOOL useStamp);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
