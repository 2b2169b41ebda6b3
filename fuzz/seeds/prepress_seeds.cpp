// Writes the prepress readers' seed inputs with kiln's own writers: every colour mode and layout
// each writer makes, small.
#include "fuzz/seeds/seed_writer.h"
#include "kiln/app/batch_services.h"
#include "kiln/color/color_modes.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/tests/codec_test_support.h"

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
    int colors = 256;
};

void Write(const CSeed& seed)
{
    CMemoryImage image(seed.mode, 19, 11, seed.planes);
    formats_test::FillPattern(image, false, seed.colors);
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

void WriteBytes(const char* target, const char* file, const std::vector<unsigned char>& bytes)
{
    std::string path = fuzz::SeedPath(target, file);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        std::exit(1);
    std::fclose(out);
}

// Layouts our writers never make: a GIF89a with a transparent index and a comment.
void ForeignSeeds()
{
    WriteBytes("gif_reader", "transparent89a.gif",
               {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x81, 0, 0, 10, 20, 30, 40, 50, 60,
                70, 80, 90, 100, 110, 120, 0x21, 0xFE, 2, 'h', 'i', 0, 0x21, 0xF9, 4, 1, 0, 0,
                1, 0, 0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 3, 0x44, 0x32, 0x05, 0, 0x3B});
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    InstallBatchServices();
    const CSeed seeds[] = {
        {"gif_reader", "indexed8.gif", FILE_FORMAT_GIF, COLOR_MODE_INDEXED, 1, nullptr},
        {"gif_reader", "indexed1-interlaced.gif", FILE_FORMAT_GIF, COLOR_MODE_INDEXED, 1,
         [](CWriteOptions& o) { o.m_gifBits = 1; o.m_interlace = 1; }, 2},
        {"gif_reader", "indexed4.gif", FILE_FORMAT_GIF, COLOR_MODE_INDEXED, 1,
         [](CWriteOptions& o) { o.m_gifBits = 4; }, 16},
        {"gif_reader", "gray-interlaced.gif", FILE_FORMAT_GIF, COLOR_MODE_GRAY, 1,
         [](CWriteOptions& o) { o.m_interlace = 1; }},
        {"psd_reader", "rgb-raw.psd", FILE_FORMAT_PHOTOSHOP, COLOR_MODE_RGB, 3, nullptr},
        {"psd_reader", "rgba-rle.psd", FILE_FORMAT_PHOTOSHOP, COLOR_MODE_RGB, 4,
         [](CWriteOptions& o) { o.m_rle = 1; }},
        {"psd_reader", "cmyk-rle.psd", FILE_FORMAT_PHOTOSHOP, COLOR_MODE_CMYK, 5,
         [](CWriteOptions& o) { o.m_rle = 1; }},
        {"psd_reader", "gray.psd", FILE_FORMAT_PHOTOSHOP, COLOR_MODE_GRAY, 1, nullptr},
        {"psd_reader", "indexed-rle.psd", FILE_FORMAT_PHOTOSHOP, COLOR_MODE_INDEXED, 1,
         [](CWriteOptions& o) { o.m_rle = 1; }},
        {"pict_reader", "rgb32.pct", FILE_FORMAT_PICT, COLOR_MODE_RGB, 3, nullptr},
        {"pict_reader", "indexed8.pct", FILE_FORMAT_PICT, COLOR_MODE_INDEXED, 1, nullptr},
        {"pict_reader", "gray8.pct", FILE_FORMAT_PICT, COLOR_MODE_GRAY, 1, nullptr},
        {"scitex_reader", "cmyk.sct", FILE_FORMAT_SCITEX, COLOR_MODE_CMYK, 4, nullptr},
        {"scitex_reader", "gray.sct", FILE_FORMAT_SCITEX, COLOR_MODE_GRAY, 1, nullptr},
    };
    for (const CSeed& seed : seeds)
        Write(seed);
    ForeignSeeds();
    return 0;
}
