// Printing: the print dialog's own controls driven through its hook, the page maths as tables,
// whole prints of large composites to the PDF printer at resolutions other than the image's
// read back and compared pixel for pixel in size and place, pictures opened from files measured
// per inch and per centimetre at their size, Fit To Page in both work modes, a stop that keeps
// the bottom rows drawn, and a failing page that aborts its document.
#include "kiln/testing/image_document_fixture.h"

#include "kiln/app/application.h"
#include "kiln/app/application_base.h"
#include "kiln/app/file_commands.h"
#include "kiln/app/format_services.h"
#include "kiln/app/print_commands.h"
#include "kiln/document/compositing.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/bit_matrix.h"
#include "kiln/testing/codec_test_support.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/ui/level_display.h"

#include <win32.h>
#include <win32_commdlg.h>
#include <win32_harness.h>

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/pdf_pages.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

using w32test::PdfPageImage;

// --- page maths ---

TEST(PrintPageMathsTest, FitChoosesTheFirstLevelInsideThePage)
{
    const CIntPoint large[7] = {{10000, 8000}, {5000, 4000}, {2500, 2000}, {1250, 1000},
                                {625, 500},    {313, 250},   {157, 125}};
    struct CCase
    {
        CIntPoint page;
        int level;
    };
    const CCase cases[] = {
        {{2400, 3300}, 3}, // 2500 is wider than the page
        {{2500, 2000}, 2}, // exactly the page's size fits
        {{20000, 9000}, 0},
        {{100, 100}, 6}, // nothing fits: the smallest
        {{1250, 999}, 4},
    };
    for (const CCase& k : cases)
        EXPECT_EQ(FitPrintLevel(large, 7, k.page), k.level) << k.page.x << "x" << k.page.y;
    EXPECT_EQ(FitPrintLevel(large, 3, CIntPoint(10, 10)), 2) << "a level count below seven";
}

TEST(PrintPageMathsTest, FitShrinksTheScaleToThePageAndNeverEnlarges)
{
    struct CCase
    {
        CIntPoint level;
        double scale;
        CIntPoint page;
        double fitted;
    };
    const CCase cases[] = {
        {{8000, 6000}, 1.0, {2400, 3300}, 0.3},  // the width decides
        {{2000, 6000}, 1.0, {2400, 3300}, 0.55}, // the height decides
        {{1000, 800}, 4.0, {2400, 3300}, 2.4},   // more dots than pixels, still too wide
        {{1000, 800}, 2.0, {2400, 3300}, 2.0},   // fits at its scale
        {{1000, 800}, 0.25, {2400, 3300}, 0.25}, // small, and left small
        {{2400, 3300}, 1.0, {2400, 3300}, 1.0},  // exactly the page
        {{0, 0}, 1.5, {2400, 3300}, 1.5},        // nothing to fit
    };
    for (const CCase& k : cases)
        EXPECT_DOUBLE_EQ(FitPrintScale(k.level, k.scale, k.page), k.fitted)
            << k.level.x << "x" << k.level.y << " at " << k.scale;
}

TEST(PrintPageMathsTest, CentringShiftsOnlyAPictureSmallerThanThePage)
{
    struct CCase
    {
        CIntPoint level;
        double scale;
        CIntPoint page;
        int centered;
        CIntPoint offset;
    };
    const CCase cases[] = {
        {{1000, 800}, 1.0, {2400, 3300}, 1, {-700, -1250}},
        {{3000, 800}, 1.0, {2400, 3300}, 1, {0, -1250}}, // wider: from the page's left edge
        {{1000, 800}, 2.0, {2400, 3300}, 1, {-200, -850}},
        {{1600, 1200}, 0.25, {1275, 1650}, 1, {-437, -675}}, // halves truncate towards 0
        {{1000, 800}, 1.0, {2400, 3300}, 0, {0, 0}},
        {{2147483, 0}, 5000.0, {2400, 3300}, 1, {0, -1650}}, // scaled beyond int
    };
    for (const CCase& k : cases)
    {
        const CIntPoint o = PrintCenteringOffset(k.level, k.scale, k.page, k.centered);
        EXPECT_EQ(o.x, k.offset.x) << k.level.x << " at " << k.scale;
        EXPECT_EQ(o.y, k.offset.y) << k.level.y << " at " << k.scale;
    }
}

TEST(PrintPageMathsTest, TheLevelRectangleIsThePageInLevelPixels)
{
    struct CCase
    {
        const char* what;
        CIntRect page;
        CIntPoint offset;
        double scale;
        CIntPoint level;
        CIntRect rect;
    };
    const CCase cases[] = {
        {"1:1, centred", {0, 0, 2400, 3300}, {-700, -1250}, 1.0, {1000, 800}, {0, 0, 1000, 800}},
        {"a quarter: four level pixels per dot", {0, 0, 1275, 1650}, {0, 0}, 0.25, {8000, 8000},
         {0, 0, 5100, 6600}},
        {"a quarter, centred", {0, 0, 1275, 1650}, {-437, -675}, 0.25, {1600, 1200},
         {0, 0, 1600, 1200}},
        {"twice, cut at the page", {0, 0, 2400, 3300}, {0, 0}, 2.0, {3000, 3000},
         {0, 0, 1200, 1650}},
        {"rounded outwards", {0, 0, 1000, 1000}, {0, 0}, 3.0, {900, 900}, {0, 0, 334, 334}},
        {"a page away from the origin", {10, 20, 21, 40}, {0, 0}, 2.0, {100, 100},
         {5, 10, 11, 20}},
        {"an offset of a part pixel", {0, 0, 10, 10}, {1, 1}, 2.0, {100, 100}, {0, 0, 6, 6}},
        {"no scale", {0, 0, 10, 10}, {0, 0}, 0.0, {100, 100}, {0, 0, 0, 0}},
        {"an empty page", {0, 0, 0, 10}, {0, 0}, 1.0, {100, 100}, {0, 0, 0, 0}},
    };
    for (const CCase& k : cases)
    {
        const CIntRect r = PrintLevelRect(k.page, k.offset, k.scale, k.level);
        EXPECT_TRUE(CIntRect::Equals(r, k.rect))
            << k.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// --- printing documents ---

// Pixel of the test picture: blocks of 100 level pixels in colours that never meet white.
std::uint32_t BlockColor(int x, int y)
{
    const int r = 20 + (x / 100) * 13 % 200;
    const int g = 10 + (y / 100) * 17 % 200;
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | 77u;
}

// The composite's tiles of level 0 still in memory; each one still marked as composited
// counts as well, since the view would then show a tile that is gone.
int ResidentCompositeTiles(CImageDocument* document)
{
    CTiledImage* level = document->GetComposition()->GetCompositeImage()->GetLevel0();
    int n = 0;
    for (int r = 0; r < level->GetTileRows(); ++r)
        for (int c = 0; c < level->GetTileColumns(); ++c)
            n += (level->HasTile(c, r) ? 1 : 0) + level->GetCompositeChangeMap()->GetBit(c, r);
    return n;
}

struct CPageGeometry
{
    int m_width = 0; // printable
    int m_height = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
};

class PrintCommandsTest : public CImageDocumentFixture
{
protected:
    void SetUp() override
    {
        CImageDocumentFixture::SetUp();
        ASSERT_FALSE(m_scratch.Path().empty());
        w32::ResetPrintJobLog();
    }
    void TearDown() override
    {
        m_setup.Free();
        CImageDocumentFixture::TearDown();
    }

    // An RGB Direct-mode document of one object covered with the block picture.
    DocumentPtr MakePicture(int width, int height, double resolution, int mode = COLOR_MODE_RGB,
                            int kiln = 0)
    {
        DocumentPtr document = MakeDocument(width, height, kiln, nullptr, mode);
        CComposition* c = document->GetComposition();
        c->SetResolution(resolution);
        c->SetResolutionUnit(0);
        CObjectLayer* object = AddObject(document.get(), width, height);
        if (mode == COLOR_MODE_RGB)
            for (int channel = 0; channel < 3; ++channel)
                kiln_test::PaintLevel(object->GetLevel0(), channel,
                                      [channel](int x, int y)
                                      { return (BlockColor(x, y) >> (16 - 8 * channel)) & 0xFF; });
        c->UpdateCompositeForObject(object, 1);
        return document;
    }

    // The PDF printer's set-up for the next Print: paper and resolution.
    DEVMODEA SetUpPrinter(short paper, int dpi)
    {
        PRINTDLGA pd;
        std::memset(&pd, 0, sizeof pd);
        pd.lStructSize = sizeof pd;
        pd.Flags = PD_RETURNDEFAULT;
        EXPECT_TRUE(PrintDlgA(&pd));
        DEVMODEA* dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
        std::snprintf(reinterpret_cast<char*>(dm->dmDeviceName), sizeof dm->dmDeviceName, "%s",
                      w32::PDF_PRINTER_NAME);
        dm->dmFields |= DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION;
        dm->dmPaperSize = paper;
        dm->dmPrintQuality = static_cast<short>(dpi);
        dm->dmYResolution = static_cast<short>(dpi);
        const DEVMODEA copy = *dm;
        GlobalUnlock(pd.hDevMode);
        GlobalFree(pd.hDevNames); // the device name in the record chooses the printer
        m_setup.Free();
        m_setup.m_devMode = pd.hDevMode;
        return copy;
    }
    static CPageGeometry Geometry(const DEVMODEA& dm)
    {
        HDC dc = CreateDCA(nullptr, w32::PDF_PRINTER_NAME, nullptr, &dm);
        CPageGeometry g;
        g.m_width = GetDeviceCaps(dc, HORZRES);
        g.m_height = GetDeviceCaps(dc, VERTRES);
        g.m_offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
        g.m_offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
        DeleteDC(dc);
        return g;
    }

    // What a test does in the print dialog before it ends.
    enum class Answer
    {
        Ok,
        Cancel,
        OwnSteps, // the test's steps end the dialog themselves
    };
    // Print of the active document: the print dialog, then the PDF file's name in the Save
    // dialog.
    void Print(const std::string& pdf,
               std::function<Answer(HWND)> inDialog = [](HWND) { return Answer::Ok; })
    {
        w32::HarnessQueueDialogScript(
            [this, inDialog](const w32::HarnessDialog& d)
            {
                m_kinds.push_back(w32::HarnessCommonDialogKind(d.m_hwnd));
                const Answer answer = inDialog(d.m_hwnd);
                if (answer == Answer::Ok)
                    w32::HarnessPressOk(d.m_hwnd);
                else if (answer == Answer::Cancel)
                    w32::HarnessPressCancel(d.m_hwnd);
            });
        w32::HarnessQueueDialogScript(
            [this, pdf](const w32::HarnessDialog& d)
            {
                m_kinds.push_back(w32::HarnessCommonDialogKind(d.m_hwnd));
                w32::HarnessFileDialogChoose(d.m_hwnd, pdf.c_str());
            });
        PrintActiveDocument(m_setup);
    }
    std::string Scratch(const char* name) const { return m_scratch / name; }
    static bool Exists(const std::string& path)
    {
        struct stat st{};
        return stat(path.c_str(), &st) == 0;
    }

    // Every printed pixel checked against the picture at scale s with the offset; the bounds of
    // what is not white give the picture's size and place on the page.
    void ExpectPicture(const PdfPageImage& page, const CPageGeometry& g, CIntPoint levelSize,
                       double s, CIntPoint offset, int lastRow = -1)
    {
        const int margin = 2 + static_cast<int>(std::ceil(1 / s));
        int minX = page.m_width, minY = page.m_height, maxX = -1, maxY = -1;
        long wrong = 0;
        for (int y = 0; y < page.m_height; ++y)
            for (int x = 0; x < page.m_width; ++x)
            {
                const std::uint32_t p = page.Pixel(x, y);
                if (p == 0xFFFFFFu)
                    continue;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
                // The level pixel under the printer pixel's centre.
                const int lx = static_cast<int>((x - g.m_offsetX + offset.x + 0.5) / s);
                const int ly = static_cast<int>((y - g.m_offsetY + offset.y + 0.5) / s);
                // Stretching may take a neighbour near a block edge (one printer pixel away);
                // block interiors must match.
                const bool edge = (lx + margin) % 100 < 2 * margin ||
                                  (ly + margin) % 100 < 2 * margin ||
                                  lx >= levelSize.x - margin || ly >= levelSize.y - margin;
                if (!edge && p != BlockColor(lx, ly) && wrong++ < 5)
                    ADD_FAILURE() << "at " << x << "," << y << " level " << lx << "," << ly
                                  << std::hex << " got " << p << " wanted " << BlockColor(lx, ly);
            }
        EXPECT_EQ(wrong, 0);
        // Where the picture lies: scaled, moved by the offset, cut at the printable area.
        const int left = g.m_offsetX - offset.x;
        const int top = g.m_offsetY - offset.y;
        const int right = std::min(g.m_offsetX + g.m_width,
                                   left + static_cast<int>(std::trunc(levelSize.x * s)));
        const int bottom = std::min(g.m_offsetY + g.m_height,
                                    top + static_cast<int>(std::trunc(levelSize.y * s)));
        EXPECT_NEAR(minX, left, 1);
        EXPECT_NEAR(minY, lastRow < 0 ? top : lastRow, 1);
        EXPECT_NEAR(maxX + 1, right, 1);
        EXPECT_NEAR(maxY + 1, bottom, 1);
    }

    kiln_test::CScratchFolder m_scratch{"print"};
    std::vector<w32::CommonDialogKind> m_kinds;
    CPrintSetup m_setup;
};

TEST_F(PrintCommandsTest, TheDialogOpensCentredAndFittedAndItsListsFollowTheBoxes)
{
    DocumentPtr rgb = MakePicture(300, 200, 150);
    m_shell.m_active = rgb.get();
    SetUpPrinter(DMPAPER_LETTER, 75);
    // Left over from an earlier print: each opening starts afresh all the same.
    m_setup.m_separations = 1;
    m_setup.m_fitToPage = 0;
    struct CSeen
    {
        std::vector<int> checks;
        std::vector<bool> hidden;
        std::vector<std::string> channels, levels;
        bool channelShown = false, channelHiddenAgain = false, levelShown = false;
    } seen;
    auto visible = [](HWND h, int id) { return IsWindowVisible(GetDlgItem(h, id)) != 0; };
    const std::string pdf = Scratch("options.pdf");
    Print(pdf,
          [&](HWND h)
          {
              w32test::RunSteps({
                  [&, h]
                  {
                      for (int id : {IDC_PRINT_CENTERED, IDC_PRINT_SEPARATIONS,
                                     IDC_PRINT_CHANNEL_IN_COLOR, IDC_PRINT_FIT_TO_PAGE})
                          seen.checks.push_back(IsDlgButtonChecked(h, id));
                      for (int id : {IDC_PRINT_CHANNEL, IDC_PRINT_CHANNEL_LABEL, IDC_PRINT_LEVEL,
                                     IDC_PRINT_LEVEL_LABEL})
                          seen.hidden.push_back(!visible(h, id));
                      seen.channels = w32test::ComboEntriesOf(h, IDC_PRINT_CHANNEL);
                      seen.levels = w32test::ComboEntriesOf(h, IDC_PRINT_LEVEL);
                      w32::HarnessClickItem(h, IDC_PRINT_SEPARATIONS);
                  },
                  [&, h]
                  {
                      seen.channelShown = visible(h, IDC_PRINT_CHANNEL) &&
                                          visible(h, IDC_PRINT_CHANNEL_LABEL);
                      w32::HarnessClickItem(h, IDC_PRINT_SEPARATIONS);
                  },
                  [&, h]
                  {
                      seen.channelHiddenAgain = !visible(h, IDC_PRINT_CHANNEL);
                      w32::HarnessClickItem(h, IDC_PRINT_SEPARATIONS);
                      w32::HarnessClickItem(h, IDC_PRINT_FIT_TO_PAGE);
                  },
                  [&, h]
                  {
                      seen.levelShown =
                          visible(h, IDC_PRINT_LEVEL) && visible(h, IDC_PRINT_LEVEL_LABEL);
                      SendDlgItemMessageA(h, IDC_PRINT_CHANNEL, CB_SETCURSEL, 1, 0);
                      SendDlgItemMessageA(h, IDC_PRINT_LEVEL, CB_SETCURSEL, 2, 0);
                      w32::HarnessClickItem(h, IDC_PRINT_CHANNEL_IN_COLOR);
                      w32::HarnessClickItem(h, IDC_PRINT_CENTERED);
                  },
                  [h] { w32::HarnessPressOk(h); },
              });
              return Answer::OwnSteps;
          });
    EXPECT_EQ(seen.checks, (std::vector<int>{BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED,
                                             BST_CHECKED}));
    EXPECT_EQ(seen.hidden, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(seen.channels, (std::vector<std::string>{"R", "G", "B"}));
    EXPECT_EQ(seen.levels, (std::vector<std::string>{"1:1", "1:2", "1:4", "1:8", "1:16", "1:32",
                                                     "1:64"}));
    EXPECT_TRUE(seen.channelShown);
    EXPECT_TRUE(seen.channelHiddenAgain);
    EXPECT_TRUE(seen.levelShown);
    ASSERT_GE(m_kinds.size(), 1u);
    EXPECT_EQ(m_kinds[0], w32::CommonDialogKind::Print);
    // OK stored what the boxes and lists showed.
    EXPECT_EQ(m_setup.m_centered, 0);
    EXPECT_EQ(m_setup.m_separations, 1);
    EXPECT_EQ(m_setup.m_channelInColor, 1);
    EXPECT_EQ(m_setup.m_fitToPage, 0);
    EXPECT_EQ(m_setup.m_separationChannel, 1);
    EXPECT_EQ(m_setup.m_level, 2);
    // The page went to the file named.
    ASSERT_EQ(w32::PrintJobLog().size(), 1u);
    EXPECT_EQ(w32::PrintJobLog()[0].m_pdfPath, pdf);
    EXPECT_EQ(w32::PrintJobLog()[0].m_document, "Untitled-1");
    EXPECT_EQ(w32::PrintJobLog()[0].m_pages, 1);
    EXPECT_NE(m_setup.m_devMode, nullptr);

    // A CMYK document lists its own channels; Cancel prints nothing and keeps the options.
    DocumentPtr cmyk = MakeDocument(64, 64, 0, nullptr, COLOR_MODE_CMYK);
    m_shell.m_active = cmyk.get();
    std::vector<std::string> cmykChannels;
    Print(Scratch("never.pdf"),
          [&](HWND h)
          {
              cmykChannels = w32test::ComboEntriesOf(h, IDC_PRINT_CHANNEL);
              return Answer::Cancel;
          });
    EXPECT_EQ(cmykChannels, (std::vector<std::string>{"C", "M", "Y", "K"}));
    EXPECT_EQ(w32::PrintJobLog().size(), 1u);
    EXPECT_FALSE(Exists(Scratch("never.pdf")));
    EXPECT_EQ(m_setup.m_separationChannel, 1);
    EXPECT_EQ(m_setup.m_level, 2);
    EXPECT_NE(m_setup.m_devMode, nullptr) << "the set-up handed in is kept";
    w32::HarnessResetDialogs();
}

TEST_F(PrintCommandsTest, WithoutADocumentTheHookLeavesTheDialogAsItIs)
{
    RegisterPrintDialog();
    PRINTDLGA pd;
    std::memset(&pd, 0, sizeof pd);
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_ENABLEPRINTTEMPLATE | PD_ENABLEPRINTHOOK | PD_NOSELECTION;
    pd.hInstance = GetModuleHandleA(nullptr);
    pd.lpfnPrintHook = PrintDialogHook;
    pd.lpPrintTemplateName = PRINT_DIALOG_TEMPLATE;
    std::vector<std::string> channels{"not read"};
    bool listShown = false;
    int fit = -1;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            channels = w32test::ComboEntriesOf(d.m_hwnd, IDC_PRINT_CHANNEL);
            listShown = IsWindowVisible(GetDlgItem(d.m_hwnd, IDC_PRINT_CHANNEL)) != 0;
            fit = IsDlgButtonChecked(d.m_hwnd, IDC_PRINT_FIT_TO_PAGE);
            w32::HarnessPressCancel(d.m_hwnd);
        });
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_TRUE(channels.empty());
    EXPECT_TRUE(listShown);
    EXPECT_EQ(fit, BST_UNCHECKED);
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
}

TEST_F(PrintCommandsTest, WithoutAnApplicationPrintAndPrintSetupShowNoDialog)
{
    ASSERT_EQ(g_app, nullptr);
    DocumentPtr document = MakePicture(40, 30, 75);
    m_shell.m_active = document.get();
    bool shown = false;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            shown = true;
            w32::HarnessPressCancel(d.m_hwnd);
        });
    PrintSetup();
    PrintActiveDocument();
    EXPECT_FALSE(shown) << "the print set-up they would keep belongs to the application";
}

TEST_F(PrintCommandsTest, PrintSetupKeepsWhatItsDialogHandsBackForTheNextPrint)
{
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            m_kinds.push_back(w32::HarnessCommonDialogKind(d.m_hwnd));
            const LRESULT a5 =
                SendDlgItemMessageA(d.m_hwnd, cmb2, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>("A5 148 x 210 mm"));
            SendDlgItemMessageA(d.m_hwnd, cmb2, CB_SETCURSEL, a5, 0);
            w32::HarnessPressOk(d.m_hwnd);
        });
    PrintSetup(m_setup);
    ASSERT_EQ(m_kinds.size(), 1u);
    EXPECT_EQ(m_kinds[0], w32::CommonDialogKind::PrintSetup);
    ASSERT_NE(m_setup.m_devMode, nullptr);
    ASSERT_NE(m_setup.m_devNames, nullptr);
    const DEVMODEA* dm = static_cast<const DEVMODEA*>(GlobalLock(m_setup.m_devMode));
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A5);
    GlobalUnlock(m_setup.m_devMode);

    // The next print is on that paper.
    DocumentPtr document = MakePicture(200, 150, 75);
    m_shell.m_active = document.get();
    const std::string pdf = Scratch("a5.pdf");
    Print(pdf);
    const std::vector<PdfPageImage> pages = w32test::ReadPdfPageImages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].m_pointsWide, 148 / 25.4 * 72, 1.0);
    EXPECT_NEAR(pages[0].m_pointsHigh, 210 / 25.4 * 72, 1.0);
}

TEST_F(PrintCommandsTest, LargeCompositesPrintAtTheirSizeAndPlaceAtOtherResolutions)
{
    struct CCase
    {
        const char* what;
        CIntPoint size;
        double resolution;
        short paper;
        int dpi;
        bool narrowerThanPage;
        bool fit;
    };
    const CCase cases[] = {
        // Taking printer pixels for level pixels would cut it off after 800 of 1600 columns.
        {"a quarter, centred on the page", {1600, 1200}, 600, DMPAPER_LETTER, 150, true, false},
        // Two and a half, larger than the page: from its corner, cut at its far edges.
        {"two and a half", {1000, 800}, 40, DMPAPER_A4, 100, false, false},
        // A row of 19,500 pixels of 24 bits does not fit the display buffer, and each band
        // shrinks to a few printer rows.
        {"a band past the display buffer", {19500, 128}, 2000, DMPAPER_LETTER, 75, false, false},
        // Fit To Page, as the dialog opens: a picture that fits keeps its size, a larger one is
        // shrunk to lie across the page.
        {"a quarter, fitted", {1600, 1200}, 600, DMPAPER_LETTER, 150, true, true},
        {"two and a half, fitted", {1000, 800}, 40, DMPAPER_A4, 100, false, true},
    };
    ASSERT_GT(19500, MaxBandWidth(24));
    int jobs = 0;
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.what);
        DocumentPtr document = MakePicture(k.size.x, k.size.y, k.resolution);
        const CPageGeometry g = Geometry(SetUpPrinter(k.paper, k.dpi));
        m_shell.m_active = document.get();
        const std::string pdf = Scratch("large.pdf");
        m_kinds.clear();
        Print(pdf,
              [&k](HWND h)
              {
                  if (!k.fit)
                      w32::HarnessClickItem(h, IDC_PRINT_FIT_TO_PAGE);
                  return Answer::Ok;
              });
        EXPECT_EQ(m_setup.m_fitToPage, k.fit ? 1 : 0);
        EXPECT_EQ(m_kinds, (std::vector<w32::CommonDialogKind>{w32::CommonDialogKind::Print,
                                                               w32::CommonDialogKind::Save}));
        EXPECT_EQ(m_setup.m_centered, 1);
        EXPECT_EQ(kiln_test::TestServices().m_systemErrorDialog.m_runs, 0);
        ASSERT_EQ(w32::PrintJobLog().size(), static_cast<std::size_t>(++jobs));
        const std::vector<PdfPageImage> pages = w32test::ReadPdfPageImages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        double s = k.dpi / k.resolution;
        if (k.fit)
            s = std::min({s, static_cast<double>(g.m_width) / k.size.x,
                          static_cast<double>(g.m_height) / k.size.y});
        const CIntPoint offset =
            PrintCenteringOffset(k.size, s, CIntPoint(g.m_width, g.m_height), 1);
        EXPECT_EQ(offset.x < 0, k.narrowerThanPage);
        ExpectPicture(pages[0], g, k.size, s, offset);
        // What the page composited is given back.
        EXPECT_EQ(ResidentCompositeTiles(document.get()), 0);
    }
}

// A picture prints at the size its file gives it, whichever unit the file measures in: 510
// pixels at 72 per inch are 7.08 inches, at 118 per centimetre 1.70 inches.
TEST_F(PrintCommandsTest, APictureFromAFilePrintsAtItsSizeInEitherUnit)
{
    struct CCase
    {
        const char* name;
        int format;
        double resolution;
        int unit;
        double inches;
    };
    const CCase cases[] = {
        {"per-inch.png", FILE_FORMAT_PNG, 72, RES_PER_INCH, 510 / 72.0},
        {"per-inch.tif", FILE_FORMAT_TIFF, 72, RES_PER_INCH, 510 / 72.0},
        {"per-cm.tif", FILE_FORMAT_TIFF, 118, RES_PER_CM, 510 / 118.0 / 2.54},
    };
    const int dpi = 150;
    const CPageGeometry g = Geometry(SetUpPrinter(DMPAPER_LETTER, dpi));
    CApplicationBase app;
    app.SetLockImage(0);
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.name);
        formats_test::CMemoryImage image(COLOR_MODE_RGB, 510, 300, 3);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 510; ++x)
                for (int c = 0; c < 3; ++c)
                    image.At(c, x, y) = static_cast<std::uint8_t>(BlockColor(x, y) >> (16 - 8 * c));
        image.m_header.m_resolution = k.resolution;
        image.m_header.m_resolutionUnit = k.unit;
        const std::string file = Scratch(k.name);
        ASSERT_EQ(WriteImageFile(k.format, file.c_str(), image.m_header, &image, CWriteOptions()),
                  FILE_OK);
        int reported = 0;
        CComposition* c = ReadImageComposition(app, file.c_str(), k.format, &reported);
        ASSERT_NE(c, nullptr);
        DocumentPtr document(new CImageDocument(c, CIntPoint(1200, 900), file.c_str(), k.format));
        m_shell.m_active = document.get();
        const std::string pdf = Scratch("sized.pdf");
        Print(pdf,
              [](HWND h)
              {
                  w32::HarnessClickItem(h, IDC_PRINT_FIT_TO_PAGE);
                  return Answer::Ok;
              });
        const std::vector<PdfPageImage> pages = w32test::ReadPdfPageImages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        const double s = k.inches * dpi / 510;
        const CIntPoint offset =
            PrintCenteringOffset(CIntPoint(510, 300), s, CIntPoint(g.m_width, g.m_height), 1);
        ExpectPicture(pages[0], g, CIntPoint(510, 300), s, offset);
        // Poppler sees the same width on the page.
        const std::vector<PdfPageImage> rendered = w32test::RenderPdfPages(pdf, dpi);
        ASSERT_EQ(rendered.size(), 1u);
        int left = rendered[0].m_width, right = -1;
        for (int x = 0; x < rendered[0].m_width; ++x)
            if (rendered[0].Pixel(x, rendered[0].m_height / 2) != 0xFFFFFFu)
            {
                left = std::min(left, x);
                right = x;
            }
        EXPECT_NEAR((right + 1 - left) / static_cast<double>(dpi), k.inches, 2.0 / dpi);
        m_shell.m_active = nullptr;
    }
}

// Fit To Page puts the whole of a picture too large for the page on it, in either work mode: at
// 50 pixels per inch on a 150-dpi printer a 640-pixel picture would be 1,920 dots wide.
TEST_F(PrintCommandsTest, FitToPagePrintsTheWholePictureInEitherWorkMode)
{
    const CPageGeometry g = Geometry(SetUpPrinter(DMPAPER_LETTER, 150));
    ASSERT_LT(g.m_width, 640 * 3);
    COpenFileRegistry openFiles;
    SetOpenFileRegistry(&openFiles);
    g_pxdSourceFilesService.Install(&GetFormatsPxdSourceFiles());
    g_kilnModeFilesService.Install(&GetFormatsKilnModeFiles());
    for (int kiln = 0; kiln < 2; ++kiln)
    {
        SCOPED_TRACE(kiln ? "Kiln" : "Direct");
        DocumentPtr document = MakePicture(640, 480, 50);
        if (kiln)
        {
            const std::string lrg = Scratch("fitted.lrg");
            const char* targets[] = {lrg.c_str()};
            CObjectList* old = nullptr;
            int cancelled = 0;
            ASSERT_TRUE(document->GetComposition()->ConvertToKilnMode(&old, targets, &cancelled));
            old->RemoveAll(true);
            delete old;
        }
        m_shell.m_active = document.get();
        const std::string pdf = Scratch("fitted.pdf");
        Print(pdf); // the dialog opens fitted
        EXPECT_EQ(m_setup.m_fitToPage, 1);
        const std::vector<PdfPageImage> pages = w32test::ReadPdfPageImages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        // Level 0 fits the page in pixels, so both modes print it, shrunk to the page's width.
        const double s = std::min(3.0, static_cast<double>(g.m_width) / 640);
        const CIntPoint offset =
            PrintCenteringOffset(CIntPoint(640, 480), s, CIntPoint(g.m_width, g.m_height), 1);
        ExpectPicture(pages[0], g, CIntPoint(640, 480), s, offset);
        m_shell.m_active = nullptr;
    }
    EXPECT_EQ(kiln_test::TestServices().m_systemErrorDialog.m_runs, 0);
    g_kilnModeFilesService.Remove();
    SetOpenFileRegistry(nullptr);
}

TEST_F(PrintCommandsTest, TheLevelPrintedFollowsTheWorkModeAndFit)
{
    // The tiles a page composites tell its level and how much of it: at 1:1 on a 1200 x 1200
    // page, level 0 of a 2000 x 1600 picture gives 10 x 10 tiles, level 1 (1000 x 800) 8 x 7,
    // level 2 4 x 4; fitted, the whole of level 0 is 16 x 13.
    const DEVMODEA dm = SetUpPrinter(DMPAPER_LETTER, 300);
    HDC dc = CreateDCA(nullptr, w32::PDF_PRINTER_NAME, nullptr, &dm);
    const std::string pdf = Scratch("levels.pdf");
    DOCINFOA info{sizeof(DOCINFOA), "levels", pdf.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    CPrintTarget target;
    target.m_dc = dc;
    target.m_dotsPerInch = 300;
    DocumentPtr direct = MakePicture(2000, 1600, 300);
    // The Kiln-mode document's object over an LRG file, from which every level is made.
    COpenFileRegistry openFiles;
    SetOpenFileRegistry(&openFiles);
    g_pxdSourceFilesService.Install(&GetFormatsPxdSourceFiles());
    g_kilnModeFilesService.Install(&GetFormatsKilnModeFiles());
    DocumentPtr kiln = MakePicture(2000, 1600, 300);
    const std::string lrg = Scratch("picture.lrg");
    const char* targets[] = {lrg.c_str()};
    CObjectList* old = nullptr;
    int cancelled = 0;
    ASSERT_TRUE(kiln->GetComposition()->ConvertToKilnMode(&old, targets, &cancelled));
    ASSERT_NE(old, nullptr);
    old->RemoveAll(true);
    delete old;
    ASSERT_TRUE(kiln->GetComposition()->IsKilnMode());
    ASSERT_EQ(kiln->GetComposition()->GetCompositeImage()->GetLevelCount(), 7);
    struct CCase
    {
        const char* what;
        CImageDocument* document;
        int level, fit, page, tiles;
        double resolution = 300;
    };
    const CCase cases[] = {
        {"Direct, a level asked for", direct.get(), 1, 0, 1200, 100},
        {"Direct, unfitted: as far as the page reaches", direct.get(), 0, 0, 600, 25},
        {"Direct, fitted: level 0 shrunk to the page", direct.get(), 0, 1, 600, 208},
        {"Kiln, a level asked for", kiln.get(), 1, 0, 1200, 56},
        {"Kiln, fitted", kiln.get(), 0, 1, 600, 16},
        {"Kiln, fitted, the level asked for ignored", kiln.get(), 3, 1, 1200, 56},
        // Four dots a pixel would take level 2 (500 x 400) far past the page; fitted, it is
        // shrunk to the page and printed whole.
        {"Kiln, fitted, more dots than pixels", kiln.get(), 0, 1, 600, 16, 75},
        {"Kiln, unfitted, more dots than pixels", kiln.get(), 2, 0, 600, 4, 75},
    };
    kiln_test::CTestProgress& progress = kiln_test::TestServices().m_progress;
    for (const CCase& k : cases)
    {
        SCOPED_TRACE(k.what);
        m_shell.m_active = k.document;
        ASSERT_GT(StartPage(dc), 0);
        progress.m_lastTotal = 0;
        PrintPageEnd end = PrintPageEnd::Failed;
        EXPECT_EQ(PrintCompositePage(0, 0, k.level, CIntRect(0, 0, k.page, k.page), k.fit, 1,
                                     target, k.resolution, &end),
                  1);
        EXPECT_EQ(end, PrintPageEnd::Printed);
        EXPECT_EQ(progress.m_lastTotal, k.tiles);
        ASSERT_GT(EndPage(dc), 0);
    }
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(kiln_test::TestServices().m_systemErrorDialog.m_runs, 0);
    m_shell.m_active = nullptr;
    kiln.reset();
    g_kilnModeFilesService.Remove();
    SetOpenFileRegistry(nullptr);
}

TEST_F(PrintCommandsTest, AStopKeepsTheBottomRowsDrawnAndEndsThePage)
{
    DocumentPtr document = MakePicture(640, 640, 150);
    const DEVMODEA dm = SetUpPrinter(DMPAPER_LETTER, 150);
    const CPageGeometry g = Geometry(dm);
    m_shell.m_active = document.get();
    kiln_test::CTestProgress& progress = kiln_test::TestServices().m_progress;

    // A whole print first, to know how often the compositing asks whether to stop.
    Print(Scratch("whole.pdf"));
    const int polls = progress.m_polls;
    ASSERT_GT(polls, 4);
    EXPECT_EQ(progress.m_lastTotal, 25) << "one unit per tile printed";
    const CIntPoint offset =
        PrintCenteringOffset(CIntPoint(640, 640), 1.0, CIntPoint(g.m_width, g.m_height), 1);

    document->GetComposition()->UpdateCompositeForAllObjects(1);
    progress.m_polls = 0;
    progress.m_stopFromPoll = polls / 2;
    const std::string pdf = Scratch("stopped.pdf");
    Print(pdf);
    progress.m_stopFromPoll = 0;
    EXPECT_EQ(kiln_test::TestServices().m_systemErrorDialog.m_runs, 0);
    const std::vector<PdfPageImage> pages = w32test::ReadPdfPageImages(pdf);
    ASSERT_EQ(pages.size(), 1u) << "a stopped page is printed as far as it got";
    // The rows printed are the bottom ones: the picture begins at a tile row below its top.
    int firstRow = -1;
    const int column = g.m_offsetX - offset.x + 5;
    for (int y = 0; y < pages[0].m_height && firstRow < 0; ++y)
        if (pages[0].Pixel(column, y) != 0xFFFFFFu)
            firstRow = y;
    const int pictureTop = g.m_offsetY - offset.y;
    ASSERT_GT(firstRow, pictureTop);
    EXPECT_EQ((firstRow - pictureTop) % 128, 0) << "whole tile rows";
    ExpectPicture(pages[0], g, CIntPoint(640, 640), 1.0, offset, firstRow);
    EXPECT_EQ(ResidentCompositeTiles(document.get()), 0);
}

TEST_F(PrintCommandsTest, AFailingPageIsReportedAndItsDocumentAborted)
{
    DocumentPtr document = MakePicture(400, 300, 150);
    SetUpPrinter(DMPAPER_LETTER, 75);
    m_shell.m_active = document.get();
    const std::string pdf = Scratch("failed.pdf");
    // No display buffer can be had, so the first band cannot be drawn.
    FreeDisplayBuffer();
    kiln_test::CRefusingHeap::Install();
    kiln_test::CRefusingHeap::RefuseSize(DISPLAY_BUFFER_BYTES);
    Print(pdf);
    const int refusals = kiln_test::CRefusingHeap::Refusals();
    kiln_test::CRefusingHeap::Remove();
    EXPECT_GE(refusals, 1);
    EXPECT_EQ(kiln_test::TestServices().m_systemErrorDialog.m_runs, 1);
    EXPECT_FALSE(Exists(pdf)) << "nothing is handed on as the picture";
    EXPECT_TRUE(w32::PrintJobLog().empty());
    EXPECT_EQ(ResidentCompositeTiles(document.get()), 0);

    // Called on its own, the page's result says it failed.
    DEVMODEA dm;
    {
        const DEVMODEA* kept = static_cast<const DEVMODEA*>(GlobalLock(m_setup.m_devMode));
        dm = *kept;
        GlobalUnlock(m_setup.m_devMode);
    }
    HDC dc = CreateDCA(nullptr, w32::PDF_PRINTER_NAME, nullptr, &dm);
    const std::string direct = Scratch("direct.pdf");
    DOCINFOA info{sizeof(DOCINFOA), "direct", direct.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    CPrintTarget target;
    target.m_dc = dc;
    target.m_dotsPerInch = 75;
    PrintPageEnd end = PrintPageEnd::Printed;
    kiln_test::CRefusingHeap::Install();
    kiln_test::CRefusingHeap::RefuseSize(DISPLAY_BUFFER_BYTES);
    EXPECT_EQ(PrintCompositePage(0, 0, 0, CIntRect(0, 0, 500, 700), 1, 1, target, 150, &end), 0);
    kiln_test::CRefusingHeap::Remove();
    EXPECT_EQ(end, PrintPageEnd::Failed);
    EXPECT_EQ(PrintCompositePage(0, 0, 0, CIntRect(0, 0, 500, 700), 1, 1, target, 150, &end), 1);
    EXPECT_EQ(end, PrintPageEnd::Printed);
    AbortDoc(dc);
    DeleteDC(dc);

    // Without an active document there is nothing to print, and nothing fails.
    m_shell.m_active = nullptr;
    EXPECT_EQ(PrintCompositePage(0, 0, 0, CIntRect(0, 0, 10, 10), 1, 1, target, 150, &end), 1);
}

} // namespace
