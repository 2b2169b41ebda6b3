#include "kiln/document/system_clipboard.h"

#include "kiln/testing/image_document_fixture.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/kernels/display_render.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/plain_window.h"
#include "kiln/tiles/tiled_image.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

struct CDibSpec
{
    int m_width;
    int m_height;
    int m_bitCount;
    int m_colorsUsed;
};

// A packed DIB: header, colour table (grey ramp or as given) and zeroed rows.
std::vector<std::uint8_t> MakePackedDib(const CDibSpec& spec, std::int64_t tableEntries,
                                        std::int64_t rowBytes)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = spec.m_width;
    h.biHeight = spec.m_height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(spec.m_bitCount);
    h.biCompression = BI_RGB;
    h.biClrUsed = static_cast<DWORD>(spec.m_colorsUsed);
    std::vector<std::uint8_t> block(sizeof h + tableEntries * 4 + rowBytes, 0);
    std::memcpy(block.data(), &h, sizeof h);
    for (std::int64_t i = 0; i < tableEntries; ++i)
        std::memset(block.data() + sizeof h + i * 4, static_cast<int>(i * 40 % 256), 3);
    return block;
}

class SystemClipboardTest : public CImageDocumentFixture
{
protected:
    void SetUp() override
    {
        CImageDocumentFixture::SetUp();
        m_frame = kiln_test::MakePlainWindow("Owner");
        m_other = kiln_test::MakePlainWindow("Owner");
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(m_other, nullptr);
        kiln_test::TestServices().m_frameWindow.m_frame = m_frame;
    }
    void TearDown() override
    {
        DestroyWindow(m_other);
        kiln_test::TestServices().m_frameWindow.m_frame = nullptr;
        DestroyWindow(m_frame);
        CImageDocumentFixture::TearDown();
    }
    // Puts a block on the clipboard as a DIB, as another program would.
    void OfferDib(const std::vector<std::uint8_t>& dib, HWND owner = nullptr)
    {
        ASSERT_TRUE(OpenClipboard(owner ? owner : m_other));
        ASSERT_TRUE(EmptyClipboard());
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
        std::memcpy(GlobalLock(block), dib.data(), dib.size());
        GlobalUnlock(block);
        ASSERT_EQ(SetClipboardData(CF_DIB, block), block);
        ASSERT_TRUE(CloseClipboard());
    }
    // The clipboard's DIB copied out.
    static std::vector<std::uint8_t> TakeDib()
    {
        std::vector<std::uint8_t> out;
        if (!OpenClipboard(nullptr))
            return out;
        HANDLE h = GetClipboardData(CF_DIB);
        if (h)
        {
            auto* p = static_cast<const std::uint8_t*>(GlobalLock(h));
            out.assign(p, p + GlobalSize(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return out;
    }
    static std::vector<std::uint8_t> Row(CObjectLayer* object, int y, int c)
    {
        std::vector<std::uint8_t> row(object->GetLevel0Width());
        object->GetLevel0()->GetRow(y, c, row.data());
        return row;
    }

    HWND m_frame = nullptr;
    HWND m_other = nullptr;
};

TEST_F(SystemClipboardTest, Pastes24BitDibAtTheVisibleTopLeftSelectedAlone)
{
    DocumentPtr doc = MakeDocument(200, 100);
    CObjectLayer* before = AddObject(doc.get(), 10, 10);
    m_windows.m_visibleRect = CIntRect(7, 5, 150, 90);
    // 3 x 2, bottom-up: the bottom row first, stride 12.
    std::vector<std::uint8_t> dib = MakePackedDib({3, 2, 24, 0}, 0, 24);
    const std::uint8_t bottom[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};       // blue, green, red
    const std::uint8_t top[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90}; // blue, green, red
    std::memcpy(dib.data() + 40, bottom, 9);
    std::memcpy(dib.data() + 52, top, 9);
    OfferDib(dib);

    ASSERT_EQ(ClipboardHasImage(), 1);
    ASSERT_EQ(PasteFromClipboard(doc.get()), 1);
    CComposition* c = doc->GetComposition();
    ASSERT_EQ(c->GetObjectCount(), 2);
    CObjectLayer* pasted = c->GetObject(1) == before ? c->GetObject(0) : c->GetObject(1);
    EXPECT_EQ(pasted->GetSize(), CIntPoint(3, 2));
    EXPECT_EQ(pasted->GetLevel0()->GetColorMode(), COLOR_MODE_RGB);
    EXPECT_EQ(pasted->GetPosition(), CIntPoint(7, 5));
    EXPECT_TRUE(pasted->IsSelected());
    EXPECT_FALSE(before->IsSelected());
    EXPECT_EQ(Row(pasted, 0, 0), (std::vector<std::uint8_t>{30, 60, 90}));
    EXPECT_EQ(Row(pasted, 0, 2), (std::vector<std::uint8_t>{10, 40, 70}));
    EXPECT_EQ(Row(pasted, 1, 1), (std::vector<std::uint8_t>{2, 5, 8}));
    EXPECT_TRUE(m_windows.Called("invalidate"));
    EXPECT_TRUE(m_windows.Called("all refreshes"));
}

TEST_F(SystemClipboardTest, Pastes8BitDibThroughItsColourTable)
{
    DocumentPtr doc = MakeDocument(50, 50);
    // Two colours used: index 0 black, index 1 a blue-green-red triple.
    std::vector<std::uint8_t> dib = MakePackedDib({2, 1, 8, 2}, 2, 4);
    const std::uint8_t table[8] = {0, 0, 0, 0, 200, 100, 50, 0};
    std::memcpy(dib.data() + 40, table, 8);
    dib[48] = 1;
    dib[49] = 0;
    OfferDib(dib);

    ASSERT_EQ(PasteFromClipboard(doc.get()), 1);
    CObjectLayer* pasted = doc->GetComposition()->GetObject(0);
    ASSERT_EQ(pasted->GetSize(), CIntPoint(2, 1));
    EXPECT_EQ(Row(pasted, 0, 0), (std::vector<std::uint8_t>{50, 0}));
    EXPECT_EQ(Row(pasted, 0, 1), (std::vector<std::uint8_t>{100, 0}));
    EXPECT_EQ(Row(pasted, 0, 2), (std::vector<std::uint8_t>{200, 0}));
}

TEST_F(SystemClipboardTest, PastesABitmapOfferedWithAPalette)
{
    DocumentPtr doc = MakeDocument(50, 50);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 1);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const std::uint8_t pixels[8] = {10, 20, 30, 200, 150, 100, 0, 0}; // blue, green, red
    ASSERT_EQ(SetDIBits(screen, bitmap, 0, 1, pixels, &info, DIB_RGB_COLORS), 1);
    ReleaseDC(nullptr, screen);
    struct
    {
        WORD version = 0x300;
        WORD count = 1;
        PALETTEENTRY entries[1] = {{30, 20, 10, 0}};
    } palette;
    HPALETTE hpal = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&palette));
    ASSERT_TRUE(OpenClipboard(m_other));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(CF_BITMAP, bitmap));
    ASSERT_TRUE(SetClipboardData(CF_PALETTE, hpal));
    ASSERT_TRUE(CloseClipboard());

    ASSERT_EQ(ClipboardHasImage(), 1);
    ASSERT_EQ(PasteFromClipboard(doc.get()), 1);
    CObjectLayer* pasted = doc->GetComposition()->GetObject(0);
    ASSERT_EQ(pasted->GetSize(), CIntPoint(2, 1));
    EXPECT_EQ(Row(pasted, 0, 0), (std::vector<std::uint8_t>{30, 100}));
    EXPECT_EQ(Row(pasted, 0, 1), (std::vector<std::uint8_t>{20, 150}));
    EXPECT_EQ(Row(pasted, 0, 2), (std::vector<std::uint8_t>{10, 200}));
}

TEST_F(SystemClipboardTest, RefusedDibsPasteNothing)
{
    struct Case
    {
        const char* m_what;
        CDibSpec m_spec;
        std::int64_t m_table;
        std::int64_t m_rows;
        int m_headerSize;
    };
    const Case cases[] = {
        {"4-bit", {4, 2, 4, 0}, 16, 8, 40},
        {"32-bit", {2, 2, 32, 0}, 0, 16, 40},
        {"header size beyond the block", {2, 2, 24, 0}, 0, 16, 4000},
        {"header size too small", {2, 2, 24, 0}, 0, 16, 12},
        {"more colours used than the bit count allows", {2, 2, 8, 300}, 300, 8, 40},
        {"colour table runs past the block", {2, 2, 8, 256}, 10, 8, 40},
        {"rows short of the height", {3, 4, 24, 0}, 0, 12 * 3, 40},
        {"top-down rows short of the height", {3, -4, 24, 0}, 0, 12 * 3, 40},
        {"height of the smallest int", {3, INT32_MIN, 24, 0}, 0, 12, 40},
        {"zero width", {0, 2, 24, 0}, 0, 16, 40},
        {"huge claimed size", {0x7FFFFFF, 0x7FFFFFF, 24, 0}, 0, 64, 40},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_what);
        DocumentPtr doc = MakeDocument(40, 40);
        std::vector<std::uint8_t> dib = MakePackedDib(k.m_spec, k.m_table, k.m_rows);
        const DWORD headerSize = static_cast<DWORD>(k.m_headerSize);
        std::memcpy(dib.data(), &headerSize, 4);
        CPackedDibLayout layout;
        EXPECT_EQ(ReadPackedDibLayout(dib.data(), static_cast<std::int64_t>(dib.size()), &layout),
                  0);
        OfferDib(dib);
        EXPECT_EQ(PasteFromClipboard(doc.get()), 0);
        EXPECT_EQ(doc->GetComposition()->GetObjectCount(), 0);
    }
}

TEST_F(SystemClipboardTest, TopDownDibIsReadWithinItsBlock)
{
    CPackedDibLayout layout;
    std::vector<std::uint8_t> dib = MakePackedDib({3, -2, 24, 0}, 0, 24);
    ASSERT_EQ(ReadPackedDibLayout(dib.data(), static_cast<std::int64_t>(dib.size()), &layout), 1);
    EXPECT_EQ(layout.m_height, 2);
    EXPECT_EQ(layout.m_bitsOffset, 40);
    dib = MakePackedDib({9, 1, 1, 0}, 2, 4);
    ASSERT_EQ(ReadPackedDibLayout(dib.data(), static_cast<std::int64_t>(dib.size()), &layout), 1);
    EXPECT_EQ(layout.m_colorCount, 2);
    EXPECT_EQ(layout.m_bitsOffset, 48);
}

TEST_F(SystemClipboardTest, WideBitmapPastesOneRowPerBand)
{
    // Rows longer than a band: 21,846 pixels of 3 bytes need a band each.
    DocumentPtr doc = MakeDocument(40, 40);
    const int width = 21846;
    std::vector<std::uint8_t> dib = MakePackedDib({width, 2, 24, 0}, 0, 65540 * 2);
    dib[40 + 65540] = 33; // the top row's first blue
    OfferDib(dib);
    ASSERT_EQ(PasteFromClipboard(doc.get()), 1);
    CObjectLayer* pasted = doc->GetComposition()->GetObject(0);
    ASSERT_EQ(pasted->GetSize(), CIntPoint(width, 2));
    EXPECT_EQ(Row(pasted, 0, 2)[0], 33);
    EXPECT_EQ(Row(pasted, 1, 2)[0], 0);
}

TEST_F(SystemClipboardTest, OwnCopyIsNotTakenBack)
{
    DocumentPtr doc = MakeDocument(40, 40);
    OfferDib(MakePackedDib({3, 2, 24, 0}, 0, 24), m_frame);
    EXPECT_EQ(ClipboardHasImage(), 0);
    OfferDib(MakePackedDib({3, 2, 24, 0}, 0, 24), m_other);
    EXPECT_EQ(ClipboardHasImage(), 1);
    ASSERT_TRUE(OpenClipboard(m_other));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(ClipboardHasImage(), 0) << "nothing offered";
}

TEST_F(SystemClipboardTest, CopyWritesA24BitDibWithTheResolution)
{
    DocumentPtr doc = MakeDocument(200, 100);
    CObjectLayer* object = NewObject(100, 10);
    // Row 0 starts with a red pixel on white.
    std::vector<std::uint8_t> noRed(100, 255);
    noRed[0] = 0;
    ASSERT_TRUE(object->GetLevel0()->PutRow(0, 1, noRed.data()));
    ASSERT_TRUE(object->GetLevel0()->PutRow(0, 2, noRed.data()));
    ASSERT_EQ(Row(object, 0, 1)[0], 0);
    const int mode = COLOR_MODE_RGB;
    EXPECT_NE(CopyToClipboardDib(object, &mode, nullptr, 72.0), 0);
    EXPECT_EQ(GetClipboardOwner(), m_frame);
    EXPECT_EQ(ClipboardHasImage(), 0) << "kiln's own copy";

    std::vector<std::uint8_t> dib = TakeDib();
    ASSERT_EQ(dib.size(), 3040u);
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 100);
    EXPECT_EQ(h.biHeight, 10);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(h.biSizeImage, 3000u);
    EXPECT_EQ(h.biXPelsPerMeter, 2834);
    EXPECT_EQ(h.biYPelsPerMeter, 2834);
    EXPECT_EQ(h.biClrUsed, 0u);
    // The pixel area is the renderer's picture of level 0, bottom-up, rows of 300 bytes.
    std::vector<std::uint8_t> want(3000, 7);
    const CColor white = MakeWhiteColor(COLOR_MODE_RGB);
    ASSERT_TRUE(RenderToDib(object->GetLevel0(), want.data(), 300, CIntPoint(100, 10),
                            CIntPoint(0, 0), CIntPoint(0, 0), 0, 0, 0, COLOR_MODE_RGB, &white,
                            nullptr, 0, 0, 0));
    EXPECT_TRUE(std::equal(want.begin(), want.end(), dib.begin() + 40));
    delete object;
}

TEST_F(SystemClipboardTest, CopyRefusesAPictureTooLargeForTheBlock)
{
    // 40,000 x 20,000 at 3 bytes is 2.4 GB: past what 32 bits hold, so nothing is put there.
    CObjectLayer* object = NewObject(40000, 20000);
    const int mode = COLOR_MODE_RGB;
    EXPECT_EQ(CopyToClipboardDib(object, &mode, nullptr, 72.0), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    delete object;
}

TEST_F(SystemClipboardTest, CopyWithoutObjectOnlyEmpties)
{
    OfferDib(MakePackedDib({3, 2, 24, 0}, 0, 24));
    const int mode = COLOR_MODE_RGB;
    EXPECT_EQ(CopyToClipboardDib(nullptr, &mode, nullptr, 72.0), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
}

TEST_F(SystemClipboardTest, CopyRefusesABusyClipboard)
{
    CObjectLayer* object = NewObject(4, 4);
    const int mode = COLOR_MODE_RGB;
    ASSERT_TRUE(OpenClipboard(m_other));
    EXPECT_EQ(CopyToClipboardDib(object, &mode, nullptr, 72.0), 0);
    CloseClipboard();
    delete object;
}

} // namespace
