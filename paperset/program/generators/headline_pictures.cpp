#include "headline_pictures.h"

#include "paperset/model/draw_context.h"
#include "paperset/model/headline.h"

#include <mfc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace headline_pictures
{

namespace
{

// The shape is laid out this many times larger than its picture and averaged down, so that
// the strokes of a squeezed shape come out grey instead of broken.
constexpr int SCALE = 5;
constexpr int SAMPLES = 6; // per picture pixel and axis
constexpr int PAD = 3;     // white around the shape, in picture pixels
constexpr int GUIDE_WIDTH = 3 * SCALE;
const char SHOWN_WORD[] = "Shape";

// The headline box in the layout, with room around it: some shapes reach well outside their
// box (a wave is as tall as the box again), and the picture is cut to what was drawn.
constexpr int BOX_WIDTH = WIDTH * SCALE;
constexpr int BOX_HEIGHT = HEIGHT * SCALE;
constexpr int CANVAS_WIDTH = BOX_WIDTH + 2 * BOX_HEIGHT;
constexpr int CANVAS_HEIGHT = 3 * BOX_HEIGHT;

// A white 32-bit memory canvas.
class CCanvas
{
public:
    CCanvas(int width, int height) : m_width(width), m_height(height)
    {
        HDC memory = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        m_old = SelectObject(memory, m_bitmap);
        m_dc.Attach(memory);
        RECT all = {0, 0, width, height};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~CCanvas()
    {
        HDC memory = m_dc.Detach();
        SelectObject(memory, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(memory);
    }
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    CDC* dc() { return &m_dc; }

    // How dark each pixel is (0 white, 255 black), rows from the top.
    std::vector<uint8_t> Darkness()
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = m_width;
        info.bmiHeader.biHeight = -m_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<uint8_t> bgrx(size_t(m_width) * size_t(m_height) * 4);
        std::vector<uint8_t> dark(size_t(m_width) * size_t(m_height), 0);
        if (GetDIBits(m_dc.GetSafeHdc(), m_bitmap, 0, UINT(m_height), bgrx.data(), &info,
                      DIB_RGB_COLORS) != m_height)
            return dark;
        for (size_t i = 0; i < dark.size(); ++i)
        {
            const uint8_t* p = &bgrx[i * 4];
            dark[i] = uint8_t(255 - (p[2] * 299 + p[1] * 587 + p[0] * 114) / 1000);
        }
        return dark;
    }

private:
    int m_width;
    int m_height;
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

void PutWord(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

void PutDword(std::vector<uint8_t>& out, uint32_t value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

// Grey levels (0 black) as a 24-bit bottom-up bitmap file without compression. Its header is
// the Windows 95 one, which names the colour space (sRGB), so that readers take the grey
// levels as they are.
std::vector<uint8_t> BitmapFile(const std::vector<uint8_t>& grey, int width, int height)
{
    const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t image = stride * uint32_t(height);
    const uint32_t infoSize = 108;
    const uint32_t headers = 14 + infoSize;
    std::vector<uint8_t> out;
    out.reserve(headers + image);
    out.push_back('B');
    out.push_back('M');
    PutDword(out, headers + image);
    PutDword(out, 0);
    PutDword(out, headers);
    PutDword(out, infoSize);
    PutDword(out, uint32_t(width));
    PutDword(out, uint32_t(height));
    PutWord(out, 1);
    PutWord(out, 24);
    PutDword(out, BI_RGB);
    PutDword(out, image);
    PutDword(out, 3780); // 96 pixels per inch
    PutDword(out, 3780);
    PutDword(out, 0); // no colour table
    PutDword(out, 0);
    // The channel masks (unused without bit fields), then the colour space; its end points
    // and gamma are left out, as sRGB defines them.
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0u})
        PutDword(out, mask);
    PutDword(out, 0x73524742); // 'sRGB'
    out.resize(headers, 0);
    for (int y = height - 1; y >= 0; --y)
    {
        const size_t start = out.size();
        for (int x = 0; x < width; ++x)
            out.insert(out.end(), 3, grey[size_t(y) * size_t(width) + size_t(x)]);
        out.resize(start + stride, 0);
    }
    return out;
}

bool HasInk(const std::vector<uint8_t>& dark)
{
    return std::any_of(dark.begin(), dark.end(), [](uint8_t d) { return d > 0; });
}

// What the shape's top and bottom lines look like: for a shape whose word drew nothing.
void DrawGuides(CDC* dc, const CHeadline& headline)
{
    HDC hdc = dc->GetSafeHdc();
    HPEN pen = CreatePen(PS_SOLID, GUIDE_WIDTH, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(hdc, pen);
    for (const CEnvelopePath* path : {&headline.m_topPath, &headline.m_bottomPath})
        if (path->count > 1 && path->points != nullptr)
            Polyline(hdc, path->points, path->count);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

// The drawn part of the layout, kept in proportion, centred in the picture.
std::vector<uint8_t> Reduce(const std::vector<uint8_t>& dark)
{
    int left = CANVAS_WIDTH, top = CANVAS_HEIGHT, right = 0, bottom = 0;
    for (int y = 0; y < CANVAS_HEIGHT; ++y)
        for (int x = 0; x < CANVAS_WIDTH; ++x)
            if (dark[size_t(y) * CANVAS_WIDTH + size_t(x)] > 0)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    const double inkWidth = right - left;
    const double inkHeight = bottom - top;
    const double factor = std::min((WIDTH - 2 * PAD) / inkWidth, (HEIGHT - 2 * PAD) / inkHeight);
    const double originX = (WIDTH - inkWidth * factor) / 2;
    const double originY = (HEIGHT - inkHeight * factor) / 2;
    std::vector<uint8_t> grey(size_t(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            int sum = 0;
            for (int j = 0; j < SAMPLES; ++j)
                for (int i = 0; i < SAMPLES; ++i)
                {
                    const double u = (x + (i + 0.5) / SAMPLES - originX) / factor;
                    const double v = (y + (j + 0.5) / SAMPLES - originY) / factor;
                    if (u < 0 || v < 0 || u >= inkWidth || v >= inkHeight)
                        continue;
                    sum += dark[size_t(top + int(v)) * CANVAS_WIDTH + size_t(left + int(u))];
                }
            grey[size_t(y) * WIDTH + size_t(x)] = uint8_t(255 - sum / (SAMPLES * SAMPLES));
        }
    return grey;
}

} // namespace

std::vector<uint8_t> ShapePicture(int row)
{
    CHeadline headline;
    headline.SetText(SHOWN_WORD);
    headline.SetBold(TRUE);
    headline.LoadShapeRow(GetBuiltInHeadlineShape(row));
    CShading ink = headline.GetFill();
    ink.m_color1 = RGB(0, 0, 0);
    headline.SetFill(ink);
    headline.SetBounds(CDoubleRect(BOX_HEIGHT, BOX_HEIGHT, BOX_HEIGHT + BOX_WIDTH, 2 * BOX_HEIGHT));
    headline.UpdateOutput();

    CCanvas canvas(CANVAS_WIDTH, CANVAS_HEIGHT);
    CDrawContext context(canvas.dc(), FALSE);
    headline.Draw(&context);
    std::vector<uint8_t> dark = canvas.Darkness();
    if (!HasInk(dark))
    {
        // No outlines from any face on this machine: the curves still tell the shapes apart.
        DrawGuides(canvas.dc(), headline);
        dark = canvas.Darkness();
        if (!HasInk(dark))
            return {};
    }
    return BitmapFile(Reduce(dark), WIDTH, HEIGHT);
}

bool WriteShapePictures(const std::string& folder)
{
    for (int row = 0; row < BUILT_IN_HEADLINE_SHAPES; ++row)
    {
        // Named as the page names a row's picture: the row's first field.
        const std::string text = GetBuiltInHeadlineShape(row);
        const std::string name = text.substr(0, text.find(';')) + ".bmp";
        const std::vector<uint8_t> bytes = ShapePicture(row);
        if (bytes.empty())
        {
            std::fprintf(stderr, "headline pictures: %s shows nothing\n", name.c_str());
            return false;
        }
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out)
        {
            std::fprintf(stderr, "headline pictures: cannot write %s\n", name.c_str());
            return false;
        }
    }
    return true;
}

} // namespace headline_pictures
