// What the view does once the Preferences and Personal Information dialogs have written the
// profile: the desktop colour, snap grid and units taken over and the page redrawn; the personal
// fields refilled from "Temp", emptied ones showing their placeholder and missing ones added
// below the field before them.
#include <gtest/gtest.h>

#include <mfc.h>

#include <filesystem>
#include <string>

#include <win32_harness.h>

#include "app_fixture.h"
#include "paperset/dialogs/in_place_edit.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/field.h"
#include "paperset/model/project.h"
#include "paperset/model/project_types.h"
#include "paperset/model/text_object.h"
#include "paperset/model/tracker.h"
#include "paperset/resources/resource_ids.h"
#include "platform/win32/testing/dialog_steps.h"

using namespace w32;

namespace
{

const char* const g_fields[] = {"YourName", "Title", "Phone2", "Phone1", "Message",
                                "Fax",      "EMail", "CompanyName", "Address"};

class PrefsTest : public editor_test::CAppFixture {
protected:
    void SetUp() override
    {
        // The program makes its scratch folder current; the tests after this one get theirs back.
        m_workingFolder = std::filesystem::current_path();
        editor_test::CAppFixture::SetUp();
        // Every test starts as the first run does: the window placement an earlier test left in
        // the profile would change the layout before LayOutAt100 runs.
        m_app->WriteProfileString("Window Size", "Rect", "");
        m_app->WriteProfileInt("Window Size", "max", 1);
        ASSERT_TRUE(Start());
        LayOutAt100(900, 700);
    }

    void TearDown() override
    {
        // The preferences back at their defaults for the tests that run after these in the
        // same process.
        if (m_app)
        {
            m_app->WriteProfileInt("Preference", "DesktopColor", 0x808000);
            m_app->WriteProfileInt("Preference", "SnapTo", 0);
            m_app->WriteProfileInt("Preference", "SnapWidth", 4);
            m_app->WriteProfileInt("Preference", "SnapHeight", 4);
            m_app->WriteProfileInt("Preference", "Units", 0);
        }
        editor_test::CAppFixture::TearDown();
        std::error_code ignored;
        std::filesystem::current_path(m_workingFolder, ignored);
    }

    std::filesystem::path m_workingFolder;

    CProject* Page() { return View()->GetCurrentProjectPage(); }

    CText* Field(const char* name)
    {
        return static_cast<CText*>(Page()->FindFirst(MatchFieldName, const_cast<char*>(name), TRUE));
    }

    void RemoveField(const char* name)
    {
        CText* text = Field(name);
        ASSERT_NE(text, nullptr) << name;
        Page()->Remove(text);
        delete text;
    }

    // Every field filled in as the dialog leaves "Temp", then the given changes.
    void WriteTemp(std::initializer_list<std::pair<const char*, const char*>> changes)
    {
        for (const char* name : g_fields)
            m_app->WriteProfileString("Temp", name, (std::string("my ") + name).c_str());
        for (const auto& change : changes)
            m_app->WriteProfileString("Temp", change.first, change.second);
    }
};

TEST_F(PrefsTest, PreferencesTakeTheDesktopColourSnapGridAndUnits)
{
    struct {
        BOOL wasOn;
        int snapTo;
        bool marksCleared;
    } cases[] = {
        {FALSE, 1, true},  // switched on: the mouse code's snapping starts afresh
        {TRUE, 1, false},  // already on: its state stays
        {TRUE, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.wasOn * 10 + c.snapTo);
        CPapersetView* view = View();
        view->m_snapOn = c.wasOn;
        view->m_snapMark[0] = 5;
        view->m_snapMark[1] = 7;
        const COLORREF desktop = RGB(10, 20, 30 + c.snapTo);
        m_app->WriteProfileInt("Preference", "DesktopColor", int(desktop));
        m_app->WriteProfileInt("Preference", "SnapTo", c.snapTo);
        m_app->WriteProfileInt("Preference", "SnapWidth", 8);
        m_app->WriteProfileInt("Preference", "SnapHeight", 2);
        m_app->WriteProfileInt("Preference", "Units", 1);

        view->ApplyPreferences();
        HarnessPumpUntilIdle();

        EXPECT_EQ(view->m_snapOn, c.snapTo);
        EXPECT_EQ(view->m_snapSize, CDoublePoint(0.5, 0.125));
        EXPECT_EQ(view->m_units, 1);
        EXPECT_EQ(view->m_snapMark[0], c.marksCleared ? 0 : 5);
        EXPECT_EQ(view->m_snapMark[1], c.marksCleared ? 0 : 7);
        // The window class paints the new colour around the page.
        EXPECT_EQ(HBRUSH(GetClassLongA(view->m_hWnd, GCL_HBRBACKGROUND)),
                  HBRUSH(view->m_desktopBrush.GetSafeHandle()));
        CRect client;
        view->GetClientRect(&client);
        view->ClientToScreen(&client);
        EXPECT_EQ(HarnessScreenPixel(client.left + 5, client.top + 5), desktop);
        // The page was redrawn whole: the grid marks are there at once.
        if (c.snapTo)
        {
            CDC memory;
            memory.CreateCompatibleDC(nullptr);
            CBitmap* old = memory.SelectObject(view->GetPageBitmap());
            EXPECT_EQ(memory.GetPixel(0, 0), RGB(255, 0, 0));
            EXPECT_EQ(memory.GetPixel(60, 0), RGB(255, 0, 0)) << "every half inch across";
            memory.SelectObject(old);
        }
    }
}

TEST_F(PrefsTest, PersonalInformationIsOfferedForALetterheadSetOnly)
{
    CMenu* file = Frame()->GetMenu()->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)file->GetSafeHmenu(), 0);
    EXPECT_FALSE(file->GetMenuState(ID_FILE_PERSONAL_INFO, MF_BYCOMMAND) & MF_GRAYED);

    View()->ReplaceProject(static_cast<CProject*>(RUNTIME_CLASS(CSignProject)->CreateObject()));
    Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)file->GetSafeHmenu(), 0);
    EXPECT_TRUE(file->GetMenuState(ID_FILE_PERSONAL_INFO, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(PrefsTest, FilePersonalInformationChangesThePagesBoundTextsOnOkOnly)
{
    WriteTemp({});
    const struct {
        bool ok;
        const char* company; // the company text afterwards
        const char* fax;
    } cases[] = {{false, "my CompanyName", "my Fax"}, {true, "Venlow Software", "<<Fax>>"}};
    for (const auto& c : cases)
    {
        // The page shows what "Temp" holds before the dialog runs.
        Page()->LoadPersonalField("Temp");
        View()->ClearModified();
        std::string shown;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            HWND h = d.m_hwnd;
            shown = d.m_caption;
            w32test::RunSteps({
                [h] { HarnessTypeIntoItem(h, IDC_PERSONAL_COMPANY_NAME, "Venlow Software"); },
                [h] { HarnessTypeIntoItem(h, IDC_PERSONAL_FAX, ""); },
                [h] { HarnessKeyPress(VK_DELETE); },
                [h, &c] {
                    if (c.ok)
                        HarnessPressOk(h);
                    else
                        HarnessPressCancel(h);
                },
            });
        });
        Command(ID_FILE_PERSONAL_INFO);
        EXPECT_EQ(shown, "Personal Information");
        ASSERT_NE(Field("CompanyName"), nullptr);
        EXPECT_EQ(std::string(Field("CompanyName")->GetText()), c.company) << c.ok;
        ASSERT_NE(Field("Fax"), nullptr);
        EXPECT_EQ(std::string(Field("Fax")->GetText()), c.fax) << c.ok;
        EXPECT_EQ(std::string(Field("Title")->GetText()), "my Title") << c.ok;
        EXPECT_EQ(View()->IsModified() != FALSE, c.ok);
        EXPECT_EQ(std::string(m_app->GetProfileString("Temp", "CompanyName", "?")),
                  c.ok ? "Venlow Software" : "my CompanyName");
    }
}

TEST_F(PrefsTest, TextTypedInPlaceDoesNotOverwriteTheRefilledFieldAfterwards)
{
    WriteTemp({});
    CText* company = Field("CompanyName");
    ASSERT_NE(company, nullptr);
    View()->BeginInPlaceEdit(company, 0);
    CWnd* edit = View()->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("typed in place");
    HarnessQueueDialogScript([](const HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { HarnessTypeIntoItem(h, IDC_PERSONAL_COMPANY_NAME, "Venlow Software"); },
            [h] { HarnessPressOk(h); },
        });
    });
    Command(ID_FILE_PERSONAL_INFO);
    // Whatever ends the in-place edit later leaves the dialog's value in place.
    View()->HideInPlaceEdit();
    EXPECT_FALSE(edit->IsWindowVisible());
    EXPECT_EQ(std::string(Field("CompanyName")->GetText()), "Venlow Software");
}

TEST_F(PrefsTest, PersonalInformationRefillsTheBoundTexts)
{
    WriteTemp({{"CompanyName", "Venlow Software"}});
    View()->ClearModified();
    View()->ApplyPersonalInfo();
    ASSERT_NE(Field("CompanyName"), nullptr);
    EXPECT_EQ(std::string(Field("CompanyName")->GetText()), "Venlow Software");
    EXPECT_EQ(std::string(Field("Title")->GetText()), "my Title");
    EXPECT_TRUE(View()->IsModified());
}

TEST_F(PrefsTest, AnEmptiedFieldKeepsItsObjectShowingItsPlaceholder)
{
    WriteTemp({{"YourName", ""}, {"Fax", ""}});
    int count = Page()->GetChildCount();
    View()->ApplyPersonalInfo();
    EXPECT_EQ(Page()->GetChildCount(), count);
    ASSERT_NE(Field("YourName"), nullptr);
    EXPECT_EQ(std::string(Field("YourName")->GetText()), "<<YourName>>");
    EXPECT_EQ(std::string(Field("Fax")->GetText()), "<<Fax>>");
}

TEST_F(PrefsTest, AMissingFieldWithAValueIsAddedBelowThePreviousOne)
{
    RemoveField("Fax");
    WriteTemp({{"Fax", "555 0100"}});
    int count = Page()->GetChildCount();
    View()->ApplyPersonalInfo();
    // Where the field before it ended once refilled.
    CDoubleRect message = GetPageRectOf(Field("Message"));
    ASSERT_EQ(Page()->GetChildCount(), count + 1);
    CText* fax = Field("Fax");
    ASSERT_NE(fax, nullptr);
    EXPECT_EQ(std::string(fax->GetText()), "555 0100");
    EXPECT_EQ(fax->GetPointSize(), 12);
    CDoubleRect placed = GetPageRectOf(fax);
    EXPECT_NEAR(placed.left, message.left, 1e-9);
    EXPECT_NEAR(placed.top, message.bottom, 1e-9);
    // It is bound to the field and reads from "Temp" from now on.
    EXPECT_EQ(std::string(fax->GetFieldName()), "Fax");
}

TEST_F(PrefsTest, AMissingFieldWithoutAValueIsSkippedAndTakesNoRoom)
{
    RemoveField("Fax");
    RemoveField("EMail");
    WriteTemp({{"Fax", ""}, {"EMail", "me@example.org"}});
    View()->ApplyPersonalInfo();
    CDoubleRect message = GetPageRectOf(Field("Message"));
    EXPECT_EQ(Field("Fax"), nullptr);
    CText* mail = Field("EMail");
    ASSERT_NE(mail, nullptr);
    EXPECT_NEAR(GetPageRectOf(mail).top, message.bottom, 1e-9) << "the empty Fax took no room";
}

TEST_F(PrefsTest, PlacePersonalFieldAnswersWhereTheNextFieldMayGo)
{
    RemoveField("Fax");
    CDoubleRect start(2, 3, 2, 3);
    m_app->WriteProfileString("Temp", "Fax", "");
    // No object and no value: the start comes back.
    CDoubleRect none = View()->PlacePersonalField(Page(), "Fax", start);
    EXPECT_EQ(none.left, start.left);
    EXPECT_EQ(none.top, start.top);
    EXPECT_EQ(none.right, start.right);
    EXPECT_EQ(none.bottom, start.bottom);
    // An object: its page rectangle.
    CText* title = Field("Title");
    m_app->WriteProfileString("Temp", "Title", "Chief");
    title->LoadPersonalField("Temp");
    CDoubleRect placed = View()->PlacePersonalField(Page(), "Title", start);
    CDoubleRect expected = GetPageRectOf(title);
    EXPECT_EQ(placed.left, expected.left);
    EXPECT_EQ(placed.bottom, expected.bottom);
    EXPECT_EQ(std::string(title->GetText()), "Chief");
}

} // namespace

// File > Preferences through the running application: the dialog's choices reach the view.
class PreferencesCommandTest : public PrefsTest {
protected:
    void Store(int units, int snapTo, int width, int height, COLORREF desktop)
    {
        m_app->WriteProfileInt("Preference", "Units", units);
        m_app->WriteProfileInt("Preference", "SnapTo", snapTo);
        m_app->WriteProfileInt("Preference", "SnapWidth", width);
        m_app->WriteProfileInt("Preference", "SnapHeight", height);
        m_app->WriteProfileInt("Preference", "DesktopColor", int(desktop));
        View()->ApplyPreferences();
        HarnessPumpUntilIdle();
    }

    COLORREF DesktopPixel()
    {
        CRect client;
        View()->GetClientRect(&client);
        View()->ClientToScreen(&client);
        return HarnessScreenPixel(client.left + 5, client.top + 5);
    }
};

TEST_F(PreferencesCommandTest, IsOfferedWhateverIsSelected)
{
    CMenu* file = Frame()->GetMenu()->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)file->GetSafeHmenu(), 0);
    EXPECT_FALSE(file->GetMenuState(ID_FILE_PREFERENCES, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(PreferencesCommandTest, OkTakesTheSnapGridAndDesktopColourChosenInTheDialog)
{
    Store(0, 0, 4, 4, RGB(10, 20, 30));
    ASSERT_EQ(DesktopPixel(), RGB(10, 20, 30));
    View()->m_snapMark[0] = 5;
    HarnessQueueDialogScript([](const HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { HarnessClickItem(h, IDC_PREFS_SNAP_ON); },
            [h] { HarnessTypeIntoItem(h, IDC_PREFS_SNAP_WIDTH, ""); },
            [] { HarnessKeyPress(VK_DOWN, 4); },
            [h] { HarnessTypeIntoItem(h, IDC_PREFS_SNAP_HEIGHT, ""); },
            [] { HarnessKeyPress(VK_UP, 2); },
            [h] { HarnessClickItem(h, IDC_PREFS_DEFAULT_COLOR); },
            [h] { HarnessPressOk(h); },
        });
    });
    Command(ID_FILE_PREFERENCES);
    HarnessPumpUntilIdle();
    EXPECT_TRUE(View()->m_snapOn);
    EXPECT_EQ(View()->m_snapSize, CDoublePoint(0.5, 0.125));
    EXPECT_EQ(View()->m_snapMark[0], 0) << "the grid was switched on";
    EXPECT_EQ(DesktopPixel(), RGB(0, 128, 128));
    // The page shows the grid at once: a mark every half inch across.
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(View()->GetPageBitmap());
    EXPECT_EQ(memory.GetPixel(60, 0), RGB(255, 0, 0));
    memory.SelectObject(old);
}

TEST_F(PreferencesCommandTest, CancelChangesNothing)
{
    Store(0, 1, 8, 8, RGB(10, 20, 30));
    HarnessQueueDialogScript([](const HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { HarnessClickItem(h, IDC_PREFS_SNAP_ON); },
            [h] { HarnessClickItem(h, IDC_PREFS_DEFAULT_COLOR); },
            [h] { HarnessPressCancel(h); },
        });
    });
    Command(ID_FILE_PREFERENCES);
    HarnessPumpUntilIdle();
    EXPECT_TRUE(View()->m_snapOn);
    EXPECT_EQ(View()->m_snapSize, CDoublePoint(0.5, 0.5));
    EXPECT_EQ(DesktopPixel(), RGB(10, 20, 30));
    EXPECT_EQ(m_app->GetProfileInt("Preference", "SnapTo", -1), 1u);
    EXPECT_EQ(m_app->GetProfileInt("Preference", "DesktopColor", -1), UINT(RGB(10, 20, 30)));
}

TEST_F(PreferencesCommandTest, ASnapSizeWithoutAListItemKeepsTheGrid)
{
    // A quarter inch has no centimetre item: OK with the lists left as they opened keeps the
    // grid instead of making it zero.
    Store(1, 1, 4, 4, RGB(0, 128, 128));
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressOk(d.m_hwnd); });
    Command(ID_FILE_PREFERENCES);
    HarnessPumpUntilIdle();
    EXPECT_EQ(View()->m_snapSize, CDoublePoint(0.25, 0.25));
    EXPECT_EQ(View()->m_units, 1);
    EXPECT_EQ(m_app->GetProfileInt("Preference", "SnapWidth", -1), 4u);
    EXPECT_EQ(m_app->GetProfileInt("Preference", "SnapHeight", -1), 4u);
}

TEST_F(PreferencesCommandTest, TheHandlesGoWhileTheDialogIsOpenAndComeBackAfterIt)
{
    for (int button : {IDOK, IDCANCEL})
    {
        SCOPED_TRACE(button);
        CText* text = Field("YourName");
        ASSERT_NE(text, nullptr);
        View()->SelectObject(text, 0);
        ASSERT_NE(text->GetTracker(), nullptr);
        ASSERT_EQ(text->GetTracker()->m_shown, 1u);
        DWORD shownMeanwhile = 99;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            shownMeanwhile = text->GetTracker()->m_shown;
            HarnessClickItem(d.m_hwnd, button);
        });
        Command(ID_FILE_PREFERENCES);
        EXPECT_EQ(shownMeanwhile, 0u);
        ASSERT_NE(text->GetTracker(), nullptr);
        EXPECT_EQ(text->GetTracker()->m_shown, 1u);
    }
}
