#include "kiln/plugins/host_component_handles.h"
#include "kiln/plugins/host_component_pixels.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/global_memory.h"
#include "kiln/testing/engine_fixture.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tiles/tiled_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

using LevelPtr = std::unique_ptr<CTiledImage>;

class HostComponentTest : public kiln_test::CEngineTest
{
protected:
    LevelPtr MakeLevel(int width, int height, int planes, int mode)
    {
        LevelPtr level(new CTiledImage(width, height, planes, mode, CColor(), 2));
        EXPECT_TRUE(level->IsValid());
        return level;
    }
    // Every pixel's plane p is (x + 10 y + 50 p) & 255.
    static void Paint(CTiledImage* level)
    {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(level->GetWidth()));
        for (int p = 0; p < level->GetPlaneCount(); ++p)
            for (int y = 0; y < level->GetHeight(); ++y)
            {
                for (int x = 0; x < level->GetWidth(); ++x)
                    row[x] = static_cast<std::uint8_t>((x + 10 * y + 50 * p) & 255);
                ASSERT_TRUE(level->PutRow(y, p, row.data()));
            }
    }
    static HostImageFields Fields(CTiledImage* level, int maskFlag, const CIntRect& rect,
                                  int mode = COLOR_MODE_RGB, int planeOffset = 0)
    {
        HostImageFields fields{};
        SetHostImageFields(&fields, level, maskFlag, rect, 6, mode, planeOffset, 72);
        return fields;
    }
};

TEST_F(HostComponentTest, TheFilterRectangleIsClippedToTheLevel)
{
    LevelPtr level = MakeLevel(100, 50, 3, COLOR_MODE_RGB);
    HostImageFields fields = Fields(level.get(), 1, CIntRect(-10, 20, 300, 80));
    EXPECT_EQ(fields.filterRect, CIntRect(0, 20, 100, 50));
    EXPECT_EQ(fields.historyPosition, 6);
    EXPECT_EQ(fields.resolution, 72);
}

TEST_F(HostComponentTest, RectanglesAreMovedAndClippedToTheFilterRectangle)
{
    LevelPtr level = MakeLevel(300, 200, 3, COLOR_MODE_RGB);
    struct Case
    {
        int maskFlag;
        CIntRect asked;
        CIntRect clipped;
    };
    const Case cases[] = {
        {0, CIntRect(10, 10, 20, 12), CIntRect(10, 10, 20, 12)},
        {0, CIntRect(0, 0, 20, 12), CIntRect(10, 5, 20, 12)},     // clipped, not moved
        {1, CIntRect(0, 0, 20, 12), CIntRect(10, 5, 30, 17)},     // relative to the filter rect
        {1, CIntRect(-5, -5, 500, 500), CIntRect(10, 5, 110, 105)},
        {0, CIntRect(200, 150, 250, 180), CIntRect()},            // outside: nothing
        {0, CIntRect(20, 20, 10, 30), CIntRect()},                // reversed
        {1, CIntRect(0x7FFFFFF0, 0, 0x7FFFFFFF, 10), CIntRect()}, // would overflow when moved
        {1, CIntRect(-0x7FFFFFFF - 1, -0x7FFFFFFF - 1, 0x7FFFFFFF, 0x7FFFFFFF),
         CIntRect(10, 5, 110, 105)},
    };
    HostImageFields fields = Fields(level.get(), 0, CIntRect(10, 5, 110, 105));
    for (const Case& c : cases)
    {
        fields.maskFlag = c.maskFlag;
        EXPECT_EQ(ClipHostRect(fields, c.asked.left, c.asked.top, c.asked.right, c.asked.bottom),
                  c.clipped)
            << c.asked;
    }
}

TEST_F(HostComponentTest, PlanesMustLieInTheLevelAfterTheOffset)
{
    LevelPtr level = MakeLevel(10, 10, 4, COLOR_MODE_CMYK);
    HostImageFields fields = Fields(level.get(), 0, level->GetPixelRect(), COLOR_MODE_CMYK);
    std::int32_t planes = 0;
    EXPECT_TRUE(HostPlanesValid(fields, 0, 3, &planes));
    EXPECT_EQ(planes, 4);
    EXPECT_FALSE(HostPlanesValid(fields, 0, 4, &planes));
    EXPECT_FALSE(HostPlanesValid(fields, 2, 1, &planes));
    EXPECT_FALSE(HostPlanesValid(fields, -1, 1, &planes));
    EXPECT_FALSE(HostPlanesValid(fields, 0, 0x7FFFFFFF, &planes));
    fields.planeOffset = 3;
    EXPECT_TRUE(HostPlanesValid(fields, 0, 0, &planes));
    EXPECT_EQ(planes, 1);
    EXPECT_FALSE(HostPlanesValid(fields, 0, 1, &planes));
}

TEST_F(HostComponentTest, RowsGoBothWaysAndStampTheTilesTheyTouch)
{
    LevelPtr level = MakeLevel(300, 200, 3, COLOR_MODE_RGB);
    Paint(level.get());
    HostImageFields fields = Fields(level.get(), 1, CIntRect(120, 100, 250, 200));
    const CIntRect clipped = ClipHostRect(fields, 5, 2, 15, 4); // (125, 102)-(135, 104)
    ASSERT_EQ(clipped, CIntRect(125, 102, 135, 104));
    const std::int64_t rowBytes = 40; // wider than the 30 bytes a row needs
    std::vector<std::uint8_t> block(static_cast<std::size_t>(HostBlockBytes(2, rowBytes, 30)));
    ASSERT_TRUE(ReadHostPixelRows(fields, clipped, 1, 2, block.data(), rowBytes));
    EXPECT_EQ(block[0], (125 + 1020 + 50) & 255);       // (125, 102) plane 1
    EXPECT_EQ(block[1], (125 + 1020 + 100) & 255);      // plane 2
    EXPECT_EQ(block[40 + 2 * 9], (134 + 1030 + 50) & 255); // (134, 103) plane 1

    for (std::uint8_t& b : block)
        b = 7;
    ASSERT_TRUE(WriteHostPixelRows(fields, clipped, 1, 2, block.data(), rowBytes));
    EXPECT_EQ(kiln_test::LevelPixel(level.get(), 130, 103, 2), 7);
    EXPECT_EQ(kiln_test::LevelPixel(level.get(), 130, 103, 0), (130 + 1030) & 255);
    EXPECT_EQ(kiln_test::LevelPixel(level.get(), 135, 103, 1), (135 + 1030 + 50) & 255);

    level->ClearStamps();
    StampHostRect(fields, clipped);
    EXPECT_EQ(level->GetTileStampAt(0, 0), 7);
    EXPECT_EQ(level->GetTileStampAt(1, 0), 7);
    EXPECT_EQ(level->GetTileStampAt(2, 0), 0);
    EXPECT_EQ(level->GetTileStampAt(0, 1), 0);
    // An empty rectangle touches no tile, not even the one at its corner.
    level->ClearStamps();
    StampHostRect(fields, CIntRect());
    EXPECT_EQ(level->GetTileStampAt(0, 0), 0);

    StampAllHostTiles(fields);
    for (int row = 0; row < level->GetTileRows(); ++row)
        for (int column = 0; column < level->GetTileColumns(); ++column)
            EXPECT_EQ(level->GetTileStampAt(column, row), 7);
}

TEST_F(HostComponentTest, MaskRowsComeFromTheSelectionMask)
{
    LevelPtr level = MakeLevel(20, 4, 1, COLOR_MODE_GRAY);
    ASSERT_TRUE(level->GetTileStack(0, 0)->EnsureMaskPlane(128));
    HostImageFields fields = Fields(level.get(), 1, CIntRect(2, 1, 12, 3), COLOR_MODE_GRAY);
    const CIntRect clipped = ClipHostRect(fields, 0, 0, 10, 2);
    std::vector<std::uint8_t> block(20, 0);
    ASSERT_TRUE(ReadHostMaskRows(fields, clipped, block.data()));
    EXPECT_EQ(block, std::vector<std::uint8_t>(20, 128));
}

TEST_F(HostComponentTest, BlockSizesAreSixtyFourBit)
{
    EXPECT_EQ(HostBlockBytes(2, 30, 30), 60);
    EXPECT_EQ(HostBlockBytes(0, 30, 30), 0);
    EXPECT_EQ(HostBlockBytes(3, 40, 30), 110);
    EXPECT_EQ(HostBlockBytes(70000, 70000 * 4, 70000 * 4), std::int64_t{70000} * 70000 * 4);
    EXPECT_EQ(HostBlockBytes(2, -1, 30), -1);
}

TEST_F(HostComponentTest, ImageInfoDescribesTheModesItKnows)
{
    LevelPtr level = MakeLevel(300, 200, 4, COLOR_MODE_CMYK);
    struct Case
    {
        int mode;
        int maskFlag;
        std::int16_t channels; // -1: the three fields left as they were
        int width;
        int height;
    };
    const Case cases[] = {
        {COLOR_MODE_RGB, 0, 3, 300, 200},
        {COLOR_MODE_CMYK, 0, 4, 300, 200},
        {COLOR_MODE_GRAY, 1, 1, 90, 80},
        {COLOR_MODE_INDEXED, 0, -1, 300, 200},
    };
    for (const Case& c : cases)
    {
        HostImageFields fields = Fields(level.get(), c.maskFlag, CIntRect(10, 20, 100, 100),
                                        c.mode);
        HostImageInfo info;
        std::memset(&info, 0xAB, sizeof(info));
        FillHostImageInfo(fields, &info);
        EXPECT_EQ(info.callerField, static_cast<std::int32_t>(0xABABABABu));
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.horizontalResolution, 72);
        EXPECT_EQ(info.verticalResolution, 72);
        if (c.channels < 0)
        {
            EXPECT_EQ(info.channels, static_cast<std::int16_t>(0xABAB));
            EXPECT_EQ(info.bitsPerChannel, static_cast<std::int16_t>(0xABAB));
            EXPECT_EQ(info.channelsAgain, static_cast<std::int16_t>(0xABAB));
        }
        else
        {
            EXPECT_EQ(info.channels, c.channels);
            EXPECT_EQ(info.bitsPerChannel, 8);
            EXPECT_EQ(info.channelsAgain, c.channels);
        }
        EXPECT_EQ(info.zero[0], 0);
        EXPECT_EQ(info.zero[1], 0);
    }
}

TEST_F(HostComponentTest, HandlesAreMovableCountedBlocks)
{
    const std::int32_t live = g_liveGlobalHandles;
    HGLOBAL handle = HostNewHandleClear(16);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(g_liveGlobalHandles, live + 1);
    EXPECT_EQ(HostGetHandleSize(handle), 16);
    auto* bytes = static_cast<std::uint8_t*>(HostLockHandle(handle));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[15], 0);
    bytes[0] = 9;
    HostUnlockHandle(handle);
    EXPECT_EQ(HostSetHandleSize(handle, 64), 1);
    EXPECT_EQ(HostGetHandleSize(handle), 64);
    bytes = static_cast<std::uint8_t*>(HostLockHandle(handle));
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[63], 0); // grown bytes are zero
    HostUnlockHandle(handle);
    EXPECT_EQ(HostSetHandleSize(handle, -1), 0);
    EXPECT_EQ(HostSetHandleSize(nullptr, 4), 0);
    HostDisposeHandle(handle);
    HostDisposeHandle(nullptr);
    EXPECT_EQ(g_liveGlobalHandles, live);
    EXPECT_EQ(HostNewHandle(-5), nullptr);
}

TEST_F(HostComponentTest, TestAbortIsZeroWhenTheRunMayNotBeInterrupted)
{
    kiln_test::CTestProgress& progress = kiln_test::TestServices().m_progress;
    progress.m_stopFromPoll = 1; // the user asks to stop at every poll
    CHostProgress& host = GetHostProgress();
    host.SetOptions(true, false);
    EXPECT_EQ(host.TestAbort(), 0);
    host.Progress(0, 10);
    host.Progress(5, 10);
    EXPECT_EQ(host.TestAbort(), 0);
    EXPECT_EQ(progress.m_polls, 0);
    host.End();

    host.SetOptions(true, true);
    EXPECT_EQ(host.TestAbort(), 1);
    EXPECT_TRUE(host.IsStopRequested());
    host.SetOptions(false, false);
}

TEST_F(HostComponentTest, ProgressOpensOnceAndStepsForwardOnly)
{
    kiln_test::CTestProgress& progress = kiln_test::TestServices().m_progress;
    CHostProgress& host = GetHostProgress();
    host.SetOptions(false, false);
    host.Progress(1, 10); // reporting off: nothing
    EXPECT_EQ(progress.m_begins, 0);
    host.End();
    EXPECT_EQ(progress.m_ends, 0); // no level of its own to close

    host.SetOptions(true, false);
    host.Progress(0, 10);
    EXPECT_EQ(progress.m_begins, 1);
    EXPECT_EQ(progress.m_lastTotal, 10);
    host.Progress(4, 10);
    host.Progress(2, 10);
    EXPECT_EQ(progress.m_steps, 4);
    EXPECT_EQ(host.GetStepCount(), 4);
    host.End();
    EXPECT_EQ(progress.m_ends, 1);
    EXPECT_TRUE(host.IsStarted()); // End leaves the run's state
    host.SetOptions(false, false);
}

} // namespace
