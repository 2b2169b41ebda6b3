// The resource pictures as read through the formats' Targa reader (depths, run-length packets,
// both origins, malformed files) and the cache's use counts by string id.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "kiln/testing/files.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/resource_images.h"

using kiln_test::Bytes;
using kiln_test::CScratchFolder;

namespace
{

Bytes Header(int type, int width, int height, int depth, int descriptor, int mapLength = 0,
             int mapBits = 0)
{
    Bytes h(18, 0);
    h[1] = mapLength ? 1 : 0;
    h[2] = static_cast<std::uint8_t>(type);
    kiln_test::PutUInt16At(h, 5, static_cast<std::uint16_t>(mapLength));
    h[7] = static_cast<std::uint8_t>(mapBits);
    kiln_test::PutUInt16At(h, 12, static_cast<std::uint16_t>(width));
    kiln_test::PutUInt16At(h, 14, static_cast<std::uint16_t>(height));
    h[16] = static_cast<std::uint8_t>(depth);
    h[17] = static_cast<std::uint8_t>(descriptor);
    return h;
}

// Blue, green, red, alpha of a pixel.
std::string Pixel(const CRgbaBitmap& picture, int x, int y)
{
    CRgbaBitmap& p = const_cast<CRgbaBitmap&>(picture);
    p.Lock();
    const std::uint8_t* a = p.PixelAddress(CIntPoint(x, y));
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", a[0], a[1], a[2], a[3]);
    p.Unlock();
    return text;
}

std::unique_ptr<CRgbaBitmap> Read(const Bytes& bytes)
{
    CScratchFolder folder("targa-read");
    std::string path = folder / "picture.tga";
    kiln_test::WriteFileBytes(path, bytes);
    return std::unique_ptr<CRgbaBitmap>(ReadResourcePicture(path.c_str()));
}

} // namespace

TEST(ResourcePicture, ReadsBottomUpTrueColourRows)
{
    // 2 x 2, 24-bit, bottom-up: the file's first row is the picture's last.
    Bytes f = Header(2, 2, 2, 24, 0);
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        f.push_back(static_cast<std::uint8_t>(v));
    auto picture = Read(f);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetSize(), CIntPoint(2, 2));
    EXPECT_EQ(Pixel(*picture, 0, 1), "1,2,3,255");
    EXPECT_EQ(Pixel(*picture, 1, 1), "4,5,6,255");
    EXPECT_EQ(Pixel(*picture, 0, 0), "7,8,9,255");
}

TEST(ResourcePicture, ReadsRunLengthGreyAndMappedAndSixteenBitPixels)
{
    // Run-length grey, top-down: a run of three 50s, then one literal 200.
    Bytes grey = Header(11, 4, 1, 8, 0x20);
    for (int v : {0x82, 50, 0x00, 200})
        grey.push_back(static_cast<std::uint8_t>(v));
    auto g = Read(grey);
    ASSERT_TRUE(g);
    EXPECT_EQ(Pixel(*g, 2, 0), "50,50,50,255");
    EXPECT_EQ(Pixel(*g, 3, 0), "200,200,200,255");

    // Colour-mapped with a two-entry 24-bit map.
    Bytes mapped = Header(1, 2, 1, 8, 0x20, 2, 24);
    for (int v : {10, 20, 30, 40, 50, 60, 1, 0})
        mapped.push_back(static_cast<std::uint8_t>(v));
    auto m = Read(mapped);
    ASSERT_TRUE(m);
    EXPECT_EQ(Pixel(*m, 0, 0), "40,50,60,255");
    EXPECT_EQ(Pixel(*m, 1, 0), "10,20,30,255");

    // 16-bit 5-5-5: pure red is 0x7C00.
    Bytes sixteen = Header(2, 1, 1, 16, 0x20);
    sixteen.push_back(0x00);
    sixteen.push_back(0x7C);
    auto s = Read(sixteen);
    ASSERT_TRUE(s);
    EXPECT_EQ(Pixel(*s, 0, 0), "0,0,255,255");
}

TEST(ResourcePicture, RefusesMalformedFiles)
{
    Bytes good = Header(2, 2, 1, 32, 0x20);
    for (int i = 0; i < 8; ++i)
        good.push_back(static_cast<std::uint8_t>(i));
    ASSERT_TRUE(Read(good));

    Bytes noMap = Header(1, 1, 1, 8, 0);
    noMap.push_back(0);
    Bytes indexOutsideMap = Header(1, 1, 1, 8, 0, 1, 24);
    for (int v : {1, 2, 3, 5})
        indexOutsideMap.push_back(static_cast<std::uint8_t>(v));
    Bytes runPastEnd = Header(10, 4, 1, 24, 0);
    runPastEnd.push_back(0x83); // a run packet whose pixel is missing
    // Whole, but wider than a resource picture may be.
    Bytes huge = Header(2, MAX_RESOURCE_PICTURE_SIDE + 1, 1, 24, 0);
    huge.resize(huge.size() + 3 * (MAX_RESOURCE_PICTURE_SIDE + 1), 0);

    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header cut short", kiln_test::Prefix(good, 10)},
        {"pixels cut short", kiln_test::Prefix(good, good.size() - 1)},
        {"unknown image type", Header(7, 1, 1, 24, 0)},
        {"zero width", Header(2, 0, 1, 24, 0)},
        {"too wide", huge},
        {"odd depth", Header(2, 1, 1, 12, 0)},
        {"mapped without a map", noMap},
        {"index outside the map", indexOutsideMap},
        {"run without its pixel", runPastEnd},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Read(c.bytes)) << c.what;
}

TEST(ResourcePicture, WritesWhatItReads)
{
    CScratchFolder folder("targa");
    CRgbaBitmap picture(3, 2);
    ASSERT_TRUE(picture.Fill(10, 20, 30));
    picture.Lock();
    picture.PixelAddress(CIntPoint(2, 1))[0] = 99;
    picture.PixelAddress(CIntPoint(2, 1))[3] = 7;
    picture.Unlock();
    std::string path = folder / "p.tga";
    // A file of the name a fixed temporary name would have had is nobody's temporary.
    ASSERT_TRUE(kiln_test::WriteFileText(path + ".part", "the user's"));
    ASSERT_TRUE(WriteResourcePicture(path.c_str(), picture));
    std::unique_ptr<CRgbaBitmap> back(ReadResourcePicture(path.c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(Pixel(*back, 0, 0), "30,20,10,255");
    EXPECT_EQ(Pixel(*back, 2, 1), "99,20,10,7");
    EXPECT_EQ(kiln_test::ReadFileText(path + ".part"), "the user's");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              2);
    // A folder that does not exist fails and leaves nothing.
    EXPECT_FALSE(WriteResourcePicture((folder / "none/p.tga").c_str(), picture));
}

TEST(ResourceImageCache, SharesOnePictureByStringIdWithAUseCount)
{
    CScratchFolder folder("pictures");
    CRgbaBitmap picture(4, 4);
    picture.Fill(1, 2, 3);
    ASSERT_TRUE(WriteResourcePicture((folder / "ribnew.tga").c_str(), picture));
    SetResourceImageFolder(folder.Path().c_str());

    CRgbaBitmap* first = LoadResourceImage(IDS_PICTURE_RIBBON_NEW);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSize(), CIntPoint(4, 4));
    EXPECT_EQ(LoadResourceImage(IDS_PICTURE_RIBBON_NEW), first);
    EXPECT_EQ(GetResourceImageUseCount(IDS_PICTURE_RIBBON_NEW), 2);
    ReleaseResourceImage(IDS_PICTURE_RIBBON_NEW);
    ReleaseResourceImage(IDS_PICTURE_RIBBON_NEW);
    ReleaseResourceImage(IDS_PICTURE_RIBBON_NEW); // never below zero
    EXPECT_EQ(GetResourceImageUseCount(IDS_PICTURE_RIBBON_NEW), 0);

    // A missing file, a damaged file and an id without a string give null.
    EXPECT_EQ(LoadResourceImage(4151), nullptr);
    kiln_test::WriteFileBytes(folder / "ribsave.tga", Bytes{1, 2, 3});
    EXPECT_EQ(LoadResourceImage(4152), nullptr);
    EXPECT_EQ(LoadResourceImage(99999), nullptr);
    EXPECT_EQ(GetResourceImageUseCount(4152), -1);

    FreeResourceImages();
    EXPECT_EQ(GetResourceImageUseCount(IDS_PICTURE_RIBBON_NEW), -1);
}
