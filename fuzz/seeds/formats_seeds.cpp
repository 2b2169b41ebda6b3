// Writes the image readers' seed inputs with kiln's own writers: every colour mode and layout
// each writer makes, small.
#include "fuzz/seeds/seed_writer.h"
#include "kiln/app/batch_services.h"
#include "kiln/color/color_modes.h"
#include "kiln/formats/codecs.h"
#include "kiln/testing/codec_test_support.h"
#include "kiln/formats/tests/photocd_test_writer.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using formats_test::CMemoryImage;

struct CSeed
{
    const char* target;
    const char* file;
    int format;
    int mode;
    int planes;
    void (*options)(CWriteOptions&);
    int colors = 0; // indexes below this; 0: 16 for indexed images
};

void Write(const CSeed& seed)
{
    CMemoryImage image(seed.mode, 19, 11, seed.planes);
    int colors = seed.colors ? seed.colors : seed.mode == COLOR_MODE_INDEXED ? 16 : 256;
    formats_test::FillPattern(image, seed.format == 9, colors);
    CColorTable table;
    table.SetCube666();
    if (seed.mode == COLOR_MODE_INDEXED)
        image.SetTable(table);
    CWriteOptions options;
    if (seed.options)
        seed.options(options);
    std::string path = fuzz::SeedPath(seed.target, seed.file);
    std::filesystem::remove(path);
    if (WriteImageFile(seed.format, path.c_str(), image.m_header, &image, options) != FILE_OK)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// Layouts kiln's writers never make but other programs do: a run-length BMP, a
// bottom-origin Targa and a GIF89a with a comment and a transparent index.
void WriteBytes(const char* target, const char* file, const std::vector<unsigned char>& bytes)
{
    std::string path = fuzz::SeedPath(target, file);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        std::exit(1);
    std::fclose(out);
}

void ForeignSeeds()
{
    std::vector<unsigned char> rle = {'B', 'M', 90, 0, 0, 0, 0, 0, 0, 0, 74, 0, 0, 0, 40, 0, 0, 0,
                                      6, 0, 0, 0, 3, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0, 16, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        rle.insert(rle.end(), {static_cast<unsigned char>(i * 40), 0, 0, 0});
    rle.insert(rle.end(), {3, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 1, 2, 4, 0, 1});
    WriteBytes("bmp_reader", "rle8.bmp", rle);
    std::vector<unsigned char> tga(18, 0);
    tga[2] = 10; // run-length true colour, bottom origin, 16 bits
    tga[12] = 3;
    tga[14] = 2;
    tga[16] = 16;
    tga.insert(tga.end(), {0x83, 0x00, 0x7C, 0x01, 0xFF, 0x7F, 0x00, 0x00});
    WriteBytes("targa_reader", "rle16-bottom.tga", tga);
    WriteBytes("gif_reader", "transparent89a.gif",
               {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x81, 0, 0, 10, 20, 30, 40, 50, 60,
                70, 80, 90, 100, 110, 120, 0x21, 0xFE, 2, 'h', 'i', 0, 0x21, 0xF9, 4, 1, 0, 0,
                1, 0, 0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 3, 0x44, 0x32, 0x05, 0, 0x3B});
}

// Photo CD packs as the fuzz target takes them: the resolution byte, then either the whole
// file or the attribute byte and the file from the 4Base header on (the target makes the rest).
void PhotoCdSeeds()
{
    using namespace formats_test;
    CPcdFile f;
    f.m_highest = 2;
    for (int l = 0; l < 3; ++l)
        for (int p = 0; p < 3; ++p)
            for (std::size_t i = 0; i < f.m_levels[l].m_planes[p].size(); ++i)
                f.m_levels[l].m_planes[p][i] = static_cast<unsigned char>(i * 7 + p * 50);
    for (CPcdResidual* r : {&f.m_residual4, &f.m_residual16})
        for (int p = 0; p < 3; ++p)
            for (int x = 0; x < r->Width(p); ++x)
                r->At(p, x, 1) = static_cast<std::int8_t>(x % 31 - 16);
    std::vector<unsigned char> pack = BuildPhotoCd(f);
    std::vector<unsigned char> whole = {0x81};
    whole.insert(whole.end(), pack.begin(), pack.begin() + 22 * PCD_SECTOR);
    WriteBytes("photocd_reader", "base16-whole.bin", whole);
    std::size_t from = static_cast<std::size_t>(PCD_4BASE_SECTOR) * PCD_SECTOR;
    std::vector<unsigned char> sixteen = {5, 0x08};
    sixteen.insert(sixteen.end(), pack.begin() + static_cast<long>(from), pack.end());
    WriteBytes("photocd_reader", "16base.bin", sixteen);
    f.m_highest = 1;
    f.m_turns = 1;
    pack = BuildPhotoCd(f);
    std::vector<unsigned char> four = {4, 0x05};
    four.insert(four.end(), pack.begin() + static_cast<long>(from), pack.end());
    WriteBytes("photocd_reader", "4base-turned.bin", four);
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    InstallBatchServices();
    const CSeed seeds[] = {
        {"bmp_reader", "rgb.bmp", 1, COLOR_MODE_RGB, 3, nullptr},
        {"bmp_reader", "rgba.bmp", 1, COLOR_MODE_RGB, 4, nullptr},
        {"bmp_reader", "indexed.bmp", 1, COLOR_MODE_INDEXED, 1, nullptr},
        {"targa_reader", "rgb.tga", 6, COLOR_MODE_RGB, 3, nullptr},
        {"targa_reader", "rgba-rle.tga", 6, COLOR_MODE_RGB, 4, [](CWriteOptions& o) { o.m_rle = 1; }},
        {"targa_reader", "gray-rle.tga", 6, COLOR_MODE_GRAY, 1, [](CWriteOptions& o) { o.m_rle = 1; }},
        {"targa_reader", "indexed.tga", 6, COLOR_MODE_INDEXED, 1, nullptr},
        {"png_reader", "rgb.png", 13, COLOR_MODE_RGB, 3, nullptr},
        {"png_reader", "rgba-adam7.png", 13, COLOR_MODE_RGB, 4, [](CWriteOptions& o) { o.m_interlace = 1; }},
        {"png_reader", "gray-alpha.png", 13, COLOR_MODE_GRAY, 2, nullptr},
        {"png_reader", "indexed-adam7.png", 13, COLOR_MODE_INDEXED, 1, [](CWriteOptions& o) { o.m_interlace = 1; }},
        {"jpeg_reader", "rgb.jpg", 9, COLOR_MODE_RGB, 3, nullptr},
        {"jpeg_reader", "gray-progressive.jpg", 9, COLOR_MODE_GRAY, 1, [](CWriteOptions& o) { o.m_progressive = 1; }},
        {"jpeg_reader", "cmyk.jpg", 9, COLOR_MODE_CMYK, 4, nullptr},
        {"tiff_reader", "rgb-lzw.tif", 7, COLOR_MODE_RGB, 3, nullptr},
        {"tiff_reader", "cmyk-tiled.tif", 7, COLOR_MODE_CMYK, 5, [](CWriteOptions& o) { o.m_tiffTiled = 1; o.m_tiffCompression = TIFF_PACK_DEFLATE; }},
        {"tiff_reader", "gray-packbits.tif", 7, COLOR_MODE_GRAY, 1, [](CWriteOptions& o) { o.m_tiffCompression = TIFF_PACK_PACKBITS; }},
        {"tiff_reader", "indexed.tif", 7, COLOR_MODE_INDEXED, 1, [](CWriteOptions& o) { o.m_tiffCompression = TIFF_PACK_NONE; }},
        {"tiff_reader", "rgba-assoc-big.tif", 7, COLOR_MODE_RGB, 4, [](CWriteOptions& o) { o.m_associatedAlpha = 1; o.m_bigTiff = 1; }},
        {"gif_reader", "indexed8.gif", 8, COLOR_MODE_INDEXED, 1, [](CWriteOptions& o) { o.m_gifBits = 8; }, 256},
        {"gif_reader", "indexed1-interlaced.gif", 8, COLOR_MODE_INDEXED, 1, [](CWriteOptions& o) { o.m_gifBits = 1; o.m_interlace = 1; }, 2},
        {"gif_reader", "indexed4.gif", 8, COLOR_MODE_INDEXED, 1, [](CWriteOptions& o) { o.m_gifBits = 4; }},
        {"gif_reader", "gray-interlaced.gif", 8, COLOR_MODE_GRAY, 1, [](CWriteOptions& o) { o.m_interlace = 1; }},
        {"psd_reader", "rgb-raw.psd", 23, COLOR_MODE_RGB, 3, nullptr},
        {"psd_reader", "rgba-rle.psd", 23, COLOR_MODE_RGB, 4, [](CWriteOptions& o) { o.m_rle = 1; }},
        {"psd_reader", "cmyk-rle.psd", 23, COLOR_MODE_CMYK, 5, [](CWriteOptions& o) { o.m_rle = 1; }},
        {"psd_reader", "gray.psd", 23, COLOR_MODE_GRAY, 1, nullptr},
        {"psd_reader", "indexed-rle.psd", 23, COLOR_MODE_INDEXED, 1, [](CWriteOptions& o) { o.m_rle = 1; }},
        {"pict_reader", "rgb32.pct", 5, COLOR_MODE_RGB, 3, nullptr},
        {"pict_reader", "indexed8.pct", 5, COLOR_MODE_INDEXED, 1, nullptr},
        {"pict_reader", "gray8.pct", 5, COLOR_MODE_GRAY, 1, nullptr},
        {"scitex_reader", "cmyk.sct", 11, COLOR_MODE_CMYK, 4, nullptr},
        {"scitex_reader", "gray.sct", 11, COLOR_MODE_GRAY, 1, nullptr},
        {"eps_reader", "rgb.eps", 3, COLOR_MODE_RGB, 3, nullptr},
        {"eps_reader", "cmyk-hex.eps", 3, COLOR_MODE_CMYK, 4, [](CWriteOptions& o) { o.m_epsBinary = 0; }},
        {"eps_reader", "gray.eps", 3, COLOR_MODE_GRAY, 1, nullptr},
    };
    for (const CSeed& seed : seeds)
        Write(seed);
    ForeignSeeds();
    PhotoCdSeeds();
    return 0;
}
