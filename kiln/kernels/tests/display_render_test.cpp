#include "kiln/kernels/display_render.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/worker_pool.h"
#include "kiln/kernels/ordered_dither.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/engine_fixture.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kiln_test::LevelPixel;
using LevelPtr = std::unique_ptr<CTiledImage>;

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Plane k of level pixel (x, y): different in every channel, across tiles and within them.
int Value(int x, int y, int k)
{
    return (x * 7 + y * 13 + k * 61 + (x >> 7) * 29) & 255;
}

// A bottom-up DIB, prefilled with a byte no renderer writes by chance everywhere.
struct CDib
{
    int width, height, bytesPerPixel, stride;
    std::vector<std::uint8_t> bits;
    CDib(int w, int h, int bitCount)
        : width(w), height(h), bytesPerPixel(bitCount / 8),
          stride((w * bitCount + 31) / 32 * 4), bits(static_cast<std::size_t>(stride) * h, 0xA5)
    {
    }
    const std::uint8_t* At(int x, int y) const
    {
        return bits.data() + static_cast<std::size_t>(stride) * (height - 1 - y) +
               static_cast<std::size_t>(x) * bytesPerPixel;
    }
    Rgb Color(int x, int y) const
    {
        const std::uint8_t* p = At(x, y);
        return Rgb{p[2], p[1], p[0]};
    }
};

class DisplayRenderTest : public kiln_test::CEngineTest
{
protected:
    void SetUp() override
    {
        CEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(InitDitherTables());
        m_savedSeparation = g_separationTables;
        // A separation that keeps every ink visible: each output falls with its own ink and
        // a little with the next one.
        for (int o = 0; o < GRID_OUTPUTS; ++o)
            for (int s = 0; s < GRID_POINTS; ++s)
                for (int i = 0; i < GRID_POINTS; ++i)
                    for (int j = 0; j < GRID_POINTS; ++j)
                    {
                        // Rows magenta, columns cyan, slices yellow; outputs red, green, blue.
                        const int ink[3] = {j, i, s};
                        const int v = 255 - std::min(255, 28 * ink[o] + 3 * ink[(o + 1) % 3]);
                        g_separationTables.m_cmyToRgb.Grid(o, s)[i][j] =
                            static_cast<std::uint8_t>(v);
                    }
        for (int i = 0; i < 256; ++i)
            m_table.SetEntry(i, static_cast<std::uint8_t>(255 - i),
                             static_cast<std::uint8_t>(i / 2), static_cast<std::uint8_t>(i ^ 0x5A));
        BuildGammaTables(1.4, 2.0, 0.7);
    }
    void TearDown() override
    {
        SetGammaEnabled(0);
        BuildGammaTables(1.0, 1.0, 1.0);
        g_separationTables = m_savedSeparation;
        FreeDitherTables();
        CEngineTest::TearDown();
    }
    long BudgetKB() const override { return (128 + 8) * 16; }

    // A level whose tiles all exist but those listed as absent.
    LevelPtr MakeLevel(int w, int h, int planes, int mode,
                       std::vector<CIntPoint> absent = {})
    {
        LevelPtr level(new CTiledImage(w, h, planes, mode, CColor(), 2));
        EXPECT_TRUE(level->IsValid());
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int c = 0; c < level->GetTileColumns(); ++c)
            {
                if (std::find_if(absent.begin(), absent.end(), [&](CIntPoint p)
                                 { return p.x == c && p.y == r; }) != absent.end())
                    continue;
                CTileStateStack* stack = level->GetTileStack(c, r);
                EXPECT_NE(stack, nullptr);
                if (!stack)
                    continue;
                for (int k = 0; k < planes; ++k)
                {
                    EXPECT_TRUE(stack->EnsurePlane(k));
                    CTile* plane = stack->GetPlane(k);
                    EXPECT_TRUE(plane->Lock());
                    for (int y = 0; y < 128; ++y)
                        for (int x = 0; x < 128; ++x)
                            plane->SetPixel(x, y,
                                            static_cast<std::uint8_t>(
                                                m_values(c * 128 + x, r * 128 + y, k)));
                    plane->MarkDirty();
                    plane->Unlock();
                }
            }
        return level;
    }

    // What RenderToDib should show of a level pixel, computed pixel by pixel from the rules.
    Rgb Expected(CTiledImage* level, int mode, int x, int y, const CColor& fill, int type = 0,
                 int channel = 0, bool alpha = false, bool gamma = false)
    {
        Rgb c{0, 0, 0};
        auto v = [&](int k) { return LevelPixel(level, x, y, k); };
        if (!level->HasTile(x >> 7, y >> 7))
        {
            if (mode == COLOR_MODE_INDEXED)
            {
                const std::uint8_t* e = m_table.GetEntry(fill.GetChannel(0) & 255);
                c = Rgb{e[0], e[1], e[2]};
            }
            else
                ColorToRgbValues(mode, fill, &c.r, &c.g, &c.b);
            alpha = false;
        }
        else if (mode == COLOR_MODE_RGB && type == 1)
            c = Rgb{v(channel), v(channel), v(channel)};
        else if (mode == COLOR_MODE_RGB && type == 2)
            c = Rgb{channel == 0 ? v(0) : 0, channel == 1 ? v(1) : 0, channel == 2 ? v(2) : 0};
        else if (mode == COLOR_MODE_CMYK && type == 1)
            c = Rgb{255 - v(channel), 255 - v(channel), 255 - v(channel)};
        else if (mode == COLOR_MODE_CMYK)
        {
            int ink[4] = {v(0), v(1), v(2), v(3)};
            if (type == 2)
                for (int k = 0; k < 4; ++k)
                    if (k != channel)
                        ink[k] = 0;
            std::uint16_t r, g, b;
            CmykToRgb(ink[0], ink[1], ink[2], ink[3], &r, &g, &b);
            c = Rgb{std::min<int>(r, 255), std::min<int>(g, 255), std::min<int>(b, 255)};
        }
        else if (mode == COLOR_MODE_RGB)
            c = Rgb{v(0), v(1), v(2)};
        else if (mode == COLOR_MODE_GRAY)
            c = Rgb{v(0), v(0), v(0)};
        else if (mode == COLOR_MODE_INDEXED)
        {
            const std::uint8_t* e = m_table.GetEntry(v(0));
            c = Rgb{e[0], e[1], e[2]};
        }
        const int colorPlanes = mode == COLOR_MODE_RGB ? 3 : mode == COLOR_MODE_CMYK ? 4 : 1;
        if (alpha && !gamma && level->GetPlaneCount() > colorPlanes)
        {
            const int a = v(colorPlanes);
            for (int* p : {&c.r, &c.g, &c.b})
                *p = a == 255 ? *p : a == 0 ? 255 : *p * a / 255 + 255 - a;
        }
        if (gamma)
            c = Rgb{GetGammaTables()[0][c.r], GetGammaTables()[1][c.g], GetGammaTables()[2][c.b]};
        return c;
    }

    // The level pixel a DIB pixel shows at a zoom.
    static CIntPoint SourceOf(CIntPoint origin, int x, int y, int zoom)
    {
        const int X = origin.x + x, Y = origin.y + y;
        return zoom >= 0 ? CIntPoint(X >> zoom, Y >> zoom) : CIntPoint(X << -zoom, Y << -zoom);
    }

    void ExpectDib(const CDib& dib, CTiledImage* level, int mode, CIntPoint origin, int zoom,
                   const CColor& fill, int type = 0, int channel = 0, bool alpha = false,
                   bool gamma = false)
    {
        int wrong = 0;
        for (int y = 0; y < dib.height && wrong < 5; ++y)
            for (int x = 0; x < dib.width && wrong < 5; ++x)
            {
                const CIntPoint s = SourceOf(origin, x, y, zoom);
                const Rgb want = Expected(level, mode, s.x, s.y, fill, type, channel, alpha, gamma);
                if (!(dib.Color(x, y) == want))
                {
                    ++wrong;
                    ADD_FAILURE() << "DIB (" << x << ", " << y << ") from (" << s.x << ", " << s.y
                                  << "): " << dib.Color(x, y) << " not " << want;
                }
            }
    }

    // The reference 8-bit rows: the displayed colour of every DIB pixel dithered over the
    // whole row at once.
    void ExpectDithered(const CDib& dib, CTiledImage* level, int mode, CIntPoint origin, int zoom,
                        CIntPoint screen, const CColor& fill)
    {
        for (int y = 0; y < dib.height; ++y)
        {
            std::vector<std::uint8_t> r(dib.width), g(dib.width), b(dib.width),
                want(dib.width);
            for (int x = 0; x < dib.width; ++x)
            {
                const CIntPoint s = SourceOf(origin, x, y, zoom);
                const Rgb c = Expected(level, mode, s.x, s.y, fill);
                r[x] = static_cast<std::uint8_t>(c.r);
                g[x] = static_cast<std::uint8_t>(c.g);
                b[x] = static_cast<std::uint8_t>(c.b);
            }
            DitherRowPlanar(want.data(), screen.x, screen.y + y, dib.width, r.data(), g.data(),
                            b.data());
            ASSERT_EQ(std::vector<std::uint8_t>(dib.At(0, y), dib.At(0, y) + dib.width), want)
                << "row " << y;
        }
    }

    int Render(CDib& dib, CTiledImage* level, int mode, CIntPoint origin, int zoom,
               const CColor& fill, int type = 0, int channel = 0, int alpha = 0,
               CIntPoint screen = CIntPoint(0, 0))
    {
        return RenderToDib(level, dib.bits.data(), dib.stride, CIntPoint(dib.width, dib.height),
                           screen, origin, zoom, dib.bytesPerPixel == 1, 0, mode, &fill, &m_table,
                           type, channel, alpha);
    }

    int (*m_values)(int, int, int) = Value;
    CColorTable m_table;
    CSeparationTables m_savedSeparation;
};

const int ALL_MODES[] = {COLOR_MODE_RGB, COLOR_MODE_CMYK, COLOR_MODE_GRAY, COLOR_MODE_INDEXED};

int PlanesOf(int mode)
{
    return mode == COLOR_MODE_RGB ? 3 : mode == COLOR_MODE_CMYK ? 4 : 1;
}

TEST_F(DisplayRenderTest, OneToOneMatchesTheDirectComputationInEveryModeWithAndWithoutGamma)
{
    // 300 x 200: the DIB reaches the right and bottom edge tiles, which are only partly inside.
    const CIntPoint origin(101, 57);
    const CColor fill(10, 20, 30, 40);
    for (int mode : ALL_MODES)
        for (int gamma : {0, 1})
        {
            SCOPED_TRACE("mode " + std::to_string(mode) + " gamma " + std::to_string(gamma));
            LevelPtr level = MakeLevel(300, 200, PlanesOf(mode), mode);
            SetGammaEnabled(gamma);
            CDib dib(199, 143, 24);
            ASSERT_EQ(Render(dib, level.get(), mode, origin, 0, fill), 1);
            ExpectDib(dib, level.get(), mode, origin, 0, fill, 0, 0, false, gamma != 0);
        }
}

TEST_F(DisplayRenderTest, RgbAtOneToOneIsThePlanesInBlueGreenRedOrder)
{
    LevelPtr level = MakeLevel(130, 2, 3, COLOR_MODE_RGB);
    CDib dib(3, 2, 24);
    ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_RGB, CIntPoint(127, 0), 0, CColor()), 1);
    for (int x = 0; x < 3; ++x)
    {
        const std::uint8_t* p = dib.At(x, 1);
        EXPECT_EQ(p[0], Value(127 + x, 1, 2));
        EXPECT_EQ(p[1], Value(127 + x, 1, 1));
        EXPECT_EQ(p[2], Value(127 + x, 1, 0));
    }
    // Rows are bottom-up: DIB row 0 is the last stored one; the padding byte stays.
    EXPECT_EQ(dib.bits[static_cast<std::size_t>(dib.stride) + 0], Value(127, 0, 2));
    EXPECT_EQ(dib.bits[9], 0xA5);
}

TEST_F(DisplayRenderTest, TypesShowOneChannel)
{
    struct Case
    {
        int mode, type, channel;
    } cases[] = {
        {COLOR_MODE_RGB, 1, 0},  {COLOR_MODE_RGB, 1, 2},  {COLOR_MODE_RGB, 2, 0},
        {COLOR_MODE_RGB, 2, 1},  {COLOR_MODE_RGB, 2, 2},  {COLOR_MODE_CMYK, 1, 0},
        {COLOR_MODE_CMYK, 1, 3}, {COLOR_MODE_CMYK, 2, 1}, {COLOR_MODE_CMYK, 2, 3},
    };
    const CIntPoint origin(60, 5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " type " + std::to_string(c.type) +
                     " channel " + std::to_string(c.channel));
        LevelPtr level = MakeLevel(200, 40, PlanesOf(c.mode), c.mode);
        CDib dib(100, 20, 24);
        ASSERT_EQ(Render(dib, level.get(), c.mode, origin, 0, CColor(), c.type, c.channel), 1);
        ExpectDib(dib, level.get(), c.mode, origin, 0, CColor(), c.type, c.channel);
    }
    // Type 2 with the black ink: cyan, magenta and yellow read 0, so the pixel is the paper
    // darkened by black alone.
    LevelPtr level = MakeLevel(4, 1, 4, COLOR_MODE_CMYK);
    CDib dib(1, 1, 24);
    ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_CMYK, CIntPoint(2, 0), 0, CColor(), 2, 3), 1);
    std::uint16_t r, g, b;
    CmykToRgb(0, 0, 0, static_cast<std::uint16_t>(Value(2, 0, 3)), &r, &g, &b);
    EXPECT_EQ(dib.Color(0, 0), (Rgb{r, g, b}));
    // Type 1 on CMYK shows the ink dark.
    ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_CMYK, CIntPoint(2, 0), 0, CColor(), 1, 1), 1);
    EXPECT_EQ(dib.Color(0, 0).r, 255 - Value(2, 0, 1));
}

TEST_F(DisplayRenderTest, AlphaLaysThePixelOverWhite)
{
    // Pixel values 0 and 200 under alpha 0, 128 and 255.
    m_values = [](int x, int, int k) -> int
    {
        const int alphas[3] = {0, 128, 255};
        return k == 3 ? alphas[x % 3] : (x / 3) % 2 == 0 ? 0 : 200;
    };
    LevelPtr level = MakeLevel(6, 1, 4, COLOR_MODE_RGB);
    CDib dib(6, 1, 24);
    ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_RGB, CIntPoint(0, 0), 0, CColor(), 0, 0, 1), 1);
    const int want[6] = {255, 127, 0, 255, 127 + 100, 200};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(dib.Color(x, 0), (Rgb{want[x], want[x], want[x]})) << x;
    // Without the flag the alpha plane is ignored; with gamma on, alpha is not applied.
    ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_RGB, CIntPoint(0, 0), 0, CColor()), 1);
    EXPECT_EQ(dib.Color(0, 0), (Rgb{0, 0, 0}));
    SetGammaEnabled(1);
    ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_RGB, CIntPoint(0, 0), 0, CColor(), 0, 0, 1), 1);
    EXPECT_EQ(dib.Color(0, 0),
              (Rgb{GetGammaTables()[0][0], GetGammaTables()[1][0], GetGammaTables()[2][0]}));
    // Every mode finds its alpha plane after its colour planes.
    SetGammaEnabled(0);
    m_values = Value;
    for (int mode : ALL_MODES)
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        LevelPtr withAlpha = MakeLevel(140, 3, PlanesOf(mode) + 1, mode);
        CDib wide(20, 3, 24);
        ASSERT_EQ(Render(wide, withAlpha.get(), mode, CIntPoint(120, 0), 0, CColor(), 0, 0, 1), 1);
        ExpectDib(wide, withAlpha.get(), mode, CIntPoint(120, 0), 0, CColor(), 0, 0, true);
    }
}

TEST_F(DisplayRenderTest, MagnifiedByFourFromAnOddOrigin)
{
    LevelPtr level = MakeLevel(200, 100, 3, COLOR_MODE_RGB);
    // Zoomed x 6 is inside level pixel 1: it shows 2 columns of it, then 4 of each following
    // pixel; zoomed y 3 shows 1 row of level row 0.
    const CIntPoint origin(6, 3);
    CDib dib(530, 21, 24);
    ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_RGB, origin, 2, CColor()), 1);
    const Rgb first{Value(1, 0, 0), Value(1, 0, 1), Value(1, 0, 2)};
    EXPECT_EQ(dib.Color(0, 0), first);
    EXPECT_EQ(dib.Color(1, 0), first);
    EXPECT_FALSE(dib.Color(2, 0) == first);
    for (int x = 2; x < 6; ++x)
        EXPECT_EQ(dib.Color(x, 0), (Rgb{Value(2, 0, 0), Value(2, 0, 1), Value(2, 0, 2)})) << x;
    EXPECT_EQ(dib.Color(0, 1), (Rgb{Value(1, 1, 0), Value(1, 1, 1), Value(1, 1, 2)}));
    // Across the tile edge at level x 128 (zoomed 512) and with gamma.
    ExpectDib(dib, level.get(), COLOR_MODE_RGB, origin, 2, CColor());
    SetGammaEnabled(1);
    ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_RGB, origin, 2, CColor()), 1);
    ExpectDib(dib, level.get(), COLOR_MODE_RGB, origin, 2, CColor(), 0, 0, false, true);
}

TEST_F(DisplayRenderTest, ReducedByEightTakesTheTopLeftPixelOfEachBlock)
{
    for (int mode : ALL_MODES)
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        LevelPtr level = MakeLevel(400, 300, PlanesOf(mode), mode);
        const CIntPoint origin(3, 2);
        CDib dib(47, 35, 24);
        ASSERT_EQ(Render(dib, level.get(), mode, origin, -3, CColor()), 1);
        ExpectDib(dib, level.get(), mode, origin, -3, CColor());
    }
}

TEST_F(DisplayRenderTest, AbsentTilesShowTheFillColour)
{
    const CColor fill(40, 90, 160, 0);
    struct Case
    {
        int mode, zoom;
        bool gamma;
    } cases[] = {{COLOR_MODE_RGB, 0, false}, {COLOR_MODE_RGB, 0, true},
                 {COLOR_MODE_CMYK, 1, false}, {COLOR_MODE_GRAY, -1, true},
                 {COLOR_MODE_INDEXED, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " zoom " + std::to_string(c.zoom));
        LevelPtr level = MakeLevel(256, 256, PlanesOf(c.mode), c.mode, {CIntPoint(1, 0)});
        SetGammaEnabled(c.gamma);
        const CIntPoint origin = c.zoom > 0   ? CIntPoint(200, 150)
                                 : c.zoom < 0 ? CIntPoint(40, 40)
                                              : CIntPoint(100, 90);
        CDib dib(60, 50, 24);
        ASSERT_EQ(Render(dib, level.get(), c.mode, origin, c.zoom, fill), 1);
        ExpectDib(dib, level.get(), c.mode, origin, c.zoom, fill, 0, 0, false, c.gamma);
    }
}

TEST_F(DisplayRenderTest, EightBitOutputIsTheReferenceDitherInEveryGeometry)
{
    const CColor fill(200, 100, 50, 0);
    const CIntPoint screen(5, 2);
    for (int mode : ALL_MODES)
        for (int zoom : {0, 2, -2})
        {
            SCOPED_TRACE("mode " + std::to_string(mode) + " zoom " + std::to_string(zoom));
            // Parts start at DIB columns that are not multiples of 4, so each must take its own cell.
            LevelPtr level = MakeLevel(300, 150, PlanesOf(mode), mode, {CIntPoint(1, 1)});
            const CIntPoint origin = zoom > 0   ? CIntPoint(450, 500)
                                     : zoom < 0 ? CIntPoint(3, 10)
                                                : CIntPoint(99, 110);
            CDib dib(70, 26, 8);
            ASSERT_EQ(Render(dib, level.get(), mode, origin, zoom, fill, 0, 0, 0, screen), 1);
            ExpectDithered(dib, level.get(), mode, origin, zoom, screen, fill);
        }
}

TEST_F(DisplayRenderTest, OtherModesDrawOnlyTheFillAndTheSkipFlagNothing)
{
    LevelPtr level = MakeLevel(256, 128, 3, COLOR_MODE_RGB, {CIntPoint(1, 0)});
    CDib dib(4, 1, 24);
    const CColor fill(255, 0, 0, 0);
    ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_HLS, CIntPoint(126, 0), 0, fill), 1);
    EXPECT_EQ(dib.Color(0, 0), (Rgb{0xA5, 0xA5, 0xA5}));
    Rgb red;
    ColorToRgbValues(COLOR_MODE_HLS, fill, &red.r, &red.g, &red.b);
    EXPECT_EQ(dib.Color(2, 0), red);
    CDib untouched(4, 1, 24);
    EXPECT_EQ(RenderToDib(level.get(), untouched.bits.data(), untouched.stride, CIntPoint(4, 1),
                          CIntPoint(), CIntPoint(), 0, 0, 1, COLOR_MODE_RGB, &fill, nullptr, 0, 0,
                          0),
              1);
    EXPECT_EQ(untouched.bits, CDib(4, 1, 24).bits);
}

// Pixels whose inks jump about: every byte value of every ink, in no order.
int Scattered(int x, int y, int k)
{
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(k) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 255);
}

// The CMYK view shares its tiles out over the worker pool.
class DisplayRenderPoolTest : public DisplayRenderTest
{
protected:
    void TearDown() override
    {
        SetTilePassWorkers(0);
        DisplayRenderTest::TearDown();
    }
};

TEST_F(DisplayRenderPoolTest, CmykAndInkViewsMatchCmykToRgbWithOneAndFourWorkers)
{
    m_values = Scattered;
    struct Case
    {
        int zoom, type, channel, gamma;
        CIntPoint origin;
    };
    const Case cases[] = {
        {0, 0, 0, 0, CIntPoint(5, 3)},     {0, 0, 0, 1, CIntPoint(130, 0)},
        {0, 2, 0, 0, CIntPoint(77, 1)},    {0, 2, 1, 0, CIntPoint(0, 0)},
        {0, 2, 2, 0, CIntPoint(120, 40)},  {0, 2, 3, 0, CIntPoint(1, 127)},
        {0, 1, 2, 0, CIntPoint(9, 9)},     {2, 0, 0, 0, CIntPoint(1001, 35)},
        {1, 0, 0, 1, CIntPoint(3, 255)},   {-1, 0, 0, 0, CIntPoint(7, 2)},
        {-2, 0, 0, 0, CIntPoint(1, 1)},
    };
    LevelPtr level = MakeLevel(520, 300, 4, COLOR_MODE_CMYK, {CIntPoint(2, 1)});
    const CColor fill(30, 60, 90, 20);
    for (const Case& c : cases)
    {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " type " + std::to_string(c.type) +
                     " channel " + std::to_string(c.channel) + " gamma " +
                     std::to_string(c.gamma));
        SetGammaEnabled(c.gamma);
        std::vector<std::uint8_t> byWorkers[2];
        const int workers[2] = {1, 4};
        for (int w = 0; w < 2; ++w)
        {
            SetTilePassWorkers(workers[w]);
            CDib dib(c.zoom < 0 ? 120 : 390, 70, 24);
            ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_CMYK, c.origin, c.zoom, fill, c.type,
                             c.channel),
                      1);
            ExpectDib(dib, level.get(), COLOR_MODE_CMYK, c.origin, c.zoom, fill, c.type,
                      c.channel, false, c.gamma != 0);
            byWorkers[w] = dib.bits;
        }
        EXPECT_TRUE(byWorkers[0] == byWorkers[1]) << "four workers drew other bytes than one";
    }
}

TEST_F(DisplayRenderPoolTest, DitheredCmykViewsMatchTheReferenceWithOneAndFourWorkers)
{
    m_values = Scattered;
    LevelPtr level = MakeLevel(400, 300, 4, COLOR_MODE_CMYK, {CIntPoint(1, 1)});
    const CColor fill(70, 10, 200, 5);
    const CIntPoint screen(13, 6);
    for (int zoom : {0, 1, 3, -1, -2})
    {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        // The area stays inside the zoomed level, as the callers keep it.
        const CIntPoint origin =
            zoom > 0 ? CIntPoint(zoom == 1 ? 301 : 1003, 517) : CIntPoint(3, 21);
        std::vector<std::uint8_t> byWorkers[2];
        const int workers[2] = {1, 4};
        for (int w = 0; w < 2; ++w)
        {
            SetTilePassWorkers(workers[w]);
            CDib dib(zoom < 0 ? 90 : 301, 40, 8);
            ASSERT_EQ(Render(dib, level.get(), COLOR_MODE_CMYK, origin, zoom, fill, 0, 0, 0,
                             screen),
                      1);
            ExpectDithered(dib, level.get(), COLOR_MODE_CMYK, origin, zoom, screen, fill);
            byWorkers[w] = dib.bits;
        }
        EXPECT_TRUE(byWorkers[0] == byWorkers[1]) << "four workers drew other bytes than one";
    }
}

TEST_F(DisplayRenderPoolTest, TheCmykViewFollowsAChangeOfTheSeparationSet)
{
    m_values = Scattered;
    SetTilePassWorkers(3);
    LevelPtr level = MakeLevel(300, 130, 4, COLOR_MODE_CMYK);
    CDib before(260, 20, 24), after(260, 20, 24);
    ASSERT_EQ(Render(before, level.get(), COLOR_MODE_CMYK, CIntPoint(20, 100), 0, CColor()), 1);
    // As the printing inks dialog or a key-table file changes the working set.
    for (int s = 0; s < GRID_POINTS; ++s)
        for (int i = 0; i < GRID_POINTS; ++i)
            g_separationTables.m_cmyToRgb.Grid(1, s)[i][4] =
                static_cast<std::uint8_t>(255 - 20 * i);
    ASSERT_EQ(Render(after, level.get(), COLOR_MODE_CMYK, CIntPoint(20, 100), 0, CColor()), 1);
    ExpectDib(after, level.get(), COLOR_MODE_CMYK, CIntPoint(20, 100), 0, CColor());
    EXPECT_FALSE(before.bits == after.bits);
}

TEST_F(DisplayRenderPoolTest, ATileThatCannotBeLockedStopsTheCmykViewAfterTheTilesBeforeIt)
{
    m_values = Scattered;
    SetTilePassWorkers(4);
    LevelPtr level = MakeLevel(640, 128, 4, COLOR_MODE_CMYK);
    // The fourth tile's planes hold one value each and need blocks to be locked; every free
    // block is held elsewhere and no tile can go to swap to give up its own.
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(level->GetTileStack(3, 0)->FillPlane(k, 40));
    std::vector<std::unique_ptr<CTile>> held;
    for (int i = GetTileBlocksLeft() + GetSpareTileBlockCount(); i > 0; --i)
    {
        held.emplace_back(new CTile);
        ASSERT_TRUE(held.back()->Lock());
    }
    SetSwapSizeLimit(0);
    CDib dib(640, 4, 24);
    EXPECT_EQ(Render(dib, level.get(), COLOR_MODE_CMYK, CIntPoint(0, 0), 0, CColor()), 0);
    SetSwapSizeLimit(-1);
    for (auto& tile : held)
        tile->Unlock();
    held.clear();
    // The three tiles before it are drawn; nothing from the failed one on.
    CDib all(640, 4, 24);
    ASSERT_EQ(Render(all, level.get(), COLOR_MODE_CMYK, CIntPoint(0, 0), 0, CColor()), 1);
    for (int y = 0; y < 4; ++y)
    {
        EXPECT_TRUE(std::equal(dib.At(0, y), dib.At(0, y) + 384 * 3, all.At(0, y))) << y;
        EXPECT_TRUE(std::all_of(dib.At(384, y), dib.At(384, y) + 256 * 3,
                                [](std::uint8_t b) { return b == 0xA5; }))
            << y;
    }
    ExpectDib(all, level.get(), COLOR_MODE_CMYK, CIntPoint(0, 0), 0, CColor());
}

} // namespace
