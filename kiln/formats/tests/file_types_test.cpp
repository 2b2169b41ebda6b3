// The file-type table: extensions, the openable and rendered-save sets, the colour modes each
// format takes, and the dialog texts.
#include "kiln/formats/file_types.h"

#include "kiln/color/color_modes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

TEST(FileTypesTest, ExtensionsMapToTheirTypesInAnyCase)
{
    const struct
    {
        const char* extension;
        int format;
    } cases[] = {{"bmp", 1}, {"BMP", 1}, {"dib", 1},  {"eps", 3},  {"lrg", 4},  {"pct", 5},
                 {"tga", 6}, {"tif", 7}, {"TiFF", 7}, {"gif", 8},  {"jpg", 9},  {"JPEG", 9},
                 {"jpe", 9}, {"pcd", 10}, {"sct", 11}, {"png", 13}, {"crv", 14}, {"lvl", 15},
                 {"kcb", 16}, {"pal", 17}, {"pxd", 19}, {"pth", 21}, {"ink", 22}, {"psd", 23},
                 {"ctb", 24}, {"brs", 25}, {"grd", 26}, {"txr", 27}};
    for (const auto& c : cases)
    {
        int format = -1;
        EXPECT_EQ(FileTypeFromExtension(c.extension, &format), 1) << c.extension;
        EXPECT_EQ(format, c.format) << c.extension;
    }
    for (const char* unknown : {"", "txt", "tif ", "jp", "pngx", ".png"})
    {
        int format = 99;
        EXPECT_EQ(FileTypeFromExtension(unknown, &format), 0) << unknown;
        EXPECT_EQ(format, 99);
    }
    // At most 254 characters are compared; a longer text is no extension.
    std::string longest(254, 'a');
    int format = 99;
    EXPECT_EQ(FileTypeFromExtension(longest.c_str(), &format), 0);
    EXPECT_EQ(FileTypeFromExtension((longest + "a").c_str(), &format), 0);
    EXPECT_EQ(format, 99);
}

TEST(FileTypesTest, FileNamesUseTheTextAfterTheLastDotOfTheNameOnly)
{
    int format = 0;
    EXPECT_EQ(FormatFromFileName("/home/a.b/picture.final.PNG", &format), 1);
    EXPECT_EQ(format, FILE_FORMAT_PNG);
    EXPECT_EQ(FormatFromFileName("C:\\scans.tif\\picture", &format), 0);
    EXPECT_EQ(FormatFromFileName("/home/a.tif/picture", &format), 0);
    EXPECT_EQ(FormatFromFileName("noextension", &format), 0);
    EXPECT_EQ(FormatFromFileName("trailing.", &format), 0);
    EXPECT_EQ(FormatFromFileName("dir\\image.jpg", &format), 1);
    EXPECT_EQ(format, FILE_FORMAT_JPEG);
}

TEST(FileTypesTest, OpenableAndRenderedSaveSetsAreExactlyTheDocumentedOnes)
{
    const std::set<int> openable = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 23};
    const std::set<int> rendered = {1, 3, 5, 6, 7, 8, 9, 11, 13, 23};
    for (int format = -1; format <= 30; ++format)
    {
        EXPECT_EQ(IsOpenableFormat(format), openable.count(format) ? 1 : 0) << format;
        EXPECT_EQ(IsRenderedSaveFormat(format), rendered.count(format) ? 1 : 0) << format;
    }
}

// The colour modes each format takes: a row per format and mode with the channel counts it
// holds (the mode's channels and its extra channels).
TEST(FileTypesTest, EachFormatTakesTheColourModesOfItsTable)
{
    const struct
    {
        int format;
        int mode;
        int fromPlanes;
        int toPlanes;
    } takes[] = {
        {FILE_FORMAT_BMP, COLOR_MODE_RGB, 3, 4},     {FILE_FORMAT_BMP, COLOR_MODE_GRAY, 1, 1},
        {FILE_FORMAT_BMP, COLOR_MODE_INDEXED, 1, 1}, {FILE_FORMAT_TARGA, COLOR_MODE_RGB, 3, 4},
        {FILE_FORMAT_TARGA, COLOR_MODE_GRAY, 1, 1},  {FILE_FORMAT_TARGA, COLOR_MODE_INDEXED, 1, 1},
        {FILE_FORMAT_PNG, COLOR_MODE_RGB, 3, 4},     {FILE_FORMAT_PNG, COLOR_MODE_GRAY, 1, 2},
        {FILE_FORMAT_PNG, COLOR_MODE_INDEXED, 1, 1}, {FILE_FORMAT_JPEG, COLOR_MODE_RGB, 3, 3},
        {FILE_FORMAT_JPEG, COLOR_MODE_CMYK, 4, 4},   {FILE_FORMAT_JPEG, COLOR_MODE_GRAY, 1, 1},
        {FILE_FORMAT_TIFF, COLOR_MODE_RGB, 3, 8},    {FILE_FORMAT_TIFF, COLOR_MODE_CMYK, 4, 8},
        {FILE_FORMAT_TIFF, COLOR_MODE_GRAY, 1, 8},   {FILE_FORMAT_TIFF, COLOR_MODE_INDEXED, 1, 1},
        {FILE_FORMAT_LRG, COLOR_MODE_RGB, 3, 32},    {FILE_FORMAT_LRG, COLOR_MODE_CMYK, 4, 32},
        {FILE_FORMAT_LRG, COLOR_MODE_GRAY, 1, 32},   {FILE_FORMAT_LRG, COLOR_MODE_INDEXED, 1, 32},
        {FILE_FORMAT_GIF, COLOR_MODE_INDEXED, 1, 1}, {FILE_FORMAT_GIF, COLOR_MODE_GRAY, 1, 1},
        {FILE_FORMAT_PICT, COLOR_MODE_RGB, 3, 3},    {FILE_FORMAT_PICT, COLOR_MODE_GRAY, 1, 1},
        {FILE_FORMAT_PICT, COLOR_MODE_INDEXED, 1, 1},
        {FILE_FORMAT_PHOTOSHOP, COLOR_MODE_RGB, 3, 24},
        {FILE_FORMAT_PHOTOSHOP, COLOR_MODE_CMYK, 4, 24},
        {FILE_FORMAT_PHOTOSHOP, COLOR_MODE_GRAY, 1, 24},
        {FILE_FORMAT_PHOTOSHOP, COLOR_MODE_INDEXED, 1, 1},
        {FILE_FORMAT_SCITEX, COLOR_MODE_CMYK, 4, 4}, {FILE_FORMAT_SCITEX, COLOR_MODE_GRAY, 1, 1},
        {FILE_FORMAT_EPS, COLOR_MODE_RGB, 3, 3},     {FILE_FORMAT_EPS, COLOR_MODE_CMYK, 4, 4},
        {FILE_FORMAT_EPS, COLOR_MODE_GRAY, 1, 1},    {FILE_FORMAT_DCS, COLOR_MODE_CMYK, 4, 4},
    };
    for (int format = 0; format <= 27; ++format)
        for (int mode = 0; mode < COLOR_MODE_COUNT; ++mode)
            for (int planes = 0; planes <= 33; ++planes)
            {
                int expected = 0;
                for (const auto& t : takes)
                    if (t.format == format && t.mode == mode && planes >= t.fromPlanes &&
                        planes <= t.toPlanes)
                        expected = 1;
                if (format == FILE_FORMAT_PXD)
                    continue;
                EXPECT_EQ(FormatSupportsImage(format, mode, planes, 1), expected)
                    << "format " << format << " mode " << mode << " planes " << planes;
            }
    // The document format follows the caller's flag alone.
    EXPECT_EQ(FormatSupportsImage(FILE_FORMAT_PXD, COLOR_MODE_HLS, 7, 1), 1);
    EXPECT_EQ(FormatSupportsImage(FILE_FORMAT_PXD, COLOR_MODE_RGB, 3, 0), 0);
    // Every format that takes an image in this build has a writer behind the dispatcher.
    for (const auto& t : takes)
        if (t.format != FILE_FORMAT_LRG)
        {
            EXPECT_EQ(HasImageWriter(t.format), 1) << t.format;
        }
}

TEST(FileTypesTest, DialogTextsComeFromTheTable)
{
    EXPECT_EQ(GetFileTypeFilter(FILE_FORMAT_KEY_TABLE), "Kiln Key (*.kcb)");
    EXPECT_EQ(GetFileTypeFilter(FILE_FORMAT_INKS), "Kiln Inks (*.ink)");
    EXPECT_EQ(GetFileTypeFilter(FILE_FORMAT_CURVE), "Kiln Curve (*.crv)");
    EXPECT_EQ(GetFileTypeFilter(FILE_FORMAT_LEVELS), "Kiln Level (*.lvl)");
    EXPECT_EQ(GetFileTypeFilter(FILE_FORMAT_PATH), "Kiln Path (*.pth)");
    EXPECT_EQ(GetFileTypeFilter(FILE_FORMAT_BRUSHES), "Brushes (*.brs)");
    EXPECT_EQ(GetFileTypeSaveTitle(FILE_FORMAT_CURVE), "Save Curve as:");
    EXPECT_EQ(GetFileTypeSaveTitle(FILE_FORMAT_LEVELS), "Save Level as:");
    EXPECT_EQ(GetFileTypeSaveTitle(FILE_FORMAT_PALETTE), "Save Color Palette as:");
    EXPECT_EQ(GetFileTypeSaveTitle(FILE_FORMAT_BRUSHES), "Save Brush Set as:");
    EXPECT_EQ(GetFileTypeExtension(FILE_FORMAT_TIFF), "tif");
    EXPECT_EQ(GetFileTypeExtension(FILE_FORMAT_JPEG), "jpg");
    EXPECT_EQ(GetFileTypeExtension(99), "");

    std::string filter = BuildOpenFilter();
    // "All Formats" first, with every openable pattern, then each openable type's own pair.
    ASSERT_EQ(filter.compare(0, 12, std::string("All Formats") + '\0', 0, 12), 0);
    std::string all(filter.c_str() + 12);
    for (const char* pattern : {"*.bmp", "*.tif", "*.tiff", "*.jpg", "*.png", "*.lrg", "*.psd"})
        EXPECT_NE(all.find(pattern), std::string::npos) << pattern;
    EXPECT_EQ(all.find("*.pxd"), std::string::npos);
    EXPECT_NE(filter.find(std::string("PNG (*.png)") + '\0' + "*.png" + '\0'),
              std::string::npos);
}

} // namespace
