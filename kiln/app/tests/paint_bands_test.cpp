// The grey surround of a small image and what a paint hands to the refresh queue.
#include "kiln/app/paint_bands.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<CIntRect> Bands(const CIntRect& view, CIntPoint size)
{
    CIntRect bands[4];
    const int n = ComputeSurroundBands(view, size, bands);
    return std::vector<CIntRect>(bands, bands + n);
}

TEST(PaintBandsTest, SurroundFramesACentredImage)
{
    struct Case
    {
        CIntRect view;
        CIntPoint size;
        std::vector<CIntRect> bands;
    };
    const Case cases[] = {
        // Smaller both ways: full-width bands above and below, side bands beside the image.
        {CIntRect(15, 15, 315, 215),
         CIntPoint(100, 80),
         {CIntRect(15, 15, 315, 75), CIntRect(15, 155, 315, 215), CIntRect(15, 75, 115, 155),
          CIntRect(215, 75, 315, 155)}},
        // Only narrower: the side bands run the whole height.
        {CIntRect(0, 0, 300, 200),
         CIntPoint(101, 400),
         {CIntRect(0, 0, 99, 200), CIntRect(200, 0, 300, 200)}},
        // Only lower: bands above and below.
        {CIntRect(0, 0, 300, 200),
         CIntPoint(500, 150),
         {CIntRect(0, 0, 300, 25), CIntRect(0, 175, 300, 200)}},
        // The image fills the view: no surround.
        {CIntRect(0, 0, 300, 200), CIntPoint(300, 200), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bands(c.view, c.size), c.bands) << c.view << " " << c.size;
}

TEST(PaintBandsTest, AnUpdateInTheSurroundQueuesNothing)
{
    const CIntRect visible(115, 75, 215, 155);
    struct Case
    {
        CIntRect update;
        CIntRect queued;
    };
    const Case cases[] = {
        {CIntRect(20, 20, 100, 70), CIntRect()},
        {CIntRect(220, 20, 315, 215), CIntRect()},
        // Two pixels short stays out; one pixel short reaches the image through the growth.
        {CIntRect(100, 60, 113, 73), CIntRect()},
        {CIntRect(100, 60, 114, 74), CIntRect()},
        {CIntRect(100, 60, 115, 76), CIntRect(115, 75, 116, 77)},
        {CIntRect(0, 0, 400, 400), visible},
    };
    for (const Case& c : cases)
    {
        const CIntRect r = QueuedPaintRect(c.update, visible);
        if (c.queued.IsEmpty())
        {
            EXPECT_TRUE(r.IsEmpty()) << c.update;
        }
        else
        {
            EXPECT_EQ(r, c.queued) << c.update;
        }
    }
}

} // namespace
