// Draws the front screen's picture, front.tga in bitmaps/ of the resource folder: a kiln's warm
// glow under the product's name, 504 x 312 pixels, drawn with the platform's own GDI. The
// platform word, the credits and the start-up status are drawn over it by the program. Run as
// `front_picture_generator <Resource folder>`.
#include <win32.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kiln/app/batch_services.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/resource_images.h"

namespace
{

constexpr int WIDTH = 504;
constexpr int HEIGHT = 312;

void Text(HDC dc, int x, int y, int height, int weight, const char* face, COLORREF color,
          const char* text)
{
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    HFONT handle = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(dc, handle);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, old);
    DeleteObject(handle);
}

void Draw(HDC dc)
{
    // Cream at the top turning to ember towards the bottom.
    for (int y = 0; y < HEIGHT; ++y)
    {
        const int t = y * 255 / HEIGHT;
        HBRUSH band = CreateSolidBrush(RGB(255 - t / 5, 246 - t / 2, 230 - t * 3 / 4));
        RECT row = {0, y, WIDTH, y + 1};
        FillRect(dc, &row, band);
        DeleteObject(band);
    }
    // The kiln: a brick arch with its fire.
    HBRUSH brick = CreateSolidBrush(RGB(140, 58, 30));
    HBRUSH fire = CreateSolidBrush(RGB(250, 160, 40));
    HBRUSH core = CreateSolidBrush(RGB(255, 226, 120));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brick);
    Ellipse(dc, 352, 28, 480, 156);
    Rectangle(dc, 352, 92, 481, 200);
    SelectObject(dc, fire);
    Ellipse(dc, 376, 60, 456, 140);
    Rectangle(dc, 376, 100, 457, 200);
    SelectObject(dc, core);
    Ellipse(dc, 396, 104, 436, 144);
    Rectangle(dc, 396, 124, 437, 200);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brick);
    DeleteObject(fire);
    DeleteObject(core);

    Text(dc, 24, 36, 72, FW_BOLD, "Liberation Serif", RGB(84, 30, 10), "Kiln");
    Text(dc, 28, 116, 16, FW_NORMAL, "Liberation Sans", RGB(60, 40, 30),
         "Raster editing for very large print images");
    Text(dc, 100, 152, 13, FW_NORMAL, "Liberation Sans", RGB(60, 40, 30), "for");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: front_picture_generator <Resource folder>\n");
        return 2;
    }
    setenv("WIN32_HOST", "headless", 1);
    InstallBatchServices();
    const std::string folder = std::string(argv[1]) + "/bitmaps";
    ::mkdir(argv[1], 0755);
    ::mkdir(folder.c_str(), 0755);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = WIDTH;
    info.bmiHeader.biHeight = -HEIGHT;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP surface = CreateCompatibleBitmap(screen, WIDTH, HEIGHT);
    if (!dc || !surface)
    {
        std::fprintf(stderr, "cannot make the drawing surface\n");
        return 1;
    }
    HGDIOBJ old = SelectObject(dc, surface);
    Draw(dc);
    SelectObject(dc, old);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
    const int rows = GetDIBits(dc, surface, 0, HEIGHT, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(surface);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    if (rows != HEIGHT)
    {
        std::fprintf(stderr, "cannot read the drawing back\n");
        return 1;
    }
    const std::uint8_t* source = pixels.data();

    CRgbaBitmap picture(WIDTH, HEIGHT);
    if (!picture.IsValid() || !picture.Lock())
        return 1;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            std::uint8_t* p = picture.PixelAddress(CIntPoint(x, y));
            std::memcpy(p, source + (static_cast<std::size_t>(y) * WIDTH + x) * 4, 3);
            p[3] = 255;
        }
    picture.Unlock();
    const std::string path = folder + "/front.tga";
    if (!WriteResourcePicture(path.c_str(), picture))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
