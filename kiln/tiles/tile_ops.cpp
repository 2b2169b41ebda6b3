// The pixel operations of CTile. Every operation works on whole planes and takes the short way
// when its operands are solid.
#include "kiln/color/separation_tables.h"
#include "kiln/foundation/memory.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

inline std::uint8_t Clamp255(int v)
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

bool IsWholeTile(const CIntRect& r)
{
    return r.left == 0 && r.top == 0 && r.right == TILE_SIZE && r.bottom == TILE_SIZE;
}

// The rectangle limited to the tile: left and top at least 0, right and bottom at most 128.
CIntRect ClipToTile(const CIntRect& r)
{
    return CIntRect(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, TILE_SIZE),
                    std::min(r.bottom, TILE_SIZE));
}

bool IsEmptyRect(const CIntRect& r)
{
    return !(r.left < r.right && r.top < r.bottom);
}

} // namespace

// --- combining -------------------------------------------------------------------------------

template <typename Rule>
int CTile::Combine(CTile* source, Rule rule)
{
    if (!source)
        return 0;
    if (source->IsSolid())
    {
        int o = source->m_solidValue;
        if (IsSolid())
        {
            m_solidValue = rule(m_solidValue, o);
            return 1;
        }
        if (!Lock())
            return 0;
        std::uint8_t* p = GetData();
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
            p[i] = rule(p[i], o);
        MarkDirty();
        Unlock();
        return 1;
    }
    if (!Lock())
        return 0;
    int result = 0;
    if (source->Lock())
    {
        std::uint8_t* p = GetData();
        const std::uint8_t* o = source->GetData();
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
            p[i] = rule(p[i], o[i]);
        source->Unlock();
        result = 1;
    }
    MarkDirty();
    Unlock();
    return result;
}

template <typename Rule>
int CTile::CombineInRect(CTile* source, const CIntRect& rect, Rule rule)
{
    if (!source)
        return 0;
    CIntRect r = ClipToTile(rect);
    if (IsEmptyRect(r))
        return 1;
    if (!Lock())
        return 0;
    MarkDirty();
    int result = 1;
    if (source->IsSolid())
    {
        int o = source->m_solidValue;
        for (int y = r.top; y < r.bottom; ++y)
        {
            std::uint8_t* p = GetRowPtr(y);
            for (int x = r.left; x < r.right; ++x)
                p[x] = rule(p[x], o);
        }
    }
    else if (source->Lock())
    {
        for (int y = r.top; y < r.bottom; ++y)
        {
            std::uint8_t* p = GetRowPtr(y);
            const std::uint8_t* o = source->GetRowPtr(y);
            for (int x = r.left; x < r.right; ++x)
                p[x] = rule(p[x], o[x]);
        }
        source->Unlock();
    }
    else
        result = 0;
    Unlock();
    return result;
}

namespace
{
auto AddRule = [](int p, int o) { return static_cast<std::uint8_t>(std::min(p + o, 255)); };
auto MaxRule = [](int p, int o) { return static_cast<std::uint8_t>(std::max(p, o)); };
auto MinRule = [](int p, int o) { return static_cast<std::uint8_t>(std::min(p, o)); };
auto MultiplyRule = [](int p, int o) { return ProductOf(p, o); };
} // namespace

int CTile::AddSaturating(CTile* source)
{
    return Combine(source, AddRule);
}

int CTile::AddWithOffset(CTile* source, int offset)
{
    return Combine(source, [offset](int p, int o) { return Clamp255(p + o + offset); });
}

int CTile::SubtractWithOffset(CTile* source, int offset)
{
    return Combine(source, [offset](int p, int o) { return Clamp255(p - o + offset); });
}

int CTile::Difference(CTile* source)
{
    return Combine(source, [](int p, int o) { return static_cast<std::uint8_t>(std::abs(p - o)); });
}

int CTile::Maximum(CTile* source)
{
    return Combine(source, MaxRule);
}

int CTile::Minimum(CTile* source)
{
    return Combine(source, MinRule);
}

int CTile::MultiplyBy(CTile* source)
{
    if (source && source->IsSolid())
    {
        if (source->m_solidValue == 255)
            return 1;
        if (source->m_solidValue == 0)
            return Clear();
    }
    return Combine(source, MultiplyRule);
}

int CTile::BlendConstant(CTile* source, int weight)
{
    int w = weight < 0 ? 0 : (weight > 255 ? 255 : weight);
    const unsigned keep = 255u - static_cast<unsigned>(w), take = static_cast<unsigned>(w);
    return Combine(
        source, [keep, take](unsigned p, unsigned o)
        { return static_cast<std::uint8_t>(ProductArith(take, o) + ProductArith(keep, p)); });
}

int CTile::BlendMasked(CTile* source, CTile* mask)
{
    if (!source || !mask)
        return 0;
    if (mask->IsSolid())
        return BlendConstant(source, mask->m_solidValue);
    if (!mask->Lock())
        return 0;
    if (!source->Lock())
    {
        mask->Unlock();
        return 0;
    }
    if (!Lock())
    {
        source->Unlock();
        mask->Unlock();
        return 0;
    }
    std::uint8_t* p = GetData();
    const std::uint8_t* o = source->GetData();
    const std::uint8_t* m = mask->GetData();
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        p[i] =
            static_cast<std::uint8_t>(ProductArith(255u - m[i], p[i]) + ProductArith(m[i], o[i]));
    MarkDirty();
    Unlock();
    source->Unlock();
    mask->Unlock();
    return 1;
}

int CTile::MergeThroughMask(CTile* source, CTile* mask)
{
    if (!mask || !source)
        return 1;
    std::uint8_t* p = GetData();
    const std::uint8_t* o = source->GetData();
    const std::uint8_t* m = mask->GetData();
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
    {
        int mv = m[i];
        if (mv == 0)
            p[i] = o[i];
        else if (mv != 255)
            p[i] = static_cast<std::uint8_t>(p[i] * mv / 255 + o[i] * (255 - mv) / 255);
    }
    return 1;
}

int CTile::AddSaturatingInRect(CTile* source, const CIntRect& rect)
{
    if (IsWholeTile(rect))
        return AddSaturating(source);
    return CombineInRect(source, rect, AddRule);
}

int CTile::MaximumInRect(CTile* source, const CIntRect& rect)
{
    if (IsWholeTile(rect))
        return Maximum(source);
    return CombineInRect(source, rect, MaxRule);
}

int CTile::MinimumInRect(CTile* source, const CIntRect& rect)
{
    if (IsWholeTile(rect))
        return Minimum(source);
    return CombineInRect(source, rect, MinRule);
}

int CTile::MultiplyByInRect(CTile* source, const CIntRect& rect)
{
    if (IsWholeTile(rect))
        return MultiplyBy(source);
    return CombineInRect(source, rect, MultiplyRule);
}

int CTile::CopyFromRect(CTile* source, const CIntRect& rect)
{
    if (IsWholeTile(rect))
        return CopyFrom(source);
    return CombineInRect(source, rect, [](int, int o) { return static_cast<std::uint8_t>(o); });
}

int CTile::FillRect(std::uint8_t value, const CIntRect& rect)
{
    if (IsWholeTile(rect))
        return Fill(value);
    CIntRect r = ClipToTile(rect);
    if (IsEmptyRect(r))
        return 1;
    if (!Lock())
        return 0;
    MarkDirty();
    for (int y = r.top; y < r.bottom; ++y)
        std::memset(GetRowPtr(y) + r.left, value, static_cast<std::size_t>(r.right - r.left));
    Unlock();
    return 1;
}

// --- one-tile operations ---------------------------------------------------------------------

int CTile::CopyFrom(CTile* source)
{
    if (!source)
        return 0;
    if (source == this)
        return 1;
    if (source->IsSolid())
    {
        if (m_lockCount > 0)
        {
            std::memset(GetData(), source->m_solidValue, TILE_BLOCK_BYTES);
            MarkDirty();
        }
        else
            MakeSolid(source->m_solidValue);
        return 1;
    }
    // The source is pinned first, so a failure there leaves this tile as it was.
    if (!source->Lock())
        return 0;
    if (m_lockCount == 0)
    {
        // Whatever this tile held is overwritten: nothing needs to be loaded.
        ReleaseMemory();
        m_flags &= static_cast<std::uint8_t>(~TILE_FLAG_SOLID);
        if (!Lock())
        {
            MakeSolid(0);
            source->Unlock();
            return 0;
        }
        std::memcpy(GetData(), source->GetData(), TILE_BLOCK_BYTES);
        MarkDirty();
        Unlock();
    }
    else
    {
        std::memcpy(GetData(), source->GetData(), TILE_BLOCK_BYTES);
        MarkDirty();
    }
    source->Unlock();
    return 1;
}

int CTile::Fill(std::uint8_t value)
{
    if (m_lockCount > 0)
    {
        MarkDirty();
        std::memset(GetData(), value, TILE_BLOCK_BYTES);
    }
    else
        MakeSolid(value);
    return 1;
}

int CTile::Invert()
{
    if (IsSolid())
    {
        m_solidValue = static_cast<std::uint8_t>(255 - m_solidValue);
        return 1;
    }
    if (!Lock())
        return 0;
    std::uint8_t* p = GetData();
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        p[i] = static_cast<std::uint8_t>(255 - p[i]);
    MarkDirty();
    Unlock();
    return 1;
}

int CTile::Scale(int v)
{
    int s = v < 0 ? 0 : (v > 255 ? 255 : v);
    if (IsSolid())
    {
        m_solidValue = ProductOf(m_solidValue, s);
        return 1;
    }
    if (!Lock())
        return 0;
    std::uint8_t* p = GetData();
    const unsigned factor = static_cast<unsigned>(s);
    for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        p[i] = ProductArith(p[i], factor);
    MarkDirty();
    Unlock();
    return 1;
}

int CTile::FlipHorizontal()
{
    if (IsSolid())
        return 1;
    if (!Lock())
        return 0;
    for (int y = 0; y < TILE_SIZE; ++y)
        std::reverse(GetRowPtr(y), GetRowPtr(y) + TILE_SIZE);
    MarkDirty();
    Unlock();
    return 1;
}

int CTile::FlipVertical()
{
    if (IsSolid())
        return 1;
    if (!Lock())
        return 0;
    for (int y = 0; y < TILE_SIZE / 2; ++y)
        std::swap_ranges(GetRowPtr(y), GetRowPtr(y) + TILE_SIZE, GetRowPtr(TILE_SIZE - 1 - y));
    MarkDirty();
    Unlock();
    return 1;
}

int CTile::Rotate90(bool clockwise)
{
    if (IsSolid())
        return 1;
    auto* temp = static_cast<std::uint8_t*>(MemAlloc(TILE_BLOCK_BYTES));
    if (!temp)
        return 0;
    if (!Lock())
    {
        MemFree(temp);
        return 0;
    }
    const std::uint8_t* p = GetData();
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
        {
            int tx = clockwise ? TILE_SIZE - 1 - y : y;
            int ty = clockwise ? x : TILE_SIZE - 1 - x;
            temp[ty * TILE_SIZE + tx] = p[y * TILE_SIZE + x];
        }
    std::memcpy(GetData(), temp, TILE_BLOCK_BYTES);
    MarkDirty();
    Unlock();
    MemFree(temp);
    return 1;
}

int CTile::ConvertToGray(CTile** planes, int colorMode)
{
    if (colorMode == 2)
        return CopyFrom(planes[0]);
    int count;
    if (colorMode == 0)
        count = 3;
    else if (colorMode == 1)
        count = 4;
    else
        return 1;
    if (!LockTiles(planes, count))
        return 0;
    if (!Lock())
    {
        UnlockTiles(planes, count);
        return 0;
    }
    std::uint8_t* out = GetData();
    const std::uint8_t* c0 = planes[0]->GetData();
    const std::uint8_t* c1 = planes[1]->GetData();
    const std::uint8_t* c2 = planes[2]->GetData();
    if (colorMode == 0)
    {
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
            out[i] = static_cast<std::uint8_t>((30 * c0[i] + 59 * c1[i] + 11 * c2[i]) / 100);
    }
    else
    {
        const std::uint8_t* c3 = planes[3]->GetData();
        for (int i = 0; i < TILE_BLOCK_BYTES; ++i)
        {
            std::uint16_t r, g, b;
            CmykToRgb(c0[i], c1[i], c2[i], c3[i], &r, &g, &b);
            out[i] = static_cast<std::uint8_t>((30 * r + 59 * g + 11 * b) / 100);
        }
    }
    MarkDirty();
    Unlock();
    UnlockTiles(planes, count);
    return 1;
}

int CTile::ReduceQuadrants(CTile* const sources[4])
{
    // Four equal solid quadrants (a missing source is a solid 0) reduce to that solid value.
    bool allSolid = true;
    int value = -1;
    for (int q = 0; q < 4; ++q)
    {
        int v = !sources[q] ? 0 : (sources[q]->IsSolid() ? sources[q]->m_solidValue : -1);
        if (v < 0 || (value >= 0 && v != value))
            allSolid = false;
        value = v;
    }
    if (allSolid)
        return Fill(static_cast<std::uint8_t>(value));

    if (!Lock())
        return 0;
    int result = 1;
    for (int q = 0; q < 4 && result; ++q)
    {
        int ox = 64 * (q % 2);
        int oy = 64 * (q / 2);
        CTile* s = sources[q];
        if (!s || s->IsSolid())
        {
            std::uint8_t v = s ? s->m_solidValue : 0;
            for (int y = 0; y < 64; ++y)
                std::memset(GetRowPtr(oy + y) + ox, v, 64);
            continue;
        }
        if (!s->Lock())
        {
            result = 0;
            break;
        }
        for (int y = 0; y < 64; ++y)
        {
            const std::uint8_t* a = s->GetRowPtr(2 * y);
            const std::uint8_t* b = s->GetRowPtr(2 * y + 1);
            std::uint8_t* out = GetRowPtr(oy + y) + ox;
            for (int x = 0; x < 64; ++x)
                out[x] = static_cast<std::uint8_t>(
                    (a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1]) >> 2);
        }
        s->Unlock();
    }
    MarkDirty();
    Unlock();
    return result;
}

int CTile::ReduceIntoTopLeft(CTile* source)
{
    CTile* const sources[4] = {source, nullptr, nullptr, nullptr};
    return ReduceQuadrants(sources);
}

int CTile::ReduceIntoAllQuadrants(CTile* source)
{
    CTile* const sources[4] = {source, source, source, source};
    return ReduceQuadrants(sources);
}

int CTile::EnlargeBlock(CTile* source, int column, int row, int k)
{
    if (!source)
        return 0;
    k &= 31;
    if (k > 7)
        k = 7; // one source pixel already fills the tile
    int n = TILE_SIZE >> k;
    int cells = 1 << k;
    column &= cells - 1;
    row &= cells - 1;
    if (source->IsSolid())
        return Fill(source->m_solidValue);
    if (!LockTilePair(this, source))
        return 0;
    for (int y = 0; y < TILE_SIZE; ++y)
    {
        const std::uint8_t* in = source->GetRowPtr(row * n + (y >> k)) + column * n;
        std::uint8_t* out = GetRowPtr(y);
        for (int x = 0; x < TILE_SIZE; ++x)
            out[x] = in[x >> k];
    }
    MarkDirty();
    UnlockTilePair(this, source);
    return 1;
}

namespace
{

// The shifts along columns and along rows share one walk: Piece copies `count` columns (or rows)
// from `from` of the source to `to` of the target, Fill sets them.
struct ColumnAccess
{
    static void Copy(CTile* target, CTile* source, int from, int to, int count)
    {
        for (int y = 0; y < TILE_SIZE; ++y)
            std::memcpy(target->GetRowPtr(y) + to, source->GetRowPtr(y) + from,
                        static_cast<std::size_t>(count));
    }
    static void Fill(CTile* target, std::uint8_t value, int to, int count)
    {
        for (int y = 0; y < TILE_SIZE; ++y)
            std::memset(target->GetRowPtr(y) + to, value, static_cast<std::size_t>(count));
    }
};

struct RowAccess
{
    static void Copy(CTile* target, CTile* source, int from, int to, int count)
    {
        std::memcpy(target->GetRowPtr(to), source->GetRowPtr(from),
                    static_cast<std::size_t>(count) * TILE_SIZE);
    }
    static void Fill(CTile* target, std::uint8_t value, int to, int count)
    {
        std::memset(target->GetRowPtr(to), value, static_cast<std::size_t>(count) * TILE_SIZE);
    }
};

template <typename Access>
int Shift(CTile* target, CTile* first, CTile* second, int a)
{
    if (a < 1 || a > TILE_SIZE)
        return 0;
    int b = TILE_SIZE - a;
    if (first && first->IsSolid())
    {
        std::uint8_t c = first->GetSolidValue();
        if (a == TILE_SIZE || !second || (second->IsSolid() && second->GetSolidValue() == c))
        {
            target->MakeSolid(c);
            return 1;
        }
        if (!target->Lock())
            return 0;
        Access::Fill(target, c, b, a);
        int result = 1;
        if (second->IsSolid())
            Access::Fill(target, second->GetSolidValue(), 0, b);
        else if (second->Lock())
        {
            Access::Copy(target, second, a, 0, b);
            second->Unlock();
        }
        else
            result = 0;
        target->MarkDirty();
        target->Unlock();
        return result;
    }
    if (!target->Lock())
        return 0;
    int result = 1;
    if (first)
    {
        if (first->Lock())
        {
            Access::Copy(target, first, 0, b, a);
            first->Unlock();
        }
        else
            result = 0;
    }
    if (result && a < TILE_SIZE && second)
    {
        if (second->IsSolid())
            Access::Fill(target, second->GetSolidValue(), 0, b);
        else if (second->Lock())
        {
            Access::Copy(target, second, a, 0, b);
            second->Unlock();
        }
        else
            result = 0;
    }
    target->MarkDirty();
    target->Unlock();
    return result;
}

} // namespace

int CTile::ShiftHorizontal(CTile* first, CTile* second, int a)
{
    return Shift<ColumnAccess>(this, first, second, a);
}

int CTile::ShiftVertical(CTile* first, CTile* second, int a)
{
    return Shift<RowAccess>(this, first, second, a);
}

int CTile::ExtendEdges(const CIntRect& rect)
{
    if (IsSolid() || IsWholeTile(rect))
        return 1;
    CIntRect r = ClipToTile(rect);
    if (IsEmptyRect(r))
        return 1;
    if (!Lock())
        return 0;
    for (int y = r.top; y < r.bottom; ++y)
    {
        std::uint8_t* row = GetRowPtr(y);
        std::memset(row, row[r.left], static_cast<std::size_t>(r.left));
        std::memset(row + r.right, row[r.right - 1], static_cast<std::size_t>(TILE_SIZE - r.right));
    }
    for (int y = 0; y < r.top; ++y)
        std::memcpy(GetRowPtr(y), GetRowPtr(r.top), TILE_SIZE);
    for (int y = r.bottom; y < TILE_SIZE; ++y)
        std::memcpy(GetRowPtr(y), GetRowPtr(r.bottom - 1), TILE_SIZE);
    MarkDirty();
    Unlock();
    return 1;
}

int CTile::GetNonZeroBounds(CIntRect* bounds)
{
    if (IsSolid())
    {
        *bounds = m_solidValue ? CIntRect(0, 0, TILE_SIZE, TILE_SIZE) : CIntRect(0, 0, 0, 0);
        return 1;
    }
    if (!Lock())
        return 0;
    int left = TILE_SIZE, top = TILE_SIZE, right = 0, bottom = 0;
    for (int y = 0; y < TILE_SIZE; ++y)
    {
        const std::uint8_t* row = GetRowPtr(y);
        for (int x = 0; x < TILE_SIZE; ++x)
        {
            if (row[x])
            {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = y + 1;
            }
        }
    }
    Unlock();
    *bounds = right > 0 ? CIntRect(left, top, right, bottom) : CIntRect(0, 0, 0, 0);
    return 1;
}

bool CTile::IsRegionEqual(std::uint8_t value, const CIntRect& rect)
{
    // Pixels beyond the tile do not exist, so only the part inside it is compared.
    CIntRect r = ClipToTile(rect);
    if (IsEmptyRect(r))
        return true;
    if (IsSolid())
        return m_solidValue == value;
    if (!Lock())
        return false;
    bool equal = true;
    for (int y = r.top; y < r.bottom && equal; ++y)
    {
        const std::uint8_t* row = GetRowPtr(y);
        for (int x = r.left; x < r.right; ++x)
            if (row[x] != value)
            {
                equal = false;
                break;
            }
    }
    Unlock();
    return equal;
}

namespace
{

// The antialiased span of MaxColumnSpan and RowSpan along one line of pixels: Put(i, v) writes
// position i.
template <typename Put>
void Span(double v0, double v1, int c, Put put)
{
    auto putIn = [&](int i, int value)
    {
        if (i >= 0 && i < TILE_SIZE)
            put(i, value);
    };
    double hf = std::floor(v0);
    double ef = std::floor(v1);
    int e = ef < -1.0 ? -1 : (ef > 127.0 ? 127 : static_cast<int>(ef));
    int first;
    if (v0 >= 0)
    {
        if (hf > 127.0)
            return;
        int h = static_cast<int>(hf);
        putIn(h, c - static_cast<int>(c * (v0 - hf)));
        first = h + 1;
    }
    else
        first = 0;
    int last = v1 >= 127 ? 127 : e;
    for (int i = first; i <= last; ++i)
        putIn(i, c);
    double next = ef + 1.0;
    if (v1 < 127 && v1 - ef > 0.001 && next >= 0.0 && next <= 127.0)
        putIn(static_cast<int>(next), static_cast<int>(c * (v1 - ef)));
}

} // namespace

void CTile::MaxColumnSpan(int column, double y0, double y1, int c)
{
    if (column < 0 || column >= TILE_SIZE)
        return;
    Span(y0, y1, c,
         [&](int y, int v)
         {
             std::uint8_t* p = GetPixelPtr(column, y);
             if (v > *p)
                 *p = Clamp255(v);
         });
}

void CTile::RowSpan(int row, double x0, double x1, int c, bool maxFlag)
{
    if (row < 0 || row >= TILE_SIZE)
        return;
    Span(x0, x1, c,
         [&](int x, int v)
         {
             std::uint8_t* p = GetPixelPtr(x, row);
             if (!maxFlag || v > *p)
                 *p = Clamp255(v);
         });
}
