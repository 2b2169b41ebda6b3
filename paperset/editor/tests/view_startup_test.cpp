// The start-up chooser in the running program: it opens the program without a file, Exit then
// ends it, and File > New makes a project of the type whose picture button was pressed.
#include "app_fixture.h"

#include "paperset/model/paper_project.h"
#include "paperset/model/project_types.h"

namespace
{

using namespace editor_test;

class ViewStartupTest : public CAppFixture {};

TEST_F(ViewStartupTest, ExitInTheFirstChooserEndsTheProgram)
{
    m_startupButton = 0;
    std::string exitText;
    int shown = 0;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            ++shown;
            EXPECT_EQ(d.m_templateName, "#139");
            exitText = HarnessItemText(d.m_hwnd, IDCANCEL);
            HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    Start();
    EXPECT_EQ(shown, 1);
    // No project yet: the button keeps its own text.
    EXPECT_EQ(exitText, "E&xit");
    EXPECT_TRUE(m_app->m_pMainWnd == nullptr || !::IsWindow(m_app->m_pMainWnd->m_hWnd));
}

TEST_F(ViewStartupTest, FileNewMakesAProjectOfTheChosenType)
{
    struct Case {
        int button;
        const CRuntimeClass* projectClass;
    } cases[] = {
        {IDC_STARTUP_CERTIFICATE, RUNTIME_CLASS(CAwardProject)},
        {IDC_STARTUP_SIGN, RUNTIME_CLASS(CSignProject)},
        {IDC_STARTUP_LOGO, RUNTIME_CLASS(CLogoProject)},
        {IDC_STARTUP_PAPERSET, RUNTIME_CLASS(CPaperProject)},
    };
    ASSERT_TRUE(Start());
    ASSERT_NE(View()->GetProject(), nullptr);
    EXPECT_TRUE(View()->GetProject()->IsKindOf(RUNTIME_CLASS(CPaperProject)));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.projectClass->m_lpszClassName);
        std::string exitText;
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                EXPECT_EQ(d.m_templateName, "#139");
                exitText = HarnessItemText(d.m_hwnd, IDCANCEL);
                HarnessClickItem(d.m_hwnd, c.button);
            });
        // A logo starts empty; the other types ask for a saved project first.
        if (c.projectClass != RUNTIME_CLASS(CLogoProject))
            QueueCreateNewProject();
        View()->SetModified();
        HarnessQueueMessageBoxAnswer(IDNO);
        Command(ID_FILE_NEW);
        // A project is shown, so the chooser's Exit only closes it.
        EXPECT_EQ(exitText, "Close");
        ASSERT_NE(View()->GetProject(), nullptr);
        EXPECT_EQ(View()->GetProject()->GetRuntimeClass(), c.projectClass);
        EXPECT_NE(View()->GetCurrentPage(), nullptr);
    }
}

TEST_F(ViewStartupTest, CloseInTheChooserKeepsTheProject)
{
    ASSERT_TRUE(Start());
    CProject* project = View()->GetProject();
    ASSERT_NE(project, nullptr);
    size_t dialogs = HarnessDialogLog().size();
    // The changes are declined first; the chooser comes after.
    HarnessQueueMessageBoxAnswer(IDNO);
    HarnessQueueDialogScript([](const HarnessDialog& d)
                             { HarnessClickItem(d.m_hwnd, IDCANCEL); });
    Command(ID_FILE_NEW);
    ASSERT_EQ(HarnessDialogLog().size(), dialogs + 2);
    EXPECT_EQ(HarnessDialogLog()[dialogs].m_templateName, "#MessageBox");
    EXPECT_EQ(HarnessDialogLog().back().m_templateName, "#139");
    EXPECT_EQ(HarnessDialogLog().back().m_result, IDCANCEL);
    EXPECT_EQ(View()->GetProject(), project);
    EXPECT_TRUE(::IsWindow(Frame()->m_hWnd));
    // The declined changes are still there to be saved.
    EXPECT_TRUE(View()->IsModified());
}

} // namespace
