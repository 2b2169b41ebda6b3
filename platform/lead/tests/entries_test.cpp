// The entry points as the program calls them: by ordinal through the module, on handles in the
// caller's block, painting into memory device contexts.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/lead/tests/lead_test_support.h"

namespace
{

using lead::Color;
using lead::Image;
using namespace leadtest;

std::vector<uint8_t> Bmp(const Image& image)
{
    std::vector<uint8_t> bytes;
    EXPECT_EQ(lead::WriteBmp(image, {}, &bytes), LEAD_SUCCESS);
    return bytes;
}

Image Quadrants()
{
    // 2 x 2: red, green / blue, white.
    Image image;
    image.width = 2;
    image.height = 2;
    image.pixels = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
    return image;
}

TEST(Module, EveryOrdinalReachesItsEntry)
{
    HMODULE registered = LeadRegisterModule();
    ASSERT_TRUE(registered);
    EXPECT_EQ(LeadRegisterModule(), registered);
    HMODULE module = LoadLibraryA("LEAD50N.DLL");
    ASSERT_EQ(module, registered);
    EXPECT_EQ(LoadLibraryA("c:\\windows\\system\\lead50n.dll"), registered);
    struct
    {
        int ordinal;
        FARPROC expected;
    } entries[] = {
        {2, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&LeadInitBitmap))},
        {6, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&LeadFreeBitmap))},
        {13, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&LeadFileInfo))},
        {87, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&LeadLoadStamp))},
        {88, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&LeadSaveWithStamp))},
        {90, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&LeadLoadBitmap))},
        {140, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&LeadCreatePaintPalette))},
        {188, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&LeadPaintDC))},
    };
    for (const auto& e : entries)
        EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal)), e.expected) << e.ordinal;
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(3)), nullptr);
    EXPECT_EQ(GetProcAddress(module, "LeadPaintDC"), entries[7].expected);
    FreeLibrary(module);
    FreeLibrary(module);
}

class Entries : public FileTest
{
};

TEST_F(Entries, TheProgramsSequenceByOrdinal)
{
    // Load at the file's own depth, palette, paint, free: the clipart and start-up painters.
    LeadRegisterModule();
    HMODULE module = LoadLibraryA(LEAD_MODULE_NAME);
    ASSERT_TRUE(module);
    auto init = LeadProcAddress<LEADINITBITMAPPROC>(module, 2);
    auto release = LeadProcAddress<LEADFREEBITMAPPROC>(module, 6);
    auto fileInfo = LeadProcAddress<LEADFILEINFOPROC>(module, 13);
    auto load = LeadProcAddress<LEADLOADBITMAPPROC>(module, 90);
    auto paintPalette =
        LeadProcAddress<LEADCREATEPAINTPALETTEPROC>(module, 140);
    auto paint = LeadProcAddress<LEADPAINTDCPROC>(module, 188);
    std::string path = Write("splash.bmp", Bmp(Quadrants()));

    std::vector<unsigned char> block(LEAD_BITMAP_HANDLE_SIZE, 0xCD);
    ASSERT_EQ(init(block.data(), 0, 0, 0), LEAD_SUCCESS);
    LEADFILEINFO info;
    ASSERT_EQ(fileInfo(path.c_str(), &info), LEAD_SUCCESS);
    EXPECT_EQ(info.bitsPerPixel, 24);
    ASSERT_EQ(load(path.c_str(), block.data(), info.bitsPerPixel, 1), LEAD_SUCCESS);

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HBITMAP canvas = CreateBitmap(10, 10, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    EXPECT_EQ(paintPalette(dc, block.data()), nullptr) << "true colour needs no palette";
    RECT all{0, 0, 10, 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT dst{1, 1, 9, 9};
    ASSERT_EQ(paint(dc, block.data(), nullptr, nullptr, &dst, nullptr, SRCCOPY), LEAD_SUCCESS);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 1, 8), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 9, 9), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    EXPECT_EQ(release(block.data()), LEAD_SUCCESS);
    EXPECT_EQ(paint(nullptr, block.data(), nullptr, nullptr, &dst, nullptr, SRCCOPY),
              LEAD_ERROR_NO_BITMAP)
        << "freed";
    FreeLibrary(module);
}

class Canvas : public FileTest
{
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        m_canvas = CreateBitmap(8, 8, 1, 32, nullptr);
        m_old = SelectObject(m_dc, m_canvas);
        RECT all{0, 0, 8, 8};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    void TearDown() override
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_canvas);
        DeleteDC(m_dc);
        FileTest::TearDown();
    }
    std::string Row(int y)
    {
        std::string s;
        for (int x = 0; x < 8; ++x)
        {
            COLORREF c = GetPixel(m_dc, x, y);
            s += c == RGB(255, 0, 0) ? 'r' : c == RGB(0, 255, 0) ? 'g' : c == RGB(0, 0, 255) ? 'b'
                 : c == RGB(255, 255, 255) ? 'w' : c == 0 ? '.' : '?';
        }
        return s;
    }
    HDC m_dc = nullptr;
    HBITMAP m_canvas = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST_F(Canvas, PalettePictureWithItsPalette)
{
    Image image = Quadrants();
    Image indexed;
    ASSERT_EQ(lead::ToPalette(image, 256, &indexed), LEAD_SUCCESS);
    std::string path = Write("four.bmp", Bmp(indexed));
    ASSERT_EQ(LeadLoadBitmap(path.c_str(), m_block, 0, LEAD_ORDER_BGR), LEAD_SUCCESS);
    HPALETTE palette = LeadCreatePaintPalette(m_dc, m_block);
    ASSERT_TRUE(palette);
    PALETTEENTRY entries[8];
    EXPECT_EQ(GetPaletteEntries(palette, 0, 8, entries), 4u);
    HPALETTE previous = SelectPalette(m_dc, palette, FALSE);
    RealizePalette(m_dc);
    RECT dst{0, 0, 8, 4};
    ASSERT_EQ(LeadPaintDC(m_dc, m_block, nullptr, nullptr, &dst, nullptr, SRCCOPY), LEAD_SUCCESS);
    SelectPalette(m_dc, previous, FALSE);
    DeleteObject(palette);
    EXPECT_EQ(Row(0), "rrrrgggg");
    EXPECT_EQ(Row(3), "bbbbwwww");
    EXPECT_EQ(Row(4), "........");
}

TEST_F(Canvas, SourceAndClipRectanglesAndRasterOperation)
{
    std::string path = Write("four.bmp", Bmp(Quadrants()));
    ASSERT_EQ(LeadLoadBitmap(path.c_str(), m_block, 24, LEAD_ORDER_BGR), LEAD_SUCCESS);
    RECT all{0, 0, 8, 8};
    RECT right{1, 0, 2, 2}; // the right column only
    ASSERT_EQ(LeadPaintDC(m_dc, m_block, &right, nullptr, &all, nullptr, SRCCOPY), LEAD_SUCCESS);
    EXPECT_EQ(Row(0), "gggggggg");
    EXPECT_EQ(Row(7), "wwwwwwww");
    RECT topLeft{0, 0, 1, 1};
    RECT whole{0, 0, 2, 2};
    ASSERT_EQ(LeadPaintDC(m_dc, m_block, &whole, &topLeft, &all, nullptr, SRCCOPY), LEAD_SUCCESS);
    EXPECT_EQ(Row(0), "rrrrgggg") << "only the clipped source's share of the destination";
    EXPECT_EQ(Row(4), "wwwwwwww");
    // A source reaching past the picture paints only the picture's part, on its share.
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT beyond{0, 0, 4, 2};
    ASSERT_EQ(LeadPaintDC(m_dc, m_block, &beyond, nullptr, &all, nullptr, SRCCOPY), LEAD_SUCCESS);
    EXPECT_EQ(Row(0), "rrgg....");
    EXPECT_EQ(Row(7), "bbww....");
    ASSERT_EQ(LeadPaintDC(m_dc, m_block, nullptr, nullptr, &all, nullptr, SRCCOPY), LEAD_SUCCESS);
    RECT band{0, 2, 8, 3};
    ASSERT_EQ(LeadPaintDC(m_dc, m_block, nullptr, nullptr, &all, &band, NOTSRCCOPY), LEAD_SUCCESS);
    EXPECT_EQ(Row(1), "rrrrgggg");
    EXPECT_EQ(GetPixel(m_dc, 0, 2), RGB(0, 255, 255)) << "inverted red";
    EXPECT_EQ(GetPixel(m_dc, 7, 2), RGB(255, 0, 255)) << "inverted green";
    EXPECT_EQ(Row(3), "rrrrgggg") << "outside the destination clip";
    RECT clip;
    EXPECT_EQ(GetClipBox(m_dc, &clip), SIMPLEREGION) << "the clip is put back";
    EXPECT_EQ(clip.bottom, 8);
}

struct DepthCase
{
    int asked;
    int bits;
    int storage;
    int paletteAtMost;
};

class Depths : public FileTest, public ::testing::WithParamInterface<DepthCase>
{
};

TEST_P(Depths, LoadAtTheDepthAsked)
{
    const DepthCase& c = GetParam();
    Image image = Pattern(9, 6, 12, false);
    std::string path = Write("twelve.bmp", Bmp(image));
    ASSERT_EQ(LeadLoadBitmap(path.c_str(), m_block, c.asked, LEAD_ORDER_BGR), LEAD_SUCCESS);
    LEADBITMAPINFO held;
    ASSERT_EQ(LeadGetBitmapInfo(m_block, &held), LEAD_SUCCESS);
    EXPECT_EQ(held.bitsPerPixel, c.bits);
    EXPECT_EQ(held.storageBits, c.storage);
    EXPECT_LE(held.paletteCount, c.paletteAtMost);
    EXPECT_EQ(held.stride % 4, 0u);
    if (c.bits >= 4)
        ExpectSamePixels(image, Held(m_block)); // twelve colours fit every depth from 4 bits
}

INSTANTIATE_TEST_SUITE_P(Entries, Depths,
                         ::testing::Values(DepthCase{0, 24, 24, 0}, DepthCase{1, 1, 8, 2},
                                           DepthCase{4, 4, 8, 16}, DepthCase{8, 8, 8, 256},
                                           DepthCase{16, 16, 24, 0}, DepthCase{24, 24, 24, 0},
                                           DepthCase{32, 32, 24, 0}));

TEST_F(Entries, FileInformationWithoutDecoding)
{
    struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int format, bits;
    } files[] = {
        {"a.bmp", BuildBmp(Pattern(30, 20, 16, true), BmpOptions{4}), LEAD_FORMAT_BMP, 4},
        {"a.tga", BuildTga(Pattern(30, 20, 16, false), TgaOptions{}), LEAD_FORMAT_TGA, 24},
        {"a.pcx", BuildPcx(Pattern(30, 20, 16, true), PcxOptions{1, 4}), LEAD_FORMAT_PCX, 4},
    };
    for (const auto& f : files)
    {
        std::string path = Write(f.name, f.bytes);
        LEADFILEINFO info;
        ASSERT_EQ(LeadFileInfo(path.c_str(), &info), LEAD_SUCCESS) << f.name;
        EXPECT_EQ(info.format, f.format);
        EXPECT_EQ(info.width, 30);
        EXPECT_EQ(info.height, 20);
        EXPECT_EQ(info.bitsPerPixel, f.bits);
        EXPECT_EQ(info.sizeDisk, static_cast<LONGLONG>(f.bytes.size()));
    }
}

TEST_F(Entries, FormatByContentAndPathsAsTheProgramWritesThem)
{
    std::vector<uint8_t> jpeg;
    ASSERT_EQ(lead::WriteJpeg(Pattern(16, 8, 3, false), 90, {}, &jpeg), LEAD_SUCCESS);
    Write("Back.JP2", jpeg);
    Write("looks.bmp", jpeg);
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    LEADFILEINFO info;
    EXPECT_EQ(LeadFileInfo(".\\back.jp2", &info), LEAD_SUCCESS) << "backslash and case";
    EXPECT_EQ(info.format, LEAD_FORMAT_JPEG);
    EXPECT_EQ(LeadFileInfo("looks.bmp", &info), LEAD_SUCCESS);
    EXPECT_EQ(info.format, LEAD_FORMAT_JPEG);
    ASSERT_EQ(chdir(TEST_BINARY_DIR), 0);
}

TEST_F(Entries, ErrorsAreCodesAndLeaveTheHandleAlone)
{
    std::string good = Write("good.bmp", Bmp(Quadrants()));
    ASSERT_EQ(LeadLoadBitmap(good.c_str(), m_block, 24, LEAD_ORDER_BGR), LEAD_SUCCESS);
    std::string gif = Write("clip.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'});
    std::vector<uint8_t> cut = Bmp(Quadrants());
    cut.resize(cut.size() - 4);
    std::string damaged = Write("cut.bmp", cut);
    LEADFILEINFO info;
    EXPECT_EQ(LeadFileInfo(gif.c_str(), &info), LEAD_ERROR_FILE_FORMAT);
    EXPECT_EQ(info.bitsPerPixel, 0);
    EXPECT_EQ(LeadLoadBitmap(gif.c_str(), m_block, 0, 1), LEAD_ERROR_FILE_FORMAT);
    EXPECT_EQ(LeadLoadBitmap(damaged.c_str(), m_block, 0, 1), LEAD_ERROR_BAD_DATA);
    EXPECT_EQ(LeadLoadBitmap(PathOf("missing.bmp").c_str(), m_block, 0, 1),
              LEAD_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(LeadLoadBitmap(m_folder.c_str(), m_block, 0, 1), LEAD_ERROR_FILE_OPEN);
    EXPECT_EQ(LeadLoadBitmap("", m_block, 0, 1), LEAD_ERROR_INV_FILENAME);
    EXPECT_EQ(LeadLoadBitmap(good.c_str(), m_block, 3, 1), LEAD_ERROR_INV_PARAMETER);
    EXPECT_EQ(LeadLoadBitmap(good.c_str(), m_block, 24, 7), LEAD_ERROR_INV_PARAMETER);
    EXPECT_EQ(LeadFileInfo(good.c_str(), nullptr), LEAD_ERROR_INV_PARAMETER);
    // The picture loaded first is still there.
    ExpectSamePixels(Quadrants(), Held(m_block));

    unsigned char fresh[LEAD_BITMAP_HANDLE_SIZE] = {};
    EXPECT_EQ(LeadLoadBitmap(good.c_str(), fresh, 24, 1), LEAD_ERROR_NO_BITMAP) << "never prepared";
    EXPECT_EQ(LeadFreeBitmap(fresh), LEAD_ERROR_NO_BITMAP);
    EXPECT_EQ(LeadInitBitmap(nullptr, 0, 0, 0), LEAD_ERROR_NO_BITMAP);
    EXPECT_EQ(LeadInitBitmap(fresh, -1, 0, 0), LEAD_ERROR_INV_PARAMETER);
    EXPECT_EQ(LeadCreatePaintPalette(nullptr, m_block), nullptr);
    EXPECT_EQ(LeadSaveWithStamp(fresh, good.c_str(), LEAD_FORMAT_BMP, 20, 100, 100, 8, 1),
              LEAD_ERROR_NO_BITMAP);
    // Loading again replaces the pixels (the leak checker sees the first set freed).
    ASSERT_EQ(LeadLoadBitmap(good.c_str(), m_block, 8, 1), LEAD_SUCCESS);
    ASSERT_EQ(LeadFreeBitmap(m_block), LEAD_SUCCESS);
    ASSERT_EQ(LeadFreeBitmap(m_block), LEAD_SUCCESS) << "freeing an empty handle is harmless";
}

TEST_F(Entries, AFailedSaveKeepsThePreviousFile)
{
    std::string path = Write("keep.bmp", Bmp(Quadrants()));
    std::vector<uint8_t> before = Read(path);
    ASSERT_EQ(LeadLoadBitmap(path.c_str(), m_block, 24, 1), LEAD_SUCCESS);
    EXPECT_EQ(LeadSaveWithStamp(m_block, PathOf("no/such/folder/x.jpg").c_str(), LEAD_FORMAT_JPEG,
                                20, 100, 100, 8, 1),
              LEAD_ERROR_FILE_WRITE);
    EXPECT_EQ(LeadSaveWithStamp(m_block, path.c_str(), LEAD_FORMAT_TIFF, 20, 100, 100, 8, 1),
              LEAD_ERROR_FILE_FORMAT);
    EXPECT_EQ(Read(path), before);
    ASSERT_EQ(LeadSaveWithStamp(m_block, path.c_str(), LEAD_FORMAT_BMP, 20, 100, 100, 8, 1),
              LEAD_SUCCESS);
    EXPECT_NE(Read(path), before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"keep.bmp"}) << "no temporary file left";

    // A read-only picture stays as it is; one reached through a link is saved where it lies.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    std::vector<uint8_t> locked = Read(path);
    EXPECT_EQ(LeadSaveWithStamp(m_block, path.c_str(), LEAD_FORMAT_BMP, 20, 100, 100, 8, 1),
              LEAD_ERROR_FILE_WRITE);
    EXPECT_EQ(Read(path), locked);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(symlink("keep.bmp", PathOf("link.bmp").c_str()), 0);
    ASSERT_EQ(LeadSaveWithStamp(m_block, PathOf("link.bmp").c_str(), LEAD_FORMAT_JPEG, 20, 100,
                                100, 8, 1),
              LEAD_SUCCESS);
    struct stat st;
    ASSERT_EQ(lstat(PathOf("link.bmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(Read(path), locked);
    EXPECT_EQ(FolderEntries().size(), 2u);
}

} // namespace
