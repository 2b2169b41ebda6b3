// File > New in the running application with the Select Template dialog: its OK makes the
// chosen template on the chosen paper the open project, its Cancel keeps the open one.
#include <gtest/gtest.h>

#include <mfc.h>

#include <string>
#include <vector>

#include <win32_harness.h>

#include "app_fixture.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project.h"
#include "paperset/model/project_types.h"
#include "paperset/resources/resource_ids.h"

using namespace w32;

namespace
{

using AppSelectTemplateTest = editor_test::CAppFixture;

std::vector<std::string> ListItems(HWND dialog, int id)
{
    std::vector<std::string> items;
    HWND list = GetDlgItem(dialog, id);
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[256] = "";
        SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
        items.push_back(text);
    }
    return items;
}

// Chooser and Select Project lead to the dialog for a sign.
void QueueNewSign()
{
    HarnessQueueMessageBoxAnswer(IDNO);
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessClickItem(d.m_hwnd, IDC_STARTUP_SIGN); });
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessClickItem(d.m_hwnd, IDC_SELECT_PROJECT_NEW); });
}

TEST_F(AppSelectTemplateTest, FileNewOpensSelectTemplateAndItsOkMakesTheProject)
{
    ASSERT_TRUE(Start());
    CProject* started = View()->GetProject();
    ASSERT_NE(started, nullptr);
    QueueNewSign();
    std::string templateName, caption;
    std::vector<std::string> templates, beaver, peacetree;
    bool okAtBeaver = true;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        HWND h = d.m_hwnd;
        templateName = d.m_templateName;
        caption = d.m_caption;
        w32test::RunSteps({
            [&, h] {
                templates = ListItems(h, IDC_TEMPLATE_LIST);
                beaver = ListItems(h, IDC_PAPER_LIST);
                okAtBeaver = IsWindowEnabled(GetDlgItem(h, IDOK)) != FALSE;
                HarnessClickItem(h, IDC_SOURCE_PEACETREE);
            },
            [&, h] {
                peacetree = ListItems(h, IDC_PAPER_LIST);
                HarnessPressOk(h);
            },
        });
    });
    Command(ID_FILE_NEW);
    EXPECT_EQ(templateName, "#183");
    EXPECT_EQ(caption, "Select Template");
    EXPECT_EQ(templates, (std::vector<std::string>{"Big Sign"}));
    // Beaver Prints sells no sign paper: nothing to hand over there.
    EXPECT_TRUE(beaver.empty());
    EXPECT_FALSE(okAtBeaver);
    EXPECT_EQ(peacetree, (std::vector<std::string>{"Meadow Poster"}));
    CProject* project = View()->GetProject();
    ASSERT_NE(project, nullptr);
    EXPECT_NE(project, started);
    EXPECT_TRUE(project->IsKindOf(RUNTIME_CLASS(CSignProject)));
    EXPECT_EQ(project->GetName(), "Big Sign");
    ASSERT_NE(project->GetPaperStyle(), nullptr);
    EXPECT_EQ(project->GetPaperStyle()->ShortName, "Meadow Poster;Peacetree Recycled");
    EXPECT_EQ(project->GetPaperStyle()->Source, "peacetr.sty");
    EXPECT_EQ(m_app->GetProfileInt("Settings", "LastPaperSource", -1), 3u);
}

TEST_F(AppSelectTemplateTest, CancelInSelectTemplateKeepsTheOpenProject)
{
    ASSERT_TRUE(Start());
    CProject* started = View()->GetProject();
    ASSERT_NE(started, nullptr);
    QueueNewSign();
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    // Back in Select Project, then in the chooser, the user gives up.
    HarnessQueueDialogScript([](const HarnessDialog& d) {
        EXPECT_EQ(d.m_templateName, "#143");
        HarnessPressCancel(d.m_hwnd);
    });
    HarnessQueueDialogScript([](const HarnessDialog& d) {
        EXPECT_EQ(d.m_templateName, "#139");
        HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    size_t dialogs = HarnessDialogLog().size();
    Command(ID_FILE_NEW);
    EXPECT_EQ(View()->GetProject(), started);
    bool sawTemplate = false;
    for (size_t i = dialogs; i < HarnessDialogLog().size(); ++i)
        if (HarnessDialogLog()[i].m_templateName == "#183")
        {
            sawTemplate = true;
            EXPECT_EQ(HarnessDialogLog()[i].m_result, IDCANCEL);
        }
    EXPECT_TRUE(sawTemplate);
}

} // namespace
