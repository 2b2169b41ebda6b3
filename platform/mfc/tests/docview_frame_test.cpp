// The application started through File New: one document, frame and view made by the
// single-document template; commands routed view, document, frame, application; menus updated
// through CCmdUI; accelerators; the title; the message bar; the layout under a bar; closing.
#include "docview_test_support.h"
#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/message_box_script.h"
#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>
#include <win32_harness.h>

#include <string>
#include <vector>

using namespace w32;

namespace
{

std::string TextOf(HWND hWnd)
{
    char text[256] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

class DocFrameTest : public CDocViewTest
{
};

TEST_F(DocFrameTest, FileNewMakesTheDocumentFrameAndViewTogether)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->IsKindOf(RUNTIME_CLASS(CNoteFrame)));
    CView* pView = pFrame->GetActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CNoteView)));
    EXPECT_EQ(pView->GetDlgCtrlID(), (int)AFX_IDW_PANE_FIRST);
    EXPECT_EQ(pView->GetParent(), pFrame);
    CDocument* pDoc = pFrame->GetActiveDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc, Doc());
    EXPECT_EQ(pView->GetDocument(), pDoc);
    EXPECT_EQ(pDoc->GetDocTemplate(), m_pApp->m_templateList[0]);
    POSITION pos = pDoc->GetFirstViewPosition();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pDoc->GetNextView(pos), pView);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(((CNoteView*)pView)->m_nInitialUpdates, 1);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    // The menu and accelerators of the template's resource.
    EXPECT_NE(::GetMenu(pFrame->m_hWnd), nullptr);
    EXPECT_EQ(pFrame->m_hMenuDefault, ::GetMenu(pFrame->m_hWnd));
    EXPECT_NE(pFrame->m_hAccelTable, nullptr);

    // A second File New reuses the one document, frame and view.
    Doc()->m_text = "kept?";
    m_pApp->OnFileNew();
    EXPECT_EQ(m_pApp->m_pMainWnd, pFrame);
    EXPECT_EQ(pFrame->GetActiveView(), pView);
    EXPECT_EQ(pFrame->GetActiveDocument(), pDoc);
    EXPECT_TRUE(Doc()->m_text.IsEmpty()); // emptied by OnNewDocument
}

TEST_F(DocFrameTest, TheTitleIsTheDocumentThenTheProgram)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->m_strTitle, "Notes");
    EXPECT_EQ(TextOf(pFrame->m_hWnd), "Note - Notes");
    Doc()->SetTitle("letter.note");
    EXPECT_EQ(TextOf(pFrame->m_hWnd), "letter.note - Notes");
    Doc()->SetPathName("/tmp/some folder/report.note", FALSE);
    EXPECT_EQ(TextOf(pFrame->m_hWnd), "report.note - Notes");
    EXPECT_EQ(Doc()->GetPathName(), "/tmp/some folder/report.note");
}

TEST_F(DocFrameTest, CommandsGoViewDocumentFrameApplicationAndTheFirstHandlerWins)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    struct Case
    {
        UINT id;
        const char* handledBy; // null: nobody
    };
    const Case cases[] = {
        {ID_TEST_VIEW, "view"},       {ID_TEST_DOC, "doc"},
        {ID_TEST_FRAME, "frame"},     {ID_TEST_APP, "app"},
        {ID_TEST_ALL, "view"},        {ID_TEST_DOC_FRAME, "doc"},
        {ID_TEST_FRAME_APP, "frame"}, {ID_TEST_NONE, nullptr},
    };
    for (const Case& c : cases)
    {
        CommandLog().clear();
        pFrame->SendMessage(WM_COMMAND, c.id, 0);
        if (c.handledBy == nullptr)
        {
            EXPECT_TRUE(CommandLog().empty()) << c.id;
            continue;
        }
        ASSERT_EQ(CommandLog().size(), 1u) << c.id;
        EXPECT_EQ(CommandLog()[0], std::string(c.handledBy) + " " + std::to_string(c.id));
    }
    // A posted command from a menu comes the same way through the loop.
    CommandLog().clear();
    pFrame->PostMessage(WM_COMMAND, ID_TEST_DOC, 0);
    HarnessPumpUntilIdle();
    ASSERT_EQ(CommandLog().size(), 1u);
    EXPECT_EQ(CommandLog()[0], "doc " + std::to_string(ID_TEST_DOC));
    // A command whose update handler greys it is not run.
    CommandLog().clear();
    pFrame->SendMessage(WM_COMMAND, ID_TEST_DISABLED, 0);
    EXPECT_TRUE(CommandLog().empty());
}

TEST_F(DocFrameTest, APopupMenuGreysItemsWithoutHandlersAndChecksWhatItsUpdateHandlerSays)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    HMENU hBar = ::GetMenu(pFrame->m_hWnd);
    HMENU hTest = GetSubMenu(hBar, 1);
    ASSERT_NE(hTest, nullptr);
    // What the menu loop sends as the pop-up opens.
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hTest, MAKELPARAM(1, FALSE));
    struct Case
    {
        UINT id;
        bool grayed;
        bool checked;
    };
    const Case cases[] = {
        {ID_TEST_VIEW, false, false},    {ID_TEST_DOC, false, false},
        {ID_TEST_FRAME, false, false},   {ID_TEST_APP, false, false},
        {ID_TEST_NONE, true, false},     {ID_TEST_CHECKED, false, true},
        {ID_TEST_DISABLED, true, false},
    };
    for (const Case& c : cases)
    {
        UINT state = GetMenuState(hTest, c.id, MF_BYCOMMAND);
        ASSERT_NE(state, (UINT)-1) << c.id;
        EXPECT_EQ((state & MF_GRAYED) != 0, c.grayed) << c.id;
        EXPECT_EQ((state & MF_CHECKED) != 0, c.checked) << c.id;
    }

    // Without automatic greying an item with no handler stays as it was.
    EnableMenuItem(hTest, ID_TEST_NONE, MF_BYCOMMAND | MF_ENABLED);
    pFrame->m_bAutoMenuEnable = FALSE;
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hTest, MAKELPARAM(1, FALSE));
    EXPECT_EQ(GetMenuState(hTest, ID_TEST_NONE, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(DocFrameTest, OpeningTheMenuWithItsKeyUpdatesTheItems)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    HMENU hTest = GetSubMenu(::GetMenu(pFrame->m_hWnd), 1);
    // The user opens Test with Alt+T and looks before pressing Escape.
    bool looked = false;
    UINT noneState = 0, checkedState = 0, viewState = 0;
    HarnessSetIdleHook(
        [&]()
        {
            if (looked)
                return false;
            std::vector<OpenMenuInfo> open = GetOpenMenus();
            if (open.empty() || open.back().m_menu != hTest)
                return false;
            looked = true;
            noneState = GetMenuState(hTest, ID_TEST_NONE, MF_BYCOMMAND);
            checkedState = GetMenuState(hTest, ID_TEST_CHECKED, MF_BYCOMMAND);
            viewState = GetMenuState(hTest, ID_TEST_VIEW, MF_BYCOMMAND);
            HarnessKeyPress(VK_ESCAPE);
            HarnessKeyPress(VK_ESCAPE);
            return true;
        });
    HarnessKeyChord({VK_MENU}, 'T');
    PumpApp();
    HarnessSetIdleHook(nullptr);
    ASSERT_TRUE(looked);
    EXPECT_NE(noneState & MF_GRAYED, 0u);
    EXPECT_NE(checkedState & MF_CHECKED, 0u);
    EXPECT_EQ(viewState & (MF_GRAYED | MF_CHECKED), 0u);
    EXPECT_TRUE(GetOpenMenus().empty());
}

TEST_F(DocFrameTest, AcceleratorsOfTheTemplateRunTheirCommands)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    CView* pView = pFrame->GetActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(::GetFocus(), pView->m_hWnd);

    HarnessKeyChord({VK_CONTROL}, 'T');
    PumpApp();
    HarnessKeyPress(VK_F5);
    PumpApp();
    // Ctrl+D is greyed by its update handler: nothing runs.
    HarnessKeyChord({VK_CONTROL}, 'D');
    PumpApp();
    ASSERT_EQ(CommandLog().size(), 2u);
    EXPECT_EQ(CommandLog()[0], "view " + std::to_string(ID_TEST_VIEW));
    EXPECT_EQ(CommandLog()[1], "frame " + std::to_string(ID_TEST_FRAME));
}

TEST_F(DocFrameTest, TheMessageBarShowsTheCommandPromptOrReady)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetMessageBar(), &pFrame->m_bar);
    EXPECT_EQ(TextOf(pFrame->m_bar.m_hWnd), "Ready"); // posted at creation

    // Moving over menu items shows their prompts, the text before '\n'.
    HMENU hTest = GetSubMenu(::GetMenu(pFrame->m_hWnd), 1);
    pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_VIEW, MF_HILITE), (LPARAM)hTest);
    EXPECT_EQ(TextOf(pFrame->m_bar.m_hWnd), "Run the view's command");
    pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_FRAME, MF_HILITE), (LPARAM)hTest);
    EXPECT_EQ(TextOf(pFrame->m_bar.m_hWnd), "Run the frame's command");
    pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_NONE, MF_HILITE), (LPARAM)hTest);
    EXPECT_EQ(TextOf(pFrame->m_bar.m_hWnd), ""); // no prompt string
    // The menu closes: back to "Ready".
    pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(TextOf(pFrame->m_bar.m_hWnd), "Ready");

    // A text of its own.
    pFrame->SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM) "Working...");
    EXPECT_EQ(TextOf(pFrame->m_bar.m_hWnd), "Working...");
}

TEST_F(DocFrameTest, TheStatusBarShowsPromptsAndViewStatusBarHidesIt)
{
    CStatusFrame* pFrame = StartStatus();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetMessageBar(), &pFrame->m_status);
    EXPECT_EQ(pFrame->m_status.GetPaneText(0), "Ready");
    HMENU hTest = GetSubMenu(::GetMenu(pFrame->m_hWnd), 1);
    pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_VIEW, MF_HILITE), (LPARAM)hTest);
    EXPECT_EQ(pFrame->m_status.GetPaneText(0), "Run the view's command");
    pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(pFrame->m_status.GetPaneText(0), "Ready");

    // View > Status Bar is checked while the bar shows; choosing it hides the bar and the view
    // takes its room.
    HMENU hView = GetSubMenu(::GetMenu(pFrame->m_hWnd), 2);
    ASSERT_NE(hView, nullptr);
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hView, MAKELPARAM(2, FALSE));
    EXPECT_NE(GetMenuState(hView, ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_CHECKED, 0u);
    CRect before;
    pFrame->GetActiveView()->GetClientRect(&before);
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    HarnessPumpUntilIdle();
    EXPECT_FALSE(pFrame->m_status.IsWindowVisible());
    CRect after;
    pFrame->GetActiveView()->GetClientRect(&after);
    EXPECT_GT(after.Height(), before.Height());
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hView, MAKELPARAM(2, FALSE));
    EXPECT_EQ(GetMenuState(hView, ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_CHECKED, 0u);
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    HarnessPumpUntilIdle();
    EXPECT_TRUE(pFrame->m_status.IsWindowVisible());
}

TEST_F(DocFrameTest, RecalcLayoutPutsTheViewInWhatTheBarLeaves)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    CView* pView = pFrame->GetActiveView();
    ASSERT_NE(pView, nullptr);
    CRect client;
    pFrame->GetClientRect(&client);
    // Where a child's client area lies in the frame's (the view's border lies outside it).
    auto childRect = [&](CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetClientRect(&rect);
        pWnd->ClientToScreen(&rect);
        pFrame->ScreenToClient(&rect);
        return rect;
    };
    EXPECT_EQ(childRect(&pFrame->m_bar), CRect(0, client.bottom - 20, client.right, client.bottom));
    EXPECT_EQ(childRect(pView), CRect(0, 0, client.right, client.bottom - 20));

    // A border kept free by the frame, and a new size.
    pFrame->m_rectBorder = CRect(5, 6, 7, 8);
    pFrame->MoveWindow(0, 0, 500, 350);
    HarnessPumpUntilIdle();
    pFrame->GetClientRect(&client);
    EXPECT_EQ(childRect(&pFrame->m_bar), CRect(0, client.bottom - 20, client.right, client.bottom));
    EXPECT_EQ(childRect(pView), CRect(5, 6, client.right - 7, client.bottom - 20 - 8));

    // A delayed layout waits for the idle update.
    pFrame->m_rectBorder = CRect(0, 0, 0, 0);
    pFrame->DelayRecalcLayout();
    EXPECT_EQ(childRect(pView).left, 5); // not yet
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(childRect(pView), CRect(0, 0, client.right, client.bottom - 20));
}

TEST_F(DocFrameTest, HelpCommandsAskTheApplicationsHelp)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    HarnessResetHelpLog();
    pFrame->SendMessage(WM_COMMAND, ID_HELP_INDEX);
    pFrame->SendMessage(WM_COMMAND, ID_HELP_USING);
    pFrame->SendMessage(WM_COMMAND, ID_HELP); // F1 outside a menu: the frame's own help
    pFrame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    pFrame->SendMessage(WM_COMMAND, ID_TEST_VIEW); // asks for help instead of running
    const auto& log = HarnessHelpLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].m_command, (UINT)HELP_INDEX);
    EXPECT_EQ(log[1].m_command, (UINT)HELP_HELPONHELP);
    EXPECT_EQ(log[2].m_command, (UINT)HELP_CONTEXT);
    EXPECT_EQ(log[2].m_data, HID_BASE_RESOURCE + IDR_NOTE);
    EXPECT_EQ(log[3].m_command, (UINT)HELP_CONTEXT);
    EXPECT_EQ(log[3].m_data, HID_BASE_COMMAND + ID_TEST_VIEW);
    EXPECT_TRUE(CommandLog().empty());
    // The mode lasts for one command only.
    pFrame->SendMessage(WM_COMMAND, ID_TEST_VIEW);
    EXPECT_EQ(CommandLog().size(), 1u);

    // Shift+F1, then a click on the view: the frame's help, and the click goes no further.
    HarnessResetHelpLog();
    pFrame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    CRect viewRect;
    pFrame->GetActiveView()->GetWindowRect(&viewRect);
    HarnessClick(viewRect.left + 20, viewRect.top + 20);
    PumpApp();
    ASSERT_EQ(HarnessHelpLog().size(), 1u);
    EXPECT_EQ(HarnessHelpLog()[0].m_data, HID_BASE_RESOURCE + IDR_NOTE);
    EXPECT_FALSE(pFrame->m_bHelpMode);
    // Escape leaves the mode without help.
    pFrame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    HarnessKeyPress(VK_ESCAPE);
    PumpApp();
    EXPECT_FALSE(pFrame->m_bHelpMode);
    EXPECT_EQ(HarnessHelpLog().size(), 1u);
}

TEST_F(DocFrameTest, ClosingTheMainWindowAsksAboutChangesAndEndsTheProgram)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    HWND hFrame = pFrame->m_hWnd;
    Doc()->SetModifiedFlag();
    std::vector<std::string> texts;
    std::vector<int> answers = {IDCANCEL};
    w32test::ScriptMessageBoxes(&texts, &answers);

    // Cancel keeps everything open.
    pFrame->SendMessage(WM_CLOSE);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Save changes to Note?");
    EXPECT_TRUE(IsWindow(hFrame));
    EXPECT_NE(Doc(), nullptr);

    // Yes, but the Save As dialog is cancelled: nothing is saved and nothing closes.
    answers = {IDYES};
    HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_TRUE(IsWindow(hFrame));
    ASSERT_NE(Doc(), nullptr);
    EXPECT_TRUE(Doc()->IsModified());

    // No closes the document, the frame and the view; the program's loop ends.
    answers = {IDNO};
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_EQ(Doc(), nullptr);
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace

namespace
{

// A frame whose creation fails, and a view whose creation fails.
class CFailingFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CFailingFrame)
public:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFailingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CFailingFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CFailingView : public CNoteView
{
    DECLARE_DYNCREATE(CFailingView)
public:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFailingView, CNoteView)
BEGIN_MESSAGE_MAP(CFailingView, CNoteView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(DocFrameTest, AFrameOrViewThatCannotBeMadeLeavesNothingBehind)
{
    std::vector<std::string> texts;
    w32test::ScriptMessageBoxes(&texts);
    struct Case
    {
        const char* name;
        CRuntimeClass* pFrameClass;
        CRuntimeClass* pViewClass;
    };
    const Case cases[] = {
        {"frame", RUNTIME_CLASS(CFailingFrame), RUNTIME_CLASS(CNoteView)},
        {"view", RUNTIME_CLASS(CNoteFrame), RUNTIME_CLASS(CFailingView)},
        {"not a frame", RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CNoteView)},
    };
    for (const Case& c : cases)
    {
        texts.clear();
        CSingleDocTemplate* pTemplate = new CSingleDocTemplate(
            IDR_NOTE, RUNTIME_CLASS(CNoteDoc), c.pFrameClass, c.pViewClass);
        m_pApp->AddDocTemplate(pTemplate);
        EXPECT_EQ(pTemplate->OpenDocumentFile(NULL), nullptr) << c.name;
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0], "Failed to create empty document.");
        EXPECT_EQ(pTemplate->m_pOnlyDoc, nullptr) << c.name; // the document went too
        EXPECT_EQ(m_pApp->m_pMainWnd, nullptr) << c.name;
        EXPECT_TRUE(HarnessWindowTree().m_children.empty()) << c.name;
        m_pApp->m_templateList.RemoveAll();
        delete pTemplate;
    }
    // The sanitizer's leak check sees that no object was left.
}

TEST_F(DocFrameTest, FileOpenAsksForAFileAndOpensIt)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    w32test::CScratchFolder folder("open");
    std::string path = folder / "chosen.note";
    {
        CNoteDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.m_text = "opened";
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    std::string title;
    std::vector<std::string> filters;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            title = d.m_caption;
            filters = w32test::ComboEntriesOf(d.m_hwnd, cmb1);
            HarnessFileDialogChoose(d.m_hwnd, path.c_str());
        });
    pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(title, "Open");
    // The template's filter, then all files.
    EXPECT_EQ(filters, (std::vector<std::string>{"Note Files (*.note)", "All Files (*.*)"}));
    EXPECT_EQ(Doc()->m_text, "opened");
    EXPECT_EQ(Doc()->GetPathName(), path.c_str());
    EXPECT_EQ(TextOf(pFrame->m_hWnd), "chosen.note - Notes");

    // Cancel opens nothing.
    Doc()->m_text = "still";
    HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(Doc()->m_text, "still");
}

} // namespace

namespace
{

// The Edit menu's framework commands carry the framework's numbers, which programs' menus and
// string tables name by value.
TEST(FrameworkCommandIds, EditCommandsHaveTheFrameworkNumbers)
{
    struct
    {
        UINT id;
        UINT value;
    } cases[] = {
        {ID_EDIT_CLEAR, 57632}, {ID_EDIT_CLEAR_ALL, 57633}, {ID_EDIT_COPY, 57634},
        {ID_EDIT_CUT, 57635},   {ID_EDIT_FIND, 57636},      {ID_EDIT_PASTE, 57637},
        {ID_EDIT_PASTE_LINK, 57638}, {ID_EDIT_PASTE_SPECIAL, 57639}, {ID_EDIT_REPEAT, 57640},
        {ID_EDIT_REPLACE, 57641}, {ID_EDIT_SELECT_ALL, 57642}, {ID_EDIT_UNDO, 57643},
        {ID_EDIT_REDO, 57644},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, c.value);
}

} // namespace
