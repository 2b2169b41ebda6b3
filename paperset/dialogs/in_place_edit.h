// The edit box laid over a text object so that the user types its text in place: it shows the
// text in a readable size, grows to a minimum size, and when it is hidden writes the typed text
// back into the object and has the changed area repainted. It reaches the window it edits in
// only through IInPlaceEditHost.
#pragma once

#include <mfc.h>

class CText;

// What the edit needs of the window it lies in (the editor's view implements it).
class IInPlaceEditHost {
public:
    virtual ~IInPlaceEditHost() = default;
    // Where page pixel (0, 0) lies in the host's client area: the page origin less the scroll
    // position.
    virtual CPoint GetPageClientOrigin() = 0;
    // A text changed its size: the current page recomputes its objects' output rectangles.
    virtual void UpdatePageOutput() = 0;
    // Repaints an area given in page pixels.
    virtual void RedrawPageArea(const CRect& area) = 0;
    // Enter committed the text: the project has unsaved changes.
    virtual void MarkChanged() = 0;
};

// The smallest size of the edit, whatever the size of the object under it.
enum { IN_PLACE_EDIT_MIN_WIDTH = 200, IN_PLACE_EDIT_MIN_HEIGHT = 120 };
// The cell heights, in pixels, the edit's font is kept within.
enum { IN_PLACE_EDIT_MIN_FONT = 20, IN_PLACE_EDIT_MAX_FONT = 36 };

class CInPlaceEdit : public CEdit {
    DECLARE_DYNAMIC(CInPlaceEdit)
public:
    explicit CInPlaceEdit(IInPlaceEditHost* host);
    ~CInPlaceEdit() override;

    // The object the edit writes back to when it is hidden; set before the edit is shown.
    void SetTextObject(CText* text) { m_textObject = text; }
    CText* GetTextObject() const { return m_textObject; }
    const CString& GetSavedText() const { return m_savedText; }

    // The font the edit shows an object's text in: the object's font with its cell height
    // kept within 20 to 36 pixels and no italic.
    static LOGFONT MakeEditFont(const LOGFONT& objectFont);
    // The edit's rectangle over an object's output rectangle (page pixels, rounded half up),
    // moved by `pageClientOrigin` and grown to at least 200 x 120 pixels.
    static CRect PlaceOver(const CRect& outputPixels, CPoint pageClientOrigin);
    // Whether a typed character would take the edit's text past `maxLength` characters (-1 or
    // any negative value: no limit), when `length` characters are there and `selected` of them
    // are about to be replaced.
    static BOOL IsOverLimit(int length, int selected, LONG maxLength);

    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

    DECLARE_MESSAGE_MAP()

private:
    void OnShown();
    void OnHidden();

    IInPlaceEditHost* m_host;
    CText* m_textObject;
    CString m_savedText;
    CFont m_editFont;
};
