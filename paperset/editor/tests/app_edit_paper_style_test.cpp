// Edit Paper Style on the running program: the editor opened on the page's style with the locked
// caption, OK storing the edited style in the vendor's database and in the project, Cancel
// storing nothing, and the command grey where there is no style to edit.
#include <gtest/gtest.h>

#include <mfc.h>

#include <fstream>
#include <iterator>
#include <string>

#include <win32_harness.h>

#include "app_fixture.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/filename.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/resources/resource_ids.h"
#include "platform/win32/testing/dialog_steps.h"

using namespace w32;

namespace
{

// What a menu item would show for a command.
class CEnableProbe : public CCmdUI
{
public:
    explicit CEnableProbe(UINT id) { m_nID = id; }
    void Enable(BOOL on) override
    {
        m_enabled = on;
        m_bEnableChanged = TRUE;
    }
    BOOL m_enabled = -1;
};

class EditPaperStyleTest : public editor_test::CAppFixture
{
protected:
    void StartWithSwitch(int vek)
    {
        ASSERT_TRUE(Start());
        LayOutAt100(900, 700);
        m_app->WriteProfileInt("Debug", "VekTemplates", vek);
    }

    BOOL Enabled()
    {
        CEnableProbe probe(ID_VEK_EDIT_PAPER_STYLE);
        probe.DoUpdate(Frame(), TRUE);
        return probe.m_enabled;
    }

    // The vendor's stored entry of this picture and kind, as the database file holds it now.
    static std::unique_ptr<CPaperStyle> StoredEntry(const CString& vendor, const CString& path1,
                                                    LONG kind)
    {
        CPaperStyleDatabase styles;
        EXPECT_TRUE(styles.LoadPaperStyles(vendor, RUNTIME_CLASS(CPaperProject)));
        for (int i = 0; i < styles.m_paperStyleCount; ++i)
        {
            CPaperStyle* s = styles.GetPaperStyle(i);
            if (s && s->Path1 == path1 && s->ProjectType == kind)
                return std::make_unique<CPaperStyle>(*s);
        }
        return nullptr;
    }

    std::string FileBytes(const CString& vendor)
    {
        std::ifstream in(m_folder.File(std::string(vendor)), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static int EditorRuns()
    {
        int runs = 0;
        for (const HarnessDialogRecord& r : HarnessDialogLog())
            runs += r.m_templateName == "#149";
        return runs;
    }
};

TEST_F(EditPaperStyleTest, OkStoresTheEditedStyleInItsDatabaseAndInTheProject)
{
    StartWithSwitch(1);
    CPapersetView* view = View();
    CPaperStyle* pageStyle = view->GetCurrentProjectPage()->GetPaperStyle();
    ASSERT_NE(pageStyle, nullptr);
    const CString vendor = pageStyle->Source;
    const CString path1 = pageStyle->Path1;
    const CString name = pageStyle->ShortName;
    const LONG kind = pageStyle->ProjectType;
    ASSERT_FALSE(vendor.IsEmpty());
    std::unique_ptr<CPaperStyle> before = StoredEntry(vendor, path1, kind);
    ASSERT_NE(before, nullptr);
    const CDoubleRect pageMargins = view->GetCurrentProjectPage()->GetMargins();
    EXPECT_TRUE(Enabled());
    view->ClearModified();

    std::string caption, shownName, shownTop;
    bool nameLocked = false;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            caption = d.m_caption;
            shownName = HarnessItemText(h, IDC_STYLE_SHORT_NAME);
            shownTop = HarnessItemText(h, IDC_STYLE_MG1_TOP);
            nameLocked = !::IsWindowEnabled(::GetDlgItem(h, IDC_STYLE_SHORT_NAME));
            w32test::RunSteps({
                [h] { HarnessTypeIntoItem(h, IDC_STYLE_MG1_TOP, "0.625"); },
                [h] { HarnessTypeIntoItem(h, IDC_STYLE_BS_RIGHT, "7.75"); },
                [h] { HarnessPressOk(h); },
            });
        });
    Command(ID_VEK_EDIT_PAPER_STYLE);
    ASSERT_EQ(EditorRuns(), 1);
    EXPECT_EQ(HarnessDialogLog().back().m_result, IDOK);

    CString kindText;
    kindText.Format("% 4d", int(kind));
    EXPECT_EQ(caption, std::string("Vek edit paper style: ") + std::string(name) + "--" +
                           std::string(path1) + "--Proj: " + std::string(kindText));
    EXPECT_EQ(shownName, std::string(name));
    EXPECT_TRUE(nameLocked);
    // The editor shows the page's own margins, not the stored ones.
    char top[32];
    std::snprintf(top, sizeof(top), "%.15g", pageMargins.top);
    EXPECT_EQ(shownTop, top);

    std::unique_ptr<CPaperStyle> stored = StoredEntry(vendor, path1, kind);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->mg1.top, 0.625);
    EXPECT_EQ(stored->bs.right, 7.75);
    EXPECT_EQ(stored->mg1.left, pageMargins.left);
    EXPECT_EQ(std::string(stored->ShortName), std::string(name));
    EXPECT_EQ(stored->ps1.right, before->ps1.right);
    // The project takes the edited style: its page margins follow.
    CPaperStyle* now = view->GetCurrentProjectPage()->GetPaperStyle();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->mg1.top, 0.625);
    EXPECT_EQ(view->GetCurrentProjectPage()->GetMargins().top, 0.625);
    EXPECT_EQ(std::string(now->Source), std::string(vendor));
    // The changed project asks to be saved.
    EXPECT_TRUE(view->IsModified());
}

TEST_F(EditPaperStyleTest, CancelStoresNothing)
{
    StartWithSwitch(1);
    CPapersetView* view = View();
    CPaperStyle* pageStyle = view->GetCurrentProjectPage()->GetPaperStyle();
    ASSERT_NE(pageStyle, nullptr);
    const CString vendor = pageStyle->Source;
    const std::string bytes = FileBytes(vendor);
    ASSERT_FALSE(bytes.empty());
    const CPaperStyle kept(*pageStyle);
    const BOOL modified = view->IsModified();
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            w32test::RunSteps({
                [h] { HarnessTypeIntoItem(h, IDC_STYLE_MG1_TOP, "0.625"); },
                [h] { HarnessClickItem(h, IDC_STYLE_SET_COLS); },
                [h] { HarnessPressCancel(h); },
            });
        });
    Command(ID_VEK_EDIT_PAPER_STYLE);
    ASSERT_EQ(EditorRuns(), 1);
    EXPECT_EQ(HarnessDialogLog().back().m_result, IDCANCEL);
    EXPECT_EQ(FileBytes(vendor), bytes);
    CPaperStyle* now = view->GetCurrentProjectPage()->GetPaperStyle();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->mg1.top, kept.mg1.top);
    EXPECT_EQ(now->RowCol.x, kept.RowCol.x);
    EXPECT_EQ(view->IsModified(), modified);
}

TEST_F(EditPaperStyleTest, TheCommandIsGreyWhereThereIsNoStyleToEdit)
{
    StartWithSwitch(0);
    CPaperProject* set = dynamic_cast<CPaperProject*>(View()->GetProject());
    ASSERT_NE(set, nullptr);
    HarnessSetMessageBoxHook([](const HarnessMessageBox&) { return IDOK; });
    const struct
    {
        int page;
        int vek;
        bool style;
        bool enabled;
    } cases[] = {
        {PAPER_PAGE_LETTERHEAD, 0, true, false}, {PAPER_PAGE_ENVELOPE, 1, true, false},
        {PAPER_PAGE_FAX, 1, true, false},        {PAPER_PAGE_LETTERHEAD, 1, false, false},
        {PAPER_PAGE_LETTERHEAD, 1, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.vek << " " << c.style);
        ASSERT_TRUE(set->GoToPage(c.page, FALSE));
        m_app->WriteProfileInt("Debug", "VekTemplates", c.vek);
        CProject* page = View()->GetCurrentProjectPage();
        CPaperStyle kept(*page->GetPaperStyle());
        if (!c.style)
            page->AttachPaperStyle(nullptr);
        EXPECT_EQ(Enabled() != FALSE, c.enabled);
        EXPECT_EQ(View()->CanEditPaperStyle() != FALSE, c.enabled);
        // Sent anyway, a grey command opens nothing.
        int runs = EditorRuns();
        if (!c.enabled)
        {
            Command(ID_VEK_EDIT_PAPER_STYLE);
            EXPECT_EQ(EditorRuns(), runs);
        }
        page->AttachPaperStyle(&kept);
    }
    HarnessSetMessageBoxHook(nullptr);
}

} // namespace
