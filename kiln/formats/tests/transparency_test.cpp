// A file's alpha opened as the object's transparency: the channel every tile of every level
// composites through, in each format that holds alpha, in both work modes and through the LRG
// conversion, and what the display then draws of it.
#include "kiln/formats/dispatch.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/gdi_wrappers.h"
#include "kiln/testing/files.h"
#include "kiln/testing/object_engine_fixture.h"
#include "kiln/testing/outside_readers.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile_services.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using kiln_test::Bytes;

constexpr int WIDTH = 150, HEIGHT = 140;

// Alpha across the picture: clear, half and opaque bands of columns.
int Alpha(int x, int)
{
    return x < 50 ? 0 : x < 100 ? 128 : 255;
}

int Colour(int x, int y, int c)
{
    return (x * 3 + y * 5 + c * 70) & 255;
}

struct CAlphaCase
{
    const char* what;
    int format;
    int mode;
    int planes;
    int alpha;      // the writer's alpha choice
    int associated; // TIFF: premultiplied alpha
    bool transparency;
};

const CAlphaCase CASES[] = {
    {"PNG RGB and alpha", FILE_FORMAT_PNG, COLOR_MODE_RGB, 4, 1, 0, true},
    {"PNG grey and alpha", FILE_FORMAT_PNG, COLOR_MODE_GRAY, 2, 1, 0, true},
    {"PNG RGB", FILE_FORMAT_PNG, COLOR_MODE_RGB, 3, 1, 0, false},
    {"TIFF unassociated alpha", FILE_FORMAT_TIFF, COLOR_MODE_RGB, 4, 1, 0, true},
    {"TIFF associated alpha", FILE_FORMAT_TIFF, COLOR_MODE_RGB, 4, 1, 1, true},
    {"TIFF unspecified extra channel", FILE_FORMAT_TIFF, COLOR_MODE_RGB, 4, 0, 0, false},
    {"TIFF CMYK and alpha", FILE_FORMAT_TIFF, COLOR_MODE_CMYK, 5, 1, 0, true},
    {"BMP RGB and alpha", FILE_FORMAT_BMP, COLOR_MODE_RGB, 4, 1, 0, true},
    {"Targa RGB and alpha", FILE_FORMAT_TARGA, COLOR_MODE_RGB, 4, 1, 0, true},
};

class TransparencyTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        ::mkdir(Folder().c_str(), 0700);
        SetOpenFileRegistry(&m_registry);
    }
    void TearDown() override
    {
        SetOpenFileRegistry(nullptr);
        CEngineFixture::TearDown();
    }
    std::string Folder() const { return m_scratch.Path() + "/files"; }
    std::string PathOf(const std::string& name) const { return Folder() + "/" + name; }

    // A picture with the alpha bands in its first extra channel, written by our writer.
    std::string WriteFile(const CAlphaCase& c)
    {
        CObjectLayer* object = MakeObject(WIDTH, HEIGHT, c.mode, c.planes);
        const int colours = GetModeChannelCount(c.mode);
        for (int ch = 0; ch < c.planes; ++ch)
            PaintLevel(object->GetLevel0(), ch,
                       [ch, colours](int x, int y)
                       { return ch == colours ? Alpha(x, y) : Colour(x, y, ch); });
        std::string path = PathOf(std::string("picture.") + GetFileTypeExtension(c.format));
        CWriteOptions options;
        options.m_alpha = c.alpha;
        options.m_associatedAlpha = c.associated;
        EXPECT_EQ(ExportImageFile(object, path.c_str(), c.format, c.planes, c.mode, 1, 72, 0,
                                  nullptr, ROW_SOURCE_OBJECT, nullptr, nullptr, nullptr, &options),
                  1)
            << c.what;
        return path;
    }

    CObjectLayer* Import(const std::string& path, int format, int kiln,
                         CColorTable** table = nullptr, int* mode = nullptr)
    {
        int localMode = -1;
        double resolution = 0;
        int unit = 0;
        CColorTable* localTable = nullptr;
        CObjectLayer* object =
            ImportImageFile(path.c_str(), 3, format, kiln, mode ? mode : &localMode, &resolution,
                            &unit, 0, nullptr, table ? table : &localTable);
        delete localTable;
        return object;
    }

    // The channels marked as transparency, the same in every tile of every level, as a bit set;
    // -1 when two tiles differ or a tile cannot be had.
    static long MarkedChannels(CObjectLayer* object)
    {
        long marked = -2;
        for (int i = 0; i < object->GetLevelCount(); ++i)
        {
            CTiledImage* level = object->GetLevel(i);
            for (int r = 0; r < level->GetTileRows(); ++r)
                for (int c = 0; c < level->GetTileColumns(); ++c)
                {
                    CTileStateStack* stack = level->GetTileStack(c, r);
                    if (!stack)
                        return -1;
                    long bits = 0;
                    for (int ch = 0; ch < stack->GetChannelCount(); ++ch)
                        if (stack->TestChannelBit0(ch))
                            bits |= 1L << ch;
                    if (marked != -2 && bits != marked)
                        return -1;
                    marked = bits;
                }
        }
        return marked;
    }

    // The view of the composition at 1:1 as the display draws it, blue, green, red a pixel.
    static std::vector<std::uint8_t> View(CComposition* c)
    {
        const CIntPoint size = c->GetCompositeImage()->GetSize();
        const int stride = static_cast<int>(DibStride(size.x, 24));
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * size.y, 7);
        EXPECT_TRUE(c->CompositeViewRectNow(CIntRect(0, 0, size.x, size.y)));
        EXPECT_TRUE(c->RenderViewToDib(bits.data(), stride, size, CIntPoint(0, 0),
                                       CIntPoint(0, 0), 0, 0, 0));
        return bits;
    }
    COpenFileRegistry m_registry;

    static const std::uint8_t* ViewPixel(const std::vector<std::uint8_t>& bits, CIntPoint size,
                                         int x, int y)
    {
        const int stride = static_cast<int>(DibStride(size.x, 24));
        return &bits[static_cast<std::size_t>(stride) * (size.y - 1 - y) + x * 3];
    }
};

// Another program's reader finds the same alpha bands in the file our writer made.
void ExpectImageMagickReadsTheAlpha(const std::string& path)
{
    const std::string kind = kiln_test::Identify(path, "%A");
    EXPECT_TRUE(kind == "True" || kind == "Blend") << "ImageMagick says the alpha is '" << kind << "'";
    for (int x : {10, 75, WIDTH - 10})
    {
        const std::string value =
            kiln_test::Identify(path, "%[fx:int(255*p{" + std::to_string(x) + ",7}.a+0.5)]");
        EXPECT_EQ(value, std::to_string(Alpha(x, 7))) << "column " << x;
    }
}

TEST_F(TransparencyTest, TheFilesAlphaIsTheObjectsTransparencyInEveryTileAndLevel)
{
    for (const CAlphaCase& c : CASES)
        for (int kiln = 0; kiln < 2; ++kiln)
        {
            SCOPED_TRACE(std::string(c.what) + (kiln ? " in Kiln mode" : " in Direct mode"));
            std::string path = WriteFile(c);
            std::unique_ptr<CObjectLayer> object(Import(path, c.format, kiln));
            ASSERT_NE(object, nullptr);
            ASSERT_EQ(object->GetChannelCount(), c.planes);
            const long alpha = 1L << GetModeChannelCount(c.mode);
            EXPECT_EQ(MarkedChannels(object.get()), c.transparency ? alpha : 0);
            if (kiln == 0 && c.transparency)
                ExpectImageMagickReadsTheAlpha(path);
        }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TransparencyTest, AGifsTransparentIndexIsTheObjectsTransparency)
{
    CObjectLayer* object = MakeObject(WIDTH, HEIGHT, COLOR_MODE_INDEXED, 1);
    PaintLevel(object->GetLevel0(), 0, [](int x, int) { return x < 50 ? 3 : 1 + (x & 1); });
    CColorTable table;
    for (int i = 0; i < 256; ++i)
        table.SetEntry(i, static_cast<std::uint8_t>(i * 40), static_cast<std::uint8_t>(200 - i),
                       static_cast<std::uint8_t>(i * 20));
    std::string plain = PathOf("plain.gif");
    ASSERT_EQ(ExportImageFile(object, plain.c_str(), FILE_FORMAT_GIF, 1, COLOR_MODE_INDEXED, 1,
                              72, 0, nullptr, ROW_SOURCE_OBJECT, nullptr, nullptr, &table,
                              nullptr),
              1);
    // A graphic control extension naming index 3 transparent, before the image descriptor.
    Bytes bytes = kiln_test::ReadFileBytes(plain);
    ASSERT_GT(bytes.size(), 13u);
    const std::size_t descriptor = 13 + 3 * (std::size_t(2) << (bytes[10] & 7));
    ASSERT_LT(descriptor, bytes.size());
    ASSERT_EQ(bytes[descriptor], 0x2C);
    const Bytes control = {0x21, 0xF9, 4, 0x01, 0, 0, 3, 0};
    bytes.insert(bytes.begin() + static_cast<long>(descriptor), control.begin(), control.end());
    std::string path = PathOf("clear.gif");
    kiln_test::WriteFileBytes(path, bytes);

    for (int kiln = 0; kiln < 2; ++kiln)
    {
        std::unique_ptr<CObjectLayer> read(Import(plain, FILE_FORMAT_GIF, kiln));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(MarkedChannels(read.get()), 0) << "a GIF without transparency";
    }
    CColorTable* readTable = nullptr;
    int mode = -1;
    CObjectLayer* read = Import(path, FILE_FORMAT_GIF, 0, &readTable, &mode);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(mode, COLOR_MODE_INDEXED);
    ASSERT_EQ(read->GetChannelCount(), 2);
    EXPECT_EQ(MarkedChannels(read), 2);

    // Opened as a document: the colours show, and the document's background where the index
    // was transparent.
    std::unique_ptr<CComposition> c(
        MakeCompositionForObject(read, COLOR_MODE_INDEXED, 72, 1, 0, readTable));
    ASSERT_NE(c, nullptr);
    std::vector<std::uint8_t> view = View(c.get());
    const CIntPoint size(WIDTH, HEIGHT);
    CColor background = c->GetBackgroundColor();
    const std::uint8_t* ground = table.GetEntry(background.GetChannel(0) & 255);
    for (int y : {0, 70, HEIGHT - 1})
    {
        const std::uint8_t* clear = ViewPixel(view, size, 20, y);
        EXPECT_EQ(clear[2], ground[0]) << y;
        EXPECT_EQ(clear[1], ground[1]) << y;
        EXPECT_EQ(clear[0], ground[2]) << y;
        for (int x : {60, 61, WIDTH - 1})
        {
            const std::uint8_t* shown = ViewPixel(view, size, x, y);
            const std::uint8_t* entry = table.GetEntry(1 + (x & 1));
            EXPECT_EQ(shown[2], entry[0]) << x << "," << y;
            EXPECT_EQ(shown[1], entry[1]) << x << "," << y;
            EXPECT_EQ(shown[0], entry[2]) << x << "," << y;
        }
    }
}

TEST_F(TransparencyTest, TheViewShowsWhatLiesBehindThroughTheAlpha)
{
    const CAlphaCase png = CASES[0];
    std::string path = WriteFile(png);
    for (int kiln = 0; kiln < 2; ++kiln)
    {
        SCOPED_TRACE(kiln ? "Kiln mode" : "Direct mode");
        // Brought into a white document over a grey object, and opened as its own document
        // over the document's zero colour.
        std::unique_ptr<CComposition> white(new CComposition(
            WIDTH, HEIGHT, 0, 72, 1, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB), kiln,
            nullptr));
        ASSERT_NE(white->GetCompositeImage(), nullptr);
        auto* grey = new CObjectLayer(WIDTH, HEIGHT / 2, COLOR_MODE_RGB,
                                      CColor(90, 90, 90, 0), 3, 3, kiln);
        for (int ch = 0; ch < 3; ++ch)
            PaintLevel(grey->GetLevel0(), ch, [](int, int) { return 90; });
        if (kiln)
        {
            int cancelled = 0;
            ASSERT_TRUE(grey->BuildReducedLevels(0, &cancelled, nullptr));
        }
        ASSERT_TRUE(white->AddObject(grey, CIntPoint(0, HEIGHT / 2)));
        CObjectLayer* picture = Import(path, png.format, kiln);
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(white->AddObject(picture, CIntPoint(0, 0)));
        CObjectLayer* alone = Import(path, png.format, kiln);
        ASSERT_NE(alone, nullptr);
        std::unique_ptr<CComposition> own(
            MakeCompositionForObject(alone, COLOR_MODE_RGB, 72, 1, kiln, nullptr));
        ASSERT_NE(own, nullptr);

        const CIntPoint size(WIDTH, HEIGHT);
        std::vector<std::uint8_t> a = View(white.get());
        std::vector<std::uint8_t> b = View(own.get());
        int wrong = 0;
        for (int y = 0; y < HEIGHT; y += 7)
            for (int x = 0; x < WIDTH; x += 3)
                for (int ch = 0; ch < 3; ++ch)
                {
                    const int v = Colour(x, y, ch), k = Alpha(x, y);
                    const int behind = y < HEIGHT / 2 ? 255 : 90;
                    const int over = ProductOf(v, k) + ProductOf(behind, 255 - k);
                    const int overBlack = ProductOf(v, k);
                    wrong += ViewPixel(a, size, x, y)[2 - ch] != over;
                    wrong += ViewPixel(b, size, x, y)[2 - ch] != overBlack;
                }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(TransparencyTest, AnLrgConvertedFromAFileKeepsItsAlphaAsTransparency)
{
    for (const CAlphaCase& c : {CASES[0], CASES[2], CASES[5]})
    {
        SCOPED_TRACE(c.what);
        std::string path = WriteFile(c);
        std::string lrg = PathOf("converted.lrg");
        int cancelled = 0;
        ASSERT_EQ(ConvertImageFileToLrg(path.c_str(), c.format, 0, lrg.c_str(), 0, &cancelled),
                  FILE_OK);
        CLrgOpenInfo info;
        std::unique_ptr<CObjectLayer> object(OpenLrgFile(lrg.c_str(), 3, 1, &info));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(MarkedChannels(object.get()), c.transparency ? 1L << 3 : 0);
    }
}

} // namespace
