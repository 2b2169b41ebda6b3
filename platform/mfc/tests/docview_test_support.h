// A small document/view program for the document/view tests: a note document of one text, its
// frame with a message bar, a plain view and a scroll view, the application with one
// single-document template, and their resources (strings, menu, accelerators).
#pragma once

#include <mfc.h>

#include <string>
#include <vector>

#include "platform/win32/testing/headless_screen.h"

// Resource and command ids of the test program.
enum : UINT
{
    IDR_NOTE = 200,       // template string, menu and accelerators
    IDR_MARK = 201,       // the scroll view's template
    ID_TEST_VIEW = 0x8001, // handled by the view
    ID_TEST_DOC,          // by the document
    ID_TEST_FRAME,        // by the frame
    ID_TEST_APP,          // by the application
    ID_TEST_ALL,          // view, document, frame and application: the view wins
    ID_TEST_DOC_FRAME,    // document and frame: the document wins
    ID_TEST_FRAME_APP,    // frame and application: the frame wins
    ID_TEST_NONE,         // nobody
    ID_TEST_CHECKED,      // a handler, and an update handler that checks it
    ID_TEST_DISABLED,     // a handler, and an update handler that greys it
};

// Who handled which command, in order ("view 32769", "doc 32770", ...).
std::vector<std::string>& CommandLog();

class CNoteDoc : public CDocument
{
    DECLARE_DYNCREATE(CNoteDoc)
public:
    CNoteDoc();
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

    CString m_text;
    BOOL m_bFailStore = FALSE; // the next store throws half way

    afx_msg void OnTestDoc();
    afx_msg void OnTestAll();
    afx_msg void OnTestDocFrame();
    DECLARE_MESSAGE_MAP()
};

// A message bar standing in for a status bar: id AFX_IDW_STATUS_BAR, a 20-pixel strip at the
// bottom of the frame; its window text is the message shown.
class CTestBar : public CWnd
{
public:
    BOOL CreateBar(CWnd* pParent);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CNoteFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CNoteFrame)
public:
    CNoteFrame();
    CTestBar m_bar;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTestFrame();
    afx_msg void OnTestAll();
    afx_msg void OnTestDocFrame();
    afx_msg void OnTestFrameApp();
    afx_msg void OnTestChecked();
    afx_msg void OnUpdateTestChecked(CCmdUI* pCmdUI);
    afx_msg void OnTestDisabled();
    afx_msg void OnUpdateTestDisabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// A frame with the framework's status bar.
class CStatusFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CStatusFrame)
public:
    CStatusBar m_status;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

class CNoteView : public CView
{
    DECLARE_DYNCREATE(CNoteView)
public:
    CNoteView();
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

    int m_nInitialUpdates = 0;
    int m_nDraws = 0;

    afx_msg void OnTestView();
    afx_msg void OnTestAll();
    DECLARE_MESSAGE_MAP()
};

// Draws white, with a red 10 x 10 mark at (300, 200) of a 1000 x 800 drawing.
class CMarkView : public CScrollView
{
    DECLARE_DYNCREATE(CMarkView)
public:
    CMarkView();
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
};

class CNoteApp : public CWinApp
{
public:
    CNoteApp();

    afx_msg void OnTestApp();
    afx_msg void OnTestAll();
    afx_msg void OnTestFrameApp();
    DECLARE_MESSAGE_MAP()
};

// Registers the resources once.
void RegisterNoteResources();

// Each test: a clean headless screen, the resources, a fresh application with the note
// template (or the mark template) and a scratch profile; the command log emptied.
class CDocViewTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // File New through the application, then the frame placed at 0,0 in 400 x 300.
    CNoteFrame* StartNote();
    CFrameWnd* StartMark(int width, int height);
    CStatusFrame* StartStatus();
    CNoteDoc* Doc();
    // Runs the application's own loop over what is waiting (PreTranslateMessage included, so
    // accelerators work), as Run would, until nothing is left.
    void PumpApp();

    CNoteApp* m_pApp = nullptr;
    std::string m_startFolder; // the file dialogs move the current folder
};

// Readable failures.
#include <ostream>
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os)
{
    *os << "(" << p.x << "," << p.y << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os)
{
    *os << s.cx << "x" << s.cy;
}
