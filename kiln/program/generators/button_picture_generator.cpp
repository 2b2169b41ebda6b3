// Draws the button pictures kiln shows (the Tools palette's tools, the Ribbon's commands, the
// Tools palette's colour and mask buttons) into bitmaps/ of the resource folder as Targa files.
// Each is a 22 x 22 picture in the sixteen colours of the VGA palette on the button face, with
// a one-pixel bevel, so that they read alike at a glance. Run as
// `button_picture_generator <Resource folder>`.
#include "kiln/app/batch_services.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/resource_images.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int SIZE = 22;

struct Rgb
{
    int r, g, b;
};

// The sixteen colours.
constexpr Rgb BLACK{0, 0, 0}, MAROON{128, 0, 0}, GREEN{0, 128, 0}, OLIVE{128, 128, 0},
    NAVY{0, 0, 128}, PURPLE{128, 0, 128}, TEAL{0, 128, 128}, SILVER{192, 192, 192},
    GREY{128, 128, 128}, RED{255, 0, 0}, LIME{0, 255, 0}, YELLOW{255, 255, 0}, BLUE{0, 0, 255},
    FUCHSIA{255, 0, 255}, AQUA{0, 255, 255}, WHITE{255, 255, 255};

class CCanvas
{
public:
    CCanvas() : m_pixels(SIZE * SIZE, SILVER) {}

    void Dot(int x, int y, Rgb c)
    {
        if (x >= 0 && y >= 0 && x < SIZE && y < SIZE)
            m_pixels[y * SIZE + x] = c;
    }
    void Line(int x0, int y0, int x1, int y1, Rgb c)
    {
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        while (true)
        {
            Dot(x0, y0, c);
            if (x0 == x1 && y0 == y1)
                break;
            int e2 = 2 * err;
            if (e2 >= dy)
            {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx)
            {
                err += dx;
                y0 += sy;
            }
        }
    }
    // Inclusive corners.
    void Frame(int l, int t, int r, int b, Rgb c)
    {
        Line(l, t, r, t, c);
        Line(r, t, r, b, c);
        Line(r, b, l, b, c);
        Line(l, b, l, t, c);
    }
    void Fill(int l, int t, int r, int b, Rgb c)
    {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x)
                Dot(x, y, c);
    }
    void Dashed(int l, int t, int r, int b, Rgb c)
    {
        for (int x = l; x <= r; ++x)
            if ((x - l) % 2 == 0)
            {
                Dot(x, t, c);
                Dot(x, b, c);
            }
        for (int y = t; y <= b; ++y)
            if ((y - t) % 2 == 0)
            {
                Dot(l, y, c);
                Dot(r, y, c);
            }
    }
    // Ellipse in the box (inclusive), outline or filled.
    void Ellipse(int l, int t, int r, int b, Rgb c, bool filled, bool dashed = false)
    {
        double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
        int step = 0;
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x)
            {
                double d = std::pow((x - cx) / (rx + 0.5), 2) + std::pow((y - cy) / (ry + 0.5), 2);
                bool inside = d <= 1.0;
                bool edge = inside && (std::pow((x - cx) / (rx - 0.5), 2) +
                                           std::pow((y - cy) / (ry - 0.5), 2) >
                                       1.0);
                if (filled ? inside : edge)
                    if (!dashed || (step++ % 2 == 0))
                        Dot(x, y, c);
            }
    }
    // Filled polygon (even-odd, pixel centres).
    void Polygon(const std::vector<std::pair<int, int>>& p, Rgb c)
    {
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
            {
                bool in = false;
                for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                {
                    double yi = p[i].second, yj = p[j].second, xi = p[i].first, xj = p[j].first;
                    if ((yi > y + 0.5) != (yj > y + 0.5) &&
                        x + 0.5 < (xj - xi) * (y + 0.5 - yi) / (yj - yi) + xi)
                        in = !in;
                }
                if (in)
                    Dot(x, y, c);
            }
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            Line(p[j].first, p[j].second, p[i].first, p[i].second, BLACK);
    }
    // The raised button look.
    void Bevel(bool pressed = false)
    {
        Rgb light = pressed ? GREY : WHITE, dark = pressed ? WHITE : GREY;
        Line(0, 0, SIZE - 1, 0, light);
        Line(0, 0, 0, SIZE - 1, light);
        Line(SIZE - 1, 0, SIZE - 1, SIZE - 1, dark);
        Line(0, SIZE - 1, SIZE - 1, SIZE - 1, dark);
    }
    // A 3 x 5 letter.
    void Letter(char ch, int x, int y, Rgb c, int scale = 1)
    {
        static const std::pair<char, const char*> FONT[] = {
            {'T', "111010010010010"}, {'A', "010101111101101"}, {'B', "110101110101110"},
            {'C', "011100100100011"}, {'K', "101110100110101"}, {'S', "011100010001110"},
        };
        for (const auto& [key, rows] : FONT)
            if (key == ch)
                for (int i = 0; i < 15; ++i)
                    if (rows[i] == '1')
                        Fill(x + (i % 3) * scale, y + (i / 3) * scale, x + (i % 3) * scale + scale - 1,
                             y + (i / 3) * scale + scale - 1, c);
    }

    bool Save(const std::string& path) const
    {
        CRgbaBitmap picture(SIZE, SIZE);
        if (!picture.IsValid() || !picture.Lock())
            return false;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
            {
                std::uint8_t* p = picture.PixelAddress(CIntPoint(x, y));
                const Rgb& c = m_pixels[y * SIZE + x];
                p[0] = static_cast<std::uint8_t>(c.b);
                p[1] = static_cast<std::uint8_t>(c.g);
                p[2] = static_cast<std::uint8_t>(c.r);
                p[3] = 255;
            }
        picture.Unlock();
        return WriteResourcePicture(path.c_str(), picture);
    }

private:
    std::vector<Rgb> m_pixels;
};

// Shapes shared by several pictures.
void Page(CCanvas& c, int l, int t, int r, int b)
{
    c.Polygon({{l, t}, {r - 4, t}, {r, t + 4}, {r, b}, {l, b}}, WHITE);
    c.Line(r - 4, t, r - 4, t + 4, BLACK);
    c.Line(r - 4, t + 4, r, t + 4, BLACK);
}
void Arrow(CCanvas& c, int x, int y, Rgb fill)
{
    c.Polygon({{x, y}, {x, y + 12}, {x + 3, y + 9}, {x + 5, y + 14}, {x + 7, y + 13}, {x + 5, y + 8},
               {x + 9, y + 8}},
              fill);
}
void Pencil(CCanvas& c, int x, int y)
{
    c.Polygon({{x, y}, {x + 3, y - 1}, {x + 13, y - 11}, {x + 11, y - 13}, {x + 1, y - 3}}, YELLOW);
    c.Line(x, y, x + 1, y - 1, BLACK);
}
void Brush(CCanvas& c, int x, int y)
{
    c.Line(x + 5, y - 5, x + 12, y - 12, MAROON);
    c.Line(x + 6, y - 5, x + 13, y - 12, MAROON);
    c.Polygon({{x, y}, {x + 2, y - 5}, {x + 5, y - 7}, {x + 7, y - 5}, {x + 5, y - 2}}, NAVY);
}
void Magnifier(CCanvas& c)
{
    c.Line(12, 12, 18, 18, BLACK);
    c.Line(13, 12, 19, 18, BLACK);
    c.Ellipse(3, 3, 14, 14, WHITE, true);
    c.Ellipse(3, 3, 14, 14, BLACK, false);
}
void CurvedArrow(CCanvas& c, bool redo)
{
    int s = redo ? -1 : 1, o = redo ? SIZE - 1 : 0;
    auto X = [&](int x) { return o + s * x; };
    c.Ellipse(X(redo ? 17 : 5), 5, X(redo ? 5 : 17), 16, NAVY, false);
    c.Fill(std::min(X(4), X(11)), 11, std::max(X(4), X(11)), 17, SILVER);
    c.Polygon({{X(3), 8}, {X(9), 8}, {X(6), 12}}, NAVY);
}
void Marquee(CCanvas& c)
{
    c.Dashed(4, 5, 17, 16, BLACK);
}

using Painter = std::function<void(CCanvas&)>;

struct CPicture
{
    const char* m_name;
    Painter m_paint;
};

const std::vector<CPicture>& Pictures()
{
    static const std::vector<CPicture> pictures = {
        // Tools palette
        {"tlselct.tga", [](CCanvas& c) { Arrow(c, 7, 4, WHITE); }},
        {"tllaso.tga",
         [](CCanvas& c) {
             c.Ellipse(3, 3, 18, 13, BLACK, false);
             c.Line(6, 12, 8, 18, BLACK);
             c.Ellipse(7, 16, 10, 19, BLACK, false);
         }},
        {"tlemarq.tga", [](CCanvas& c) { c.Ellipse(3, 5, 18, 16, BLACK, false, true); }},
        {"tlrmarq.tga", [](CCanvas& c) { Marquee(c); }},
        {"tltext.tga", [](CCanvas& c) { c.Letter('T', 5, 3, BLACK, 4); }},
        {"tlwand.tga",
         [](CCanvas& c) {
             c.Line(4, 18, 14, 8, BLACK);
             c.Line(5, 18, 15, 8, BLACK);
             c.Line(16, 3, 16, 7, YELLOW);
             c.Line(14, 5, 18, 5, YELLOW);
             c.Dot(16, 5, WHITE);
         }},
        {"tlhand.tga",
         [](CCanvas& c) {
             c.Polygon({{6, 19}, {4, 12}, {5, 10}, {7, 12}, {7, 5}, {9, 4}, {10, 10}, {10, 3},
                        {12, 3}, {13, 10}, {13, 4}, {15, 4}, {16, 11}, {16, 6}, {18, 7}, {17, 19}},
                       WHITE);
         }},
        {"tlzoom.tga", [](CCanvas& c) { Magnifier(c); }},
        {"tlrsize.tga",
         [](CCanvas& c) {
             c.Frame(3, 3, 12, 12, BLACK);
             c.Dashed(3, 3, 18, 18, BLACK);
             c.Polygon({{18, 18}, {12, 18}, {18, 12}}, BLACK);
         }},
        {"tlrot.tga",
         [](CCanvas& c) {
             c.Ellipse(3, 3, 18, 18, NAVY, false);
             c.Fill(3, 10, 9, 18, SILVER);
             c.Polygon({{1, 10}, {7, 10}, {4, 14}}, NAVY);
             c.Fill(9, 9, 12, 12, RED);
         }},
        {"tlskew.tga",
         [](CCanvas& c) {
             c.Polygon({{7, 4}, {19, 4}, {14, 17}, {2, 17}}, AQUA);
         }},
        {"tlcrop.tga",
         [](CCanvas& c) {
             c.Fill(5, 2, 6, 16, BLACK);
             c.Fill(5, 15, 19, 16, BLACK);
             c.Fill(2, 5, 16, 6, BLACK);
             c.Fill(15, 5, 16, 19, BLACK);
         }},
        {"tlpen.tga",
         [](CCanvas& c) {
             c.Polygon({{10, 2}, {15, 10}, {13, 16}, {7, 16}, {5, 10}}, BLACK);
             c.Line(10, 4, 10, 11, WHITE);
             c.Fill(7, 17, 13, 19, GREY);
         }},
        {"tlpeni.tga",
         [](CCanvas& c) {
             c.Polygon({{8, 2}, {13, 10}, {11, 16}, {5, 16}, {3, 10}}, BLACK);
             c.Line(8, 4, 8, 11, WHITE);
             c.Fill(15, 14, 19, 15, RED);
             c.Fill(16, 12, 17, 17, RED);
         }},
        {"tlpenm.tga",
         [](CCanvas& c) {
             Arrow(c, 4, 3, BLACK);
             c.Fill(13, 13, 17, 17, WHITE);
             c.Frame(13, 13, 17, 17, BLACK);
         }},
        {"tlline.tga",
         [](CCanvas& c) {
             c.Line(3, 18, 18, 3, BLACK);
             c.Line(4, 18, 18, 4, BLACK);
         }},
        {"tleye.tga",
         [](CCanvas& c) {
             c.Line(4, 17, 12, 9, BLACK);
             c.Line(5, 17, 13, 9, WHITE);
             c.Polygon({{12, 6}, {15, 3}, {18, 6}, {15, 9}}, BLACK);
             c.Dot(3, 18, NAVY);
         }},
        {"tlbucket.tga",
         [](CCanvas& c) {
             c.Polygon({{4, 9}, {11, 3}, {18, 10}, {11, 17}}, WHITE);
             c.Polygon({{14, 10}, {18, 10}, {19, 16}, {17, 18}}, BLUE);
         }},
        {"tlgfill.tga",
         [](CCanvas& c) {
             Rgb steps[] = {BLACK, NAVY, BLUE, TEAL, AQUA, WHITE};
             for (int i = 0; i < 6; ++i)
                 c.Fill(3 + i * 3, 4, 5 + i * 3, 17, steps[i]);
             c.Frame(3, 4, 19, 17, BLACK);
         }},
        {"tlstamp.tga",
         [](CCanvas& c) {
             c.Ellipse(8, 2, 13, 7, MAROON, true);
             c.Fill(9, 7, 12, 12, MAROON);
             c.Fill(4, 12, 17, 15, GREY);
             c.Frame(4, 12, 17, 15, BLACK);
             c.Fill(4, 17, 17, 18, BLACK);
         }},
        {"tleraser.tga",
         [](CCanvas& c) {
             c.Polygon({{3, 14}, {12, 5}, {19, 9}, {10, 18}}, FUCHSIA);
             c.Polygon({{3, 14}, {7, 10}, {14, 14}, {10, 18}}, WHITE);
         }},
        {"tlbrush.tga", [](CCanvas& c) { Brush(c, 4, 18); }},
        // the Tools palette's colour and mask buttons
        {"colorf.tga",
         [](CCanvas& c) {
             c.Line(5, 5, 16, 16, BLACK);
             c.Polygon({{14, 5}, {17, 5}, {17, 8}}, BLACK);
             c.Polygon({{5, 14}, {5, 17}, {8, 17}}, BLACK);
         }},
        {"colordf.tga",
         [](CCanvas& c) {
             c.Fill(8, 8, 17, 17, WHITE);
             c.Frame(8, 8, 17, 17, BLACK);
             c.Fill(3, 3, 12, 12, BLACK);
         }},
        {"normal.tga",
         [](CCanvas& c) {
             c.Fill(4, 4, 17, 17, WHITE);
             c.Frame(4, 4, 17, 17, BLACK);
         }},
        {"normald.tga",
         [](CCanvas& c) {
             c.Bevel(true);
             c.Fill(4, 4, 17, 17, WHITE);
             c.Frame(4, 4, 17, 17, BLACK);
         }},
        {"fmask.tga",
         [](CCanvas& c) {
             c.Fill(4, 4, 17, 17, WHITE);
             c.Frame(4, 4, 17, 17, BLACK);
             c.Ellipse(7, 7, 14, 14, RED, true);
         }},
        {"fmaskd.tga",
         [](CCanvas& c) {
             c.Bevel(true);
             c.Fill(4, 4, 17, 17, WHITE);
             c.Frame(4, 4, 17, 17, BLACK);
             c.Ellipse(7, 7, 14, 14, RED, true);
         }},
        // the Ribbon
        {"ribnew.tga", [](CCanvas& c) { Page(c, 5, 3, 16, 18); }},
        {"ribopen.tga",
         [](CCanvas& c) {
             c.Polygon({{2, 6}, {8, 6}, {9, 8}, {16, 8}, {16, 17}, {2, 17}}, OLIVE);
             c.Polygon({{5, 11}, {20, 11}, {16, 17}, {2, 17}}, YELLOW);
         }},
        {"ribsave.tga",
         [](CCanvas& c) {
             c.Fill(3, 3, 18, 18, NAVY);
             c.Frame(3, 3, 18, 18, BLACK);
             c.Fill(6, 4, 15, 9, WHITE);
             c.Fill(7, 13, 14, 17, SILVER);
             c.Fill(8, 14, 9, 16, NAVY);
         }},
        {"ribimprt.tga",
         [](CCanvas& c) {
             Page(c, 8, 3, 19, 18);
             c.Polygon({{2, 9}, {8, 9}, {8, 6}, {13, 11}, {8, 16}, {8, 13}, {2, 13}}, GREEN);
         }},
        {"ribprt.tga",
         [](CCanvas& c) {
             c.Fill(6, 2, 15, 8, WHITE);
             c.Frame(6, 2, 15, 8, BLACK);
             c.Fill(2, 8, 19, 15, GREY);
             c.Frame(2, 8, 19, 15, BLACK);
             c.Fill(6, 13, 15, 19, WHITE);
             c.Frame(6, 13, 15, 19, BLACK);
             c.Dot(17, 10, LIME);
         }},
        {"ribundo.tga", [](CCanvas& c) { CurvedArrow(c, false); }},
        {"ribredo.tga", [](CCanvas& c) { CurvedArrow(c, true); }},
        {"ribcut.tga",
         [](CCanvas& c) {
             c.Line(7, 2, 13, 13, BLACK);
             c.Line(14, 2, 8, 13, BLACK);
             c.Ellipse(3, 12, 9, 18, BLACK, false);
             c.Ellipse(12, 12, 18, 18, BLACK, false);
         }},
        {"ribcopy.tga",
         [](CCanvas& c) {
             Page(c, 2, 2, 12, 15);
             Page(c, 8, 6, 18, 19);
         }},
        {"ribpaste.tga",
         [](CCanvas& c) {
             c.Fill(3, 4, 15, 19, OLIVE);
             c.Frame(3, 4, 15, 19, BLACK);
             c.Fill(7, 2, 11, 5, GREY);
             Page(c, 9, 8, 19, 19);
         }},
        {"ribfill.tga",
         [](CCanvas& c) {
             c.Fill(3, 3, 18, 18, BLUE);
             c.Frame(3, 3, 18, 18, BLACK);
         }},
        {"ribstrok.tga",
         [](CCanvas& c) {
             c.Frame(4, 4, 17, 17, BLUE);
             c.Frame(5, 5, 16, 16, BLUE);
             Brush(c, 10, 20);
         }},
        {"ribsall.tga",
         [](CCanvas& c) {
             c.Fill(4, 5, 17, 16, WHITE);
             c.Dashed(3, 4, 18, 17, BLACK);
         }},
        {"ribsnone.tga",
         [](CCanvas& c) {
             c.Fill(4, 5, 17, 16, WHITE);
             c.Frame(3, 4, 18, 17, GREY);
         }},
        {"ribsinvs.tga",
         [](CCanvas& c) {
             c.Fill(3, 4, 18, 17, BLACK);
             c.Fill(7, 8, 14, 13, WHITE);
             c.Dashed(7, 8, 14, 13, BLACK);
         }},
        {"ribslift.tga",
         [](CCanvas& c) {
             c.Fill(3, 10, 14, 18, GREY);
             c.Fill(7, 4, 18, 12, AQUA);
             c.Dashed(7, 4, 18, 12, BLACK);
         }},
        {"ribsdrop.tga",
         [](CCanvas& c) {
             c.Fill(3, 12, 18, 18, GREY);
             c.Polygon({{8, 2}, {13, 2}, {13, 7}, {16, 7}, {10, 12}, {5, 7}, {8, 7}}, GREEN);
         }},
        {"riblevel.tga",
         [](CCanvas& c) {
             int heights[] = {2, 4, 7, 11, 14, 12, 9, 13, 10, 6, 4, 3, 2, 1};
             for (int i = 0; i < 14; ++i)
                 c.Line(4 + i, 16, 4 + i, 16 - heights[i], BLACK);
             c.Polygon({{4, 17}, {7, 20}, {1, 20}}, BLACK);
             c.Polygon({{17, 17}, {20, 20}, {14, 20}}, WHITE);
         }},
        {"ribcurve.tga",
         [](CCanvas& c) {
             c.Fill(3, 3, 18, 18, WHITE);
             c.Frame(3, 3, 18, 18, BLACK);
             for (int x = 4; x < 18; ++x)
             {
                 double t = (x - 4) / 13.0;
                 int y = 17 - static_cast<int>(std::round(13 * (3 * t * t - 2 * t * t * t)));
                 c.Dot(x, y, RED);
                 c.Dot(x, y - 1, RED);
             }
         }},
        {"ribbc.tga",
         [](CCanvas& c) {
             c.Ellipse(3, 3, 18, 18, BLACK, true);
             c.Polygon({{10, 3}, {10, 18}, {4, 16}, {3, 10}, {5, 5}}, WHITE);
             c.Ellipse(3, 3, 18, 18, BLACK, false);
         }},
        {"ribobj.tga",
         [](CCanvas& c) {
             c.Fill(2, 3, 13, 12, RED);
             c.Frame(2, 3, 13, 12, BLACK);
             c.Fill(8, 9, 19, 18, BLUE);
             c.Frame(8, 9, 19, 18, BLACK);
         }},
        {"ribchan.tga",
         [](CCanvas& c) {
             c.Ellipse(2, 2, 13, 13, RED, true);
             c.Ellipse(8, 2, 19, 13, LIME, true);
             c.Ellipse(5, 8, 16, 19, BLUE, true);
         }},
        {"ribmask.tga",
         [](CCanvas& c) {
             c.Fill(3, 3, 18, 18, GREY);
             c.Ellipse(6, 6, 15, 15, WHITE, true);
             c.Frame(3, 3, 18, 18, BLACK);
         }},
        {"ribpath.tga",
         [](CCanvas& c) {
             for (int x = 3; x <= 18; ++x)
             {
                 int y = 11 + static_cast<int>(std::round(6 * std::sin((x - 3) / 15.0 * 6.283)));
                 c.Dot(x, y, BLACK);
             }
             c.Frame(2, 10, 4, 12, NAVY);
             c.Frame(17, 10, 19, 12, NAVY);
             c.Fill(9, 4, 11, 6, NAVY);
         }},
        // Paths palette: a smooth node, its two handles on one line, and a cusp
        {"pathcurv.tga",
         [](CCanvas& c) {
             for (int x = 3; x <= 18; ++x)
             {
                 const double t = (x - 10.5) / 7.5;
                 c.Dot(x, 15 - static_cast<int>(std::round(8 * (1 - t * t))), BLACK);
             }
             c.Line(3, 7, 18, 7, NAVY);
             c.Frame(9, 6, 11, 8, NAVY);
             c.Fill(2, 6, 4, 8, NAVY);
             c.Fill(17, 6, 19, 8, NAVY);
         }},
        {"pathcorn.tga",
         [](CCanvas& c) {
             c.Line(3, 17, 10, 5, BLACK);
             c.Line(10, 5, 18, 17, BLACK);
             c.Line(10, 5, 4, 8, NAVY);
             c.Line(10, 5, 17, 9, NAVY);
             c.Frame(9, 4, 11, 6, NAVY);
             c.Fill(3, 7, 5, 9, NAVY);
             c.Fill(16, 8, 18, 10, NAVY);
         }},
    };
    return pictures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: button_picture_generator <Resource folder>\n");
        return 2;
    }
    InstallBatchServices();
    std::string folder = std::string(argv[1]) + "/bitmaps";
    ::mkdir(argv[1], 0755);
    ::mkdir(folder.c_str(), 0755);
    int failures = 0;
    for (const CPicture& p : Pictures())
    {
        CCanvas canvas;
        canvas.Bevel();
        p.m_paint(canvas);
        if (!canvas.Save(folder + "/" + p.m_name))
        {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), p.m_name);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
