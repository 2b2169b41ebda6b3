// File > New in the running application with the Select Project dialog: a saved project picked
// in the list opens, and a business card found with Browse... opens and prints as its sheet.
#include <gtest/gtest.h>

#include <mfc.h>

#include <cstdint>
#include <string>

#include <win32_harness.h>

#include "app_fixture.h"
#include "editor_test_support.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/project.h"
#include "paperset/resources/resource_ids.h"
#include "platform/win32/testing/pdf_pages.h"

using namespace w32;

namespace
{

using AppSelectProjectTest = editor_test::CAppFixture;

void SaveCard(const std::string& file)
{
    editor_test::CTestHost host;
    SetModelHost(&host);
    CBusinessCardProject card;
    CPaperStyle style;
    style.SetDefaults(RUNTIME_CLASS(CBusinessCardProject));
    card.SetPaperStyle(&style);
    card.CreateDefaultContents();
    BOOL saved = SaveProjectFile(&card, file.c_str());
    SetModelHost(nullptr);
    ASSERT_TRUE(saved);
}

void SaveLetterhead(const std::string& file)
{
    editor_test::CTestHost host;
    SetModelHost(&host);
    CPaperProject set;
    set.SetLetterhead(new CLetterProject());
    CPaperStyle style;
    style.SetDefaults(RUNTIME_CLASS(CPaperProject));
    set.SetPaperStyle(&style);
    set.CreateDefaultContents();
    BOOL saved = SaveProjectFile(&set, file.c_str());
    SetModelHost(nullptr);
    ASSERT_TRUE(saved);
}

TEST_F(AppSelectProjectTest, FileNewOpensTheSavedProjectSelectedInTheList)
{
    std::string first = m_folder.File("Projects/Ppsetry/Alpha.ppz");
    SaveLetterhead(first);
    SaveLetterhead(m_folder.File("Projects/Ppsetry/Beta.ppz"));
    ASSERT_TRUE(Start());
    CProject* started = View()->GetProject();
    ASSERT_NE(started, nullptr);
    // The new project's changes are not kept.
    HarnessQueueMessageBoxAnswer(IDNO);
    QueueStartupChoice();
    std::string caption;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            caption = d.m_caption;
            HarnessPressOk(d.m_hwnd);
        });
    Command(ID_FILE_NEW);
    EXPECT_EQ(caption, "Open Paperset Project");
    EXPECT_EQ(std::string(View()->GetFileName().GetPath()), first);
    ASSERT_NE(View()->GetProject(), nullptr);
    EXPECT_TRUE(View()->GetProject()->IsKindOf(RUNTIME_CLASS(CPaperProject)));
}

TEST_F(AppSelectProjectTest, ABusinessCardFoundWithBrowsePrintsAsASheetOfTenCards)
{
    if (!w32test::HavePdftoppm())
        GTEST_SKIP() << "pdftoppm is not installed";
    std::string file = m_folder.File("Projects/Buscards/card.bus");
    SaveCard(file);
    ASSERT_TRUE(Start());
    HarnessQueueMessageBoxAnswer(IDNO);
    QueueStartupChoice();
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessClickItem(d.m_hwnd, IDC_BROWSE); });
    HarnessQueueDialogScript([file](const HarnessDialog& d) { HarnessFileDialogChoose(d.m_hwnd, file.c_str()); });
    Command(ID_FILE_NEW);
    EXPECT_EQ(std::string(View()->GetFileName().GetPath()), file);
    ASSERT_NE(View()->GetCurrentProjectPage(), nullptr);
    ASSERT_TRUE(View()->GetCurrentProjectPage()->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)));

    std::string path = QueuePrintToPdf("cards.pdf");
    Command(ID_FILE_PRINT);
    auto pages = w32test::RenderPdfPages(path, 72);
    ASSERT_EQ(pages.size(), 1u);
    // Bands of rows with dark ink, separated by blank rows: each of the five rows of cards
    // holds two lines of text.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < pages[0].m_height; ++y)
    {
        bool ink = false;
        for (int x = 0; x < pages[0].m_width && !ink; ++x)
        {
            std::uint32_t p = pages[0].Pixel(x, y);
            ink = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
        }
        if (ink && !inBand)
            ++bands;
        inBand = ink;
    }
    EXPECT_EQ(bands, 10);
}

} // namespace
