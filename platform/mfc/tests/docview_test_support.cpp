#include "docview_test_support.h"

#include <win32_harness.h>

#include <cstdio>
#include <unistd.h>

std::vector<std::string>& CommandLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace
{
void Log(const char* who, UINT id)
{
    char line[64];
    std::snprintf(line, sizeof(line), "%s %u", who, id);
    CommandLog().push_back(line);
}
} // namespace

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNoteDoc, CDocument)

BEGIN_MESSAGE_MAP(CNoteDoc, CDocument)
    ON_COMMAND(ID_TEST_DOC, OnTestDoc)
    ON_COMMAND(ID_TEST_ALL, OnTestAll)
    ON_COMMAND(ID_TEST_DOC_FRAME, OnTestDocFrame)
END_MESSAGE_MAP()

CNoteDoc::CNoteDoc() = default;

void CNoteDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_text;
        if (m_bFailStore)
        {
            m_bFailStore = FALSE;
            AfxThrowFileException(CFileException::diskFull);
        }
    }
    else
    {
        ar >> m_text;
    }
}

void CNoteDoc::DeleteContents()
{
    m_text.Empty();
}

void CNoteDoc::OnTestDoc()
{
    Log("doc", ID_TEST_DOC);
}
void CNoteDoc::OnTestAll()
{
    Log("doc", ID_TEST_ALL);
}
void CNoteDoc::OnTestDocFrame()
{
    Log("doc", ID_TEST_DOC_FRAME);
}

// ---------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTestBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

BOOL CTestBar::CreateBar(CWnd* pParent)
{
    return Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent,
                  AFX_IDW_STATUS_BAR);
}

LRESULT CTestBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    CRect rect = lpLayout->rect;
    rect.top = rect.bottom - 20;
    AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    lpLayout->rect.bottom -= 20;
    return 0;
}

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNoteFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CNoteFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TEST_FRAME, OnTestFrame)
    ON_COMMAND(ID_TEST_ALL, OnTestAll)
    ON_COMMAND(ID_TEST_DOC_FRAME, OnTestDocFrame)
    ON_COMMAND(ID_TEST_FRAME_APP, OnTestFrameApp)
    ON_COMMAND(ID_TEST_CHECKED, OnTestChecked)
    ON_UPDATE_COMMAND_UI(ID_TEST_CHECKED, OnUpdateTestChecked)
    ON_COMMAND(ID_TEST_DISABLED, OnTestDisabled)
    ON_UPDATE_COMMAND_UI(ID_TEST_DISABLED, OnUpdateTestDisabled)
    ON_COMMAND(ID_HELP_INDEX, CFrameWnd::OnHelpIndex)
    ON_COMMAND(ID_HELP_USING, CFrameWnd::OnHelpUsing)
    ON_COMMAND(ID_HELP, CFrameWnd::OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, CFrameWnd::OnContextHelp)
    ON_COMMAND(ID_DEFAULT_HELP, CFrameWnd::OnHelpIndex)
END_MESSAGE_MAP()

CNoteFrame::CNoteFrame() = default;

int CNoteFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_bar.CreateBar(this))
        return -1;
    return 0;
}

void CNoteFrame::OnTestFrame()
{
    Log("frame", ID_TEST_FRAME);
}
void CNoteFrame::OnTestAll()
{
    Log("frame", ID_TEST_ALL);
}
void CNoteFrame::OnTestDocFrame()
{
    Log("frame", ID_TEST_DOC_FRAME);
}
void CNoteFrame::OnTestFrameApp()
{
    Log("frame", ID_TEST_FRAME_APP);
}
void CNoteFrame::OnTestChecked()
{
    Log("frame", ID_TEST_CHECKED);
}
void CNoteFrame::OnUpdateTestChecked(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(1);
}
void CNoteFrame::OnTestDisabled()
{
    Log("frame", ID_TEST_DISABLED);
}
void CNoteFrame::OnUpdateTestDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CStatusFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CStatusFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CStatusFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_status.Create(this) || !m_status.SetIndicators(indicators, 1))
        return -1;
    return 0;
}

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNoteView, CView)

BEGIN_MESSAGE_MAP(CNoteView, CView)
    ON_COMMAND(ID_TEST_VIEW, OnTestView)
    ON_COMMAND(ID_TEST_ALL, OnTestAll)
END_MESSAGE_MAP()

CNoteView::CNoteView() = default;

void CNoteView::OnDraw(CDC* pDC)
{
    m_nDraws++;
    CRect rect;
    GetClientRect(&rect);
    CBrush white(RGB(255, 255, 255));
    pDC->FillRect(&rect, &white);
}

void CNoteView::OnInitialUpdate()
{
    m_nInitialUpdates++;
    CView::OnInitialUpdate();
}

void CNoteView::OnTestView()
{
    Log("view", ID_TEST_VIEW);
}
void CNoteView::OnTestAll()
{
    Log("view", ID_TEST_ALL);
}

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMarkView, CScrollView)

CMarkView::CMarkView() = default;

void CMarkView::OnInitialUpdate()
{
    SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 100), CSize(10, 10));
    CScrollView::OnInitialUpdate();
}

void CMarkView::OnDraw(CDC* pDC)
{
    CBrush white(RGB(255, 255, 255));
    CBrush red(RGB(255, 0, 0));
    CRect all(0, 0, 1000, 800);
    pDC->FillRect(&all, &white);
    CRect mark(300, 200, 310, 210);
    pDC->FillRect(&mark, &red);
    CBrush grey(RGB(128, 128, 128));
    FillOutsideRect(pDC, &grey);
}

// ---------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNoteApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
    ON_COMMAND(ID_TEST_APP, OnTestApp)
    ON_COMMAND(ID_TEST_ALL, OnTestAll)
    ON_COMMAND(ID_TEST_FRAME_APP, OnTestFrameApp)
END_MESSAGE_MAP()

CNoteApp::CNoteApp() : CWinApp("NoteTest") {}

void CNoteApp::OnTestApp()
{
    Log("app", ID_TEST_APP);
}
void CNoteApp::OnTestAll()
{
    Log("app", ID_TEST_ALL);
}
void CNoteApp::OnTestFrameApp()
{
    Log("app", ID_TEST_FRAME_APP);
}

// ---------------------------------------------------------------------------------------------

namespace
{
const w32::StringResource kStrings[] = {
    {IDR_NOTE, "Notes\nNote\nNote\nNote Files (*.note)\n.note\nNoteTest.Note\nNote Document"},
    {IDR_MARK, "Marks\n\nMark\n\n\n\n"},
    {ID_TEST_VIEW, "Run the view's command\nView command"},
    {ID_TEST_FRAME, "Run the frame's command"},
};

const w32::MenuTemplateItem kMenu[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "&New\tCtrl+N", ID_FILE_NEW, 0},
    {1, "&Open...", ID_FILE_OPEN, 0},
    {1, "&Save", ID_FILE_SAVE, 0},
    {1, "Save &As...", ID_FILE_SAVE_AS, 0},
    {1, "", 0, MF_SEPARATOR},
    {1, "Recent File", ID_FILE_MRU_FILE1, MF_GRAYED},
    {1, "", 0, MF_SEPARATOR},
    {1, "E&xit", ID_APP_EXIT, 0},
    {0, "&Test", 0, MF_POPUP},
    {1, "View", ID_TEST_VIEW, 0},
    {1, "Doc", ID_TEST_DOC, 0},
    {1, "Frame", ID_TEST_FRAME, 0},
    {1, "App", ID_TEST_APP, 0},
    {1, "None", ID_TEST_NONE, 0},
    {1, "Checked", ID_TEST_CHECKED, 0},
    {1, "Disabled", ID_TEST_DISABLED, 0},
    {0, "&View", 0, MF_POPUP},
    {1, "&Status Bar", ID_VIEW_STATUS_BAR, 0},
};

const ACCEL kAccels[] = {
    {FVIRTKEY | FCONTROL, 'T', ID_TEST_VIEW},
    {FVIRTKEY, VK_F5, ID_TEST_FRAME},
    {FVIRTKEY | FCONTROL, 'D', ID_TEST_DISABLED},
};
} // namespace

void RegisterNoteResources()
{
    HINSTANCE module = GetModuleHandleA(NULL);
    w32::RegisterStrings(module, kStrings, sizeof(kStrings) / sizeof(kStrings[0]));
    w32::RegisterMenu(module, MAKEINTRESOURCEA(IDR_NOTE), kMenu, sizeof(kMenu) / sizeof(kMenu[0]));
    w32::RegisterMenu(module, MAKEINTRESOURCEA(IDR_MARK), kMenu, sizeof(kMenu) / sizeof(kMenu[0]));
    w32::RegisterAccelerators(module, MAKEINTRESOURCEA(IDR_NOTE), kAccels,
                              sizeof(kAccels) / sizeof(kAccels[0]));
}

void CDocViewTest::SetUp()
{
    w32test::CDialogScreenTest::SetUp();
    RegisterNoteResources();
    CommandLog().clear();
    char cwd[1024];
    if (getcwd(cwd, sizeof(cwd)) != nullptr)
        m_startFolder = cwd;
    m_pApp = new CNoteApp;
    // Each test starts from an empty profile.
    unlink(m_pApp->GetProfilePath());
}

void CDocViewTest::TearDown()
{
    w32::HarnessReset(); // the windows go, and with them the views and the document
    unlink(m_pApp->GetProfilePath());
    delete m_pApp;
    m_pApp = nullptr;
    if (!m_startFolder.empty() && chdir(m_startFolder.c_str()) != 0)
        ADD_FAILURE() << "cannot go back to " << m_startFolder;
    w32test::CDialogScreenTest::TearDown();
}

CNoteFrame* CDocViewTest::StartNote()
{
    m_pApp->AddDocTemplate(new CSingleDocTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc),
                                                  RUNTIME_CLASS(CNoteFrame),
                                                  RUNTIME_CLASS(CNoteView)));
    m_pApp->OnFileNew();
    CNoteFrame* pFrame = (CNoteFrame*)m_pApp->m_pMainWnd;
    if (pFrame == NULL)
        return NULL;
    pFrame->MoveWindow(0, 0, 400, 300);
    w32::HarnessPumpUntilIdle();
    return pFrame;
}

CFrameWnd* CDocViewTest::StartMark(int width, int height)
{
    m_pApp->AddDocTemplate(new CSingleDocTemplate(IDR_MARK, RUNTIME_CLASS(CNoteDoc),
                                                  RUNTIME_CLASS(CFrameWnd),
                                                  RUNTIME_CLASS(CMarkView)));
    m_pApp->OnFileNew();
    CFrameWnd* pFrame = (CFrameWnd*)m_pApp->m_pMainWnd;
    if (pFrame == NULL)
        return NULL;
    pFrame->MoveWindow(0, 0, width, height);
    w32::HarnessPumpUntilIdle();
    return pFrame;
}

CStatusFrame* CDocViewTest::StartStatus()
{
    m_pApp->AddDocTemplate(new CSingleDocTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc),
                                                  RUNTIME_CLASS(CStatusFrame),
                                                  RUNTIME_CLASS(CNoteView)));
    m_pApp->OnFileNew();
    CStatusFrame* pFrame = (CStatusFrame*)m_pApp->m_pMainWnd;
    if (pFrame == NULL)
        return NULL;
    pFrame->MoveWindow(0, 0, 400, 300);
    w32::HarnessPumpUntilIdle();
    return pFrame;
}

CNoteDoc* CDocViewTest::Doc()
{
    CSingleDocTemplate* pTemplate = (CSingleDocTemplate*)m_pApp->m_templateList[0];
    return (CNoteDoc*)pTemplate->m_pOnlyDoc;
}

void CDocViewTest::PumpApp()
{
    for (int i = 0; i < 10000; i++)
    {
        MSG msg;
        if (!PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE) || msg.message == WM_QUIT)
            break;
        m_pApp->PumpMessage();
    }
    w32::HarnessPumpUntilIdle();
}
