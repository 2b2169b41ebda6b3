// The Personal Information and Template Name dialogs on the headless screen: the fields shown
// from the caller's profile section (labels where nothing was saved), typed values written back
// on OK and nothing on Cancel, the edit boxes' lengths, the address's several lines, Help's
// context, and the template name offered and read back.
#include "paperset/dialogs/personal_dialogs.h"
#include "paperset/model/geometry.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <map>
#include <memory>
#include <string>

namespace
{

struct FieldRow
{
    const char* key;
    int control;
    int limit;
    const char* label;
};

const FieldRow g_fields[] = {
    {"YourName", IDC_PERSONAL_YOUR_NAME, 30, "Name"},
    {"Title", IDC_PERSONAL_TITLE, 30, "Title"},
    {"Phone2", IDC_PERSONAL_PHONE2, 30, "Phone 2"},
    {"Phone1", IDC_PERSONAL_PHONE1, 30, "Phone 1"},
    {"Message", IDC_PERSONAL_MESSAGE, 80, "Message"},
    {"Fax", IDC_PERSONAL_FAX, 30, "Fax"},
    {"EMail", IDC_PERSONAL_EMAIL, 80, "E-Mail/Internet"},
    {"CompanyName", IDC_PERSONAL_COMPANY_NAME, 30, "Company Name"},
    {"Address", IDC_PERSONAL_ADDRESS, 120, "Address"},
};

class PersonalDialogsTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("personal-dialogs-test");
        // The program's profile, which keeps the address's line breaks.
        m_app->SetRegistryKey("Venlow Software");
        RegisterPapersetResources(AfxGetInstanceHandle());
        for (const char* section : {"Temp", "Personal"})
            for (const FieldRow& f : g_fields)
                m_app->WriteProfileString(section, f.key, nullptr);
    }
    void TearDown() override
    {
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // What every edit box shows, by profile key.
    static std::map<std::string, std::string> Shown(HWND dialog)
    {
        std::map<std::string, std::string> shown;
        for (const FieldRow& f : g_fields)
            shown[f.key] = w32::HarnessItemText(dialog, f.control);
        return shown;
    }

    static std::string Stored(const char* section, const char* key)
    {
        return std::string(GetProfileText(section, key, "<absent>"));
    }

    std::unique_ptr<CWinApp> m_app;
};

TEST_F(PersonalDialogsTest, NeverSavedFieldsShowTheirLabelsAndSavedOnesTheirValues)
{
    WriteProfileText("Temp", "Fax", "555 0100");
    WriteProfileText("Temp", "Address", "1 Main St\r\nSpringfield");
    WriteProfileText("Temp", "Title", "");
    CPersonalInfoDlg dialog("Temp");
    std::string caption;
    std::map<std::string, std::string> shown;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        caption = d.m_caption;
        shown = Shown(d.m_hwnd);
        w32::HarnessPressCancel(d.m_hwnd);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, "Personal Information");
    for (const FieldRow& f : g_fields)
    {
        std::string expected = f.label;
        if (std::string(f.key) == "Fax")
            expected = "555 0100";
        else if (std::string(f.key) == "Address")
            expected = "1 Main St\r\nSpringfield";
        else if (std::string(f.key) == "Title")
            expected = ""; // saved empty: stays empty
        EXPECT_EQ(shown[f.key], expected) << f.key;
    }
}

TEST_F(PersonalDialogsTest, TypedValuesReachTheCallersSectionOnOkAndTheOtherStaysAsItWas)
{
    WriteProfileText("Personal", "YourName", "Kept");
    CPersonalInfoDlg dialog("Temp");
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { w32::HarnessTypeIntoItem(h, IDC_PERSONAL_YOUR_NAME, "Ann Lee"); },
            [h] { w32::HarnessTypeIntoItem(h, IDC_PERSONAL_FAX, ""); },
            [h] { w32::HarnessKeyPress(VK_DELETE); },
            [h] { w32::HarnessTypeIntoItem(h, IDC_PERSONAL_ADDRESS, "1 Main St"); },
            // Enter in the address starts a new line rather than closing the dialog.
            [h] { w32::HarnessKeyPress(VK_RETURN); },
            [h] { w32::HarnessTypeText("Springfield"); },
            [h] { w32::HarnessPressOk(h); },
        });
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Stored("Temp", "YourName"), "Ann Lee");
    EXPECT_EQ(Stored("Temp", "Fax"), "") << "an emptied field is saved empty";
    EXPECT_EQ(Stored("Temp", "Address"), "1 Main St\r\nSpringfield");
    // Untouched fields are saved as they were shown: their labels.
    EXPECT_EQ(Stored("Temp", "Phone1"), "Phone 1");
    EXPECT_EQ(Stored("Temp", "EMail"), "E-Mail/Internet");
    EXPECT_EQ(std::string(dialog.m_yourName), "Ann Lee");
    // The two sections are independent.
    EXPECT_EQ(Stored("Personal", "YourName"), "Kept");
    EXPECT_EQ(Stored("Personal", "Fax"), "<absent>");
}

TEST_F(PersonalDialogsTest, TheSameDialogEditsThePersonalSection)
{
    WriteProfileText("Temp", "Title", "Temp title");
    CPersonalInfoDlg dialog("Personal");
    std::string title;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND h = d.m_hwnd;
        title = w32::HarnessItemText(h, IDC_PERSONAL_TITLE);
        w32test::RunSteps({
            [h] { w32::HarnessTypeIntoItem(h, IDC_PERSONAL_TITLE, "Owner"); },
            [h] { w32::HarnessPressOk(h); },
        });
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(title, "Title");
    EXPECT_EQ(Stored("Personal", "Title"), "Owner");
    EXPECT_EQ(Stored("Temp", "Title"), "Temp title");
}

TEST_F(PersonalDialogsTest, CancelWritesNothing)
{
    WriteProfileText("Temp", "YourName", "Before");
    CPersonalInfoDlg dialog("Temp");
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { w32::HarnessTypeIntoItem(h, IDC_PERSONAL_YOUR_NAME, "After"); },
            [h] { w32::HarnessTypeIntoItem(h, IDC_PERSONAL_MESSAGE, "Hello"); },
            [h] { w32::HarnessPressCancel(h); },
        });
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Stored("Temp", "YourName"), "Before");
    for (const FieldRow& f : g_fields)
    {
        if (std::string(f.key) == "YourName")
            continue;
        EXPECT_EQ(Stored("Temp", f.key), "<absent>") << f.key;
    }
}

TEST_F(PersonalDialogsTest, EachEditBoxTakesNoMoreThanItsFieldsLength)
{
    // Typing far past every limit: each box keeps exactly its length, and OK saves that.
    const std::string longText(150, 'x');
    CPersonalInfoDlg dialog("Temp");
    std::map<std::string, std::string> shown;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND h = d.m_hwnd;
        std::vector<std::function<void()>> steps;
        for (const FieldRow& f : g_fields)
            steps.push_back([h, &f, &longText] { w32::HarnessTypeIntoItem(h, f.control, longText.c_str()); });
        steps.push_back([h, &shown] {
            shown = Shown(h);
            w32::HarnessPressOk(h);
        });
        w32test::RunSteps(steps);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    for (const FieldRow& f : g_fields)
    {
        EXPECT_EQ(shown[f.key].size(), size_t(f.limit)) << f.key;
        EXPECT_EQ(Stored("Temp", f.key), std::string(f.limit, 'x')) << f.key;
    }
}

TEST_F(PersonalDialogsTest, HelpAsksForTheDialogsContext)
{
    w32::HarnessResetHelpLog();
    CPersonalInfoDlg dialog("Temp");
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { w32::HarnessClickItem(h, IDC_PERSONAL_HELP); },
            [h] { w32::HarnessPressCancel(h); },
        });
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(w32::HarnessHelpLog().size(), 1u);
    EXPECT_EQ(w32::HarnessHelpLog()[0].m_command, UINT(HELP_CONTEXT));
    EXPECT_EQ(w32::HarnessHelpLog()[0].m_data, ULONG_PTR(131218));
}

TEST_F(PersonalDialogsTest, TemplateNameOffersTheCallersNameAndReadsBackTheTypedOne)
{
    const struct {
        bool ok;
        const char* typed;
        const char* result;
        int answer;
    } cases[] = {{true, "Modern Blue", "Modern Blue", IDOK},
                 {false, "Modern Blue", "Current Design", IDCANCEL},
                 {true, nullptr, "Current Design", IDOK}};
    for (const auto& c : cases)
    {
        CTemplateNameDlg dialog;
        EXPECT_EQ(std::string(CTemplateNameDlg().m_name), "");
        dialog.m_name = "Current Design";
        std::string caption, offered;
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            HWND h = d.m_hwnd;
            caption = d.m_caption;
            offered = w32::HarnessItemText(h, IDC_TEMPLATE_NAME_EDIT);
            std::vector<std::function<void()>> steps;
            if (c.typed)
                steps.push_back([h, &c] { w32::HarnessTypeIntoItem(h, IDC_TEMPLATE_NAME_EDIT, c.typed); });
            steps.push_back([h, &c] {
                if (c.ok)
                    w32::HarnessPressOk(h);
                else
                    w32::HarnessPressCancel(h);
            });
            w32test::RunSteps(steps);
        });
        EXPECT_EQ(dialog.DoModal(), c.answer) << c.result;
        EXPECT_EQ(caption, "Template Name");
        EXPECT_EQ(offered, "Current Design");
        EXPECT_EQ(std::string(dialog.m_name), c.result);
    }
}

} // namespace
