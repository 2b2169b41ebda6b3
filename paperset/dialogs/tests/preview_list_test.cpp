// The side bars' picture list on the headless screen: filling it from a folder and from paper
// styles, the file of an item, the item height, the pictures it paints, and a drag out of the
// list with posted mouse input ending in the host's drop or apply call.
#include "paperset/dialogs/preview_list.h"
#include "paperset/model/model_host.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/scratch_folder.h"

#include <win32_harness.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using w32test::RectangleMetafile;

class CListModelHost : public CModelHost {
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

// Records what the list asks of the view.
class CRecordingListHost : public IPreviewListHost {
public:
    ~CRecordingListHost() override
    {
        for (CPaperStyle* style : m_styles)
            delete style;
    }
    CPaperStyle* FindPaperStyleForPage(int n, int kind) override
    {
        m_asked.push_back(n);
        int seen = 0;
        for (CPaperStyle* style : m_styles)
            if (style->ProjectType == kind && seen++ == n)
                return style;
        return nullptr;
    }
    void SelectPaperStyle(int n) override { m_selected.push_back(n); }
    void DropClipart(const CString& file, CPoint screenPoint) override
    {
        m_dropped.push_back(std::string(file));
        m_dropPoints.push_back(screenPoint);
    }
    CDrawable* GetCurrentPage() override { return m_page; }

    void AddStyle(const char* name, const char* path, int kind)
    {
        CPaperStyle* style = new CPaperStyle;
        style->ShortName = name;
        style->Path1 = path;
        style->ProjectType = kind;
        m_styles.push_back(style);
    }

    std::vector<CPaperStyle*> m_styles;
    std::vector<int> m_asked;
    std::vector<int> m_selected;
    std::vector<std::string> m_dropped;
    std::vector<CPoint> m_dropPoints;
    CDrawable* m_page = nullptr;
};


std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

constexpr DWORD LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS |
                             LBS_OWNERDRAWVARIABLE;

class PreviewListTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        w32::HarnessSetScreenSize(1024, 768);
        m_app = std::make_unique<CWinApp>("preview-list-test");
        RegisterPapersetResources(GetModuleHandleA(nullptr));
        m_folder.MakeFolder("art");
        m_folder.MakeFolder("art/clipart");
        m_folder.MakeFolder("art/clipart/sub.wmf");
        m_folder.MakeFolder("program");
        m_folder.WriteFile("art/clipart/a.wmf", RectangleMetafile());
        m_folder.WriteFile("art/clipart/b.wmf", RectangleMetafile());
        m_folder.WriteFile("art/clipart/notes.txt", "text");
        m_folder.WriteFile("program/nopaper.wmf", RectangleMetafile());
        m_art = std::filesystem::canonical(m_folder.File("art")).string();
        m_host.m_artwork = m_art.c_str();
        SetModelHost(&m_host);
        SetPreviewListHost(&m_listHost);
        m_savedProgramDir = g_programDir;
        g_programDir = std::filesystem::canonical(m_folder.File("program")).string().c_str();
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(NULL, "Pictures", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 600)));
        m_host.m_window = m_frame->m_hWnd;
    }
    void TearDown() override
    {
        if (m_list.m_hWnd)
            m_list.DestroyWindow();
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        w32::HarnessPumpUntilIdle();
        SetPreviewListHost(nullptr);
        SetModelHost(nullptr);
        g_programDir = m_savedProgramDir;
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    void MakeList(int paperStyles, int framed, const CRect& rect = CRect(20, 20, 120, 320))
    {
        m_list.SetOptions(paperStyles, framed);
        ASSERT_TRUE(m_list.Create(LIST_STYLE, rect, m_frame, IDC_PREVIEW_LIST));
        w32::HarnessPumpUntilIdle();
    }

    // The list's item rectangle in screen coordinates.
    CRect ItemOnScreen(int index)
    {
        CRect r;
        m_list.GetItemRect(index, &r);
        m_list.ClientToScreen(&r);
        return r;
    }

    w32test::CScratchFolder m_folder{"preview-list"};
    std::unique_ptr<CWinApp> m_app;
    CListModelHost m_host;
    CRecordingListHost m_listHost;
    CString m_savedProgramDir;
    std::string m_art;
    CFrameWnd* m_frame = nullptr;
    CPreviewList m_list{0, 0};
};

TEST_F(PreviewListTest, TheClipartListHoldsEveryFileOfTheFolderWithTheExtension)
{
    MakeList(0, 0);
    std::string folder = m_art + "/clipart";
    EXPECT_EQ(m_list.FillFromFolder(folder.c_str(), "wmf"), 2);
    ASSERT_EQ(m_list.GetCount(), 2);
    std::vector<std::string> items;
    for (int i = 0; i < 2; ++i)
    {
        CString text;
        m_list.GetText(i, text);
        items.push_back(std::string(text));
    }
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"./a.wmf", "./b.wmf"}));
    for (int i = 0; i < 2; ++i)
    {
        std::string file(m_list.GetItemFilename(i).GetPath());
        EXPECT_TRUE(file == folder + "/a.wmf" || file == folder + "/b.wmf") << file;
    }
    EXPECT_EQ(std::string(m_list.m_folder), folder);

    // A folder that is not there leaves the list empty.
    m_list.AddString("./left over.wmf");
    EXPECT_EQ(m_list.FillFromFolder((m_art + "/missing").c_str(), "wmf"), 0);
    EXPECT_EQ(m_list.GetCount(), 0);
}

TEST_F(PreviewListTest, AnItemsFileIsTheTextBeforeItsSemicolon)
{
    MakeList(1, 1);
    std::string items[] = {m_art + "/backgrnd/a.wmf;3", m_art + "/backgrnd/b.wmf", "/elsewhere/c.wmf;0;1"};
    for (const std::string& item : items)
        m_list.AddString(item.c_str());
    EXPECT_EQ(std::string(m_list.GetItemFilename(0).GetPath()), m_art + "/backgrnd/a.wmf");
    EXPECT_EQ(std::string(m_list.GetItemFilename(1).GetPath()), m_art + "/backgrnd/b.wmf");
    // A path outside the artwork folder is taken as lying inside it.
    EXPECT_EQ(std::string(m_list.GetItemFilename(2).GetPath()), m_art + "/elsewhere/c.wmf");
}

TEST_F(PreviewListTest, ThePaperListHoldsTheStylesOfOneKindWithThePagesPictureVariant)
{
    MakeList(1, 1);
    m_listHost.AddStyle("No Paper Style", "NoPath", 0);
    m_listHost.AddStyle("Card", ".\\backgrnd\\card.wmf", 2);
    m_listHost.AddStyle("Blue;Beaver", ".\\backgrnd\\blue.wmf", 0);
    m_listHost.AddStyle("Red;Beaver", ".\\backgrnd\\red.wmf", 0);

    // The count is given back as it came, whatever number of styles there were.
    EXPECT_EQ(m_list.FillPaperStyles(10, 0), 10);
    ASSERT_EQ(m_list.GetCount(), 3);
    EXPECT_EQ(m_listHost.m_asked, (std::vector<int>{0, 1, 2, 3}));
    CString text;
    m_list.GetText(0, text);
    EXPECT_EQ(std::string(text), m_art + "\\NoPath;0");
    // The model spells background pictures in lower case.
    m_list.GetText(2, text);
    EXPECT_EQ(Lower(std::string(text)), Lower(m_art + "/backgrnd/red.wmf;2"));
    EXPECT_EQ(Lower(std::string(m_list.GetItemFilename(2).GetPath())), Lower(m_art + "/backgrnd/red.wmf"));
    EXPECT_NE(std::string(m_list.GetItemFilename(0).GetPath()).find("NoPath"), std::string::npos);

    // An envelope page lists the envelope variant of each picture.
    CEnvelopeProject envelope;
    m_listHost.m_page = &envelope;
    EXPECT_EQ(m_list.FillPaperStyles(2, 0), 2);
    ASSERT_EQ(m_list.GetCount(), 2);
    m_list.GetText(1, text);
    EXPECT_EQ(Lower(std::string(text)), Lower(m_art + "/backgrnd/blue.wm1;1"));

    EXPECT_EQ(m_list.FillPaperStyles(5, 2), 5);
    EXPECT_EQ(m_list.GetCount(), 1);
    m_listHost.m_page = nullptr;
}

TEST_F(PreviewListTest, ItemsAreASixthOfTheListsHeight)
{
    struct Case {
        int height;
        int item;
    } cases[] = {{300, 50}, {100, 16}, {125, 20}};
    for (const Case& c : cases)
    {
        CPreviewList list(0, 0);
        ASSERT_TRUE(list.Create(LIST_STYLE, CRect(10, 10, 110, 10 + c.height), m_frame, IDC_PREVIEW_LIST));
        list.AddString("./a.wmf");
        EXPECT_EQ(list.GetItemHeight(0), c.item) << c.height;
        list.DestroyWindow();
    }
}

TEST_F(PreviewListTest, ItemsPaintTheirPictureFramedOrNotAndCyanWhenSelected)
{
    for (int framed = 0; framed <= 1; ++framed)
    {
        MakeList(framed, framed, CRect(20, 20, 220, 320));
        m_list.FillFromFolder((m_art + "/clipart").c_str(), "wmf");
        m_list.m_folder = framed ? CString() : m_list.m_folder;
        if (framed)
        {
            m_list.ResetContent();
            m_list.AddString((m_art + "\\NoPath;0").c_str());
            m_list.AddString((m_art + "/backgrnd/gone.wmf;1").c_str());
        }
        m_list.Invalidate();
        w32::HarnessPumpUntilIdle();
        CRect item = ItemOnScreen(0);
        ASSERT_EQ(item.Height(), 50);
        // The picture's rectangle, 5% in from the sides and 2 pixels from the top and bottom.
        int margin = int(item.Width() * 0.05);
        CRect picture(item.left + margin, item.top + 2, item.right - margin, item.bottom - 2);
        COLORREF frameEdge = w32::HarnessScreenPixel(picture.left, item.CenterPoint().y) & 0xFFFFFF;
        if (framed)
            EXPECT_EQ(frameEdge, RGB(0, 0, 0)) << "the frame round the picture";
        else
            EXPECT_NE(frameEdge, RGB(0, 0, 0));
        // The metafile's rectangle fills the middle of the picture (nopaper.wmf for NoPath).
        int ink = 0;
        for (int y = picture.top + 6; y < picture.bottom - 6; ++y)
            for (int x = picture.left + 6; x < picture.right - 6; ++x)
                ink += (w32::HarnessScreenPixel(x, y) & 0xFFFFFF) == RGB(0, 0, 0);
        EXPECT_GT(ink, 0) << "framed " << framed;
        // An item whose picture is missing stays empty and says nothing.
        if (framed)
        {
            CRect gone = ItemOnScreen(1);
            int inkGone = 0;
            for (int y = gone.top + 8; y < gone.bottom - 8; ++y)
                for (int x = gone.left + 20; x < gone.right - 20; ++x)
                    inkGone += (w32::HarnessScreenPixel(x, y) & 0xFFFFFF) != RGB(255, 255, 255);
            EXPECT_EQ(inkGone, 0);
            EXPECT_TRUE(w32::HarnessMessageBoxLog().empty());
        }
        // A selected item is cyan around its picture.
        m_list.SetCurSel(0);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(w32::HarnessScreenPixel(item.left + 2, item.top + 1) & 0xFFFFFF, RGB(0, 255, 255));
        EXPECT_EQ(w32::HarnessScreenPixel(ItemOnScreen(1).left + 2, ItemOnScreen(1).top + 1) & 0xFFFFFF,
                  RGB(255, 255, 255));
        m_list.DestroyWindow();
    }
}

TEST_F(PreviewListTest, DraggingAClipartOutOfTheListDropsItsFileWhereTheMouseIsReleased)
{
    MakeList(0, 0);
    std::string folder = m_art + "/clipart";
    m_list.FillFromFolder(folder.c_str(), "wmf");
    CRect item = ItemOnScreen(1);
    CPoint start = item.CenterPoint();
    w32::HarnessMouseDown(start.x, start.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(m_list.GetCurSel(), 1);
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_DRAG_CLIPART)));
    // Over the list the item cannot be dropped; outside it can.
    w32::HarnessMouseMove(start.x, start.y + 5);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(NULL, IDC_NO));
    w32::HarnessMouseMove(300, 200);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_DRAG_CLIPART)));
    EXPECT_EQ(m_list.GetCurSel(), 1) << "dragging outside does not change the choice";
    w32::HarnessMouseUp(300, 210);
    w32::HarnessPumpUntilIdle();
    ASSERT_EQ(m_listHost.m_dropped.size(), 1u);
    EXPECT_EQ(m_listHost.m_dropped[0], std::string(m_list.GetItemFilename(1).GetPath()));
    EXPECT_EQ(m_listHost.m_dropPoints[0], CPoint(300, 210));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(::GetFocus(), m_frame->m_hWnd) << "the keyboard goes back to the view";
    EXPECT_TRUE(m_listHost.m_selected.empty());
}

TEST_F(PreviewListTest, ADragThatEndsOverTheListOrWithNothingChosenDoesNothing)
{
    MakeList(1, 1);
    m_listHost.AddStyle("Blue;Beaver", ".\\backgrnd\\blue.wmf", 0);
    m_listHost.AddStyle("Red;Beaver", ".\\backgrnd\\red.wmf", 0);
    m_list.FillPaperStyles(2, 0);

    // Out and back in: an ordinary click.
    CPoint start = ItemOnScreen(0).CenterPoint();
    w32::HarnessMouseDown(start.x, start.y);
    w32::HarnessMouseMove(400, 300);
    w32::HarnessMouseMove(start.x, start.y + 3);
    w32::HarnessMouseUp(start.x, start.y + 3);
    w32::HarnessPumpUntilIdle();
    EXPECT_TRUE(m_listHost.m_selected.empty());

    // Pressed below the last item, so nothing is chosen, and released outside.
    m_list.SetCurSel(-1);
    CRect window;
    m_list.GetWindowRect(&window);
    w32::HarnessMouseDown(window.CenterPoint().x, window.bottom - 10);
    w32::HarnessMouseMove(400, 300);
    w32::HarnessMouseUp(400, 300);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(m_list.GetCurSel(), -1);
    EXPECT_TRUE(m_listHost.m_selected.empty()) << "no paper style is applied";
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // Chosen and dragged out: the paper list applies the style at that index.
    CPoint second = ItemOnScreen(1).CenterPoint();
    w32::HarnessMouseDown(second.x, second.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_DRAG_PAPER)));
    w32::HarnessMouseMove(400, 300);
    w32::HarnessMouseUp(400, 300);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(m_listHost.m_selected, (std::vector<int>{1}));
    EXPECT_TRUE(m_listHost.m_dropped.empty());
}

} // namespace
