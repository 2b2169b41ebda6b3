// The Select Project dialog on the headless screen with a folder of saved business cards: the
// sorted list with the first project previewed, the caption, the answers of Create New Project,
// OK, Browse... and Cancel, and a damaged project file leaving the preview as it was.
#include "paperset/dialogs/select_project_dialog.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/model_host.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/message_box_script.h"
#include "platform/win32/testing/scratch_folder.h"

#include <win32_harness.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

class CDialogHost : public CModelHost {
public:
    CSize GetScreenResolution() override { return CSize(96, 96); }
    CSize GetDeviceResolution() override { return CSize(96, 96); }
    CDC* GetOutputDC() override { return nullptr; }
    void SetOutputDevice(CDC*, int, int) override {}
    double GetReduction() override { return 1.0; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return ""; }
    CString GetMissingPicturePath() override { return "notavail.wmf"; }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}
};

int NonWhiteIn(HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    int count = 0;
    for (int y = r.top + 4; y < r.bottom - 4; ++y)
        for (int x = r.left + 4; x < r.right - 4; ++x)
            count += (w32::HarnessScreenPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return count;
}

std::vector<std::string> ListItems(CListBox& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        CString text;
        list.GetText(i, text);
        items.push_back(std::string(text));
    }
    return items;
}

class SelectProjectDialogTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        w32::HarnessSetScreenSize(1280, 960);
        m_app = std::make_unique<CWinApp>("select-project-dialog-test");
        m_app->SetRegistryKey("Venlow Software");
        RegisterPapersetResources(AfxGetInstanceHandle());
        SetModelHost(&m_host);
        w32test::ScriptMessageBoxes(&m_boxes);
        m_folder.MakeFolder("Buscards");
        m_folder.MakeFolder("Empty");
        SaveCard("Buscards/b-card.bus");
        SaveCard("Buscards/a-card.bus");
        m_folder.WriteFile("Buscards/notes.txt", "not a project");
    }
    void TearDown() override
    {
        SetModelHost(nullptr);
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    void SaveCard(const std::string& name)
    {
        CBusinessCardProject card;
        CPaperStyle style;
        style.SetDefaults(RUNTIME_CLASS(CBusinessCardProject));
        card.SetPaperStyle(&style);
        card.CreateDefaultContents();
        ASSERT_TRUE(SaveProjectFile(&card, m_folder.File(name).c_str()));
    }

    void SaveLetterhead(const std::string& name)
    {
        CPaperProject set;
        set.SetLetterhead(new CLetterProject());
        CPaperStyle style;
        style.SetDefaults(RUNTIME_CLASS(CPaperProject));
        set.SetPaperStyle(&style);
        set.CreateDefaultContents();
        ASSERT_TRUE(SaveProjectFile(&set, m_folder.File(name).c_str()));
    }

    CString Folder(const char* name) { return CString(m_folder.File(name).c_str()); }

    w32test::CScratchFolder m_folder{"select-project"};
    std::unique_ptr<CWinApp> m_app;
    CDialogHost m_host;
    std::vector<std::string> m_boxes;
};

TEST_F(SelectProjectDialogTest, TheListHoldsTheTypesProjectsSortedAndPreviewsTheFirst)
{
    CSelectProjectDlg dialog(RUNTIME_CLASS(CBusinessCardProject), Folder("Buscards"), "bus", "Business Card");
    std::string caption;
    std::vector<std::string> items;
    int selected = -1;
    int ink = 0;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        caption = d.m_caption;
        items = ListItems(dialog.m_projectList);
        selected = dialog.m_projectList.GetCurSel();
        ink = NonWhiteIn(GetDlgItem(d.m_hwnd, IDC_PREVIEW_BUTTON));
        w32::HarnessPressCancel(d.m_hwnd);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, "Open Business Card Project");
    EXPECT_EQ(items, (std::vector<std::string>{"a-card.bus", "b-card.bus"}));
    EXPECT_EQ(selected, 0);
    EXPECT_NE(dialog.m_project, nullptr);
    // The card's texts are drawn inside the white page.
    EXPECT_GT(ink, 20);
}

TEST_F(SelectProjectDialogTest, AnEmptyFolderListsNothingAndThePreviewStaysWhite)
{
    CSelectProjectDlg dialog(RUNTIME_CLASS(CBusinessCardProject), Folder("Empty"), "bus", "Business Card");
    int count = -1;
    int ink = -1;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        count = dialog.m_projectList.GetCount();
        ink = NonWhiteIn(GetDlgItem(d.m_hwnd, IDC_PREVIEW_BUTTON));
        w32::HarnessPressOk(d.m_hwnd);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ink, 0);
    EXPECT_EQ(dialog.m_project, nullptr);
    EXPECT_TRUE(dialog.m_path.IsEmpty());
}

// How the dialog is answered and what the caller then reads.
TEST_F(SelectProjectDialogTest, EachAnswerEndsTheDialogWithItsResultAndPath)
{
    std::string browsed = m_folder.File("Buscards/b-card.bus");
    struct Case
    {
        const char* name;
        std::function<void(HWND)> answer;
        bool browse;
        INT_PTR result;
        std::string path;
    };
    const Case cases[] = {
        {"create new", [](HWND h) { w32::HarnessClickItem(h, IDC_SELECT_PROJECT_NEW); }, false,
         CSelectProjectDlg::ID_CREATE_NEW, ""},
        {"ok on the first project", [](HWND h) { w32::HarnessPressOk(h); }, false, IDOK,
         m_folder.File("Buscards/a-card.bus")},
        {"browse", [](HWND h) { w32::HarnessClickItem(h, IDC_BROWSE); }, true, IDOK, browsed},
        {"cancel", [](HWND h) { w32::HarnessPressCancel(h); }, false, IDCANCEL,
         m_folder.File("Buscards/a-card.bus")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSelectProjectDlg dialog(RUNTIME_CLASS(CBusinessCardProject), Folder("Buscards"), "bus",
                                 "Business Card");
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) { c.answer(d.m_hwnd); });
        if (c.browse)
            w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
                w32::HarnessFileDialogChoose(d.m_hwnd, browsed.c_str());
            });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(std::string(dialog.m_path), c.path);
    }
}

// A landscape card fills 90% of the Preview group's width level with the list's top; a portrait
// letter page 90% of its height, centred both ways.
TEST_F(SelectProjectDialogTest, ThePreviewTakesThePagesProportionsInsideThePreviewGroup)
{
    m_folder.MakeFolder("Letters");
    SaveLetterhead("Letters/letter.ppz");
    struct Case
    {
        const char* folder;
        const char* extension;
        bool landscape;
    };
    const Case cases[] = {{"Buscards", "bus", true}, {"Letters", "ppz", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.folder);
        CSelectProjectDlg dialog(RUNTIME_CLASS(CProject), Folder(c.folder), c.extension, "Any");
        RECT group{}, preview{}, list{};
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            GetWindowRect(GetDlgItem(d.m_hwnd, IDC_SELECT_PROJECT_PREVIEW_GROUP), &group);
            GetWindowRect(GetDlgItem(d.m_hwnd, IDC_PREVIEW_BUTTON), &preview);
            GetWindowRect(GetDlgItem(d.m_hwnd, IDC_SELECT_PROJECT_LIST), &list);
            w32::HarnessPressCancel(d.m_hwnd);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_NE(dialog.m_project, nullptr);
        CDoubleRect page = dialog.m_project->GetCurrentPage()->GetPageRect();
        int width = preview.right - preview.left;
        int height = preview.bottom - preview.top;
        if (c.landscape)
        {
            EXPECT_NEAR(width, 0.9 * (group.right - group.left), 1.0);
            EXPECT_EQ(preview.top, list.top);
            EXPECT_NEAR((preview.left + preview.right) / 2.0, (group.left + group.right) / 2.0, 1.0);
        }
        else
        {
            EXPECT_NEAR(height, 0.9 * (group.bottom - group.top), 1.0);
            EXPECT_NEAR((preview.left + preview.right) / 2.0, (group.left + group.right) / 2.0, 1.0);
            EXPECT_NEAR((preview.top + preview.bottom) / 2.0, (group.top + group.bottom) / 2.0, 1.0);
        }
        EXPECT_NEAR(double(width) / height, page.Width() / page.Height(), 0.03);
    }
}

TEST_F(SelectProjectDialogTest, ADamagedProjectInTheListLeavesThePreviewAsItWas)
{
    m_folder.WriteFile("Buscards/c-damaged.bus", "this is no archive of a project");
    CSelectProjectDlg dialog(RUNTIME_CLASS(CBusinessCardProject), Folder("Buscards"), "bus", "Business Card");
    CProject* before = nullptr;
    CDrawable* shownBefore = nullptr;
    CProject* after = nullptr;
    CDrawable* shownAfter = nullptr;
    int inkBefore = 0;
    int inkAfter = 0;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND preview = GetDlgItem(d.m_hwnd, IDC_PREVIEW_BUTTON);
        before = dialog.m_project;
        shownBefore = dialog.m_preview.m_object;
        inkBefore = NonWhiteIn(preview);
        int damaged = dialog.m_projectList.FindStringExact(-1, "c-damaged.bus");
        dialog.m_projectList.SetCurSel(damaged);
        dialog.OnSelchangeProject();
        w32::HarnessPumpUntilIdle();
        after = dialog.m_project;
        shownAfter = dialog.m_preview.m_object;
        inkAfter = NonWhiteIn(preview);
        w32::HarnessPressCancel(d.m_hwnd);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(after, before);
    EXPECT_EQ(shownAfter, shownBefore);
    EXPECT_GT(inkBefore, 20);
    EXPECT_EQ(inkAfter, inkBefore);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("Could not open project file: "), std::string::npos) << m_boxes[0];
    EXPECT_NE(m_boxes[0].find("c-damaged.bus"), std::string::npos) << m_boxes[0];
}

} // namespace

namespace
{

TEST_F(SelectProjectDialogTest, HelpAsksForTheDialogsContext)
{
    w32::HarnessResetHelpLog();
    CSelectProjectDlg dialog(RUNTIME_CLASS(CBusinessCardProject), Folder("Buscards"), "bus", "Business Card");
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { w32::HarnessClickItem(h, IDC_SELECT_PROJECT_HELP); },
            [h] { w32::HarnessPressCancel(h); },
        });
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(w32::HarnessHelpLog().size(), 1u);
    EXPECT_EQ(w32::HarnessHelpLog()[0].m_command, UINT(HELP_CONTEXT));
    EXPECT_EQ(w32::HarnessHelpLog()[0].m_data, ULONG_PTR(0x2008F));
}

} // namespace
