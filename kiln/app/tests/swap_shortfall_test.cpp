// The running program when its swap files cannot grow: opening an image, flipping it and the
// render after Invert each end with the swap's own message, once, instead of the system error
// dialog, "Out of memory" or a render retried for ever, and the document stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/codec_test_support.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"

#include "kiln/testing/program_session.h"

namespace
{

constexpr int IMAGE_SIZE = 1500;

// The swap's message when the tiles that found no room are all that is missing.
const std::string SWAP_SHORT =
    "Insufficient Swap disk space to complete operation. An additional 16 K is required";

class SwapShortfallTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override
    {
        // An image of some 400 tile planes under a tile memory of 256 blocks: its tiles go to
        // swap as it is read.
        formats_test::CMemoryImage image(COLOR_MODE_RGB, IMAGE_SIZE, IMAGE_SIZE, 3);
        formats_test::FillPattern(image, false);
        m_image = m_files / "big.png";
        ASSERT_EQ(WriteImageFile(FILE_FORMAT_PNG, m_image.c_str(), image.m_header, &image,
                                 CWriteOptions()),
                  FILE_OK);
        m_memory = MEMORYSTATUS{};
        m_memory.dwLength = sizeof m_memory;
        m_memory.dwTotalPageFile = 8 * 1024 * 1024;
        w32::SetTestMemoryStatus(&m_memory);
        // The system error dialog goes on at once; any other dialog is cancelled.
        w32::HarnessSetDialogHook(
            [](const w32::HarnessDialog& d)
            {
                if (d.m_templateName == "CRASH_DIALOG")
                    w32::HarnessClickItem(d.m_hwnd, IDOK);
                else if (!d.m_isMessageBox)
                    w32::HarnessPressCancel(d.m_hwnd);
            });
    }
    void TearDown() override
    {
        SetSwapSizeLimit(-1);
        w32::SetTestMemoryStatus(nullptr);
        CProgramSessionTest::TearDown();
    }

    // Opens the image with room, and lets its first render and drawing run.
    void OpenWithRoom()
    {
        WhenIdle(
            [this]
            {
                ASSERT_EQ(g_app->OpenDocument(m_image.c_str(), FILE_FORMAT_PNG), 1);
                w32::HarnessAdvanceClock(3000);
                m_before = Pixels();
            });
    }
    // From now on the swap files take only a few more tiles.
    void FillTheSwap()
    {
        WhenIdle([] { SetSwapSizeLimit(GetSwapGrowthBytes() + 10 * TILE_BLOCK_BYTES); });
    }
    // Channel 0 at points spread over the object, brought up to date with room to spare.
    std::vector<int> Pixels()
    {
        SetSwapSizeLimit(-1);
        std::vector<int> values;
        CImageDocument* document = g_app->GetActiveDocument();
        if (!document)
            return values;
        CObjectLayer* object = document->GetComposition()->GetObject(0);
        for (CIntPoint p : {CIntPoint(10, 20), CIntPoint(700, 90), CIntPoint(1400, 1300)})
        {
            const CIntPoint tile(p.x / TILE_SIZE, p.y / TILE_SIZE);
            EXPECT_TRUE(object->UpdateTile(tile, 0, nullptr));
            values.push_back(kiln_test::LevelPixel(object->GetLevel(0), p.x, p.y, 0));
        }
        return values;
    }
    // The document's pixels, then no question about saving it at the exit.
    void NoteAndForget()
    {
        WhenIdle(
            [this]
            {
                m_after = Pixels();
                if (CImageDocument* document = g_app->GetActiveDocument())
                    document->GetComposition()->MarkObjectsModified(0);
            });
    }
    static bool SystemErrorShown()
    {
        const auto& log = w32::HarnessDialogLog();
        return std::any_of(log.begin(), log.end(),
                           [](const w32::HarnessDialogRecord& r)
                           { return r.m_templateName == "CRASH_DIALOG"; });
    }

    MEMORYSTATUS m_memory{};
    std::string m_image;
    std::vector<int> m_before, m_after;
};

TEST_F(SwapShortfallTest, AnImageTheSwapCannotHoldIsNotOpenedAndTheSwapSaysWhy)
{
    int opened = -1;
    WhenIdle(
        [&]
        {
            SetSwapSizeLimit(40 * TILE_BLOCK_BYTES);
            opened = g_app->OpenDocument(m_image.c_str(), FILE_FORMAT_PNG);
            SetSwapSizeLimit(-1);
        });
    NoteDocument();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(m_documents, std::vector<std::string>{"none"});
    EXPECT_EQ(m_boxes, std::vector<std::string>{SWAP_SHORT});
    EXPECT_FALSE(SystemErrorShown());
}

TEST_F(SwapShortfallTest, AFlipTheSwapCannotHoldLeavesTheObjectAsItWasAndTheSwapSaysWhy)
{
    OpenWithRoom();
    FillTheSwap();
    Command(ID_MODIFY_FLIP_HORIZONTAL);
    NoteAndForget();
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(m_before.size(), 3u);
    EXPECT_EQ(m_after, m_before);
    EXPECT_EQ(m_boxes, std::vector<std::string>{SWAP_SHORT});
    EXPECT_FALSE(SystemErrorShown());
}

TEST_F(SwapShortfallTest, ARenderTheSwapCannotHoldStopsTakesTheChangeBackAndTheSwapSaysWhy)
{
    OpenWithRoom();
    FillTheSwap();
    Command(ID_MODIFY_INVERT);
    int steps = 0;
    bool idle = false;
    WhenIdle(
        [&]
        {
            while (!g_app->AreRenderJobsIdle() && steps < 100)
            {
                g_app->StepRenderJobs();
                ++steps;
            }
            idle = g_app->AreRenderJobsIdle() != 0;
        });
    // The timer's work comes back again: program time goes on.
    WhenIdle(
        [&]
        {
            if (idle)
                w32::HarnessAdvanceClock(3000);
        });
    NoteAndForget();
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(idle) << "the render job still retries after " << steps << " steps";
    EXPECT_LT(steps, 100);
    ASSERT_EQ(m_before.size(), 3u);
    EXPECT_EQ(m_after, m_before) << "the inversion that could not be rendered is taken back";
    EXPECT_EQ(m_boxes, std::vector<std::string>{SWAP_SHORT});
    EXPECT_FALSE(SystemErrorShown());
}

TEST_F(SwapShortfallTest, WithRoomTheSameInvertIsRendered)
{
    OpenWithRoom();
    Command(ID_MODIFY_INVERT);
    WhenIdle([] { w32::HarnessAdvanceClock(3000); });
    NoteAndForget();
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(m_before.size(), 3u);
    ASSERT_EQ(m_after.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_after[i], 255 - m_before[i]);
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
