// What the main frame (CMainFrame) computes without its windows: the window placement it keeps
// in the profile section "Window Size", the smallest frame size, the texts of the status bar's
// project, paper and item panes and the document title, the padded width of a pane, the ruler
// origin and marker size, the navigator's floating positions and the side bar state.
#pragma once

#include "paperset/model/filename.h"

#include <mfc.h>

class CPaperStyle;
class CProject;

enum { FRAME_MIN_TRACK_WIDTH = 400, FRAME_MIN_TRACK_HEIGHT = 300 };

// Parses the stored "Rect" value "%04d %04d %04d %04d" (left, top, right, bottom) as
// whitespace-separated integers, so that negative and five-digit coordinates read back as they
// were written; a field that is not a number, or is missing, reads as 0 (as atoi gives), and
// values beyond the integer range saturate. FALSE for an empty value.
BOOL ParseWindowRect(const char* text, CRect& rect);
CString FormatWindowRect(const RECT& rect);
// 10% to 90% of the full-screen size in both directions.
CRect DefaultWindowRect(CSize fullScreen);

// The frame's placement strings (its members m_placementSection ... m_statusKey) and the two
// steps that use them: restoring at the first activation and saving in OnDestroy.
class CFramePlacement {
public:
    CFramePlacement();

    // ActivateFrame's first time: the placement record and show command from the profile, and
    // the status bar's show command. `fullScreen` is (SM_CXFULLSCREEN, SM_CYFULLSCREEN),
    // `border` (SM_CXBORDER, SM_CYBORDER).
    void Read(CSize fullScreen, CSize border, WINDOWPLACEMENT& placement, int& showCommand,
              int& statusShow) const;
    // SaveWindowPlacement: Settings/RulerOn, then the normal rectangle, icon 0 and the maximised
    // flag; "tool" and "status" only for a bar that exists (-1: no such bar, else its visibility).
    void Write(const WINDOWPLACEMENT& placement, BOOL rulersShown, int toolVisible, int statusVisible) const;

    CString m_placementSection;
    CString m_rectKey;
    CString m_iconKey;
    CString m_maxKey;
    CString m_toolKey;
    CString m_statusKey;
};

// OnGetMinMaxInfo: the frame is never smaller than 400 x 300 pixels.
void ApplyMinimumTrackSize(MINMAXINFO* info);

// CMainFrame::GetRulerOrigin: the page origin in ruler pixels. The horizontal ruler spans the
// frame above the tools bar and the vertical ruler, so its x is shifted by both their widths.
CPoint ComputeRulerOrigin(CPoint pageOrigin, CPoint scroll, int toolsBarWidth, int vertRulerWidth);
// CMainFrame::GetMarkerSize: a third of the horizontal ruler's client height.
int GetMarkerSize(int horzRulerHeight);
// What moves a view rectangle into a ruler's pixels for its extent marks: the scroll position
// and the page origin, and for the horizontal ruler the two widths as well.
CPoint GetExtentOffset(BOOL horizontal, CPoint pageOrigin, CPoint scroll, int toolsBarWidth, int vertRulerWidth);
// CMainFrame::IsDifferentVendor: the vendor files differ when compared in lower case.
BOOL IsDifferentVendor(const char* chosenVendorFile, const char* vendorFile);

// The point sizes of the text style bar's size box, in their order.
extern const int g_textStyleBarSizes[21];

// CMainFrame::SwitchBars: where the navigator bar floats the first time it is shown (30 pixels
// right of the status bar's left edge, its height and 60 pixels above the status bar's top), and
// the position remembered when it is hidden (its window rectangle less the floating frame's
// border and caption: 3 pixels left, 15 up).
CPoint GetFirstNavigatorPosition(const CRect& statusBarWindow, int navigatorHeight);
CRect GetHiddenNavigatorPosition(const CRect& navigatorWindow);

// CMainFrame::ToggleSideBar on m_sideBarState (magnitude 1 the clipart bar, 2 the paper bar;
// positive while shown): the state flips its sign; the answer is the bar concerned (1 or 2), and
// *show whether it is now shown.
int ToggleSideBarState(LONG& sideBarState, BOOL* show);

// The item of a paper style as the status bar shows it. A short name of four fields
// "name;letter;envelope;card" gives the name and the field of the page class; one with other
// ";" separators the name and the rest; any other name itself.
CString GetPaperItemName(const CString& shortName, const CRuntimeClass* pageClass);

struct CStatusPaneTexts {
    CString project;  // pane 3332
    CString paper;    // pane 3331
    CString item;     // pane 3333
    CString title;    // the document title
};
// CMainFrame::UpdateStatusPanes's texts for the view's project (none: the panes' bare
// prefixes), its file and its modified flag.
CStatusPaneTexts ComputeStatusPaneTexts(CProject* project, const CFilename& file, BOOL modified);
CString FormatDocumentTitle(const CFilename& file, BOOL modified);

// CMainFrame::SetStatusPane: a pane's text is framed by one space on each side and the pane is
// exactly as wide as that text in the status bar's font (selected into `dc`).
CString PadStatusPaneText(const char* text);
int MeasureStatusPaneWidth(CDC* dc, const CString& paddedText);
