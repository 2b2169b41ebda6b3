// The start-up chooser on the headless screen: each picture button ends it with its project
// class, Exit cancels, Help asks for the chooser's topic; and the picture painter on small
// pictures written here, a missing one and one behind a long path.
#include "paperset/dialogs/startup_dialog.h"
#include "paperset/model/filename.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/project_types.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/scratch_folder.h"

#include <lead.h>
#include <win32_harness.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

const COLORREF RED = RGB(220, 20, 30);
const COLORREF BLUE = RGB(10, 40, 200);

// A 24-bit BMP `width` x `height`: the left half `left`, the right half `right`.
std::string MakeBmp(int width, int height, COLORREF left, COLORREF right)
{
    int stride = (width * 3 + 3) & ~3;
    int imageSize = stride * height;
    std::string b(54 + imageSize, '\0');
    auto put16 = [&](int at, int v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
    };
    auto put32 = [&](int at, int v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, (v >> 16) & 0xFFFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, int(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    put16(26, 1);
    put16(28, 24);
    put32(34, imageSize);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            COLORREF c = x < width / 2 ? left : right;
            size_t at = 54 + size_t(y) * stride + size_t(x) * 3;
            b[at] = char(GetBValue(c));
            b[at + 1] = char(GetGValue(c));
            b[at + 2] = char(GetRValue(c));
        }
    return b;
}

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

class StartupDialogTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        w32::HarnessSetScreenSize(1024, 768);
        m_app = std::make_unique<CWinApp>("startup-test");
        RegisterPapersetResources(AfxGetInstanceHandle());
        m_savedDir = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_savedDir);
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // A grey memory picture of the given size to paint into.
    struct Canvas {
        CDC dc;
        CBitmap bitmap;
        CBitmap* old = nullptr;
        Canvas(int width, int height)
        {
            HDC screen = ::GetDC(nullptr);
            dc.Attach(::CreateCompatibleDC(screen));
            bitmap.Attach(::CreateCompatibleBitmap(screen, width, height));
            ::ReleaseDC(nullptr, screen);
            old = dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, width, height, RGB(128, 128, 128));
        }
        ~Canvas() { dc.SelectObject(old); }
    };

    w32test::CScratchFolder m_folder{"startup"};
    std::filesystem::path m_savedDir;
    std::unique_ptr<CWinApp> m_app;
};

TEST_F(StartupDialogTest, EachPictureButtonEndsTheChooserWithItsProjectClass)
{
    struct Case {
        int id;
        const CRuntimeClass* projectClass;
    } cases[] = {
        {IDC_STARTUP_PAPERSET, RUNTIME_CLASS(CPaperProject)},
        {IDC_STARTUP_CERTIFICATE, RUNTIME_CLASS(CAwardProject)},
        {IDC_STARTUP_SIGN, RUNTIME_CLASS(CSignProject)},
        {IDC_STARTUP_LOGO, RUNTIME_CLASS(CLogoProject)},
    };
    for (const Case& c : cases)
    {
        CStartupDlg dialog;
        w32::HarnessQueueDialogScript(
            [&](const w32::HarnessDialog& d) { w32::HarnessClickItem(d.m_hwnd, c.id); });
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.id;
        EXPECT_EQ(dialog.m_chosenClass, c.projectClass) << c.id;
    }
}

TEST_F(StartupDialogTest, ExitCancelsAndReadsCloseWhileAProjectIsOpen)
{
    for (BOOL open : {FALSE, TRUE})
    {
        CStartupDlg dialog(NULL, open);
        std::string text;
        w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
            text = w32::HarnessItemText(d.m_hwnd, IDCANCEL);
            w32::HarnessClickItem(d.m_hwnd, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.m_chosenClass, nullptr);
        EXPECT_EQ(text, open ? "Close" : "E&xit");
    }
}

TEST_F(StartupDialogTest, HelpAsksForTheChoosersTopicAndKeepsItOpen)
{
    w32::HarnessResetHelpLog();
    CStartupDlg dialog;
    bool stillOpen = false;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        w32::HarnessClickItem(d.m_hwnd, IDC_STARTUP_HELP);
        w32::HarnessPumpUntilIdle();
        stillOpen = ::IsWindow(d.m_hwnd) && ::IsWindowVisible(d.m_hwnd);
        w32::HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(w32::HarnessHelpLog().size(), 1u);
    EXPECT_EQ(w32::HarnessHelpLog()[0].m_command, UINT(HELP_CONTEXT));
    EXPECT_EQ(w32::HarnessHelpLog()[0].m_data, ULONG_PTR(0x2008B));
}

TEST_F(StartupDialogTest, TheChooserIsLaidOutInPixelsAndCentred)
{
    CStartupDlg dialog;
    CRect window;
    CPoint clientOrigin;
    std::vector<w32::HarnessDialogItem> items;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        ::GetWindowRect(d.m_hwnd, &window);
        clientOrigin = CPoint(0, 0);
        ::ClientToScreen(d.m_hwnd, &clientOrigin);
        items = w32::HarnessDialogItems(d.m_hwnd);
        w32::HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(window.Size(), CSize(518, 373));
    EXPECT_NEAR(window.left, (1024 - 518) / 2.0, 0.5);
    EXPECT_NEAR(window.top, (768 - 373) / 2.0, 0.5);
    struct Place {
        int id;
        CPoint topLeft;
    } buttons[] = {{IDC_STARTUP_PAPERSET, {239, 33}},
                   {IDC_STARTUP_CERTIFICATE, {370, 33}},
                   {IDC_STARTUP_SIGN, {239, 168}},
                   {IDC_STARTUP_LOGO, {370, 168}}};
    int found = 0;
    for (const w32::HarnessDialogItem& item : items)
    {
        CRect r(item.m_rect);
        for (const Place& p : buttons)
            if (item.m_id == p.id)
            {
                ++found;
                EXPECT_EQ(r.TopLeft() - clientOrigin, CSize(p.topLeft.x, p.topLeft.y)) << p.id;
                EXPECT_EQ(r.Size(), CSize(110, 128)) << p.id;
            }
        // Help and Exit are placed from the window's outer corner.
        if (item.m_id == IDC_STARTUP_HELP)
        {
            EXPECT_EQ(r.TopLeft() - window.TopLeft(), CSize(239, 328));
        }
        if (item.m_id == IDCANCEL)
        {
            EXPECT_EQ(r.top - window.top, 328);
            EXPECT_EQ(r.right - window.left, 480);
        }
    }
    EXPECT_EQ(found, 4);
}

TEST_F(StartupDialogTest, TheChooserShowsItsPicturesFromTheProgramFolder)
{
    m_folder.WriteFile("main.bmp", MakeBmp(8, 8, BLUE, BLUE));
    m_folder.WriteFile("cert.bmp", MakeBmp(8, 8, RED, RED));
    size_t beepsBefore = w32::HarnessBeepLog().size();
    CStartupDlg dialog;
    COLORREF background = 0;
    COLORREF certificate = 0;
    COLORREF paperset = 0;
    int captionInk = 0;
    w32::HarnessQueueDialogScript([&](const w32::HarnessDialog& d) {
        CPoint p(100, 100);
        ::ClientToScreen(d.m_hwnd, &p);
        background = w32::HarnessScreenPixel(p.x, p.y) & 0xFFFFFF;
        CPoint c(370 + 55, 33 + 64);
        ::ClientToScreen(d.m_hwnd, &c);
        certificate = w32::HarnessScreenPixel(c.x, c.y) & 0xFFFFFF;
        CPoint s(239 + 55, 33 + 64);
        ::ClientToScreen(d.m_hwnd, &s);
        paperset = w32::HarnessScreenPixel(s.x, s.y) & 0xFFFFFF;
        RECT button;
        ::GetWindowRect(::GetDlgItem(d.m_hwnd, IDC_STARTUP_PAPERSET), &button);
        for (int y = button.top + 4; y < button.bottom - 4; ++y)
            for (int x = button.left + 4; x < button.right - 4; ++x)
                captionInk += (w32::HarnessScreenPixel(x, y) & 0xFFFFFF) == (::GetSysColor(COLOR_BTNTEXT) & 0xFFFFFF);
        w32::HarnessClickItem(d.m_hwnd, IDCANCEL);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(background, BLUE);
    EXPECT_EQ(certificate, RED);
    // The three pictures that are not there leave their buttons a plain face with the caption
    // on it, and beep.
    EXPECT_EQ(paperset, ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
    EXPECT_GT(captionInk, 20) << "the caption tells the choice";
    int beeps = 0;
    for (size_t i = beepsBefore; i < w32::HarnessBeepLog().size(); ++i)
        beeps += w32::HarnessBeepLog()[i] == MB_OK;
    EXPECT_GE(beeps, 3);
}

TEST_F(StartupDialogTest, PaintPictureFileStretchesABmpAndAJpegIntoTheRectangle)
{
    m_folder.WriteFile("two.bmp", MakeBmp(4, 2, RED, BLUE));
    // The JPEG is the library's own rendering of the same picture.
    {
        std::unique_ptr<BYTE[]> handle(new BYTE[LEAD_BITMAP_HANDLE_SIZE]());
        LeadInitBitmap(handle.get(), 0, 0, 0);
        ASSERT_EQ(LeadLoadBitmap(m_folder.File("two.bmp").c_str(), handle.get(), 24, 1),
                  LEAD_SUCCESS);
        ASSERT_EQ(LeadSaveWithStamp(handle.get(), m_folder.File("two.jpg").c_str(),
                                    LEAD_FORMAT_JPEG, 2, 0, 0, 0, 0),
                  LEAD_SUCCESS);
        LeadFreeBitmap(handle.get());
    }
    struct Case {
        const char* file;
        int tolerance;
    } cases[] = {{"two.bmp", 0}, {"two.jpg", 40}};
    for (const Case& c : cases)
    {
        Canvas canvas(100, 60);
        size_t before = w32::HarnessBeepLog().size();
        EXPECT_EQ(PaintPictureFile(&canvas.dc, CRect(10, 10, 90, 50),
                                   CFilename(m_folder.File(c.file).c_str())),
                  1)
            << c.file;
        EXPECT_EQ(w32::HarnessBeepLog().size(), before) << c.file;
        EXPECT_TRUE(Near(canvas.dc.GetPixel(20, 30), RED, c.tolerance)) << c.file;
        EXPECT_TRUE(Near(canvas.dc.GetPixel(80, 30), BLUE, c.tolerance)) << c.file;
        EXPECT_TRUE(Near(canvas.dc.GetPixel(49, 30), RED, c.tolerance)) << c.file;
        // Nothing outside the rectangle.
        EXPECT_EQ(canvas.dc.GetPixel(5, 5) & 0xFFFFFF, RGB(128, 128, 128)) << c.file;
        EXPECT_EQ(canvas.dc.GetPixel(95, 55) & 0xFFFFFF, RGB(128, 128, 128)) << c.file;
    }
}

TEST_F(StartupDialogTest, AMissingOrDamagedPictureBeepsAndPaintsNothing)
{
    m_folder.WriteFile("damaged.bmp", "BM not really a picture");
    for (const char* file : {"missing.bmp", "damaged.bmp"})
    {
        Canvas canvas(40, 40);
        size_t before = w32::HarnessBeepLog().size();
        EXPECT_EQ(PaintPictureFile(&canvas.dc, CRect(0, 0, 40, 40),
                                   CFilename(m_folder.File(file).c_str())),
                  0)
            << file;
        ASSERT_EQ(w32::HarnessBeepLog().size(), before + 1) << file;
        EXPECT_EQ(w32::HarnessBeepLog().back(), UINT(MB_OK));
        EXPECT_EQ(canvas.dc.GetPixel(20, 20) & 0xFFFFFF, RGB(128, 128, 128)) << file;
    }
}

TEST_F(StartupDialogTest, APictureBehindAPathLongerThan255CharactersIsStillPainted)
{
    std::string folder = "a-folder-name-of-fifty-characters-padded-out-to-50";
    std::string relative;
    for (int i = 0; i < 6; ++i)
        relative += (i ? "/" : "") + folder;
    m_folder.MakeFolder(relative);
    std::string path = m_folder.File(relative + "/long.bmp");
    ASSERT_GT(path.size(), 255u);
    m_folder.WriteFile(relative + "/long.bmp", MakeBmp(2, 2, RED, RED));
    Canvas canvas(20, 20);
    EXPECT_EQ(PaintPictureFile(&canvas.dc, CRect(0, 0, 20, 20), CFilename(path.c_str())), 1);
    EXPECT_EQ(canvas.dc.GetPixel(10, 10) & 0xFFFFFF, RED);
}

TEST_F(StartupDialogTest, AStartupButtonPaintsItsPictureInsideTheFrameAndSinksWhenPressed)
{
    m_folder.WriteFile("red.bmp", MakeBmp(4, 4, RED, RED));
    struct Case {
        UINT state;
        const char* picture;
        int inset;        // where the picture starts inside the item
        COLORREF inside;  // what the middle shows
    } cases[] = {
        {0, "red.bmp", 3, RED},
        {ODS_SELECTED, "red.bmp", 4, RED},
        {0, "none.bmp", 3, ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.picture);
        SCOPED_TRACE(c.state);
        Canvas canvas(110, 128);
        CStartupButton button;
        button.SetPicture(m_folder.File(c.picture).c_str());
        EXPECT_EQ(std::string(button.m_picturePath), m_folder.File(c.picture));
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = c.state;
        item.hDC = canvas.dc.GetSafeHdc();
        item.rcItem = CRect(0, 0, 110, 128);
        button.DrawItem(&item);
        EXPECT_EQ(canvas.dc.GetPixel(55, 64) & 0xFFFFFF, c.inside);
        EXPECT_EQ(canvas.dc.GetPixel(c.inset, c.inset) & 0xFFFFFF, c.inside);
        EXPECT_EQ(canvas.dc.GetPixel(109 - c.inset, 127 - c.inset) & 0xFFFFFF, c.inside);
        // The frame around it is not the picture.
        EXPECT_NE(canvas.dc.GetPixel(c.inset - 1, 64) & 0xFFFFFF, RED);
        EXPECT_NE(canvas.dc.GetPixel(110 - c.inset, 64) & 0xFFFFFF, RED);
    }
}

} // namespace
