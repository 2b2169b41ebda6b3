// Small files of every reader, mutated many times over: each must give a code or a picture,
// never a fault. The same files seed the fuzz targets (written when LEAD_SEED_FOLDER is set).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <jpeglib.h>
#include <tiffio.h>
#include <unistd.h>

#include "platform/lead/tests/picture_builders.h"

namespace
{

using lead::Image;
using namespace leadtest;

struct Seed
{
    std::string target; // fuzz target name
    std::string name;
    int format;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> TiffFile(const Image& image, uint16_t compression, bool palette)
{
    std::string path = std::string(TEST_BINARY_DIR) + "/seed-" + std::to_string(getpid()) + ".tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    EXPECT_TRUE(tif);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, palette ? 1 : 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 3);
    std::vector<uint16_t> map(256, 0);
    for (int i = 0; i < 256; ++i)
        map[i] = static_cast<uint16_t>(i * 257);
    if (palette)
        TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
    for (int y = 0; y < image.height; ++y)
    {
        std::vector<uint8_t> row;
        for (int x = 0; x < image.width; ++x)
        {
            lead::Color c = image.At(x, y);
            if (palette)
                row.push_back(c.g);
            else
                row.insert(row.end(), {c.r, c.g, c.b});
        }
        TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    }
    TIFFClose(tif);
    std::vector<uint8_t> out;
    EXPECT_EQ(lead::ReadWholeFile(path.c_str(), &out), LEAD_SUCCESS);
    std::remove(path.c_str());
    return out;
}

std::vector<Seed> Seeds()
{
    std::vector<Seed> seeds;
    Image palette = Pattern(9, 6, 12, true);
    Image sixteen = Pattern(9, 6, 16, true);
    Image colour = Pattern(9, 6, 20, false);
    Image thumbnail = Pattern(4, 2, 3, true);
    std::vector<uint8_t> stamp = lead::EncodeStamp(thumbnail);
    auto add = [&](const std::string& target, const std::string& name, int format,
                   std::vector<uint8_t> bytes) {
        seeds.push_back(Seed{target, name, format, std::move(bytes)});
    };
    std::vector<uint8_t> out;
    lead::WriteBmp(palette, stamp, &out);
    add("lead_bmp", "palette-stamp.bmp", LEAD_FORMAT_BMP, out);
    add("lead_bmp", "mono.bmp", LEAD_FORMAT_BMP, BuildBmp(Pattern(9, 6, 2, true), BmpOptions{1}));
    add("lead_bmp", "rle4.bmp", LEAD_FORMAT_BMP, BuildBmp(sixteen, BmpOptions{4, 40, false, true}));
    add("lead_bmp", "rle8.bmp", LEAD_FORMAT_BMP, BuildBmp(palette, BmpOptions{8, 40, false, true}));
    add("lead_bmp", "os2.bmp", LEAD_FORMAT_BMP, BuildBmp(palette, BmpOptions{8, 12}));
    add("lead_bmp", "565.bmp", LEAD_FORMAT_BMP,
        BuildBmp(colour, BmpOptions{16, 40, false, false, true}));
    add("lead_bmp", "masks-v5-top-down.bmp", LEAD_FORMAT_BMP,
        BuildBmp(colour, BmpOptions{32, 124, true, false, true}));
    add("lead_tga", "mapped.tga", LEAD_FORMAT_TGA, BuildTga(palette, TgaOptions{1, 8, false, false, 2}));
    add("lead_tga", "rle-24-top.tga", LEAD_FORMAT_TGA, BuildTga(colour, TgaOptions{10, 24, true}));
    add("lead_tga", "rle-grey.tga", LEAD_FORMAT_TGA, BuildTga(colour, TgaOptions{11, 8}));
    add("lead_tga", "16-right-to-left.tga", LEAD_FORMAT_TGA,
        BuildTga(colour, TgaOptions{2, 16, false, true}));
    add("lead_pcx", "mono.pcx", LEAD_FORMAT_PCX, BuildPcx(Pattern(9, 6, 2, true), PcxOptions{1, 1}));
    add("lead_pcx", "planes-16.pcx", LEAD_FORMAT_PCX, BuildPcx(sixteen, PcxOptions{1, 4}));
    add("lead_pcx", "palette-256.pcx", LEAD_FORMAT_PCX, BuildPcx(palette, PcxOptions{8, 1}));
    add("lead_pcx", "true-colour.pcx", LEAD_FORMAT_PCX, BuildPcx(colour, PcxOptions{8, 3}));
    lead::WriteJpeg(colour, 80, stamp, &out);
    add("lead_jpeg", "colour-stamp.jpg", LEAD_FORMAT_JPEG, out);
    lead::WriteJpeg(palette, 50, {}, &out);
    add("lead_jpeg", "plain.jpg", LEAD_FORMAT_JPEG, out);
    lead::WritePng(palette, stamp, &out);
    add("lead_png", "palette-stamp.png", LEAD_FORMAT_PNG, out);
    lead::WritePng(colour, {}, &out);
    add("lead_png", "colour.png", LEAD_FORMAT_PNG, out);
    add("lead_tiff", "lzw.tif", LEAD_FORMAT_TIFF, TiffFile(colour, COMPRESSION_LZW, false));
    add("lead_tiff", "palette-packbits.tif", LEAD_FORMAT_TIFF,
        TiffFile(colour, COMPRESSION_PACKBITS, true));
    add("lead_tiff", "deflate.tif", LEAD_FORMAT_TIFF,
        TiffFile(colour, COMPRESSION_ADOBE_DEFLATE, false));
    return seeds;
}

TEST(Hostile, MutatedFilesNeverFault)
{
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (const Seed& seed : Seeds())
    {
        Image image;
        lead::Info info;
        ASSERT_EQ(lead::ReadPicture(lead::Bytes{seed.bytes.data(), seed.bytes.size()}, &info, &image),
                  LEAD_SUCCESS)
            << seed.name;
        EXPECT_EQ(info.format, seed.format) << seed.name;
        for (int round = 0; round < 300; ++round)
        {
            std::vector<uint8_t> bytes = seed.bytes;
            int changes = 1 + static_cast<int>(next() % 4);
            for (int i = 0; i < changes; ++i)
            {
                size_t at = next() % bytes.size();
                // Mostly the header, where the sizes and counts are.
                if (next() % 2)
                    at %= std::min<size_t>(bytes.size(), 64);
                uint32_t kind = next() % 4;
                if (kind == 0)
                    bytes[at] = static_cast<uint8_t>(next());
                else if (kind == 1)
                    bytes[at] = 0xFF;
                else if (kind == 2)
                    bytes[at] = 0;
                else
                    bytes.resize(at + 1);
            }
            lead::ExerciseReader(seed.format, lead::Bytes{bytes.data(), bytes.size()});
        }
    }
}

// A progressive JPEG of libjpeg's with as many scans as a valid script allows: every
// coefficient of every component refined bit by bit, 2,090 scans that draw no warning.
std::vector<uint8_t> JpegOfEveryScan(const Image& image)
{
    std::vector<jpeg_scan_info> scans;
    auto add = [&](int comps, int comp, int from, int to, int ah, int al)
    {
        jpeg_scan_info scan{};
        scan.comps_in_scan = comps;
        for (int i = 0; i < comps; ++i)
            scan.component_index[i] = comps == 1 ? comp : i;
        scan.Ss = from;
        scan.Se = to;
        scan.Ah = ah;
        scan.Al = al;
        scans.push_back(scan);
    };
    add(3, 0, 0, 0, 0, 10);
    for (int al = 9; al >= 0; --al)
        add(3, 0, 0, 0, al + 1, al);
    for (int comp = 0; comp < 3; ++comp)
        for (int k = 1; k < 64; ++k)
        {
            add(1, comp, k, k, 0, 10);
            for (int al = 9; al >= 0; --al)
                add(1, comp, k, k, al + 1, al);
        }
    return LibJpegFile(
        image.width, image.height, 3, JCS_EXT_BGR, [&](int y) { return image.Row(y); },
        [&](jpeg_compress_struct& cinfo)
        {
            cinfo.scan_info = scans.data();
            cinfo.num_scans = static_cast<int>(scans.size());
        });
}

TEST(Hostile, ProgressiveJpegsOfThousandsOfScansAreRefused)
{
    Image colour = Pattern(16, 8, 20, false);
    std::vector<uint8_t> file = JpegOfEveryScan(colour);
    lead::Info info;
    Image image;
    EXPECT_EQ(lead::ReadJpeg(lead::Bytes{file.data(), file.size()}, &info, &image),
              LEAD_ERROR_BAD_DATA);
    // An ordinary progressive file still reads.
    std::vector<uint8_t> plain = LibJpegFile(
        16, 8, 3, JCS_EXT_BGR, [&](int y) { return colour.Row(y); },
        [](jpeg_compress_struct& cinfo) { jpeg_simple_progression(&cinfo); });
    EXPECT_EQ(lead::ReadJpeg(lead::Bytes{plain.data(), plain.size()}, &info, &image), LEAD_SUCCESS);
}

TEST(Hostile, SeedsForTheFuzzTargets)
{
    const char* folder = std::getenv("LEAD_SEED_FOLDER");
    if (!folder)
        GTEST_SKIP() << "LEAD_SEED_FOLDER names the fuzz corpus folder to write";
    for (const Seed& seed : Seeds())
    {
        std::filesystem::path dir = std::filesystem::path(folder) / seed.target;
        std::filesystem::create_directories(dir);
        FILE* f = std::fopen((dir / seed.name).c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(seed.bytes.data(), 1, seed.bytes.size(), f);
        std::fclose(f);
    }
}

} // namespace
