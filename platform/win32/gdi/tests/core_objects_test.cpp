// Objects and DCs: handles, records, ownership rules, stock objects, palettes, device
// capabilities, system colours, window and screen DCs, and the PNG writer.

#include <gtest/gtest.h>

#include <filesystem>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/win32/gdi/tests/core_test_support.h"

namespace
{

using w32test::CanvasTest;

class ObjectsTest : public CanvasTest
{
};

TEST_F(ObjectsTest, EveryConstructorGivesARealHandleOfItsType)
{
    LOGPEN logPen{PS_DOT, {1, 0}, RGB(1, 2, 3)};
    LOGBRUSH logBrush{BS_HATCHED, RGB(4, 5, 6), HS_CROSS};
    BITMAP bm{0, 8, 8, 2, 1, 1, nullptr};
    RECT r{1, 2, 30, 40};
    POINT pts[] = {{0, 0}, {10, 0}, {5, 8}, {20, 20}, {30, 20}, {25, 28}};
    INT counts[] = {3, 3};
    HBITMAP patternBits = CreateBitmap(8, 8, 1, 1, nullptr);
    struct Made
    {
        HGDIOBJ handle;
        DWORD type;
    } made[] = {
        {CreateBitmap(4, 4, 1, 1, nullptr), OBJ_BITMAP},
        {CreateBitmap(4, 4, 1, 24, nullptr), OBJ_BITMAP},
        {CreateBitmapIndirect(&bm), OBJ_BITMAP},
        {CreateCompatibleBitmap(m_dc, 5, 5), OBJ_BITMAP},
        {CreateDiscardableBitmap(m_dc, 5, 5), OBJ_BITMAP},
        {CreatePen(PS_SOLID, 2, 0), OBJ_PEN},
        {CreatePenIndirect(&logPen), OBJ_PEN},
        {CreateBrushIndirect(&logBrush), OBJ_BRUSH},
        {CreateHatchBrush(HS_BDIAGONAL, 0), OBJ_BRUSH},
        {CreatePatternBrush(patternBits), OBJ_BRUSH},
        {CreateSolidBrush(RGB(9, 9, 9)), OBJ_BRUSH},
        {CreateEllipticRgn(0, 0, 20, 10), OBJ_REGION},
        {CreateEllipticRgnIndirect(&r), OBJ_REGION},
        {CreatePolygonRgn(pts, 3, ALTERNATE), OBJ_REGION},
        {CreatePolyPolygonRgn(pts, counts, 2, WINDING), OBJ_REGION},
        {CreateRectRgn(0, 0, 5, 5), OBJ_REGION},
        {CreateRectRgnIndirect(&r), OBJ_REGION},
    };
    size_t before = w32::LiveGdiObjectCount();
    for (const Made& m : made)
    {
        ASSERT_NE(m.handle, nullptr);
        EXPECT_EQ(GetObjectType(m.handle), m.type);
    }
    for (size_t i = 0; i < sizeof(made) / sizeof(made[0]); ++i)
        for (size_t j = i + 1; j < sizeof(made) / sizeof(made[0]); ++j)
            EXPECT_NE(made[i].handle, made[j].handle);
    for (const Made& m : made)
        EXPECT_TRUE(DeleteObject(m.handle));
    EXPECT_EQ(w32::LiveGdiObjectCount(), before - sizeof(made) / sizeof(made[0]));
    EXPECT_FALSE(DeleteObject(made[0].handle)); // already gone
    EXPECT_EQ(GetObjectType(made[0].handle), 0u);
    EXPECT_EQ(GetObjectType(m_dc), static_cast<DWORD>(OBJ_MEMDC));
    DeleteObject(patternBits);
}

TEST_F(ObjectsTest, BadArgumentsGiveNullHandles)
{
    EXPECT_EQ(CreateBitmap(-1, 4, 1, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 7, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(1 << 20, 1 << 20, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmapIndirect(nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 4, 4), nullptr);
    EXPECT_EQ(CreatePen(9, 1, 0), nullptr);
    EXPECT_EQ(CreatePenIndirect(nullptr), nullptr);
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
    EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);
    EXPECT_EQ(CreateBrushIndirect(nullptr), nullptr);
    LOGBRUSH odd{77, 0, 0};
    EXPECT_EQ(CreateBrushIndirect(&odd), nullptr);
    LOGBRUSH solid{BS_SOLID, 0, 0};
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &solid, 0, nullptr), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &solid, 0, nullptr), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(0x1234)), nullptr);
    EXPECT_EQ(SelectObject(m_dc, reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
    EXPECT_EQ(GetObjectA(reinterpret_cast<HGDIOBJ>(0x1234), 0, nullptr), 0);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteDC(nullptr));
    // A zero-sized bitmap is a 1 x 1 monochrome one.
    HBITMAP tiny = CreateBitmap(0, 5, 1, 32, nullptr);
    BITMAP bm;
    ASSERT_EQ(GetObjectA(tiny, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(tiny);
}

TEST_F(ObjectsTest, GetObjectRecords)
{
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(pen, 0, nullptr), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(GetObjectA(pen, sizeof(lp), &lp), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 1);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    HBRUSH hatch = CreateHatchBrush(HS_FDIAGONAL, RGB(7, 8, 9));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectA(hatch, sizeof(lb), &lb), static_cast<int>(sizeof(LOGBRUSH)));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_FDIAGONAL));
    HBITMAP bitmap = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmWidthBytes, 4); // word aligned
    EXPECT_EQ(bm.bmPlanes, 1);
    // A short buffer takes only what fits.
    EXPECT_EQ(GetObjectA(bitmap, 4, &bm), 4);
    LOGBRUSH solid{BS_SOLID, RGB(3, 3, 3), 0};
    DWORD dashes[] = {4, 2};
    HPEN ext = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 5, &solid, 2, dashes);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(GetObjectType(ext), static_cast<DWORD>(OBJ_EXTPEN));
    std::vector<unsigned char> record(GetObjectA(ext, 0, nullptr));
    ASSERT_GE(record.size(), sizeof(EXTLOGPEN) + sizeof(DWORD));
    GetObjectA(ext, static_cast<int>(record.size()), record.data());
    EXTLOGPEN head;
    std::memcpy(&head, record.data(), sizeof(head));
    EXPECT_EQ(head.elpWidth, 5u);
    EXPECT_EQ(head.elpNumEntries, 2u);
    EXPECT_EQ(head.elpStyleEntry[0], 4u);
    for (HGDIOBJ h : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(hatch),
                      static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(ext)})
        DeleteObject(h);
}

TEST_F(ObjectsTest, SelectedObjectsCannotBeDeletedUntilSelectedOut)
{
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(0);
    HGDIOBJ oldPen = SelectObject(m_dc, pen);
    HGDIOBJ oldBrush = SelectObject(m_dc, brush);
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(m_bitmap));
    SelectObject(m_dc, oldPen);
    SelectObject(m_dc, oldBrush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    // Deleting a DC gives its objects back.
    HDC other = CreateCompatibleDC(nullptr);
    HBRUSH kept = CreateSolidBrush(0);
    SelectObject(other, kept);
    EXPECT_FALSE(DeleteObject(kept));
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(kept));
}

TEST_F(ObjectsTest, ABitmapLivesInOneMemoryDcAtATime)
{
    HDC other = CreateCompatibleDC(m_dc);
    EXPECT_EQ(SelectObject(other, m_bitmap), nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP spare = CreateCompatibleBitmap(screen, 4, 4);
    EXPECT_EQ(SelectObject(screen, spare), nullptr); // not into a screen DC
    ReleaseDC(nullptr, screen);
    HGDIOBJ first = SelectObject(other, spare);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(GetCurrentObject(other, OBJ_BITMAP), spare);
    // A bitmap compatible with a fresh memory DC is monochrome, like the DC's default bitmap.
    HDC fresh = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(fresh, 4, 4);
    BITMAP bm;
    GetObjectA(mono, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(mono);
    DeleteDC(fresh);
    SelectObject(other, first);
    DeleteObject(spare);
    DeleteDC(other);
}

TEST_F(ObjectsTest, StockObjectsLastForever)
{
    const int indices[] = {WHITE_BRUSH, LTGRAY_BRUSH,    GRAY_BRUSH, DKGRAY_BRUSH,
                           BLACK_BRUSH, NULL_BRUSH,      WHITE_PEN,  BLACK_PEN,
                           NULL_PEN,    DEFAULT_PALETTE, DC_BRUSH,   DC_PEN};
    for (int i : indices)
    {
        HGDIOBJ h = GetStockObject(i);
        ASSERT_NE(h, nullptr) << i;
        EXPECT_EQ(GetStockObject(i), h);
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_NE(GetObjectType(h), 0u) << i;
    }
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
    LOGBRUSH lb;
    GetObjectA(GetStockObject(LTGRAY_BRUSH), sizeof(lb), &lb);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    GetObjectA(GetStockObject(NULL_BRUSH), sizeof(lb), &lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
    WORD entries = 0;
    EXPECT_EQ(GetObjectA(GetStockObject(DEFAULT_PALETTE), sizeof(entries), &entries), 2);
    EXPECT_EQ(entries, 20);
}

TEST_F(ObjectsTest, PalettesAreBookkeepingOnATrueColourScreen)
{
    struct
    {
        LOGPALETTE head;
        PALETTEENTRY more[2];
    } log{};
    log.head.palVersion = 0x300;
    log.head.palNumEntries = 3;
    PALETTEENTRY e[3] = {
        {0, 0, 0, PC_NOCOLLAPSE}, {255, 0, 0, PC_NOCOLLAPSE}, {0, 0, 250, PC_NOCOLLAPSE}};
    std::memcpy(log.head.palPalEntry, e, sizeof(e));
    HPALETTE palette = CreatePalette(&log.head);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(200, 10, 10)), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 200)), 2u);
    EXPECT_EQ(GetNearestPaletteIndex(nullptr, 0), CLR_INVALID);
    PALETTEENTRY out[3];
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);
    EXPECT_EQ(GetPaletteEntries(palette, 1, 5, out), 2u);
    EXPECT_EQ(out[0].peRed, 255);
    EXPECT_EQ(GetPaletteEntries(palette, 3, 1, out), 0u);
    HPALETTE old = SelectPalette(m_dc, palette, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(m_dc), 0u);
    EXPECT_FALSE(DeleteObject(palette));             // selected
    EXPECT_EQ(SelectObject(m_dc, palette), nullptr); // palettes go through SelectPalette
    EXPECT_EQ(GetSystemPaletteEntries(m_dc, 0, 256, nullptr), 0u);
    // As an 8-bit palette display: realising places the new colours once.
    w32::SetScreenPaletteMode(true);
    EXPECT_EQ(GetDeviceCaps(m_dc, RASTERCAPS) & RC_PALETTE, RC_PALETTE);
    EXPECT_EQ(GetDeviceCaps(m_dc, SIZEPALETTE), 256);
    EXPECT_EQ(RealizePalette(m_dc), 3u);
    EXPECT_EQ(RealizePalette(m_dc), 0u);
    PALETTEENTRY system[256];
    EXPECT_EQ(GetSystemPaletteEntries(m_dc, 0, 256, system), 256u);
    EXPECT_EQ(system[11].peRed, 255);
    EXPECT_EQ(system[255].peBlue, 255);
    w32::SetScreenPaletteMode(false);
    SelectPalette(m_dc, old, FALSE);
    EXPECT_TRUE(DeleteObject(palette));
    LOGPALETTE bad{0x200, 1, {{0, 0, 0, 0}}};
    EXPECT_EQ(CreatePalette(&bad), nullptr);
    LOGPALETTE empty{0x300, 0, {{0, 0, 0, 0}}};
    EXPECT_EQ(CreatePalette(&empty), nullptr);
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

TEST_F(ObjectsTest, DeviceCapsOfTheScreen)
{
    w32::SetScreenSize(800, 600);
    struct Cap
    {
        int index;
        int value;
    } caps[] = {{HORZRES, 800},   {VERTRES, 600},   {BITSPIXEL, 32},
                {PLANES, 1},      {LOGPIXELSX, 96}, {LOGPIXELSY, 96},
                {SIZEPALETTE, 0}, {NUMCOLORS, -1},  {TECHNOLOGY, DT_RASDISPLAY},
                {HORZSIZE, 212}};
    HDC screen = GetDC(nullptr);
    for (const Cap& c : caps)
    {
        EXPECT_EQ(GetDeviceCaps(screen, c.index), c.value) << c.index;
        EXPECT_EQ(GetDeviceCaps(m_dc, c.index), c.value) << c.index; // memory DCs too
    }
    int raster = GetDeviceCaps(screen, RASTERCAPS);
    EXPECT_EQ(raster & (RC_BITBLT | RC_STRETCHDIB), RC_BITBLT | RC_STRETCHDIB);
    EXPECT_EQ(raster & RC_PALETTE, 0);
    w32::SetScreenLogPixels(120);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
    w32::SetScreenLogPixels(96);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
    ReleaseDC(nullptr, screen);
    w32::SetScreenSize(1024, 768);
}

TEST_F(ObjectsTest, ClassicSystemColours)
{
    struct Colour
    {
        int index;
        COLORREF value;
    } colours[] = {{COLOR_BTNFACE, RGB(192, 192, 192)},      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                   {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_WINDOW, RGB(255, 255, 255)},
                   {COLOR_WINDOWTEXT, RGB(0, 0, 0)},         {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
                   {COLOR_HIGHLIGHT, RGB(0, 0, 128)},        {COLOR_DESKTOP, RGB(0, 128, 128)},
                   {COLOR_APPWORKSPACE, RGB(128, 128, 128)}, {COLOR_INFOBK, RGB(255, 255, 225)}};
    for (const Colour& c : colours)
    {
        EXPECT_EQ(GetSysColor(c.index), c.value) << c.index;
        HBRUSH brush = GetSysColorBrush(c.index);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(GetSysColorBrush(c.index), brush);
        LOGBRUSH lb;
        GetObjectA(brush, sizeof(lb), &lb);
        EXPECT_EQ(lb.lbColor, c.value);
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    }
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColorBrush(100), nullptr);
    // The screen starts in the desktop colour.
    w32::SetScreenSize(64, 48);
    EXPECT_EQ(w32::ScreenSurface().Row(47)[63] & 0xFFFFFF, 0x008080u);
    w32::SetScreenSize(1024, 768);
}

// A pretend window manager: window 1 has its client area at (100, 50), 40 x 30 on screen, of
// which the right half is covered.
bool FakeQuery(HWND hwnd, bool wholeWindow, w32::WindowDcGeometry* out)
{
    if (hwnd != reinterpret_cast<HWND>(1))
        return false;
    out->origin = wholeWindow ? POINT{96, 30} : POINT{100, 50};
    out->visible = {RECT{100, 50, 120, 80}};
    if (wholeWindow)
        out->visible.push_back(RECT{96, 30, 144, 50});
    return true;
}

TEST_F(ObjectsTest, WindowDcsDrawOnlyOnTheVisibleParts)
{
    HWND window = reinterpret_cast<HWND>(1);
    w32::SetScreenSize(200, 150);
    w32::SetWindowDcQuery(nullptr);
    EXPECT_EQ(GetDC(window), nullptr);
    w32::SetWindowDcQuery(FakeQuery);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(2)), nullptr);
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), window);
    RECT all{-50, -50, 500, 500};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    w32::Surface& screen = w32::ScreenSurface();
    EXPECT_EQ(screen.Row(50)[100] & 0xFFFFFF, 0u);
    EXPECT_EQ(screen.Row(79)[119] & 0xFFFFFF, 0u);
    EXPECT_EQ(screen.Row(50)[120] & 0xFFFFFF, 0x008080u); // covered
    EXPECT_EQ(screen.Row(49)[100] & 0xFFFFFF, 0x008080u);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 30);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(screen.Row(50)[100] & 0xFFFFFF, 0xFF0000u);
    EXPECT_FALSE(DeleteDC(dc)); // window DCs go back through ReleaseDC
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(ReleaseDC(window, dc), 0);

    // The whole-window DC starts at the frame's corner; a paint DC is clipped further.
    HDC whole = GetWindowDC(window);
    SetPixel(whole, 0, 0, RGB(0, 255, 0));
    EXPECT_EQ(screen.Row(30)[96] & 0xFFFFFF, 0x00FF00u);
    ReleaseDC(window, whole);
    RECT update{100, 50, 105, 55};
    HDC paint = w32::OpenWindowDc(window, false, &update);
    FillRect(paint, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(screen.Row(54)[104] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(screen.Row(55)[104] & 0xFFFFFF, 0u);
    ReleaseDC(window, paint);
    HDC nothing = w32::OpenWindowDcClipped(window, false, {});
    EXPECT_EQ(GetClipBox(nothing, &box), NULLREGION);
    ReleaseDC(window, nothing);
    w32::SetWindowDcQuery(nullptr);

    // Screen DCs: GetDC(NULL) and CreateDCA("DISPLAY") cover the whole screen.
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(GetClipBox(display, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 200);
    EXPECT_EQ(ReleaseDC(nullptr, display), 0);
    EXPECT_TRUE(DeleteDC(display));
    HDC byDevice = CreateDCA(nullptr, "display", nullptr, nullptr);
    EXPECT_NE(byDevice, nullptr);
    DeleteDC(byDevice);
    EXPECT_EQ(CreateDCA("WINSPOOL", "Printer", nullptr, nullptr), nullptr);
    // A screen DC follows a change of screen size.
    HDC screenDc = GetDC(nullptr);
    w32::SetScreenSize(300, 100);
    GetClipBox(screenDc, &box);
    EXPECT_EQ(box.right, 300);
    EXPECT_EQ(box.bottom, 100);
    ReleaseDC(nullptr, screenDc);
    w32::SetScreenSize(1024, 768);
}

// Reads a PNG back into 0x00RRGGBB pixels.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint32_t>* pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return false;
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    pixels->resize(rgb.size() / 3);
    for (size_t i = 0; i < pixels->size(); ++i)
        (*pixels)[i] =
            (static_cast<uint32_t>(rgb[3 * i]) << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    return true;
}

int FilesIn(const std::string& folder)
{
    int n = 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return -1;
    while (dirent* e = readdir(dir))
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
            ++n;
    closedir(dir);
    return n;
}

TEST_F(ObjectsTest, PngWriterRoundTrip)
{
    std::string folder = std::string(TEST_BINARY_DIR) + "/png-writer";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    ASSERT_FALSE(made);
    std::string path = folder + "/canvas.png";
    std::remove(path.c_str());
    MakeCanvas(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            Pixels().Row(y)[x] = static_cast<uint32_t>(x * 0x230000 + y * 0x003100 + 0x11);
    ASSERT_TRUE(w32::WriteBitmapPng(m_bitmap, path.c_str()));
    int w = 0, h = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(ReadPng(path, &w, &h, &back));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(back[static_cast<size_t>(i)],
                  Pixels().m_pixels[static_cast<size_t>(i)] & 0xFFFFFF);
    // Writing again replaces the file; no temporary files stay behind.
    ASSERT_TRUE(w32::WriteSurfacePng(w32::ScreenSurface(), path.c_str()));
    ASSERT_TRUE(ReadPng(path, &w, &h, &back));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(FilesIn(folder), 1);
    EXPECT_FALSE(w32::WriteSurfacePng(w32::ScreenSurface(), (folder + "/missing/x.png").c_str()));
    EXPECT_FALSE(w32::WriteBitmapPng(nullptr, path.c_str()));
    EXPECT_FALSE(w32::WriteSurfacePng(w32::ScreenSurface(), ""));
    EXPECT_EQ(FilesIn(folder), 1);
    // A link stays a link and the picture it names gets the new pixels; a read-only one stays.
    std::string link = folder + "/link.png";
    std::remove(link.c_str());
    ASSERT_EQ(symlink("canvas.png", link.c_str()), 0);
    ASSERT_TRUE(w32::WriteBitmapPng(m_bitmap, link.c_str()));
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_TRUE(ReadPng(path, &w, &h, &back));
    EXPECT_EQ(w, 7);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(w32::WriteSurfacePng(w32::ScreenSurface(), path.c_str()));
    ASSERT_TRUE(ReadPng(path, &w, &h, &back));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(FilesIn(folder), 2);
    std::remove(link.c_str());
    std::remove(path.c_str());
    rmdir(folder.c_str());
}

} // namespace
