// The paper style editor on the headless screen: every field shown and read back on OK, Cancel
// putting the style back, the picture chosen through the file dialog, Reset to a project
// class's defaults, the card grid preset, the fields locked when the view runs it, and boxes
// that hold no number keeping the dialog open.
#include "paperset/dialogs/paper_style_dialog.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/geometry.h"
#include "paperset/model/model_host.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project_types.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/message_box_script.h"
#include "platform/win32/testing/scratch_folder.h"

#include <win32_harness.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

class CStyleDialogHost : public CModelHost
{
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

    CString m_artwork;
};

// Every field of two styles, exactly.
void ExpectSameStyle(const CPaperStyle& a, const CPaperStyle& b)
{
    EXPECT_EQ(std::string(a.ShortName), std::string(b.ShortName));
    EXPECT_EQ(std::string(a.Path1), std::string(b.Path1));
    EXPECT_EQ(std::string(a.Source), std::string(b.Source));
    const CDoubleRect CPaperStyle::*rects[] = {
        &CPaperStyle::ps1, &CPaperStyle::ps2, &CPaperStyle::ps3, &CPaperStyle::bs,
        &CPaperStyle::mg1, &CPaperStyle::mg2, &CPaperStyle::mg3};
    for (auto r : rects)
    {
        EXPECT_EQ((a.*r).left, (b.*r).left);
        EXPECT_EQ((a.*r).top, (b.*r).top);
        EXPECT_EQ((a.*r).right, (b.*r).right);
        EXPECT_EQ((a.*r).bottom, (b.*r).bottom);
    }
    EXPECT_EQ(a.ProjectType, b.ProjectType);
    EXPECT_EQ(a.Landscape, b.Landscape);
    EXPECT_EQ(a.Printable, b.Printable);
    EXPECT_EQ(a.RowCol.x, b.RowCol.x);
    EXPECT_EQ(a.RowCol.y, b.RowCol.y);
    EXPECT_EQ(a.Spaces.x, b.Spaces.x);
    EXPECT_EQ(a.Spaces.y, b.Spaces.y);
    EXPECT_EQ(a.CornerType, b.CornerType);
}

// A style whose every field differs from the defaults, one third of an inch among them.
void FillDistinctStyle(CPaperStyle& s)
{
    s.ShortName = "Oak Leaf;Beaver";
    s.Path1 = ".\\backgrnd\\oak.wmf";
    s.Source = "beaver.sty";
    s.ps1 = CDoubleRect(0, 0, 8.5, 11);
    s.ps2 = CDoubleRect(0.5, 0.25, 9.5, 4.125);
    s.ps3 = CDoubleRect(0, 0, 3.5, 2);
    s.bs = CDoubleRect(0.125, 0.25, 8.375, 10.75);
    s.mg1 = CDoubleRect(1.0 / 3.0, 0.25, 0.75, 0.5);
    s.mg2 = CDoubleRect(0.1, 0.2, 0.3, 0.4);
    s.mg3 = CDoubleRect(0.05, 0.06, 0.07, 0.08);
    s.ProjectType = PAPER_KIND_SIGN;
    s.Landscape = TRUE;
    s.Printable = FALSE;
    s.RowCol = CPoint(3, 4);
    s.Spaces = CDoublePoint(0.25, 0.375);
    s.CornerType = 7;
}

class PaperStyleDialogTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        w32::HarnessSetScreenSize(1280, 960);
        m_app = std::make_unique<CWinApp>("paper-style-dialog-test");
        RegisterPapersetResources(AfxGetInstanceHandle());
        w32test::ScriptMessageBoxes(&m_boxes);
        m_folder.MakeFolder("art");
        m_folder.MakeFolder("art/backgrnd");
        m_folder.WriteFile("art/backgrnd/maple.wmf", "placeholder");
        m_host.m_artwork = (m_folder / "art").c_str();
        SetModelHost(&m_host);
    }
    void TearDown() override
    {
        SetModelHost(nullptr);
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    static const w32::HarnessDialogItem* ItemOf(const std::vector<w32::HarnessDialogItem>& items,
                                                int id)
    {
        for (const w32::HarnessDialogItem& item : items)
            if (item.m_id == id)
                return &item;
        return nullptr;
    }

    // Runs the editor on `style` with the steps given the dialog's window, one after another.
    INT_PTR Run(CEditPaperStyleDlg& dialog, std::vector<std::function<void(HWND)>> steps)
    {
        w32::HarnessQueueDialogScript(
            [steps](const w32::HarnessDialog& d)
            {
                HWND h = d.m_hwnd;
                std::vector<std::function<void()>> bound;
                for (const auto& step : steps)
                    bound.push_back([h, step] { step(h); });
                w32test::RunSteps(bound);
            });
        return dialog.DoModal();
    }

    w32test::CScratchFolder m_folder{"paper-style-dialog"};
    std::unique_ptr<CWinApp> m_app;
    CStyleDialogHost m_host;
    std::vector<std::string> m_boxes;
};

TEST_F(PaperStyleDialogTest, ADefaultLetterheadStyleShowsItsSheetsAndKind)
{
    CPaperStyle style;
    CPaperStyle before(style);
    CEditPaperStyleDlg dialog(nullptr, &style);
    std::string caption, kind;
    std::vector<std::string> kinds;
    std::vector<w32::HarnessDialogItem> items;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            caption = d.m_caption;
            kinds = w32test::ComboEntriesOf(d.m_hwnd, IDC_STYLE_PROJECT_TYPE);
            kind = w32test::ComboTextOf(d.m_hwnd, IDC_STYLE_PROJECT_TYPE);
            items = w32::HarnessDialogItems(d.m_hwnd);
            w32::HarnessPressOk(d.m_hwnd);
        });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, "Vek: Add Paper Style");
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"Paperset", "Awards", "Business Card", "Signs/Adverts"}));
    EXPECT_EQ(kind, "Paperset");
    const struct
    {
        int id;
        const char* text;
    } shown[] = {
        {IDC_STYLE_PS1_RIGHT, "8.5"},
        {IDC_STYLE_PS1_BOTTOM, "11"},
        {IDC_STYLE_PS2_RIGHT, "9.5"},
        {IDC_STYLE_PS2_BOTTOM, "4.125"},
        {IDC_STYLE_PS3_RIGHT, "3.25"},
        {IDC_STYLE_MG1_BOTTOM, "0.5"},
        {IDC_STYLE_SHORT_NAME, "No Paper Style"},
        {IDC_STYLE_PATH, "NoPath"},
        {IDC_STYLE_SOURCE, ""},
        {IDC_STYLE_COLS, "1"},
        {IDC_STYLE_ROWS, "1"},
        {IDC_STYLE_X_SPACE, "0"},
    };
    for (const auto& s : shown)
    {
        const w32::HarnessDialogItem* item = ItemOf(items, s.id);
        ASSERT_NE(item, nullptr) << s.id;
        EXPECT_EQ(item->m_text, s.text) << s.id;
        EXPECT_TRUE(item->m_enabled) << s.id;
    }
    EXPECT_TRUE(ItemOf(items, IDC_STYLE_SOURCE)->m_style & ES_READONLY);
    // OK on what was shown stores what was there.
    ExpectSameStyle(style, before);
}

TEST_F(PaperStyleDialogTest, EveryFieldIsShownAndTheTypedValuesAreStoredOnOk)
{
    CPaperStyle style;
    FillDistinctStyle(style);
    const struct
    {
        int id;
        const char* shown;
        const char* typed;
        std::function<double(const CPaperStyle&)> field;
        double stored;
    } boxes[] = {
        {IDC_STYLE_PS1_LEFT, "0", "0.25", [](const CPaperStyle& s) { return s.ps1.left; }, 0.25},
        {IDC_STYLE_PS1_TOP, "0", "0.5", [](const CPaperStyle& s) { return s.ps1.top; }, 0.5},
        {IDC_STYLE_PS1_RIGHT, "8.5", "8.25", [](const CPaperStyle& s) { return s.ps1.right; },
         8.25},
        {IDC_STYLE_PS1_BOTTOM, "11", "14", [](const CPaperStyle& s) { return s.ps1.bottom; }, 14},
        {IDC_STYLE_PS2_LEFT, "0.5", "1", [](const CPaperStyle& s) { return s.ps2.left; }, 1},
        {IDC_STYLE_PS2_TOP, "0.25", "2", [](const CPaperStyle& s) { return s.ps2.top; }, 2},
        {IDC_STYLE_PS2_RIGHT, "9.5", "3", [](const CPaperStyle& s) { return s.ps2.right; }, 3},
        {IDC_STYLE_PS2_BOTTOM, "4.125", "4", [](const CPaperStyle& s) { return s.ps2.bottom; }, 4},
        {IDC_STYLE_PS3_LEFT, "0", "5", [](const CPaperStyle& s) { return s.ps3.left; }, 5},
        {IDC_STYLE_PS3_TOP, "0", "6", [](const CPaperStyle& s) { return s.ps3.top; }, 6},
        {IDC_STYLE_PS3_RIGHT, "3.5", "7", [](const CPaperStyle& s) { return s.ps3.right; }, 7},
        {IDC_STYLE_PS3_BOTTOM, "2", "8", [](const CPaperStyle& s) { return s.ps3.bottom; }, 8},
        {IDC_STYLE_MG1_LEFT, "0.3333333333333333", "0.125",
         [](const CPaperStyle& s) { return s.mg1.left; }, 0.125},
        {IDC_STYLE_MG1_TOP, "0.25", "0.0625", [](const CPaperStyle& s) { return s.mg1.top; },
         0.0625},
        {IDC_STYLE_MG1_RIGHT, "0.75", "1.5", [](const CPaperStyle& s) { return s.mg1.right; }, 1.5},
        {IDC_STYLE_MG1_BOTTOM, "0.5", "2.5", [](const CPaperStyle& s) { return s.mg1.bottom; },
         2.5},
        {IDC_STYLE_MG2_LEFT, "0.1", "0.11", [](const CPaperStyle& s) { return s.mg2.left; }, 0.11},
        {IDC_STYLE_MG2_TOP, "0.2", "0.21", [](const CPaperStyle& s) { return s.mg2.top; }, 0.21},
        {IDC_STYLE_MG2_RIGHT, "0.3", "0.31", [](const CPaperStyle& s) { return s.mg2.right; },
         0.31},
        {IDC_STYLE_MG2_BOTTOM, "0.4", "0.41", [](const CPaperStyle& s) { return s.mg2.bottom; },
         0.41},
        {IDC_STYLE_MG3_LEFT, "0.05", "0.51", [](const CPaperStyle& s) { return s.mg3.left; }, 0.51},
        {IDC_STYLE_MG3_TOP, "0.06", "0.61", [](const CPaperStyle& s) { return s.mg3.top; }, 0.61},
        {IDC_STYLE_MG3_RIGHT, "0.07", "0.71", [](const CPaperStyle& s) { return s.mg3.right; },
         0.71},
        {IDC_STYLE_MG3_BOTTOM, "0.08", "0.81", [](const CPaperStyle& s) { return s.mg3.bottom; },
         0.81},
        {IDC_STYLE_BS_LEFT, "0.125", "-0.5", [](const CPaperStyle& s) { return s.bs.left; }, -0.5},
        {IDC_STYLE_BS_TOP, "0.25", "-1", [](const CPaperStyle& s) { return s.bs.top; }, -1},
        {IDC_STYLE_BS_RIGHT, "8.375", "9", [](const CPaperStyle& s) { return s.bs.right; }, 9},
        {IDC_STYLE_BS_BOTTOM, "10.75", "12", [](const CPaperStyle& s) { return s.bs.bottom; }, 12},
        {IDC_STYLE_COLS, "3", "4", [](const CPaperStyle& s) { return double(s.RowCol.x); }, 4},
        {IDC_STYLE_ROWS, "4", "6", [](const CPaperStyle& s) { return double(s.RowCol.y); }, 6},
        {IDC_STYLE_X_SPACE, "0.25", "0.5", [](const CPaperStyle& s) { return s.Spaces.x; }, 0.5},
        {IDC_STYLE_Y_SPACE, "0.375", "0.75", [](const CPaperStyle& s) { return s.Spaces.y; }, 0.75},
    };
    CEditPaperStyleDlg dialog(nullptr, &style);
    std::vector<w32::HarnessDialogItem> items;
    std::string kind;
    std::vector<std::function<void(HWND)>> steps;
    steps.push_back(
        [&](HWND h)
        {
            items = w32::HarnessDialogItems(h);
            kind = w32test::ComboTextOf(h, IDC_STYLE_PROJECT_TYPE);
        });
    // One box at a time: the keys typed go where the focus is when they are taken.
    for (const auto& b : boxes)
    {
        int id = b.id;
        std::string typed = b.typed;
        steps.push_back([id, typed](HWND h) { w32::HarnessTypeIntoItem(h, id, typed.c_str()); });
    }
    steps.push_back([](HWND h) { w32::HarnessTypeIntoItem(h, IDC_STYLE_SHORT_NAME, "Maple"); });
    steps.push_back([](HWND h)
                    { w32::HarnessTypeIntoItem(h, IDC_STYLE_PATH, ".\\backgrnd\\maple.wmf"); });
    steps.push_back([](HWND h) { w32::HarnessClickItem(h, IDC_STYLE_PRINTABLE); });
    steps.push_back([](HWND h) { w32::HarnessClickItem(h, IDC_STYLE_LANDSCAPE); });
    // Up twice from "Signs/Adverts" is "Awards".
    steps.push_back([](HWND h) { w32::HarnessTypeIntoItem(h, IDC_STYLE_PROJECT_TYPE, ""); });
    steps.push_back([](HWND) { w32::HarnessKeyPress(VK_UP, 2); });
    steps.push_back([](HWND h) { w32::HarnessPressOk(h); });
    ASSERT_EQ(Run(dialog, steps), IDOK) << (m_boxes.empty() ? std::string() : m_boxes[0]);

    EXPECT_EQ(kind, "Signs/Adverts");
    EXPECT_EQ(ItemOf(items, IDC_STYLE_SHORT_NAME)->m_text, "Oak Leaf;Beaver");
    EXPECT_EQ(ItemOf(items, IDC_STYLE_PATH)->m_text, ".\\backgrnd\\oak.wmf");
    EXPECT_EQ(ItemOf(items, IDC_STYLE_SOURCE)->m_text, "beaver.sty");
    EXPECT_EQ(ItemOf(items, IDC_STYLE_PRINTABLE)->m_check, BST_UNCHECKED);
    EXPECT_EQ(ItemOf(items, IDC_STYLE_LANDSCAPE)->m_check, BST_CHECKED);
    for (const auto& b : boxes)
    {
        ASSERT_NE(ItemOf(items, b.id), nullptr) << b.id;
        EXPECT_EQ(ItemOf(items, b.id)->m_text, b.shown) << b.id;
        EXPECT_EQ(b.field(style), b.stored) << b.id;
    }
    EXPECT_EQ(std::string(style.ShortName), "Maple");
    EXPECT_EQ(std::string(style.Path1), ".\\backgrnd\\maple.wmf");
    EXPECT_EQ(std::string(style.Source), "beaver.sty");
    EXPECT_TRUE(style.Printable);
    EXPECT_FALSE(style.Landscape);
    EXPECT_EQ(style.ProjectType, PAPER_KIND_AWARD);
    // The one field the dialog does not show stays.
    EXPECT_EQ(style.CornerType, 7);
}

TEST_F(PaperStyleDialogTest, OkWithoutChangesKeepsEveryValueExactly)
{
    CPaperStyle style;
    FillDistinctStyle(style);
    style.mg2 = CDoubleRect(0.1 + 0.2, 2.0 / 7.0, 1e-9, 123.456789012345678);
    CPaperStyle before(style);
    CEditPaperStyleDlg dialog(nullptr, &style);
    ASSERT_EQ(Run(dialog, {[](HWND h) { w32::HarnessPressOk(h); }}), IDOK);
    ExpectSameStyle(style, before);
}

TEST_F(PaperStyleDialogTest, CancelPutsTheStyleBackAfterTheButtonsChangedIt)
{
    CPaperStyle style;
    FillDistinctStyle(style);
    CPaperStyle before(style);
    CEditPaperStyleDlg dialog(RUNTIME_CLASS(CBusinessCardProject), &style);
    INT_PTR result =
        Run(dialog,
            {
                [](HWND h) { w32::HarnessTypeIntoItem(h, IDC_STYLE_SHORT_NAME, "Typed"); },
                [](HWND h) { w32::HarnessClickItem(h, IDC_STYLE_SET_COLS); },
                [](HWND h) { w32::HarnessClickItem(h, IDC_STYLE_RESET); },
                [](HWND h) { w32::HarnessTypeIntoItem(h, IDC_STYLE_MG1_TOP, "3"); },
                [](HWND h) { w32::HarnessPressCancel(h); },
            });
    ASSERT_EQ(result, IDCANCEL);
    ExpectSameStyle(style, before);
}

TEST_F(PaperStyleDialogTest, SetColsStoresTwoColumnsOfFiveRowsAnEighthApart)
{
    CPaperStyle style;
    FillDistinctStyle(style);
    CEditPaperStyleDlg dialog(nullptr, &style);
    std::string cols, rows, x, y, margin;
    INT_PTR result =
        Run(dialog,
            {
                [](HWND h) { w32::HarnessTypeIntoItem(h, IDC_STYLE_MG1_TOP, "0.875"); },
                [](HWND h) { w32::HarnessClickItem(h, IDC_STYLE_SET_COLS); },
                [&](HWND h)
                {
                    cols = w32::HarnessItemText(h, IDC_STYLE_COLS);
                    rows = w32::HarnessItemText(h, IDC_STYLE_ROWS);
                    x = w32::HarnessItemText(h, IDC_STYLE_X_SPACE);
                    y = w32::HarnessItemText(h, IDC_STYLE_Y_SPACE);
                    margin = w32::HarnessItemText(h, IDC_STYLE_MG1_TOP);
                    w32::HarnessPressOk(h);
                },
            });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(cols, "2");
    EXPECT_EQ(rows, "5");
    EXPECT_EQ(x, "0.125");
    EXPECT_EQ(y, "0.125");
    // What was typed before the button stays typed.
    EXPECT_EQ(margin, "0.875");
    EXPECT_EQ(style.RowCol.x, 2);
    EXPECT_EQ(style.RowCol.y, 5);
    EXPECT_EQ(style.Spaces.x, 0.125);
    EXPECT_EQ(style.Spaces.y, 0.125);
    EXPECT_EQ(style.mg1.top, 0.875);
}

TEST_F(PaperStyleDialogTest, ResetGivesTheClassDefaultsAndKeepsTheTypedNames)
{
    const struct
    {
        const CRuntimeClass* projectClass;
        double right, bottom;
        int cols, rows;
        BOOL landscape;
    } cases[] = {
        {nullptr, 8.5, 11, 1, 1, FALSE},
        {RUNTIME_CLASS(CBusinessCardProject), 3.25, 2, 2, 5, FALSE},
        {RUNTIME_CLASS(CAwardProject), 11, 8.5, 1, 1, TRUE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.projectClass ? c.projectClass->m_lpszClassName : "none");
        CPaperStyle style;
        FillDistinctStyle(style);
        style.Printable = TRUE;
        CEditPaperStyleDlg dialog(c.projectClass, &style);
        std::string right;
        INT_PTR result =
            Run(dialog,
                {
                    [](HWND h) { w32::HarnessTypeIntoItem(h, IDC_STYLE_SHORT_NAME, "Typed"); },
                    // A box without a number does not stop a reset.
                    [](HWND h) { w32::HarnessTypeIntoItem(h, IDC_STYLE_PS2_TOP, "x"); },
                    [](HWND h) { w32::HarnessClickItem(h, IDC_STYLE_RESET); },
                    [&](HWND h)
                    {
                        right = w32::HarnessItemText(h, IDC_STYLE_PS1_RIGHT);
                        w32::HarnessPressOk(h);
                    },
                });
        ASSERT_EQ(result, IDOK);
        EXPECT_TRUE(m_boxes.empty());
        char expected[32];
        std::snprintf(expected, sizeof(expected), "%.15g", c.right);
        EXPECT_EQ(right, expected);
        EXPECT_EQ(std::string(style.ShortName), "Typed");
        EXPECT_EQ(std::string(style.Path1), ".\\backgrnd\\oak.wmf");
        EXPECT_EQ(std::string(style.Source), "beaver.sty");
        EXPECT_EQ(style.ps1.right, c.right);
        EXPECT_EQ(style.ps1.bottom, c.bottom);
        EXPECT_EQ(style.bs.right, c.right);
        EXPECT_EQ(style.RowCol.x, c.cols);
        EXPECT_EQ(style.RowCol.y, c.rows);
        EXPECT_EQ(style.Spaces.x, 0.0);
        EXPECT_EQ(style.Landscape, c.landscape);
        EXPECT_FALSE(style.Printable);
        // The kind is the list's, which Reset leaves.
        EXPECT_EQ(style.ProjectType, PAPER_KIND_SIGN);
    }
}

TEST_F(PaperStyleDialogTest, BrowseTakesThePictureBelowTheArtworkFolderAndItsName)
{
    const struct
    {
        bool choose;
        const char* path;
        const char* name;
    } cases[] = {{true, "./backgrnd/maple.wmf", "maple"},
                 {false, ".\\backgrnd\\oak.wmf", "Oak Leaf;Beaver"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.choose);
        CPaperStyle style;
        FillDistinctStyle(style);
        CEditPaperStyleDlg dialog(nullptr, &style);
        std::string title, typed, margin;
        std::vector<std::string> entries;
        w32::HarnessQueueDialogScript(
            [&](const w32::HarnessDialog& d)
            {
                HWND h = d.m_hwnd;
                w32test::RunSteps({
                    [h] { w32::HarnessTypeIntoItem(h, IDC_STYLE_MG2_TOP, "0.9"); },
                    [h] { w32::HarnessClickItem(h, IDC_STYLE_BROWSE); },
                    [h, &margin]
                    {
                        margin = w32::HarnessItemText(h, IDC_STYLE_MG2_TOP);
                        w32::HarnessPressOk(h);
                    },
                });
            });
        w32::HarnessQueueDialogScript(
            [&](const w32::HarnessDialog& d)
            {
                title = d.m_caption;
                typed = w32::HarnessItemText(d.m_hwnd, edt1);
                entries = w32::HarnessFileDialogEntries(d.m_hwnd);
                if (c.choose)
                    w32::HarnessFileDialogChoose(d.m_hwnd, "maple.wmf");
                else
                    w32::HarnessPressCancel(d.m_hwnd);
            });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(title, "Open Paper Style");
        EXPECT_EQ(typed, "*.wmf");
        // The dialog starts in the artwork folder's background pictures.
        EXPECT_NE(std::find(entries.begin(), entries.end(), "maple.wmf"), entries.end());
        EXPECT_EQ(margin, "0.9");
        EXPECT_EQ(std::string(style.Path1), c.path);
        EXPECT_EQ(std::string(style.ShortName), c.name);
        EXPECT_EQ(style.mg2.top, 0.9);
    }
}

TEST_F(PaperStyleDialogTest, FromTheViewTheStocksNamesKindAndOrientationAreLocked)
{
    CPaperStyle style;
    FillDistinctStyle(style);
    style.ProjectType = PAPER_KIND_BUSINESS_CARD;
    CEditPaperStyleDlg dialog(RUNTIME_CLASS(CBusinessCardProject), &style);
    dialog.m_fromView = TRUE;
    std::string caption;
    std::vector<w32::HarnessDialogItem> items;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            caption = d.m_caption;
            items = w32::HarnessDialogItems(h);
            w32test::RunSteps({
                [h] { w32::HarnessTypeIntoItem(h, IDC_STYLE_MG1_LEFT, "0.625"); },
                [h] { w32::HarnessTypeIntoItem(h, IDC_STYLE_COLS, "3"); },
                [h] { w32::HarnessClickItem(h, IDC_STYLE_PRINTABLE); },
                // Clicks on the locked controls do nothing.
                [h] { w32::HarnessClickItem(h, IDC_STYLE_LANDSCAPE); },
                [h] { w32::HarnessClickItem(h, IDC_STYLE_BROWSE); },
                [h] { w32::HarnessPressOk(h); },
            });
        });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, "Vek edit paper style: Oak Leaf;Beaver--.\\backgrnd\\oak.wmf--Proj:    2");
    const int locked[] = {IDC_STYLE_PROJECT_TYPE, IDC_STYLE_LANDSCAPE,  IDC_STYLE_BROWSE,
                          IDC_STYLE_SOURCE,       IDC_STYLE_SHORT_NAME, IDC_STYLE_PATH};
    for (int id : locked)
        EXPECT_FALSE(ItemOf(items, id)->m_enabled) << id;
    const int open[] = {IDC_STYLE_PS1_LEFT,
                        IDC_STYLE_PS2_BOTTOM,
                        IDC_STYLE_PS3_TOP,
                        IDC_STYLE_MG1_LEFT,
                        IDC_STYLE_MG3_BOTTOM,
                        IDC_STYLE_BS_RIGHT,
                        IDC_STYLE_PRINTABLE,
                        IDC_STYLE_COLS,
                        IDC_STYLE_ROWS,
                        IDC_STYLE_X_SPACE,
                        IDC_STYLE_Y_SPACE,
                        IDC_STYLE_RESET,
                        IDC_STYLE_SET_COLS,
                        IDOK,
                        IDCANCEL};
    for (int id : open)
        EXPECT_TRUE(ItemOf(items, id)->m_enabled) << id;
    EXPECT_EQ(style.mg1.left, 0.625);
    EXPECT_EQ(style.RowCol.x, 3);
    EXPECT_TRUE(style.Printable);
    EXPECT_TRUE(style.Landscape);
    EXPECT_EQ(style.ProjectType, PAPER_KIND_BUSINESS_CARD);
    EXPECT_EQ(std::string(style.ShortName), "Oak Leaf;Beaver");
    EXPECT_EQ(std::string(style.Path1), ".\\backgrnd\\oak.wmf");
}

TEST_F(PaperStyleDialogTest, ABoxWithoutANumberOrAGridOutOfRangeKeepsTheDialogOpen)
{
    const struct
    {
        int id;
        const char* bad;
        const char* message;
        int button;
    } cases[] = {
        {IDC_STYLE_PS1_RIGHT, "8.5in", "Please enter a number.", IDOK},
        {IDC_STYLE_MG3_BOTTOM, " ", "Please enter a number.", IDOK},
        {IDC_STYLE_Y_SPACE, "abc", "Please enter a number.", IDOK},
        {IDC_STYLE_ROWS, "2.5", "Please enter an integer.", IDOK},
        {IDC_STYLE_COLS, "0", "Please enter an integer between 1 and 50.", IDOK},
        {IDC_STYLE_ROWS, "51", "Please enter an integer between 1 and 50.", IDOK},
        // Set Cols takes what was typed first, and so is refused too.
        {IDC_STYLE_X_SPACE, "x", "Please enter a number.", IDC_STYLE_SET_COLS},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bad);
        m_boxes.clear();
        CPaperStyle style;
        FillDistinctStyle(style);
        CPaperStyle before(style);
        CEditPaperStyleDlg dialog(nullptr, &style);
        bool stillOpen = false;
        std::string afterRefusal;
        std::unique_ptr<CPaperStyle> whileOpen;
        INT_PTR result = Run(dialog,
                             {
                                 [&c](HWND h) { w32::HarnessTypeIntoItem(h, c.id, c.bad); },
                                 [&c](HWND h) { w32::HarnessClickItem(h, c.button); },
                                 [&](HWND h)
                                 {
                                     stillOpen = IsWindow(h) && IsWindowVisible(h);
                                     afterRefusal = w32::HarnessItemText(h, IDC_STYLE_COLS);
                                     whileOpen = std::make_unique<CPaperStyle>(style);
                                     w32::HarnessPressCancel(h);
                                 },
                             });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], c.message);
        // The refused Set Cols changed nothing either.
        if (c.button == IDC_STYLE_SET_COLS)
        {
            EXPECT_EQ(afterRefusal, "3");
        }
        ASSERT_NE(whileOpen, nullptr);
        ExpectSameStyle(*whileOpen, before);
    }
}

TEST_F(PaperStyleDialogTest, AKindTheListLacksIsKeptAndASecondRunShowsTheStylesKind)
{
    CPaperStyle style;
    FillDistinctStyle(style);
    // An imported record may carry any number.
    style.ProjectType = 7;
    CEditPaperStyleDlg dialog(nullptr, &style);
    std::string shown;
    INT_PTR result = Run(dialog, {[&](HWND h)
                                  {
                                      shown = w32test::ComboTextOf(h, IDC_STYLE_PROJECT_TYPE);
                                      w32::HarnessClickItem(h, IDC_STYLE_SET_COLS);
                                  },
                                  [](HWND h) { w32::HarnessPressOk(h); }});
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(style.ProjectType, 7);
    EXPECT_EQ(style.RowCol.x, 2);

    // Run again without its kind flag set back, as a caller may: the empty list of the new
    // window does not become the kind.
    style.ProjectType = PAPER_KIND_BUSINESS_CARD;
    ASSERT_TRUE(dialog.m_kindReady);
    result = Run(dialog, {[&](HWND h)
                          {
                              shown = w32test::ComboTextOf(h, IDC_STYLE_PROJECT_TYPE);
                              w32::HarnessPressOk(h);
                          }});
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(shown, "Business Card");
    EXPECT_EQ(style.ProjectType, PAPER_KIND_BUSINESS_CARD);
}

} // namespace
