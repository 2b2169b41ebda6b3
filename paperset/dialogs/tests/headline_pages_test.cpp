// The Shape Text and Headline Parameters pages on the headless screen, each in a Text Effects
// sheet on a clone: the shape list filled from the profile section "Headlines" (no "Count", rows
// past the count, damaged rows), a chosen shape given to the clone with the preview repainted,
// Outline Only, the seven scroll bars changing the parameters, Reset, the type list, and Save
// appending a row.
#include "paperset/dialogs/headline_pages.h"
#include "paperset/model/headline.h"
#include "paperset/model/model_host.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/scratch_folder.h"

#include <win32_harness.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

const char* const SECTION = "Headlines";

class CPagesModelHost : public CModelHost {
public:
    CSize GetScreenResolution() override { return CSize(96, 96); }
    CSize GetDeviceResolution() override { return CSize(96, 96); }
    CDC* GetOutputDC() override { return nullptr; }
    void SetOutputDevice(CDC*, int, int) override {}
    double GetReduction() override { return 1.0; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return m_artwork; }
    CString GetMissingPicturePath() override { return m_artwork + "/notavail.wmf"; }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}
    HWND GetHostWindow() override { return m_window; }

    CString m_artwork;
    HWND m_window = nullptr;
};

class HeadlinePagesTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        w32::HarnessSetScreenSize(1024, 768);
        m_app = std::make_unique<CWinApp>("headline-pages-test");
        RegisterPapersetResources(GetModuleHandleA(nullptr));
        m_folder.MakeFolder("art");
        m_folder.MakeFolder("program");
        m_folder.WriteFile("art/notavail.wmf", w32test::RectangleMetafile());
        m_host.m_artwork = std::filesystem::canonical(m_folder.File("art")).string().c_str();
        SetModelHost(&m_host);
        m_savedProgramDir = g_programDir;
        g_programDir = std::filesystem::canonical(m_folder.File("program")).string().c_str();
        ClearRows();
        WriteBuiltInHeadlineShapes();

        m_original.SetText("Wave");
        m_original.SetBounds(CDoubleRect(1, 1, 4, 2));
        m_original.LoadShape(0);
        m_original.SetShowGuides(TRUE);
        m_clone.reset(static_cast<CHeadline*>(m_original.Clone()));
    }
    void TearDown() override
    {
        m_clone.reset();
        SetModelHost(nullptr);
        g_programDir = m_savedProgramDir;
        ClearRows();
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    void ClearRows() { m_app->WriteProfileString(SECTION, nullptr, nullptr); }
    void Row(int index, const char* text)
    {
        m_app->WriteProfileString(SECTION, std::to_string(index).c_str(), text);
    }
    std::string RowText(int index)
    {
        return std::string(m_app->GetProfileString(SECTION, std::to_string(index).c_str(), "-"));
    }
    int Count() { return int(m_app->GetProfileInt(SECTION, "Count", -1)); }

    // Runs the page alone in a Text Effects sheet; the script acts on the page's window.
    void RunSheet(CPropertyPage& page, const std::function<void(HWND)>& script)
    {
        CObjectSheet sheet("Text Effects");
        sheet.AddPage(&page);
        w32::HarnessQueueDialogScript(
            [&](const w32::HarnessDialog& d)
            {
                script(page.GetSafeHwnd());
                w32::HarnessPumpUntilIdle();
                w32::HarnessClickItem(d.m_hwnd, IDCANCEL);
            });
        sheet.DoModal();
    }

    static std::vector<std::string> ListItems(HWND page)
    {
        std::vector<std::string> items;
        HWND list = GetDlgItem(page, IDC_HEADLINE_SHAPE_LIST);
        int n = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
        {
            char text[256] = "";
            SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
            items.push_back(text);
        }
        return items;
    }

    static void ClickListItem(HWND page, int index)
    {
        HWND list = GetDlgItem(page, IDC_HEADLINE_SHAPE_LIST);
        SendMessageA(list, LB_SETTOPINDEX, WPARAM(index), 0);
        w32::HarnessPumpUntilIdle();
        RECT r{};
        SendMessageA(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
        int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        w32::HarnessMouseMove(x, y);
        w32::HarnessClick(x, y);
        w32::HarnessPumpUntilIdle();
    }

    // The preview's pixels as the screen shows them.
    static std::vector<COLORREF> PreviewPixels(HWND page)
    {
        HWND preview = GetDlgItem(page, IDC_HEADLINE_PREVIEW);
        RECT r{};
        GetWindowRect(preview, &r);
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(w32::HarnessScreenPixel(x, y) & 0xFFFFFF);
        return pixels;
    }

    static void ClickArrow(HWND page, int bar, bool up)
    {
        RECT r{};
        GetWindowRect(GetDlgItem(page, bar), &r);
        int x = (r.left + r.right) / 2;
        int y = up ? r.top + 3 : r.bottom - 4;
        w32::HarnessMouseMove(x, y);
        w32::HarnessClick(x, y);
        w32::HarnessPumpUntilIdle();
    }

    static int BarPosition(HWND page, int bar)
    {
        return int(SendMessageA(GetDlgItem(page, bar), SBM_GETPOS, 0, 0));
    }

    w32test::CScratchFolder m_folder{"headline-pages"};
    std::unique_ptr<CWinApp> m_app;
    CPagesModelHost m_host;
    CString m_savedProgramDir;
    CHeadline m_original;
    std::unique_ptr<CHeadline> m_clone;
};

TEST_F(HeadlinePagesTest, TheShapeListHoldsTheNamedRowsUpToTheCount)
{
    struct Case {
        const char* what;
        std::function<void()> rows;
        std::vector<std::string> items;
    } cases[] = {
        {"no Count", [&] { ClearRows(); Row(0, "Arch;1;0.1;0.1;0;0;4;0.5;0;0;0;5;5;5;5"); }, {}},
        {"rows past the count",
         [&]
         {
             ClearRows();
             Row(0, "Arch;1;0.1;0.1;0;0;4;0.5;0;0;0;5;5;5;5");
             Row(1, "Bridge;0;0.4;0.1;0.4;0.1;4;0.5;0;0;0;5;5;5;5");
             Row(2, "Saved;0;0.2;0.2;0.2;0.2;4;0.5;0;0;0;5;5;5;5");
             m_app->WriteProfileInt(SECTION, "Count", 2);
         },
         {"Arch.bmp", "Bridge.bmp"}},
        {"damaged and missing rows",
         [&]
         {
             ClearRows();
             Row(0, "Arch;1;0.1;0.1;0;0;4;0.5;0;0;0;5;5;5;5");
             Row(1, "no fields at all");
             Row(3, ";;;");
             m_app->WriteProfileInt(SECTION, "Count", 4);
         },
         {"Arch.bmp", ".bmp", ".bmp", ".bmp"}},
        {"the built-in rows",
         [&] { ClearRows(); WriteBuiltInHeadlineShapes(); },
         {"Head0.bmp", "Head1.bmp", "Head2.bmp", "Head3.bmp", "Head4.bmp", "Head5.bmp",
          "Head6.bmp", "Head7.bmp", "Head8.bmp", "Head9.bmp", "Head10.bmp", "Head11.bmp",
          "Head12.bmp", "Head13.bmp", "Head14.bmp", "Head15.bmp", "Head16.bmp", "Head17.bmp"}},
    };
    for (const Case& c : cases)
    {
        c.rows();
        CHeadline clone(m_original);
        CHeadlinePage page(&clone);
        std::vector<std::string> items;
        RunSheet(page, [&](HWND h) { items = ListItems(h); });
        EXPECT_EQ(items, c.items) << c.what;
        EXPECT_EQ(page.m_headline, &clone) << c.what;
    }
}

TEST_F(HeadlinePagesTest, TheListSelectsTheHeadlinesRowOrTheFirst)
{
    struct Case {
        int loaded; // -1: values of no row
        int selected;
    } cases[] = {{5, 5}, {12, 12}, {-1, 0}};
    for (const Case& c : cases)
    {
        CHeadline clone(m_original);
        if (c.loaded >= 0)
            clone.LoadShape(c.loaded);
        else
            clone.SetTopLine(CDoublePoint(0.33, 0.77));
        // Margins play no part in finding the row.
        clone.SetMargins(CDoubleRect(1, 1, 1, 1));
        CHeadlinePage page(&clone);
        int selected = -2;
        bool guidelinesHidden = false;
        RunSheet(page,
                 [&](HWND h)
                 {
                     selected = int(SendDlgItemMessageA(h, IDC_HEADLINE_SHAPE_LIST, LB_GETCURSEL, 0, 0));
                     guidelinesHidden = !IsWindowVisible(GetDlgItem(h, IDC_HEADLINE_GUIDELINES));
                 });
        EXPECT_EQ(selected, c.selected) << c.loaded;
        EXPECT_TRUE(guidelinesHidden);
    }
}

TEST_F(HeadlinePagesTest, ChoosingAShapeGivesTheCloneTheWholeRowAndRepaintsThePreview)
{
    CHeadlinePage page(m_clone.get());
    std::vector<COLORREF> before, after;
    RunSheet(page,
             [&](HWND h)
             {
                 before = PreviewPixels(h);
                 ClickListItem(h, 6);
                 after = PreviewPixels(h);
             });
    // Row 6: "Head6;  3;0.0000;0.0000;0.2000;0.2000;4.0000;0.5000;1.0000;0;0; 5;25; 5; 5".
    EXPECT_EQ(m_clone->GetShapeKind(), 3);
    EXPECT_EQ(m_clone->GetTopLine(), CDoublePoint(0, 0));
    EXPECT_EQ(m_clone->GetBottomLine(), CDoublePoint(0.2, 0.2));
    double p[5];
    m_clone->GetShapeParams(p);
    EXPECT_DOUBLE_EQ(p[0], 4.0);
    EXPECT_DOUBLE_EQ(p[1], 0.5);
    EXPECT_DOUBLE_EQ(p[2], 1.0);
    EXPECT_EQ(m_clone->GetMargins(), CDoubleRect(5, 25, 5, 5));
    // The guideline flag travels with the page's data; the real headline is untouched.
    EXPECT_TRUE(m_clone->GetShowGuides());
    EXPECT_EQ(m_original.GetShapeKind(), 1);
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before, after) << "the preview shows the new shape";
}

TEST_F(HeadlinePagesTest, OutlineOnlyReachesTheCloneAndItsPreviewAtOnce)
{
    m_original.SetShowGuides(FALSE);
    m_clone.reset(static_cast<CHeadline*>(m_original.Clone()));
    CHeadlinePage page(m_clone.get());
    std::vector<COLORREF> before, after;
    int checked = -1;
    RunSheet(page,
             [&](HWND h)
             {
                 before = PreviewPixels(h);
                 w32::HarnessClickItem(h, IDC_HEADLINE_OUTLINE_ONLY);
                 w32::HarnessPumpUntilIdle();
                 checked = int(IsDlgButtonChecked(h, IDC_HEADLINE_OUTLINE_ONLY));
                 after = PreviewPixels(h);
             });
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(m_clone->GetOutlineOnly());
    EXPECT_FALSE(m_original.GetOutlineOnly());
    EXPECT_NE(before, after);

    // Opening on an outlined headline shows the box ticked; clearing it clears the flag.
    CHeadlinePage again(m_clone.get());
    RunSheet(again,
             [&](HWND h)
             {
                 checked = int(IsDlgButtonChecked(h, IDC_HEADLINE_OUTLINE_ONLY));
                 w32::HarnessClickItem(h, IDC_HEADLINE_OUTLINE_ONLY);
             });
    EXPECT_EQ(checked, 1);
    EXPECT_FALSE(m_clone->GetOutlineOnly());
}

TEST_F(HeadlinePagesTest, TheShapeTextPageIsMadeByItsRunTimeClass)
{
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CHeadlinePage)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CEditPage)));
    std::unique_ptr<CObject> param(RUNTIME_CLASS(CHeadParamPage)->CreateObject());
    ASSERT_NE(param, nullptr);
    EXPECT_TRUE(param->IsKindOf(RUNTIME_CLASS(CHeadParamPage)));
    // A page made without an object edits nothing and still opens.
    CHeadlinePage* page = static_cast<CHeadlinePage*>(made.get());
    std::vector<std::string> items;
    RunSheet(*page, [&](HWND h) { items = ListItems(h); });
    EXPECT_EQ(items.size(), 18u);
    EXPECT_EQ(page->m_headline, nullptr);
}

TEST_F(HeadlinePagesTest, OpeningTheParameterPageRoundsTheValuesToItsScrollBars)
{
    m_clone->SetShapeKind(9);
    m_clone->SetTopLine(CDoublePoint(0.123, 0.456));
    m_clone->SetBottomLine(CDoublePoint(0.5, 0.994));
    double params[5] = {3.97, 0.299, 0.555, 9.0, 9.0};
    m_clone->SetShapeParams(params);
    CHeadParamPage page;
    page.m_headlinePreview.m_object = m_clone.get();
    int type = -1, types = 0;
    std::string typeText, topStart, param1;
    std::vector<int> positions;
    RunSheet(page,
             [&](HWND h)
             {
                 type = int(SendDlgItemMessageA(h, IDC_HEADPARAM_TYPE, CB_GETCURSEL, 0, 0));
                 types = int(SendDlgItemMessageA(h, IDC_HEADPARAM_TYPE, CB_GETCOUNT, 0, 0));
                 char text[64] = "";
                 SendDlgItemMessageA(h, IDC_HEADPARAM_TYPE, CB_GETLBTEXT, 15, LPARAM(text));
                 typeText = text;
                 topStart = w32::HarnessItemText(h, IDC_HEADPARAM_TOP_START);
                 param1 = w32::HarnessItemText(h, IDC_HEADPARAM_PARAM1);
                 for (int bar : {IDC_HEADPARAM_TOP_START_BAR, IDC_HEADPARAM_TOP_STOP_BAR,
                                 IDC_HEADPARAM_BOTTOM_START_BAR, IDC_HEADPARAM_BOTTOM_STOP_BAR,
                                 IDC_HEADPARAM_PARAM1_BAR, IDC_HEADPARAM_PARAM2_BAR,
                                 IDC_HEADPARAM_PARAM3_BAR})
                     positions.push_back(BarPosition(h, bar));
             });
    EXPECT_EQ(type, 9);
    EXPECT_EQ(types, 16);
    EXPECT_EQ(typeText, "Power-Power");
    EXPECT_EQ(positions, (std::vector<int>{12, 46, 50, 99, 99, 29, 55}));
    EXPECT_EQ(m_clone->GetTopLine(), CDoublePoint(0.12, 0.46));
    EXPECT_EQ(m_clone->GetBottomLine(), CDoublePoint(0.5, 0.99));
    m_clone->GetShapeParams(params);
    EXPECT_DOUBLE_EQ(params[0], 99 * 0.04);
    EXPECT_DOUBLE_EQ(params[1], 0.29);
    EXPECT_DOUBLE_EQ(params[2], 0.55);
    EXPECT_DOUBLE_EQ(params[3], 0.55);
    EXPECT_DOUBLE_EQ(params[4], 0.55);
    EXPECT_EQ(std::stod(topStart), 0.12);
    EXPECT_EQ(std::stod(param1), 99 * 0.04);
}

TEST_F(HeadlinePagesTest, EachScrollBarsArrowsMoveItsValueOneStep)
{
    struct Case {
        int bar;
        bool up;
        std::function<double(const CHeadline&)> value;
        double expected;
        double start = -1; // the parameter the case starts from, when not the usual
    } cases[] = {
        {IDC_HEADPARAM_TOP_START_BAR, true, [](const CHeadline& h) { return h.GetTopLine().x; }, 0.11},
        {IDC_HEADPARAM_TOP_STOP_BAR, false, [](const CHeadline& h) { return h.GetTopLine().y; }, 0.09},
        {IDC_HEADPARAM_BOTTOM_START_BAR, true, [](const CHeadline& h) { return h.GetBottomLine().x; }, 0.21},
        {IDC_HEADPARAM_BOTTOM_STOP_BAR, false, [](const CHeadline& h) { return h.GetBottomLine().y; }, 0.19},
        {IDC_HEADPARAM_PARAM1_BAR, false, [](const CHeadline& h) { return h.m_param1; }, 3.96},
        {IDC_HEADPARAM_PARAM2_BAR, true, [](const CHeadline& h) { return h.m_param2; }, 0.51},
        {IDC_HEADPARAM_PARAM3_BAR, true, [](const CHeadline& h) { return h.m_param5; }, 0.31},
        // Hundredths that a product by 100 puts just below a whole number still step on.
        {IDC_HEADPARAM_PARAM2_BAR, true, [](const CHeadline& h) { return h.m_param2; }, 0.57, 0.56},
        {IDC_HEADPARAM_PARAM3_BAR, true, [](const CHeadline& h) { return h.m_param3; }, 0.58, 0.57},
        {IDC_HEADPARAM_PARAM1_BAR, true, [](const CHeadline& h) { return h.m_param1; }, 1.2, 1.16},
    };
    for (const Case& c : cases)
    {
        CHeadline clone(m_original);
        clone.SetTopLine(CDoublePoint(0.1, 0.1));
        clone.SetBottomLine(CDoublePoint(0.2, 0.2));
        double params[5] = {4.0, 0.5, 0.3, 0.3, 0.3};
        if (c.start >= 0)
        {
            if (c.bar == IDC_HEADPARAM_PARAM1_BAR)
                params[0] = c.start;
            else if (c.bar == IDC_HEADPARAM_PARAM2_BAR)
                params[1] = c.start;
            else
                params[2] = params[3] = params[4] = c.start;
        }
        clone.SetShapeParams(params);
        CHeadParamPage page;
        page.m_headlinePreview.m_object = &clone;
        std::vector<COLORREF> before, after;
        RunSheet(page,
                 [&](HWND h)
                 {
                     before = PreviewPixels(h);
                     ClickArrow(h, c.bar, c.up);
                     after = PreviewPixels(h);
                 });
        EXPECT_NEAR(c.value(clone), c.expected, 1e-9) << c.bar << " from " << c.start;
        if (c.bar == IDC_HEADPARAM_TOP_START_BAR)
        {
            EXPECT_NE(before, after) << "the preview follows";
        }
    }
}

TEST_F(HeadlinePagesTest, ResetAndTheTypeListChangeTheHeadline)
{
    CHeadParamPage page;
    page.m_headlinePreview.m_object = m_clone.get();
    std::string name, param1;
    int param1Position = -1;
    RunSheet(page,
             [&](HWND h)
             {
                 w32::HarnessTypeIntoItem(h, IDC_HEADPARAM_NAME, "Temp");
                 w32::HarnessPumpUntilIdle();
                 w32::HarnessClickItem(h, IDC_HEADPARAM_RESET);
                 w32::HarnessPumpUntilIdle();
                 name = w32::HarnessItemText(h, IDC_HEADPARAM_NAME);
                 param1 = w32::HarnessItemText(h, IDC_HEADPARAM_PARAM1);
                 param1Position = BarPosition(h, IDC_HEADPARAM_PARAM1_BAR);
                 SendDlgItemMessageA(h, IDC_HEADPARAM_TYPE, CB_SETCURSEL, 12, 0);
                 SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_HEADPARAM_TYPE, CBN_SELCHANGE),
                              LPARAM(GetDlgItem(h, IDC_HEADPARAM_TYPE)));
             });
    EXPECT_EQ(name, "");
    EXPECT_EQ(param1Position, 100);
    EXPECT_EQ(std::stod(param1), 4.0);
    EXPECT_EQ(m_clone->GetTopLine(), CDoublePoint(0.1, 0.1));
    EXPECT_EQ(m_clone->GetBottomLine(), CDoublePoint(0.1, 0.1));
    double p[5];
    m_clone->GetShapeParams(p);
    EXPECT_DOUBLE_EQ(p[0], 4.0);
    EXPECT_DOUBLE_EQ(p[1], 0.5);
    EXPECT_DOUBLE_EQ(p[2], 0.0);
    EXPECT_EQ(m_clone->GetShapeKind(), 12);
}

TEST_F(HeadlinePagesTest, SaveAppendsTheShapeAsTheNextRow)
{
    m_clone->LoadShape(8);
    CHeadParamPage page;
    page.m_headlinePreview.m_object = m_clone.get();
    RunSheet(page,
             [&](HWND h)
             {
                 w32::HarnessTypeIntoItem(h, IDC_HEADPARAM_NAME, "Wave");
                 w32::HarnessPumpUntilIdle();
                 w32::HarnessClickItem(h, IDC_HEADPARAM_SAVE);
                 w32::HarnessPumpUntilIdle();
                 // The same name again makes a second row.
                 w32::HarnessClickItem(h, IDC_HEADPARAM_SAVE);
             });
    EXPECT_EQ(Count(), 20);
    const std::string expected =
        "Wave;8;0.100000;0.100000;0.100000;0.100000;3.960000;0.500000;0.000000;0.000000;0.000000;"
        "5.000000;10.000000;5.000000;10.000000";
    EXPECT_EQ(RowText(18), expected);
    EXPECT_EQ(RowText(19), expected);
    EXPECT_TRUE(w32::HarnessMessageBoxLog().empty());

    // The row reads back as the shape it was saved from.
    CHeadline loaded;
    loaded.LoadShape(18);
    EXPECT_EQ(loaded.GetShapeKind(), 8);
    EXPECT_DOUBLE_EQ(loaded.m_param1, 3.96);
    EXPECT_EQ(loaded.GetMargins(), CDoubleRect(5, 10, 5, 10));
}

TEST_F(HeadlinePagesTest, SaveRefusesAnEmptyNameOrOneThatWouldSplitTheRow)
{
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {{"", "Must specify a name"}, {"Arch;2", "A shape name cannot contain ';'"}};
    for (const Case& c : cases)
    {
        ClearRows();
        WriteBuiltInHeadlineShapes();
        w32::HarnessResetDialogs();
        CHeadParamPage page;
        page.m_headlinePreview.m_object = m_clone.get();
        size_t boxes = w32::HarnessMessageBoxLog().size();
        std::vector<w32::HarnessMessageBox> shown;
        RunSheet(page,
                 [&](HWND h)
                 {
                     if (*c.name)
                     {
                         w32::HarnessTypeIntoItem(h, IDC_HEADPARAM_NAME, c.name);
                         w32::HarnessPumpUntilIdle();
                     }
                     w32::HarnessClickItem(h, IDC_HEADPARAM_SAVE);
                     w32::HarnessPumpUntilIdle();
                 });
        const auto& log = w32::HarnessMessageBoxLog();
        ASSERT_EQ(log.size(), boxes + 1) << c.name;
        EXPECT_EQ(log.back().m_text, c.message);
        EXPECT_EQ(log.back().m_buttons, (std::vector<int>{IDOK}));
        EXPECT_EQ(Count(), 18) << c.name;
        EXPECT_EQ(RowText(18), "-") << c.name;
    }
}

TEST_F(HeadlinePagesTest, UpFrameShowsTheHeadlinesValuesAgain)
{
    CHeadParamPage page;
    page.m_headlinePreview.m_object = m_clone.get();
    std::string shown;
    RunSheet(page,
             [&](HWND h)
             {
                 // The headline changes behind the page's back.
                 m_clone->SetTopLine(CDoublePoint(0.37, 0.1));
                 w32::HarnessClickItem(h, IDC_HEADPARAM_UP_FRAME);
                 w32::HarnessPumpUntilIdle();
                 shown = w32::HarnessItemText(h, IDC_HEADPARAM_TOP_START);
             });
    EXPECT_EQ(std::stod(shown), 0.37);
    EXPECT_EQ(m_clone->GetTopLine().x, 0.37);
}

TEST_F(HeadlinePagesTest, TheShapeTextPageKeepsItsChoiceThroughOk)
{
    CHeadlinePage shape(m_clone.get());
    CObjectSheet sheet("Text Effects");
    sheet.AddPage(&shape);
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            ClickListItem(shape.GetSafeHwnd(), 2);
            w32::HarnessClickItem(d.m_hwnd, IDOK);
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Row 2: "Head2;  0;0.4000;0.1000;0.4000;0.1000;...".
    EXPECT_EQ(m_clone->GetShapeKind(), 0);
    EXPECT_EQ(m_clone->GetTopLine(), CDoublePoint(0.4, 0.1));
    EXPECT_EQ(m_clone->GetBottomLine(), CDoublePoint(0.4, 0.1));

    // Beside another page the Shape Text page is ready before the sheet shows, second or first.
    CHeadline other(m_original);
    CHeadlinePage first(&other);
    CHeadParamPage second;
    second.m_headlinePreview.m_object = &other;
    CObjectSheet both("Text Effects");
    both.AddPage(&first);
    both.AddPage(&second);
    int position = -1;
    size_t items = 0;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            position = BarPosition(second.GetSafeHwnd(), IDC_HEADPARAM_PARAM2_BAR);
            items = ListItems(first.GetSafeHwnd()).size();
            w32::HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
    EXPECT_EQ(both.DoModal(), IDCANCEL);
    EXPECT_EQ(position, 50);
    EXPECT_EQ(items, 18u);
}

} // namespace
