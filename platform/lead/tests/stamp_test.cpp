// The stamp record, and stamps saved into each format and loaded back.

#include <gtest/gtest.h>

#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "platform/lead/tests/lead_test_support.h"

namespace
{

using lead::Bytes;
using lead::Color;
using lead::Image;
using namespace leadtest;

Bytes Of(const std::vector<uint8_t>& v) { return Bytes{v.data(), v.size()}; }

// Left half red, right half blue.
Image Halves(int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (x < width / 2)
                image.pixels.insert(image.pixels.end(), {0, 0, 255});
            else
                image.pixels.insert(image.pixels.end(), {255, 0, 0});
        }
    return image;
}

TEST(StampRecord, RoundTripsAndRefusesDamage)
{
    Image thumbnail = Pattern(40, 30, 20, true);
    std::vector<uint8_t> record = lead::EncodeStamp(thumbnail);
    ASSERT_EQ(record.size(), 14u + 3 * 20 + 40 * 30);
    Image back;
    ASSERT_TRUE(lead::DecodeStamp(Of(record), &back));
    ExpectSamePixels(thumbnail, back);
    Image colour = Pattern(7, 5, 9, false);
    ASSERT_TRUE(lead::DecodeStamp(Of(lead::EncodeStamp(colour)), &back));
    ExpectSamePixels(colour, back);

    struct Case
    {
        const char* name;
        size_t at;
        int value; // -1: drop the last byte, -2: add a byte
    } cases[] = {
        {"signature", 0, 'X'}, {"version", 6, 2},     {"bits", 7, 16},       {"zero width", 8, 0},
        {"width 129", 8, 129}, {"zero height", 10, 0}, {"no palette", 12, 0}, {"short", 0, -1},
        {"long", 0, -2},       {"index beyond the palette", 14 + 60, 20},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bad = record;
        if (c.value == -1)
            bad.pop_back();
        else if (c.value == -2)
            bad.push_back(0);
        else
            bad[c.at] = static_cast<uint8_t>(c.value);
        EXPECT_FALSE(lead::DecodeStamp(Of(bad), &back)) << c.name;
    }
    EXPECT_TRUE(lead::EncodeStamp(Pattern(129, 2, 2, true)).empty());
}

class StampFile : public FileTest
{
protected:
    // The picture saved with a stamp through the entry, as the program's Make Stamps does it.
    std::string SaveWithStamp(const std::string& name, const Image& image, int format)
    {
        std::vector<uint8_t> bmp;
        EXPECT_EQ(lead::WriteBmp(image, {}, &bmp), LEAD_SUCCESS);
        std::string path = Write(name + ".source.bmp", bmp);
        EXPECT_EQ(LeadLoadBitmap(path.c_str(), m_block, 24, LEAD_ORDER_BGR), LEAD_SUCCESS);
        std::string target = PathOf(name);
        EXPECT_EQ(LeadSaveWithStamp(m_block, target.c_str(), format, 20, 100, 100, 8, 1),
                  LEAD_SUCCESS);
        return target;
    }

    void ExpectHalvesStamp(const std::string& path)
    {
        LEADFILEINFO info;
        ASSERT_EQ(LeadFileInfo(path.c_str(), &info), LEAD_SUCCESS);
        EXPECT_TRUE(info.hasStamp);
        ASSERT_EQ(LeadLoadStamp(path.c_str(), m_block), LEAD_SUCCESS);
        LEADBITMAPINFO held;
        ASSERT_EQ(LeadGetBitmapInfo(m_block, &held), LEAD_SUCCESS);
        EXPECT_EQ(held.width, 100);
        EXPECT_EQ(held.height, 50);
        EXPECT_EQ(held.storageBits, 8);
        EXPECT_EQ(held.paletteCount, 2);
        ExpectSamePixels(Halves(100, 50), Held(m_block));
    }
};

TEST_F(StampFile, JpegKeepsItsStampInAnApplicationSegment)
{
    std::string path = SaveWithStamp("background.jp1", Halves(400, 200), LEAD_FORMAT_JPEG);
    ExpectHalvesStamp(path);
    // An ordinary JPEG reader sees the segment and the picture.
    std::vector<uint8_t> file = Read(path);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_save_markers(&cinfo, JPEG_APP0 + 9, 0xFFFF);
    ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
    EXPECT_EQ(cinfo.image_width, 400u);
    ASSERT_TRUE(cinfo.marker_list);
    EXPECT_EQ(cinfo.marker_list->marker, JPEG_APP0 + 9);
    EXPECT_EQ(std::memcmp(cinfo.marker_list->data, "STAMP", 6), 0);
    EXPECT_EQ(cinfo.marker_list->data_length, 14u + 2 * 3 + 100 * 50);
    jpeg_destroy_decompress(&cinfo);
    // The picture itself still loads.
    ASSERT_EQ(LeadLoadBitmap(path.c_str(), m_block, 24, LEAD_ORDER_BGR), LEAD_SUCCESS);
    Image picture = Held(m_block);
    ASSERT_EQ(picture.width, 400);
    // Away from the sharp edge the coding keeps the colours closely.
    for (int x : {10, 150, 250, 390})
    {
        Color expected = Halves(400, 200).At(x, 100), got = picture.At(x, 100);
        EXPECT_NEAR(got.r, expected.r, 8) << x;
        EXPECT_NEAR(got.b, expected.b, 8) << x;
    }
}

TEST_F(StampFile, PngKeepsItsStampInAPrivateChunk)
{
    Image image = Halves(300, 150);
    std::string path = SaveWithStamp("clip.png", image, LEAD_FORMAT_PNG);
    ExpectHalvesStamp(path);
    // libpng's own reader takes the file with the chunk in it, pixel for pixel.
    std::vector<uint8_t> file = Read(path);
    png_image p;
    std::memset(&p, 0, sizeof(p));
    p.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&p, file.data(), file.size()));
    p.format = PNG_FORMAT_BGR;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(p));
    ASSERT_TRUE(png_image_finish_read(&p, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(pixels, image.pixels);
}

TEST_F(StampFile, BmpKeepsItsStampAfterThePixels)
{
    Image image = Halves(200, 100);
    std::string path = SaveWithStamp("clip.bmp", image, LEAD_FORMAT_BMP);
    ExpectHalvesStamp(path);
    ASSERT_EQ(LeadLoadBitmap(path.c_str(), m_block, 24, LEAD_ORDER_BGR), LEAD_SUCCESS);
    ExpectSamePixels(image, Held(m_block));
    std::vector<uint8_t> file = Read(path);
    size_t sizeField = file[2] | (file[3] << 8) | (file[4] << 16) | (static_cast<size_t>(file[5]) << 24);
    EXPECT_EQ(sizeField, file.size()) << "the size field counts the trailer";
}

TEST_F(StampFile, WithoutAStampThePictureIsScaledDown)
{
    std::vector<uint8_t> tga = BuildTga(Halves(300, 120), TgaOptions{});
    std::string path = Write("clip.tga", tga);
    LEADFILEINFO info;
    ASSERT_EQ(LeadFileInfo(path.c_str(), &info), LEAD_SUCCESS);
    EXPECT_FALSE(info.hasStamp);
    ASSERT_EQ(LeadLoadStamp(path.c_str(), m_block), LEAD_SUCCESS);
    LEADBITMAPINFO held;
    ASSERT_EQ(LeadGetBitmapInfo(m_block, &held), LEAD_SUCCESS);
    EXPECT_EQ(held.storageBits, 24);
    ExpectSamePixels(Halves(100, 40), Held(m_block));
}

TEST_F(StampFile, ADamagedStampFallsBackToThePicture)
{
    Image image = Halves(200, 100);
    std::string path = SaveWithStamp("clip.bmp", image, LEAD_FORMAT_BMP);
    std::vector<uint8_t> file = Read(path);
    size_t length = file[file.size() - 12] | (file[file.size() - 11] << 8);
    file[file.size() - 12 - length + 6] = 9; // version
    Write("clip.bmp", file);
    LEADFILEINFO info;
    ASSERT_EQ(LeadFileInfo(path.c_str(), &info), LEAD_SUCCESS);
    EXPECT_FALSE(info.hasStamp);
    ASSERT_EQ(LeadLoadStamp(path.c_str(), m_block), LEAD_SUCCESS);
    LEADBITMAPINFO held;
    LeadGetBitmapInfo(m_block, &held);
    EXPECT_EQ(held.storageBits, 24) << "the scaled picture, not the stamp";
    ExpectSamePixels(Halves(100, 50), Held(m_block));
}

TEST_F(StampFile, SaveArgumentsAreChecked)
{
    std::string path = SaveWithStamp("clip.png", Halves(20, 10), LEAD_FORMAT_PNG);
    std::string target = PathOf("other");
    EXPECT_EQ(LeadSaveWithStamp(m_block, target.c_str(), LEAD_FORMAT_TIFF, 20, 100, 100, 8, 1),
              LEAD_ERROR_FILE_FORMAT);
    EXPECT_EQ(LeadSaveWithStamp(m_block, target.c_str(), LEAD_FORMAT_PNG, 20, 0, 100, 8, 1),
              LEAD_ERROR_INV_PARAMETER);
    EXPECT_EQ(LeadSaveWithStamp(m_block, target.c_str(), LEAD_FORMAT_PNG, 20, 100, 200, 8, 1),
              LEAD_ERROR_INV_PARAMETER);
    EXPECT_EQ(LeadSaveWithStamp(m_block, target.c_str(), LEAD_FORMAT_PNG, 20, 100, 100, 4, 1),
              LEAD_ERROR_INV_PARAMETER);
    EXPECT_EQ(LeadSaveWithStamp(m_block, target.c_str(), LEAD_FORMAT_JPEG, 300, 100, 100, 8, 1),
              LEAD_ERROR_INV_PARAMETER);
    // Without the stamp flag the stamp arguments do not matter and no stamp is written.
    ASSERT_EQ(LeadSaveWithStamp(m_block, target.c_str(), LEAD_FORMAT_PNG, 20, 0, 0, 0, 0),
              LEAD_SUCCESS);
    LEADFILEINFO info;
    ASSERT_EQ(LeadFileInfo(target.c_str(), &info), LEAD_SUCCESS);
    EXPECT_FALSE(info.hasStamp);
    // A 24-bit stamp.
    ASSERT_EQ(LeadSaveWithStamp(m_block, target.c_str(), LEAD_FORMAT_PNG, 20, 10, 10, 24, 1),
              LEAD_SUCCESS);
    ASSERT_EQ(LeadLoadStamp(target.c_str(), m_block), LEAD_SUCCESS);
    LEADBITMAPINFO held;
    LeadGetBitmapInfo(m_block, &held);
    EXPECT_EQ(held.storageBits, 24);
    EXPECT_EQ(held.width, 10);
    EXPECT_EQ(held.height, 5);
    (void)path;
}

} // namespace
