#include "kiln/testing/kernel_test_support.h"

#include "kiln/kernels/blend_modes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace
{

enum class MaskKind
{
    None,
    Pixels,
    Solid
};

const char* MaskName(MaskKind kind)
{
    return kind == MaskKind::None ? "none" : (kind == MaskKind::Pixels ? "pixels" : "solid");
}

// The rules of the mode table, one pixel at a time; m is absent without a mask. For a solid
// mask the weight of Blend is the table product of the solid value.
int ReferenceComposite(int d, int s, std::optional<int> m, bool solidMask, int a, int b,
                       BlendMode mode)
{
    int c = T(a, b);
    if (mode == BLEND_MODE_MULTIPLY ? a == 0 : c == 0)
        return d;
    switch (mode)
    {
    case BLEND_MODE_BLEND:
    {
        int k = c;
        if (m)
        {
            if (*m == 0)
                return d;
            k = c == 255 ? *m : (solidMask ? T(*m, c) : (*m * c) >> 8);
        }
        return T(d, 255 - k) + T(s, k);
    }
    case BLEND_MODE_ADD:
        if (m && *m == 0)
            return d;
        return std::min(255, d + T(s, m ? T(c, *m) : c));
    case BLEND_MODE_SUBTRACT:
        if (m && *m == 0)
            return d;
        return std::max(0, d - T(s, m ? T(c, *m) : c));
    case BLEND_MODE_DIFFERENCE:
        if (m && *m == 0)
            return d;
        return std::abs(d - T(s, m ? T(c, *m) : c));
    case BLEND_MODE_MULTIPLY:
    {
        int k = m ? (b == 255 ? *m : T(*m, b)) : b;
        int p = T(d, T(s, a));
        return k == 255 ? p : T(d, 255 - k) + T(p, k);
    }
    case BLEND_MODE_MINIMUM:
    {
        int v = T(s, c);
        if (!m || *m == 255)
            return std::min(d, v);
        return T(d, 255 - *m) + T(std::min(d, v), *m);
    }
    case BLEND_MODE_MAXIMUM:
        if (m && *m == 0)
            return d;
        return std::max(d, T(s, m ? T(c, *m) : c));
    }
    return d;
}

int ReferenceColor(int d, int g, std::optional<int> m, int a, int b, BlendMode mode)
{
    if (b == 0 || (mode != BLEND_MODE_BLEND && a == 0))
        return d;
    int k;
    if (b == 255)
        k = m ? T(g, *m) : g;
    else
        k = m ? (*m * g * b) >> 16 : (g * b) >> 8;
    int v = T(k, a);
    switch (mode)
    {
    case BLEND_MODE_BLEND:
        return k == 255 ? a : (k == 0 ? d : T(a, k) + T(d, 255 - k));
    case BLEND_MODE_ADD:
        return std::min(255, d + v);
    case BLEND_MODE_SUBTRACT:
        return std::max(0, d - v);
    case BLEND_MODE_DIFFERENCE:
        return std::abs(d - v);
    case BLEND_MODE_MULTIPLY:
        return T(d, v);
    case BLEND_MODE_MINIMUM:
        return std::min(d, v);
    case BLEND_MODE_MAXIMUM:
        return std::max(d, v);
    }
    return d;
}

struct Operands
{
    TilePtr destination;
    TilePtr source;
    TilePtr mask;
};

Operands MakeOperands(bool solidSource, MaskKind maskKind, int solidMaskValue)
{
    Operands o;
    o.destination = MakePatternTile(3);
    o.source = solidSource ? MakeSolidTile(201) : MakePatternTile(5);
    if (maskKind == MaskKind::Pixels)
        o.mask = MakePatternTile(9);
    else if (maskKind == MaskKind::Solid)
        o.mask = MakeSolidTile(static_cast<std::uint8_t>(solidMaskValue));
    return o;
}

struct Placement
{
    CIntRect rect;
    CIntPoint offset;
};

// The whole tile, a part shifted inside, and a part pushed half over the right and top edges.
const Placement g_placements[] = {
    {CIntRect(0, 0, 128, 128), CIntPoint(0, 0)},
    {CIntRect(10, 20, 70, 90), CIntPoint(5, -7)},
    {CIntRect(0, 0, 128, 128), CIntPoint(64, -100)},
};

// Pixels that differ from expected(d, i), i the source index, inside the placed rectangle,
// or from their old value outside it; the first few are reported.
template <class Expected>
int CountWrongPixels(const std::vector<std::uint8_t>& before,
                     const std::vector<std::uint8_t>& after, const Placement& place,
                     Expected expected)
{
    int wrong = 0;
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
        {
            int sx = x - place.offset.x;
            int sy = y - place.offset.y;
            int d = before[y * 128 + x];
            int want = d;
            if (sx >= place.rect.left && sx < place.rect.right && sy >= place.rect.top &&
                sy < place.rect.bottom)
                want = expected(d, sy * 128 + sx);
            if (after[y * 128 + x] != want && ++wrong < 4)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(after[y * 128 + x])
                              << " not " << want;
        }
    return wrong;
}

class BlendModesTest : public CKernelTest
{
};

// Every mode, mask kind, source kind, opacity pair and placement against the rules pixel by
// pixel, pixels outside the placed rectangle unchanged.
TEST_F(BlendModesTest, CompositeTileFollowsTheModeTable)
{
    const std::pair<int, int> weights[] = {{255, 255}, {255, 254}, {200, 255}, {130, 90}, {0, 255}};
    for (int mode = 0; mode < BLEND_MODE_COUNT; ++mode)
        for (MaskKind maskKind : {MaskKind::None, MaskKind::Pixels, MaskKind::Solid})
            for (int solidMask : {255, 130, 0})
            {
                if (maskKind != MaskKind::Solid && solidMask != 255)
                    continue;
                for (bool solidSource : {false, true})
                    for (auto [a, b] : weights)
                        for (const Placement& place : g_placements)
                        {
                            SCOPED_TRACE(::testing::Message()
                                         << "mode " << mode << " mask " << MaskName(maskKind)
                                         << " solid mask " << solidMask << " solid source "
                                         << solidSource << " a " << a << " b " << b << " offset "
                                         << place.offset.x << "," << place.offset.y);
                            Operands o = MakeOperands(solidSource, maskKind, solidMask);
                            auto before = PixelsOf(o.destination.get());
                            auto src = PixelsOf(o.source.get());
                            auto msk =
                                o.mask ? PixelsOf(o.mask.get()) : std::vector<std::uint8_t>();
                            ASSERT_EQ(CompositeTile(o.destination.get(), o.source.get(),
                                                    o.mask.get(), place.rect, place.offset,
                                                    static_cast<std::uint8_t>(a),
                                                    static_cast<std::uint8_t>(b),
                                                    static_cast<BlendMode>(mode)),
                                      1);
                            auto after = PixelsOf(o.destination.get());
                            ASSERT_EQ(CountWrongPixels(before, after, place,
                                                       [&](int d, int i)
                                                       {
                                                           std::optional<int> m;
                                                           if (o.mask)
                                                               m = msk[i];
                                                           return ReferenceComposite(
                                                               d, src[i], m,
                                                               maskKind == MaskKind::Solid, a, b,
                                                               static_cast<BlendMode>(mode));
                                                       }),
                                      0);
                        }
            }
}

// With the caller's locks the kernels write the bytes they write with their own, leave every
// lock count as it was, and refuse a plane whose pixels they would read unlocked.
TEST_F(BlendModesTest, CallerLockedKernelsMatchAndLockNothing)
{
    for (int mode = 0; mode < BLEND_MODE_COUNT; ++mode)
        for (MaskKind maskKind : {MaskKind::None, MaskKind::Pixels, MaskKind::Solid})
            for (bool solidSource : {false, true})
                for (const Placement& place : g_placements)
                    for (int kind = 0; kind < 3; ++kind)
                    {
                        SCOPED_TRACE(::testing::Message()
                                     << "mode " << mode << " mask " << MaskName(maskKind)
                                     << " solid source " << solidSource << " kernel " << kind);
                        auto run = [&](Operands& o, PlaneLocking locking)
                        {
                            const BlendMode m = static_cast<BlendMode>(mode);
                            if (kind == 0)
                                return CompositeTile(o.destination.get(), o.source.get(),
                                                     o.mask.get(), place.rect, place.offset, 200,
                                                     130, m, locking);
                            if (kind == 1)
                                return CompositeColorTile(o.destination.get(), o.source.get(),
                                                          o.mask.get(), place.rect, place.offset,
                                                          77, 190, mode & 1, m, locking);
                            return CompositeTileHard(o.destination.get(), o.source.get(),
                                                     o.mask.get(), place.rect, place.offset, 200,
                                                     mode * 30, locking);
                        };
                        Operands own = MakeOperands(solidSource, maskKind, 130);
                        ASSERT_EQ(run(own, PLANES_LOCKED_BY_KERNEL), 1);
                        Operands held = MakeOperands(solidSource, maskKind, 130);
                        std::vector<CTile*> locked;
                        for (CTile* t :
                             {held.destination.get(), held.source.get(), held.mask.get()})
                            if (t && !t->IsSolid() && t->Lock())
                                locked.push_back(t);
                        const int before = GetOutstandingTileLocks();
                        ASSERT_EQ(run(held, PLANES_LOCKED_BY_CALLER), 1);
                        EXPECT_EQ(GetOutstandingTileLocks(), before);
                        for (CTile* t : locked)
                        {
                            EXPECT_EQ(t->GetLockCount(), 1);
                            t->Unlock();
                        }
                        EXPECT_EQ(PixelsOf(held.destination.get()),
                                  PixelsOf(own.destination.get()));
                        EXPECT_TRUE(held.destination->IsDirty());
                    }
    // A source with pixels that nobody locked: nothing is written.
    Operands o = MakeOperands(false, MaskKind::None, 255);
    ASSERT_TRUE(o.destination->Lock());
    const auto before = PixelsOf(o.destination.get());
    EXPECT_EQ(CompositeTile(o.destination.get(), o.source.get(), nullptr, CIntRect(0, 0, 128, 128),
                            CIntPoint(), 255, 255, BLEND_MODE_ADD, PLANES_LOCKED_BY_CALLER),
              0);
    EXPECT_EQ(PixelsOf(o.destination.get()), before);
    EXPECT_FALSE(o.source->IsLocked());
    o.destination->Unlock();
}

// The worked values of the mode table, one pixel each.
TEST_F(BlendModesTest, WorkedValues)
{
    struct Case
    {
        const char* name;
        BlendMode mode;
        int d, s;
        int a, b;
        int mask; // -1 none, -2 - v a solid mask of v, else a pixel mask value
        int expected;
    };
    const Case cases[] = {
        {"blend at full weight copies", BLEND_MODE_BLEND, 17, 230, 255, 255, -1, 230},
        {"blend 255 over 0 at 128", BLEND_MODE_BLEND, 0, 255, 255, 128, -1, 128},
        {"full mask pixel at c 254 weighs 253", BLEND_MODE_BLEND, 0, 255, 255, 254, 255, 253},
        {"solid mask 255 at c 254 weighs 254", BLEND_MODE_BLEND, 0, 255, 255, 254, -2 - 255, 254},
        {"add saturates", BLEND_MODE_ADD, 200, 100, 255, 255, -1, 255},
        {"subtract stops at 0", BLEND_MODE_SUBTRACT, 50, 100, 255, 255, -1, 0},
        {"difference 50 and 200", BLEND_MODE_DIFFERENCE, 50, 200, 255, 255, -1, 150},
        {"multiply with a 0 keeps", BLEND_MODE_MULTIPLY, 90, 0, 0, 255, -1, 90},
        {"multiply halves", BLEND_MODE_MULTIPLY, 200, 128, 255, 255, -1, 100},
        {"minimum scales the source", BLEND_MODE_MINIMUM, 200, 255, 255, 128, -1, 128},
        {"maximum", BLEND_MODE_MAXIMUM, 10, 90, 255, 255, -1, 90},
        {"weight 0 keeps", BLEND_MODE_BLEND, 33, 200, 0, 255, -1, 33},
        {"mask 0 keeps", BLEND_MODE_ADD, 33, 200, 255, 255, 0, 33},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TilePtr d = MakeSolidTile(static_cast<std::uint8_t>(c.d));
        TilePtr s = MakeTile([&](int, int) { return c.s; });
        TilePtr m;
        if (c.mask >= 0)
            m = MakeTile([&](int, int) { return c.mask; });
        else if (c.mask <= -2)
            m = MakeSolidTile(static_cast<std::uint8_t>(-2 - c.mask));
        ASSERT_EQ(CompositeTile(d.get(), s.get(), m.get(), CIntRect(0, 0, 128, 128), CIntPoint(),
                                static_cast<std::uint8_t>(c.a), static_cast<std::uint8_t>(c.b),
                                c.mode),
                  1);
        EXPECT_EQ(PixelOf(d.get(), 64, 64), c.expected);
    }
}

TEST_F(BlendModesTest, EveryCallMarksTheDestinationDirtyExceptAnUnknownMode)
{
    TilePtr d = MakePatternTile(1);
    TilePtr s = MakePatternTile(2);
    struct Case
    {
        CIntRect rect;
        CIntPoint offset;
        int a;
        int mode;
        bool dirty;
    };
    const Case cases[] = {
        {CIntRect(0, 0, 128, 128), CIntPoint(200, 0), 255, BLEND_MODE_BLEND, true},
        {CIntRect(0, 0, 128, 128), CIntPoint(0, -128), 255, BLEND_MODE_ADD, true},
        {CIntRect(0, 0, 128, 128), CIntPoint(0, 0), 0, BLEND_MODE_BLEND, true},
        {CIntRect(0, 0, 128, 128), CIntPoint(0, 0), 255, 7, false},
        {CIntRect(0, 0, 128, 128), CIntPoint(0, 0), 255, -1, false},
    };
    for (const Case& c : cases)
    {
        auto before = PixelsOf(d.get());
        d->ClearDirty();
        EXPECT_EQ(CompositeTile(d.get(), s.get(), nullptr, c.rect, c.offset,
                                static_cast<std::uint8_t>(c.a), 255,
                                static_cast<BlendMode>(c.mode)),
                  1);
        EXPECT_EQ(d->IsDirty(), c.dirty) << c.mode;
        EXPECT_EQ(PixelsOf(d.get()), before);
        d->ClearDirty();
        EXPECT_EQ(CompositeColorTile(d.get(), s.get(), nullptr, c.rect, c.offset,
                                     static_cast<std::uint8_t>(c.a), 255, 0,
                                     static_cast<BlendMode>(c.mode)),
                  1);
        EXPECT_EQ(d->IsDirty(), c.dirty) << c.mode;
    }
}

// Solid operands stay solid where the whole tile gets one value.
TEST_F(BlendModesTest, SolidTilesStaySolid)
{
    TilePtr d = MakeSolidTile(100);
    TilePtr s = MakeSolidTile(200);
    TilePtr m = MakeSolidTile(128);
    ASSERT_EQ(CompositeTile(d.get(), s.get(), m.get(), CIntRect(0, 0, 128, 128), CIntPoint(), 255,
                            255, BLEND_MODE_BLEND),
              1);
    EXPECT_TRUE(d->IsSolid());
    EXPECT_TRUE(s->IsSolid());
    EXPECT_TRUE(m->IsSolid());
    EXPECT_EQ(d->GetSolidValue(), T(100, 127) + T(200, 128));
    EXPECT_TRUE(d->IsDirty());

    // A part of the tile makes it hold pixels.
    ASSERT_EQ(CompositeTile(d.get(), s.get(), nullptr, CIntRect(0, 0, 10, 10), CIntPoint(), 255,
                            255, BLEND_MODE_BLEND),
              1);
    EXPECT_FALSE(d->IsSolid());
    EXPECT_EQ(PixelOf(d.get(), 9, 9), 200);
    EXPECT_EQ(PixelOf(d.get(), 10, 9), T(100, 127) + T(200, 128));
}

TEST_F(BlendModesTest, CompositeColorTileFollowsTheModeTable)
{
    for (int mode = 0; mode < BLEND_MODE_COUNT; ++mode)
        for (MaskKind maskKind : {MaskKind::None, MaskKind::Pixels, MaskKind::Solid})
            for (int invert : {0, 1})
                for (int b : {255, 254, 77, 0})
                    for (int a : {0, 255, 140})
                        for (bool solidSource : {false, true})
                        {
                            SCOPED_TRACE(::testing::Message()
                                         << "mode " << mode << " mask " << MaskName(maskKind)
                                         << " invert " << invert << " a " << a << " b " << b
                                         << " solid source " << solidSource);
                            Operands o = MakeOperands(solidSource, maskKind, 150);
                            const Placement& place = g_placements[1];
                            auto before = PixelsOf(o.destination.get());
                            auto src = PixelsOf(o.source.get());
                            auto msk =
                                o.mask ? PixelsOf(o.mask.get()) : std::vector<std::uint8_t>();
                            ASSERT_EQ(CompositeColorTile(o.destination.get(), o.source.get(),
                                                         o.mask.get(), place.rect, place.offset,
                                                         static_cast<std::uint8_t>(a),
                                                         static_cast<std::uint8_t>(b), invert,
                                                         static_cast<BlendMode>(mode)),
                                      1);
                            auto after = PixelsOf(o.destination.get());
                            ASSERT_EQ(CountWrongPixels(before, after, place,
                                                       [&](int d, int i)
                                                       {
                                                           int g = invert ? 255 - src[i] : src[i];
                                                           std::optional<int> m;
                                                           if (o.mask)
                                                               m = msk[i];
                                                           return ReferenceColor(
                                                               d, g, m, a, b,
                                                               static_cast<BlendMode>(mode));
                                                       }),
                                      0);
                        }
}

TEST_F(BlendModesTest, ColorTileWorkedValues)
{
    // Full coverage at opacity 254 weighs 253, and 252 through a full mask.
    TilePtr d = MakeSolidTile(0);
    TilePtr cover = MakeTile([](int, int) { return 255; });
    TilePtr fullMask = MakeTile([](int, int) { return 255; });
    ASSERT_EQ(CompositeColorTile(d.get(), cover.get(), nullptr, CIntRect(0, 0, 128, 128),
                                 CIntPoint(), 255, 254, 0, BLEND_MODE_ADD),
              1);
    EXPECT_EQ(PixelOf(d.get(), 0, 0), 253);
    d = MakeSolidTile(0);
    ASSERT_EQ(CompositeColorTile(d.get(), cover.get(), fullMask.get(), CIntRect(0, 0, 128, 128),
                                 CIntPoint(), 255, 254, 0, BLEND_MODE_ADD),
              1);
    EXPECT_EQ(PixelOf(d.get(), 0, 0), 252);

    // Zero coverage darkens to 0 in Multiply and Minimum, and changes nothing in the others.
    TilePtr none = MakeTile([](int, int) { return 0; });
    for (int mode = 0; mode < BLEND_MODE_COUNT; ++mode)
    {
        TilePtr target = MakeSolidTile(180);
        ASSERT_EQ(CompositeColorTile(target.get(), none.get(), nullptr, CIntRect(0, 0, 128, 128),
                                     CIntPoint(), 255, 255, 0, static_cast<BlendMode>(mode)),
                  1);
        bool darkens = mode == BLEND_MODE_MULTIPLY || mode == BLEND_MODE_MINIMUM;
        EXPECT_EQ(PixelOf(target.get(), 5, 5), darkens ? 0 : 180) << mode;
    }
}

TEST_F(BlendModesTest, HardCompositeCopiesWithoutMixing)
{
    struct Case
    {
        const char* name;
        int a;
        int t;
        int mask;      // -1 none, else the pixel mask ramps 0..255 along x (twice)
        int solidMask; // -1 none
    };
    const Case cases[] = {
        {"opacity 127 does nothing", 127, -1, -1, -1},
        {"opacity 128 without mask copies", 128, -1, -1, -1},
        {"opacity 128 passes only mask 255", 128, -1, 1, -1},
        {"opacity 200 passes mask 164 and up", 200, -1, 1, -1},
        {"opacity 255 passes mask 128 and up", 255, -1, 1, -1},
        {"transparent index skipped", 255, 77, -1, -1},
        {"transparent index with a mask", 200, 77, 1, -1},
        {"solid mask that passes", 200, -1, -1, 164},
        {"solid mask that fails", 200, -1, -1, 163},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TilePtr d = MakeSolidTile(9);
        TilePtr s = MakeTile([](int x, int y) { return (x + y * 3) & 255; });
        TilePtr m;
        if (c.mask >= 0)
            m = MakeTile([](int x, int) { return (x * 2) & 255; });
        else if (c.solidMask >= 0)
            m = MakeSolidTile(static_cast<std::uint8_t>(c.solidMask));
        ASSERT_EQ(CompositeTileHard(d.get(), s.get(), m.get(), CIntRect(0, 0, 128, 128),
                                    CIntPoint(), static_cast<std::uint8_t>(c.a), c.t),
                  1);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
            {
                int sv = (x + y * 3) & 255;
                bool write = c.a >= 128 && sv != c.t;
                if (c.mask >= 0)
                    write = write && (c.a == 255 ? (x * 2) & 255 : T((x * 2) & 255, c.a)) > 127;
                if (c.solidMask >= 0)
                    write = write && T(c.solidMask, c.a) > 127;
                ASSERT_EQ(PixelOf(d.get(), x, y), write ? sv : 9) << x << "," << y;
            }
    }
    // T(254, 128) = 127: opacity 128 passes only 255.
    EXPECT_EQ(T(254, 128), 127);
    EXPECT_EQ(T(164, 200), 128);
    EXPECT_EQ(T(163, 200), 127);
}

TEST_F(BlendModesTest, HardCompositeWithASolidSourceEqualToTheIndexDoesNothing)
{
    TilePtr d = MakePatternTile(4);
    auto before = PixelsOf(d.get());
    TilePtr s = MakeSolidTile(12);
    d->ClearDirty();
    ASSERT_EQ(CompositeTileHard(d.get(), s.get(), nullptr, CIntRect(0, 0, 128, 128), CIntPoint(),
                                255, 12),
              1);
    EXPECT_EQ(PixelsOf(d.get()), before);
    EXPECT_TRUE(d->IsDirty());
    ASSERT_EQ(CompositeTileHard(d.get(), s.get(), nullptr, CIntRect(0, 0, 128, 128),
                                CIntPoint(4, 4), 255, 13),
              1);
    EXPECT_EQ(PixelOf(d.get(), 3, 3), before[3 * 128 + 3]);
    EXPECT_EQ(PixelOf(d.get(), 4, 4), 12);
}

TEST_F(BlendModesTest, BlendPixelModes)
{
    struct Case
    {
        BlendMode mode;
        int d, s, m, expected;
    };
    const Case cases[] = {
        {BLEND_MODE_BLEND, 0, 255, 128, 128},
        {BLEND_MODE_BLEND, 100, 200, 0, 100},
        {BLEND_MODE_BLEND, 100, 200, 255, 200},
        {BLEND_MODE_ADD, 200, 255, 128, 255},
        {BLEND_MODE_ADD, 10, 255, 128, 138},
        {BLEND_MODE_SUBTRACT, 10, 255, 128, 0},
        {BLEND_MODE_SUBTRACT, 200, 100, 255, 100},
        // The old value minus the blended one, never the absolute difference.
        {BLEND_MODE_DIFFERENCE, 50, 200, 255, 0},
        {BLEND_MODE_DIFFERENCE, 200, 50, 255, 150},
        {BLEND_MODE_DIFFERENCE, 200, 50, 128, 200 - (T(50, 128) + T(200, 127))},
        {BLEND_MODE_MULTIPLY, 200, 128, 255, 100},
        {BLEND_MODE_MULTIPLY, 200, 0, 0, 200},
        {BLEND_MODE_MULTIPLY, 200, 0, 128, T(200, 127)},
        {BLEND_MODE_MINIMUM, 100, 0, 128, T(100, 127)},
        {BLEND_MODE_MINIMUM, 100, 255, 255, 100},
        {BLEND_MODE_MAXIMUM, 100, 255, 128, T(255, 128) + T(100, 127)},
        {BLEND_MODE_MAXIMUM, 100, 0, 255, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendPixel(static_cast<std::uint8_t>(c.d), static_cast<std::uint8_t>(c.s), c.mode,
                             static_cast<std::uint8_t>(c.m)),
                  c.expected)
            << c.mode << " " << c.d << " " << c.s << " " << c.m;
}

// A small tile memory whose blocks are all held: a lock fails, nothing is written, the
// destination is still marked dirty and no lock stays behind.
class BlendLockFailureTest : public CKernelTest
{
protected:
    long BudgetKB() const override { return 16 * 12; }
};

TEST_F(BlendLockFailureTest, ALockThatFailsChangesNothing)
{
    std::vector<TilePtr> held;
    for (;;)
    {
        TilePtr t = MakeSolidTile(1);
        if (!t->Lock())
            break;
        held.push_back(std::move(t));
        ASSERT_LT(held.size(), 64u);
    }
    // Every block is taken and held. The source holds pixels and is locked already; the solid
    // destination needs a block of its own to be written, which cannot be had.
    ASSERT_GE(held.size(), 2u);
    held[1]->SetPixel(0, 0, 7);
    TilePtr solidDestination = MakeSolidTile(5);
    int before = GetOutstandingTileLocks();
    solidDestination->ClearDirty();
    EXPECT_EQ(CompositeTile(solidDestination.get(), held[1].get(), nullptr,
                            CIntRect(0, 0, 128, 128), CIntPoint(), 255, 255, BLEND_MODE_ADD),
              0);
    EXPECT_TRUE(solidDestination->IsSolid());
    EXPECT_EQ(solidDestination->GetSolidValue(), 5);
    EXPECT_TRUE(solidDestination->IsDirty());
    EXPECT_EQ(GetOutstandingTileLocks(), before);
    EXPECT_EQ(CompositeColorTile(solidDestination.get(), held[1].get(), nullptr,
                                 CIntRect(0, 0, 10, 10), CIntPoint(), 255, 255, 0, BLEND_MODE_ADD),
              0);
    EXPECT_EQ(CompositeTileHard(solidDestination.get(), held[1].get(), nullptr,
                                CIntRect(0, 0, 10, 10), CIntPoint(), 255, -1),
              0);
    EXPECT_EQ(GetOutstandingTileLocks(), before);
    for (TilePtr& t : held)
        t->Unlock();
}

} // namespace
