// The developer commands on the running program: each grey until its switch in "Debug" is on,
// the TrueType options in
// the printer's DEVMODE, Revert to Letter emptying the undo copy, the text fitting with its
// beeps, Fix Databases, the AutoTest walk answered by dialog scripts, Make Stamps, and what runs
// around the Edit Paper Style and Add Template dialogs.
#include <gtest/gtest.h>

#include <mfc.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lead.h>
#include <win32_harness.h>

#include "app_fixture.h"
#include "paperset/editor/command_line.h"
#include "paperset/editor/paperset_app.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/editor/project_tables.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/geometry.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/model/shapes.h"
#include "paperset/model/template_db.h"
#include "paperset/model/text_object.h"
#include "paperset/resources/resource_ids.h"
#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/pdf_pages.h"

using namespace w32;

namespace
{

// What a menu item would show for a command: enabled and checked as the update handlers say,
// greyed like the frame greys a command without a handler.
class CProbeCmdUI : public CCmdUI {
public:
    explicit CProbeCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL on) override
    {
        m_enabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { m_checked = check; }
    BOOL m_enabled = -1;
    int m_checked = -1;
};

class DeveloperTest : public editor_test::CAppFixture {
protected:
    void StartAt100()
    {
        ASSERT_TRUE(Start());
        LayOutAt100(900, 700);
    }

    CProbeCmdUI Probe(UINT id)
    {
        CProbeCmdUI probe(id);
        probe.DoUpdate(Frame(), TRUE);
        return probe;
    }

    void SetSwitch(const char* key, int value) { m_app->WriteProfileInt("Debug", key, value); }

    static CDoubleRect PageRectOf(const CDrawable* object)
    {
        CDoubleRect r = object->GetBounds();
        CDoublePoint o = object->GetOffset();
        return CDoubleRect(r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y);
    }

    // The TrueType option as the application's default printer settings hold it.
    int DevModeTrueTypeOption()
    {
        PRINTDLGA pd = {};
        pd.lStructSize = sizeof(pd);
        if (!m_app->GetPrinterDeviceDefaults(&pd) || !pd.hDevMode)
            return -1;
        DEVMODEA* mode = static_cast<DEVMODEA*>(::GlobalLock(pd.hDevMode));
        int option = mode ? short(mode->dmTTOption) : -1;
        ::GlobalUnlock(pd.hDevMode);
        return option;
    }

    // Writes the open project's clones under these names as the letterhead set's templates.
    void WriteTemplates(const std::vector<const char*>& names)
    {
        CTemplateDatabase db;
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            CProject* copy = static_cast<CProject*>(View()->GetProject()->Clone());
            copy->SetName(names[i]);
            copy->SetParent(nullptr);
            db.m_templateArray.SetAtGrow(int(i), copy);
        }
        db.m_templateCount = int(names.size());
        ASSERT_TRUE(db.SaveTemplates(g_programDir + "\\" + GetTemplateFileName(RUNTIME_CLASS(CPaperProject))));
        db.ClearTemplates();
    }

    // The names of the styles of kind 0 of every vendor, in the walk's order.
    static std::vector<std::string> KindZeroStyles()
    {
        std::vector<std::string> names;
        for (int v = 0; v < PAPER_SOURCE_COUNT; ++v)
        {
            CPaperStyleDatabase styles;
            EXPECT_TRUE(styles.LoadPaperStyles(GetPaperSourceFileAt(v), RUNTIME_CLASS(CPaperProject)));
            for (int s = 0; CPaperStyle* style = styles.FindPaperStyle(s, 0, nullptr); ++s)
                names.push_back(std::string(style->ShortName));
        }
        return names;
    }

    static std::vector<std::string> AutoTestResults()
    {
        std::vector<std::string> out;
        for (const HarnessDialogRecord& r : HarnessDialogLog())
            if (r.m_caption == "First Template Search" || r.m_caption == "Vek Auto Test")
                out.push_back(r.m_caption + (r.m_result == IDOK ? " OK" : " Cancel"));
        return out;
    }
};

TEST_F(DeveloperTest, EachCommandIsGreyUntilItsSwitchIsOn)
{
    StartAt100();
    const struct {
        UINT id;
        const char* key;
        bool enabledWhenOn;
    } cases[] = {
        {ID_VEK_REVERT_TO_LETTER, "VekTemplates", true},
        {ID_VEK_FONT_DOWNLOAD_BITMAP, "VekTemplates", true},
        {ID_VEK_FONT_DOWNLOAD, "VekTemplates", true},
        {ID_VEK_FONT_DOWNLOAD_OUTLINE, "VekTemplates", true},
        {ID_VEK_FONT_DOWNLOAD_SUBDEVICE, "VekTemplates", true},
        {ID_VEK_FIX_DATABASES, "FixDB12", true},
        {ID_VEK_AUTOTEST, "FixDB", true},
        {ID_VEK_MAKE_STAMPS, "SaveStamp", true},
        {ID_VEK_ADD_TEMPLATE, "VekTemplates", true},
        {ID_VEK_EDIT_PAPER_STYLE, "VekTemplates", true},
    };
    for (const auto& c : cases)
    {
        SetSwitch(c.key, 0);
        EXPECT_FALSE(Probe(c.id).m_enabled) << c.id;
        SetSwitch(c.key, 1);
        EXPECT_EQ(Probe(c.id).m_enabled != FALSE, c.enabledWhenOn) << c.id;
        SetSwitch(c.key, 0);
    }
    // A grey command sent anyway is refused by the framework: no count of stamps is reported.
    Command(ID_VEK_MAKE_STAMPS);
    EXPECT_TRUE(HarnessMessageBoxLog().empty());
    SetSwitch("SaveStamp", 1);
    Command(ID_VEK_MAKE_STAMPS);
    ASSERT_EQ(HarnessMessageBoxLog().size(), 1u);
    EXPECT_EQ(HarnessMessageBoxLog()[0].m_text, "Added stamps to 0 files");
}

TEST_F(DeveloperTest, FontDownloadOptionsReachThePrintersDevModeAndCheckTheirItem)
{
    StartAt100();
    SetSwitch("VekTemplates", 1);
    const struct {
        UINT id;
        int option;
    } cases[] = {{ID_VEK_FONT_DOWNLOAD_BITMAP, DMTT_BITMAP},
                 {ID_VEK_FONT_DOWNLOAD, DMTT_DOWNLOAD},
                 {ID_VEK_FONT_DOWNLOAD_OUTLINE, DMTT_DOWNLOAD_OUTLINE},
                 {ID_VEK_FONT_DOWNLOAD_SUBDEVICE, DMTT_SUBDEV}};
    for (const auto& c : cases)
    {
        Command(c.id);
        EXPECT_EQ(DevModeTrueTypeOption(), c.option) << c.id;
        EXPECT_EQ(m_app->GetPrinterTrueTypeOption(), c.option) << c.id;
        for (const auto& other : cases)
            EXPECT_EQ(Probe(other.id).m_checked, other.id == c.id ? 1 : 0) << c.id << " " << other.id;
    }
}

TEST_F(DeveloperTest, RevertToLetterMakesTheCardAgainAndEmptiesTheUndoCopy)
{
    StartAt100();
    CPapersetView* view = View();
    CPaperProject* set = dynamic_cast<CPaperProject*>(view->GetProject());
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->GoToPage(PAPER_PAGE_BUSINESS_CARD, FALSE));
    view->ApplyReduction(1.0);
    CProject* card = view->GetCurrentProjectPage();
    ASSERT_TRUE(card->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)));
    const int madeCount = card->GetChildCount();
    // An object of the user's on the card, selected, and an undo copy taken of it.
    CText* added = new CText();
    added->SetText("Extra");
    added->SetBounds(CDoubleRect(0.1, 0.1, 1.0, 0.4));
    card->AddTail(added);
    view->SelectObject(added, 0);
    view->m_undoCopy.Assign(view->m_selection);
    view->m_undoCopy.m_action = 1;
    ASSERT_EQ(view->m_undoCopy.m_sources.GetCount(), 1);
    view->ClearModified();

    SetSwitch("VekTemplates", 0);
    Command(ID_VEK_REVERT_TO_LETTER);
    EXPECT_EQ(view->GetCurrentProjectPage()->GetChildCount(), madeCount + 1);

    SetSwitch("VekTemplates", 1);
    Command(ID_VEK_REVERT_TO_LETTER);
    CProject* rebuilt = view->GetCurrentProjectPage();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)));
    EXPECT_EQ(rebuilt->GetChildCount(), madeCount);
    // Nothing keeps pointing into the card that is gone.
    EXPECT_EQ(view->m_undoCopy.GetChildCount(), 0);
    EXPECT_EQ(view->m_undoCopy.m_sources.GetCount(), 0);
    EXPECT_EQ(view->m_undoCopy.m_action, -1);
    EXPECT_EQ(view->m_selection.GetChildCount(), 0);
    EXPECT_TRUE(view->IsModified());
}

TEST_F(DeveloperTest, TextFittingGrowsBoxesToTheirTestValuesWithOneBeepForEachChange)
{
    StartAt100();
    CProject* page = View()->GetCurrentProjectPage();
    WriteProfileText("Personal", "YourName", "123456789 123456789 1234567890");
    const struct {
        const char* text;
        const char* field;
        bool changes;
    } cases[] = {
        {"From:", "", true},                  // a fax label, measured in its marked form
        {"(including cover)", "", true},
        {"Hello", "", false},                 // no label, no field: left alone
        {"Name", "YourName", true},           // a field, measured with its test value
    };
    for (const auto& c : cases)
    {
        CText* text = new CText();
        if (*c.field)
            text->SetPersonalField("Personal", c.field, "Name");
        text->SetText(c.text);
        text->SetBounds(CDoubleRect(1.0, 1.0, 1.2, 1.1));
        page->AddTail(text);
        CDoubleRect before = PageRectOf(text);
        std::size_t beeps = HarnessBeepLog().size();

        EXPECT_EQ(CPapersetView::FitTextToTestValues(text, nullptr), 1) << c.text;
        CDoubleRect after = PageRectOf(text);
        EXPECT_EQ(HarnessBeepLog().size() - beeps, c.changes ? 1u : 0u) << c.text;
        EXPECT_EQ(after.Width() > before.Width(), c.changes) << c.text;
        // The box keeps its place and its own text.
        EXPECT_DOUBLE_EQ(after.top, 1.0) << c.text;
        EXPECT_EQ(std::string(text->GetText()), c.text);

        // A box that already has the fitted size keeps it, silently.
        beeps = HarnessBeepLog().size();
        EXPECT_EQ(CPapersetView::FitTextToTestValues(text, nullptr), 1) << c.text;
        EXPECT_EQ(HarnessBeepLog().size(), beeps) << c.text;
        CDoubleRect again = PageRectOf(text);
        EXPECT_EQ(again.right, after.right) << c.text;
        EXPECT_EQ(again.bottom, after.bottom) << c.text;
        if (c.changes)
        {
            ASSERT_FALSE(HarnessBeepLog().empty());
            EXPECT_EQ(HarnessBeepLog().back(), UINT(MB_OK)) << c.text;
        }
        page->Remove(text);
        delete text;
    }
    // Objects that are no text are passed over.
    CRectangle shape;
    EXPECT_EQ(CPapersetView::FitTextToTestValues(&shape, nullptr), 1);
    EXPECT_TRUE(CPapersetView::ReplaceTextIf(nullptr, "a", "b") == FALSE);
}

TEST_F(DeveloperTest, FixDatabasesWritesTheTestValuesAndSavesFittedTemplates)
{
    StartAt100();
    WriteTemplates({"Fit One", "Fit Two"});
    SetSwitch("FixDB12", 1);
    WriteProfileText("Personal", "YourName", "Jo");
    HarnessSetMessageBoxHook([](const HarnessMessageBox&) { return IDOK; });
    const std::size_t beeps = HarnessBeepLog().size();
    Command(ID_VEK_FIX_DATABASES);
    EXPECT_EQ(View()->m_zoomLevel, 2);
    EXPECT_DOUBLE_EQ(View()->GetReduction(), 1.0);
    EXPECT_EQ(std::string(GetProfileText("Personal", "YourName", "")), "123456789 123456789 1234567890");
    EXPECT_EQ(std::string(GetProfileText("Personal", "Address", "")),
              "123456789 123456789 123456789\n123456789 123456789 123456789\n"
              "123456789 123456789 123456789\n123456789 123456789 1234567890");
    EXPECT_EQ(std::string(GetProfileText("Personal", "Message", "")).size(), 80u);
    EXPECT_GT(HarnessBeepLog().size(), beeps);
    const std::string file = std::string(g_programDir) + "/" + std::string(GetTemplateFileName(RUNTIME_CLASS(CPaperProject)));
    EXPECT_TRUE(std::filesystem::exists(std::string(MakeBackupName(file.c_str()))));

    // The database written holds both templates, every box already at its fitted size: a
    // second pass over it changes nothing.
    CTemplateDatabase db;
    ASSERT_FALSE(db.LoadTemplates(RUNTIME_CLASS(CPaperProject)).IsEmpty());
    ASSERT_EQ(db.m_templateCount, 2);
    EXPECT_EQ(std::string(db.GetTemplate(0)->GetName()), "Fit One");
    const std::size_t saved = HarnessBeepLog().size();
    CPapersetView::FitTemplateTexts(db.m_templateCount, db.m_templateArray);
    EXPECT_EQ(HarnessBeepLog().size(), saved);
    HarnessSetMessageBoxHook(nullptr);
}

TEST_F(DeveloperTest, AutoTestShowsEveryTemplateOnEveryStyleAndGivesTheProjectBack)
{
    StartAt100();
    WriteTemplates({"Alpha One", "Beta Two"});
    SetSwitch("FixDB", 1);
    CProject* original = View()->GetProject();
    const std::vector<std::string> styles = KindZeroStyles();
    ASSERT_GE(styles.size(), 2u);

    struct Stop {
        std::string text;
        std::string project;
        std::string style;
        int page;
        bool card;
        int check;
    };
    // "Letter", then "BCard": every stop answered OK with "Auto" still checked. The pictures
    // of the styles are not installed here: their messages are answered too.
    const struct {
        int downs;
        int page;
    } cases[] = {{1, PAPER_PAGE_LETTERHEAD}, {3, PAPER_PAGE_BUSINESS_CARD}};
    for (const auto& c : cases)
    {
        std::vector<Stop> stops;
        HarnessSetMessageBoxHook([](const HarnessMessageBox&) { return IDOK; });
        HarnessSetDialogHook([&](const HarnessDialog& d) {
            if (d.m_caption == "First Template Search")
            {
                HWND h = d.m_hwnd;
                int downs = c.downs;
                w32test::RunSteps({
                    [h] { HarnessTypeIntoItem(h, IDC_TEMPLATE_SEARCH_PAGE, ""); },
                    [downs] { HarnessKeyPress(VK_DOWN, downs); },
                    [h] { HarnessPressOk(h); },
                });
                return;
            }
            if (d.m_caption != "Vek Auto Test")
                return;
            Stop stop;
            stop.text = HarnessItemText(d.m_hwnd, IDC_AUTO_TEST_TEXT);
            CProject* shown = View()->GetProject();
            stop.project = std::string(shown->GetName());
            stop.page = shown->GetCurrentPageIndex();
            CProject* page = View()->GetCurrentProjectPage();
            stop.card = page->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)) != FALSE;
            CPaperStyle* style = page->GetPaperStyle();
            stop.style = style ? std::string(style->ShortName) : "";
            stop.check = -1;
            for (const HarnessDialogItem& item : HarnessDialogItems(d.m_hwnd))
                if (item.m_id == IDC_AUTO_TEST_AUTO)
                    stop.check = item.m_check;
            stops.push_back(stop);
            HarnessPressOk(d.m_hwnd);
        });
        Command(ID_VEK_AUTOTEST);
        HarnessSetDialogHook(nullptr);
        HarnessSetMessageBoxHook(nullptr);

        // Only the chosen page of each template, once for every style of kind 0 of every vendor.
        ASSERT_EQ(stops.size(), 2 * styles.size()) << c.page;
        for (std::size_t i = 0; i < stops.size(); ++i)
        {
            const char* name = i < styles.size() ? "Alpha One" : "Beta Two";
            EXPECT_EQ(stops[i].text, name) << i;
            EXPECT_EQ(stops[i].project, name) << i;
            EXPECT_EQ(stops[i].page, c.page) << i;
            EXPECT_EQ(stops[i].card, c.page == PAPER_PAGE_BUSINESS_CARD) << i;
            EXPECT_EQ(stops[i].style, styles[i % styles.size()]) << i;
            EXPECT_EQ(stops[i].check, BST_CHECKED) << i;
        }
        EXPECT_EQ(View()->GetProject(), original);
        EXPECT_EQ(View()->GetCurrentProjectPage(), original->GetCurrentPage());
    }
}

TEST_F(DeveloperTest, AutoTestRunsOnWithoutItsDialogOnceAutoIsCleared)
{
    StartAt100();
    WriteTemplates({"Alpha One", "Beta Two"});
    SetSwitch("FixDB", 1);
    CProject* original = View()->GetProject();
    // An empty fragment with every page; the first stop clears "Auto".
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressOk(d.m_hwnd); });
    HarnessQueueDialogScript([](const HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { HarnessClickItem(h, IDC_AUTO_TEST_AUTO); },
            [h] { HarnessPressOk(h); },
        });
    });
    HarnessSetMessageBoxHook([](const HarnessMessageBox&) { return IDOK; });
    Command(ID_VEK_AUTOTEST);
    HarnessSetMessageBoxHook(nullptr);
    EXPECT_EQ(AutoTestResults(), (std::vector<std::string>{"First Template Search OK", "Vek Auto Test OK"}));
    EXPECT_EQ(View()->GetProject(), original);
}

TEST_F(DeveloperTest, AutoTestCancelGivesTheProjectBack)
{
    StartAt100();
    WriteTemplates({"Alpha One", "Beta Two"});
    SetSwitch("FixDB", 1);
    CProject* original = View()->GetProject();
    HarnessQueueDialogScript([](const HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { HarnessTypeIntoItem(h, IDC_TEMPLATE_SEARCH_FIRST, "BETA"); },
            [h] { HarnessPressOk(h); },
        });
    });
    std::string shown;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        shown = HarnessItemText(d.m_hwnd, IDC_AUTO_TEST_TEXT);
        HarnessPressCancel(d.m_hwnd);
    });
    Command(ID_VEK_AUTOTEST);
    EXPECT_EQ(shown, "Beta Two");
    EXPECT_EQ(AutoTestResults(),
              (std::vector<std::string>{"First Template Search OK", "Vek Auto Test Cancel"}));
    EXPECT_EQ(View()->GetProject(), original);
    EXPECT_EQ(View()->GetCurrentProjectPage(), original->GetCurrentPage());
}

TEST_F(DeveloperTest, AutoTestEditKeepsTheCombinationShownAsANewUntitledProject)
{
    StartAt100();
    WriteTemplates({"Alpha One", "Beta Two"});
    SetSwitch("FixDB", 1);
    const std::vector<std::string> styles = KindZeroStyles();
    View()->ClearModified();
    // "BCard", then Edit at the second stop.
    HarnessQueueDialogScript([](const HarnessDialog& d) {
        HWND h = d.m_hwnd;
        w32test::RunSteps({
            [h] { HarnessTypeIntoItem(h, IDC_TEMPLATE_SEARCH_PAGE, ""); },
            [] { HarnessKeyPress(VK_DOWN, 3); },
            [h] { HarnessPressOk(h); },
        });
    });
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressOk(d.m_hwnd); });
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessClickItem(d.m_hwnd, IDC_AUTO_TEST_EDIT); });
    // The card pages are made from the letterheads, each after its warning.
    HarnessSetMessageBoxHook([](const HarnessMessageBox&) { return IDOK; });
    Command(ID_VEK_AUTOTEST);
    HarnessSetMessageBoxHook(nullptr);
    int warnings = 0;
    for (const HarnessMessageBox& box : HarnessMessageBoxLog())
        warnings += box.m_text.find("Warning: Business Card project") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(AutoTestResults(), (std::vector<std::string>{"First Template Search OK",
                                                           "Vek Auto Test OK", "Vek Auto Test OK"}));

    CProject* kept = View()->GetProject();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::string(kept->GetName()), "Alpha One");
    CProject* page = View()->GetCurrentProjectPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)));
    ASSERT_NE(page->GetPaperStyle(), nullptr);
    EXPECT_EQ(std::string(page->GetPaperStyle()->ShortName), styles[1]);
    EXPECT_TRUE(View()->GetFileName().GetPath().IsEmpty());
    EXPECT_TRUE(View()->IsModified());
    EXPECT_NE(View()->GetPageBitmap(), nullptr);
}

TEST_F(DeveloperTest, AutoTestEditAsksAboutTheChangesOfTheProjectItReplaces)
{
    StartAt100();
    WriteTemplates({"Alpha One"});
    SetSwitch("FixDB", 1);
    CProject* original = View()->GetProject();
    View()->SetModified();
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressOk(d.m_hwnd); });
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessClickItem(d.m_hwnd, IDC_AUTO_TEST_EDIT); });
    std::vector<std::string> questions;
    HarnessSetMessageBoxHook([&](const HarnessMessageBox& box) {
        if ((box.m_type & 0x0F) == MB_YESNOCANCEL)
        {
            questions.push_back(box.m_text);
            return IDCANCEL;
        }
        return IDOK;
    });
    Command(ID_VEK_AUTOTEST);
    HarnessSetMessageBoxHook(nullptr);
    EXPECT_EQ(questions.size(), 1u);
    // Cancelled: the open project stays, changed as it was.
    EXPECT_EQ(View()->GetProject(), original);
    EXPECT_TRUE(View()->IsModified());
}

TEST_F(DeveloperTest, MakeStampsStampsEveryJpegAndReportsTheOnesThatFail)
{
    StartAt100();
    namespace fs = std::filesystem;
    fs::path folder = fs::path(std::string(g_artworkDir)) / "backgrnd";
    fs::create_directories(folder);
    // A small picture written as a BMP, then saved as JPEG without a stamp.
    auto writeJpeg = [&](const char* name) {
        const int w = 16, h = 8;
        std::vector<std::uint8_t> bytes(54 + w * h * 3);
        auto put32 = [&](int at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = std::uint8_t(v >> (8 * i));
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, std::uint32_t(bytes.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, w);
        put32(22, h);
        bytes[26] = 1;
        bytes[28] = 24;
        for (int i = 54; i < int(bytes.size()); ++i)
            bytes[i] = std::uint8_t(i * 7);
        fs::path bmp = folder / "source.bmp";
        std::ofstream(bmp, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::vector<unsigned char> bitmap(LEAD_BITMAP_HANDLE_SIZE);
        LeadInitBitmap(bitmap.data(), 0, 0, 0);
        ASSERT_EQ(LeadLoadBitmap(bmp.string().c_str(), bitmap.data(), 24, LEAD_ORDER_BGR), LEAD_SUCCESS);
        ASSERT_EQ(LeadSaveWithStamp(bitmap.data(), (folder / name).string().c_str(), LEAD_FORMAT_JPEG, 20, 0, 0, 8, 0),
                  LEAD_SUCCESS);
        LeadFreeBitmap(bitmap.data());
        fs::remove(bmp);
    };
    writeJpeg("first.jpg");
    writeJpeg("second.jpeg");
    std::ofstream(folder / "broken.jpg") << "not a picture";
    std::ofstream(folder / "notes.txt") << "not matched";
    for (const char* name : {"first.jpg", "second.jpeg"})
    {
        LEADFILEINFO info = {};
        ASSERT_EQ(LeadFileInfo((folder / name).string().c_str(), &info), LEAD_SUCCESS);
        EXPECT_EQ(info.hasStamp, 0);
    }

    SetSwitch("SaveStamp", 1);
    Command(ID_VEK_MAKE_STAMPS);
    const auto& boxes = HarnessMessageBoxLog();
    ASSERT_EQ(boxes.size(), 2u);
    const std::string broken = std::string(g_artworkDir) + "\\backgrnd\\broken.jpg";
    EXPECT_EQ(boxes[0].m_text, broken + " ----> " + broken + " with stamp.File save failed!!!!!");
    EXPECT_EQ(boxes[1].m_text, "Added stamps to 3 files");
    EXPECT_EQ(boxes[1].m_type & MB_ICONMASK, 0u);
    for (const char* name : {"first.jpg", "second.jpeg"})
    {
        LEADFILEINFO info = {};
        ASSERT_EQ(LeadFileInfo((folder / name).string().c_str(), &info), LEAD_SUCCESS) << name;
        EXPECT_EQ(info.format, LEAD_FORMAT_JPEG) << name;
        EXPECT_NE(info.hasStamp, 0) << name;
        EXPECT_EQ(info.width, 16) << name;
        // The stamped file is still a JPEG another program reads.
        std::string other = w32test::IdentifyPicture((folder / name).string());
        EXPECT_EQ(other.substr(0, other.find(' ', 5)), "JPEG 16") << name << ": " << other;
    }
    // The broken file is left as it was; the title tells of the last picture stamped.
    std::ifstream in(folder / "broken.jpg");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "not a picture");
    std::string title(Frame()->GetActiveDocument()->GetTitle());
    EXPECT_NE(title.find(" with stamp."), std::string::npos) << title;
    EXPECT_NE(title.find("backgrnd"), std::string::npos) << title;
}

TEST_F(DeveloperTest, EditedPaperStyleIsSavedAsEditedWhileThePagesGetTheirOwnCopies)
{
    StartAt100();
    SetSwitch("VekTemplates", 1);
    CPapersetView* view = View();
    CPaperProject* set = dynamic_cast<CPaperProject*>(view->GetProject());
    ASSERT_NE(set, nullptr);
    // The set has its envelope too, whose own style is the envelope geometry.
    HarnessSetMessageBoxHook([](const HarnessMessageBox&) { return IDOK; });
    ASSERT_TRUE(set->GoToPage(PAPER_PAGE_ENVELOPE, FALSE));
    ASSERT_TRUE(set->GoToPage(PAPER_PAGE_LETTERHEAD, FALSE));
    HarnessSetMessageBoxHook(nullptr);
    view->ApplyReduction(1.0);
    CPaperStyle* pageStyle = view->GetCurrentProjectPage()->GetPaperStyle();
    ASSERT_NE(pageStyle, nullptr);
    const CString path1 = pageStyle->Path1;
    const LONG kind = pageStyle->ProjectType;

    CPaperStyleDatabase styles;
    CPaperStyle* entry = nullptr;
    CString vendor;
    CPaperStyle* edited = view->BeginPaperStyleEdit(styles, entry, vendor);
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(edited, entry);
    EXPECT_EQ(vendor, pageStyle->Source);
    EXPECT_EQ(entry->Path1, path1);
    CDoubleRect letterMargins = set->GetPage(PAPER_PAGE_LETTERHEAD)->GetMargins();
    EXPECT_EQ(edited->mg1.left, letterMargins.left);
    EXPECT_EQ(edited->mg1.bottom, letterMargins.bottom);

    // What the dialog would change.
    edited->ShortName = "Edited Style";
    edited->mg1 = CDoubleRect(0.5, 0.25, 0.5, 0.75);
    const CDoubleRect letterPage = edited->ps1;
    const CDoubleRect envelopePage = edited->ps2;
    ASSERT_FALSE(letterPage.right == envelopePage.right && letterPage.bottom == envelopePage.bottom);
    view->EndPaperStyleEdit(styles, entry, edited, vendor);

    CPaperStyleDatabase reread;
    ASSERT_TRUE(reread.LoadPaperStyles(vendor, RUNTIME_CLASS(CPaperProject)));
    CPaperStyle* saved = nullptr;
    for (int i = 0; i < reread.m_paperStyleCount; ++i)
    {
        CPaperStyle* s = reread.GetPaperStyle(i);
        if (s->Path1 == path1 && s->ProjectType == kind)
            saved = s;
    }
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(std::string(saved->ShortName), "Edited Style");
    EXPECT_EQ(saved->mg1.top, 0.25);
    EXPECT_EQ(saved->mg1.bottom, 0.75);
    // The letter geometry went to the database, not the envelope's adjusted one.
    EXPECT_EQ(saved->ps1.right, letterPage.right);
    EXPECT_EQ(saved->ps1.bottom, letterPage.bottom);
    EXPECT_FALSE(saved->Landscape && !entry->Landscape);

    CPaperStyle* letterStyle = set->GetPage(PAPER_PAGE_LETTERHEAD)->GetPaperStyle();
    CPaperStyle* envelopeStyle = set->GetPage(PAPER_PAGE_ENVELOPE)->GetPaperStyle();
    ASSERT_NE(letterStyle, nullptr);
    ASSERT_NE(envelopeStyle, nullptr);
    EXPECT_EQ(std::string(letterStyle->ShortName), "Edited Style");
    EXPECT_EQ(std::string(letterStyle->Source), std::string(vendor));
    EXPECT_EQ(envelopeStyle->ps1.right, envelopePage.right);
    EXPECT_EQ(envelopeStyle->ps1.bottom, envelopePage.bottom);
}

TEST_F(DeveloperTest, PaperStyleEditNeedsThePagesStyleInTheDatabase)
{
    StartAt100();
    CPapersetView* view = View();
    CPaperStyle* pageStyle = view->GetCurrentProjectPage()->GetPaperStyle();
    ASSERT_NE(pageStyle, nullptr);
    pageStyle->Path1 = "no such picture.jpg";
    CPaperStyleDatabase styles;
    CPaperStyle* entry = nullptr;
    CString vendor;
    EXPECT_EQ(view->BeginPaperStyleEdit(styles, entry, vendor), nullptr);
    EXPECT_EQ(entry, nullptr);
    view->GetCurrentProjectPage()->AttachPaperStyle(nullptr);
    EXPECT_EQ(view->BeginPaperStyleEdit(styles, entry, vendor), nullptr);
    EXPECT_TRUE(HarnessMessageBoxLog().empty());
}

TEST_F(DeveloperTest, StyleEditAndAddTemplateWaitForAPageTheyCanWorkOn)
{
    StartAt100();
    CPaperProject* set = dynamic_cast<CPaperProject*>(View()->GetProject());
    ASSERT_NE(set, nullptr);
    HarnessSetMessageBoxHook([](const HarnessMessageBox&) { return IDOK; });
    const struct {
        int page;
        int vek;
        bool style;
        BOOL edit;
        BOOL add;
    } cases[] = {
        {PAPER_PAGE_LETTERHEAD, 1, true, TRUE, TRUE},
        {PAPER_PAGE_LETTERHEAD, 0, true, FALSE, FALSE},
        {PAPER_PAGE_LETTERHEAD, 1, false, FALSE, TRUE},
        {PAPER_PAGE_BUSINESS_CARD, 1, true, TRUE, TRUE},
        {PAPER_PAGE_ENVELOPE, 1, true, FALSE, FALSE},
        {PAPER_PAGE_FAX, 1, true, FALSE, FALSE},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(set->GoToPage(c.page, FALSE));
        SetSwitch("VekTemplates", c.vek);
        CProject* page = View()->GetCurrentProjectPage();
        CPaperStyle kept(*page->GetPaperStyle());
        if (!c.style)
            page->AttachPaperStyle(nullptr);
        EXPECT_EQ(View()->CanEditPaperStyle(), c.edit) << c.page << " " << c.vek << " " << c.style;
        EXPECT_EQ(View()->CanAddTemplate(), c.add) << c.page << " " << c.vek << " " << c.style;
        page->AttachPaperStyle(&kept);
    }
    HarnessSetMessageBoxHook(nullptr);
}

// The database's questions answered as a developer would: the template's name, then OK.
class CTemplateNameUi : public CDatabaseUi {
public:
    int ShowMessage(const CString& text, UINT type) override
    {
        (void)type;
        m_messages.push_back(std::string(text));
        return IDOK;
    }
    BOOL AskTemplateName(CString& name) override
    {
        m_offered = std::string(name);
        if (!m_answer)
            return FALSE;
        name = m_answer;
        return TRUE;
    }
    const char* m_answer = nullptr;
    std::string m_offered;
    std::vector<std::string> m_messages;
};

TEST_F(DeveloperTest, AddTemplateStoresAPaperlessCopyAndOnlyThenClearsTheChangedMark)
{
    StartAt100();
    CPapersetView* view = View();
    view->GetProject()->SetName("Current Design");
    CTemplateDatabase before;
    ASSERT_FALSE(before.LoadTemplates(RUNTIME_CLASS(CPaperProject)).IsEmpty());
    const int count = before.m_templateCount;
    before.ClearTemplates();

    CTemplateNameUi ui;
    CDatabaseUi* previous = GetModelUi();
    SetModelUi(&ui);
    view->SetModified();
    // The name refused: nothing stored, the project still changed.
    EXPECT_FALSE(view->AddProjectAsTemplate());
    EXPECT_EQ(ui.m_offered, "Current Design");
    EXPECT_TRUE(view->IsModified());

    ui.m_answer = "Dev Template";
    EXPECT_TRUE(view->AddProjectAsTemplate());
    EXPECT_FALSE(view->IsModified());
    SetModelUi(previous);

    CTemplateDatabase after;
    ASSERT_FALSE(after.LoadTemplates(RUNTIME_CLASS(CPaperProject)).IsEmpty());
    ASSERT_EQ(after.m_templateCount, count + 1);
    CProject* stored = after.GetTemplate(count);
    EXPECT_EQ(std::string(stored->GetName()), "Dev Template");
    EXPECT_EQ(stored->GetPaperStyle(), nullptr);
    CDoubleRect margins = stored->GetMargins();
    EXPECT_EQ(margins.left, 0.0);
    EXPECT_EQ(margins.top, 0.0);
    EXPECT_EQ(margins.right, 0.0);
    EXPECT_EQ(margins.bottom, 0.0);
    // The open project keeps its own paper.
    EXPECT_NE(view->GetCurrentProjectPage()->GetPaperStyle(), nullptr);
}

TEST_F(DeveloperTest, AddTemplateAsksTheNameAndStoresTheProjectUnderTheTypedOne)
{
    StartAt100();
    SetSwitch("VekTemplates", 1);
    CPapersetView* view = View();
    view->GetProject()->SetName("Current Design");
    CTemplateDatabase before;
    ASSERT_FALSE(before.LoadTemplates(RUNTIME_CLASS(CPaperProject)).IsEmpty());
    const int count = before.m_templateCount;
    before.ClearTemplates();

    const struct {
        bool ok;
        int added;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases)
    {
        view->SetModified();
        std::string caption, offered;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            HWND h = d.m_hwnd;
            caption = d.m_caption;
            offered = HarnessItemText(h, IDC_TEMPLATE_NAME_EDIT);
            w32test::RunSteps({
                [h] { HarnessTypeIntoItem(h, IDC_TEMPLATE_NAME_EDIT, "Typed Template"); },
                [h, &c] {
                    if (c.ok)
                        HarnessPressOk(h);
                    else
                        HarnessPressCancel(h);
                },
            });
        });
        Command(ID_VEK_ADD_TEMPLATE);
        EXPECT_EQ(caption, "Template Name");
        EXPECT_EQ(offered, "Current Design");
        // Only a stored template answers for the project's changes.
        EXPECT_EQ(view->IsModified() != FALSE, !c.ok);

        CTemplateDatabase after;
        ASSERT_FALSE(after.LoadTemplates(RUNTIME_CLASS(CPaperProject)).IsEmpty());
        ASSERT_EQ(after.m_templateCount, count + c.added) << c.ok;
        if (c.added)
        {
            EXPECT_EQ(std::string(after.GetTemplate(count)->GetName()), "Typed Template");
        }
        after.ClearTemplates();
    }
    // The open project keeps its own name.
    EXPECT_EQ(std::string(view->GetProject()->GetName()), "Current Design");
}

} // namespace
