// The walk shared by the tile kernels: a source rectangle placed on a destination tile, the
// three planes locked in order, and a per-pixel rule run over the span with solid planes read
// as one value. Internal to the kernels.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/tiles/tile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tile_walk
{

// The destination span and where source and mask start.
struct Placement
{
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
    int sourceX = 0;
    int sourceY = 0;

    bool IsEmpty() const { return columns <= 0 || rows <= 0; }
    bool IsWholeTile() const { return columns == TILE_SIZE && rows == TILE_SIZE; }
};

// The rectangle is kept inside the source tile, then only the destination side is clipped.
inline Placement Place(const CIntRect& rect, CIntPoint offset)
{
    long long l = std::max<long long>(rect.left, 0);
    long long t = std::max<long long>(rect.top, 0);
    long long r = std::min<long long>(rect.right, TILE_SIZE);
    long long b = std::min<long long>(rect.bottom, TILE_SIZE);
    long long left = std::max<long long>(0, l + offset.x);
    long long top = std::max<long long>(0, t + offset.y);
    long long right = std::min<long long>(TILE_SIZE, r + offset.x);
    long long bottom = std::min<long long>(TILE_SIZE, b + offset.y);
    Placement p;
    if (right <= left || bottom <= top || r <= l || b <= t)
        return p;
    p.left = static_cast<int>(left);
    p.top = static_cast<int>(top);
    p.columns = static_cast<int>(right - left);
    p.rows = static_cast<int>(bottom - top);
    p.sourceX = static_cast<int>(left - offset.x);
    p.sourceY = static_cast<int>(top - offset.y);
    return p;
}

// How a plane is read: not at all (a missing mask reads 255), as one value, or pixel by pixel.
struct CPlaneAccess
{
    enum Kind
    {
        NONE,
        VALUE,
        PIXELS
    };
    Kind kind = NONE;
    std::uint8_t value = 255;
    const std::uint8_t* pixels = nullptr;
};

struct ValueRead
{
    int v;
    int operator()(int) const { return v; }
    void NextRow() {}
};

struct PixelRead
{
    const std::uint8_t* p;
    int operator()(int i) const { return p[i]; }
    void NextRow() { p += TILE_SIZE; }
};

// The rule that takes the source value as it is: rows are moved or filled.
struct CopyRule
{
    int operator()(int, int s, int) const { return s; }
};

// Locks destination, source and mask in that order and unlocks in reverse. A solid source or
// mask is read as its value without a lock; a solid destination that the span covers whole,
// under a source and mask that are one value each, keeps being one value. Built as taking
// the caller's locks, it locks nothing (a worker thread must not touch a lock count): every
// plane it reads pixels of must already be locked, or Open fails.
class CPlaneLocks
{
public:
    CPlaneLocks() = default;
    explicit CPlaneLocks(bool callerLocked) : m_callerLocked(callerLocked) {}
    CPlaneLocks(const CPlaneLocks&) = delete;
    CPlaneLocks& operator=(const CPlaneLocks&) = delete;
    ~CPlaneLocks()
    {
        for (int i = m_count - 1; i >= 0; --i)
            m_tiles[i]->Unlock();
    }

    int Open(CTile* destination, CTile* source, CTile* mask, const Placement& place,
             CPlaneAccess* s, CPlaneAccess* m)
    {
        m_place = place;
        bool sourceValue = !source || source->IsSolid();
        bool maskValue = !mask || mask->IsSolid();
        m_solidDestination =
            destination->IsSolid() && place.IsWholeTile() && sourceValue && maskValue;
        if (!m_solidDestination)
        {
            if (!Take(destination))
                return 0;
            m_destination = destination->GetPixelPtr(place.left, place.top);
        }
        if (!Read(source, s))
            return 0;
        if (!Read(mask, m))
            return 0;
        return 1;
    }

    bool IsSolidDestination() const { return m_solidDestination; }
    std::uint8_t* DestinationPtr() const { return m_destination; }

private:
    int Take(CTile* tile)
    {
        if (m_callerLocked)
            return tile->IsLocked() ? 1 : 0;
        if (!tile->Lock())
            return 0;
        m_tiles[m_count++] = tile;
        return 1;
    }
    int Read(CTile* tile, CPlaneAccess* access)
    {
        if (!tile)
        {
            access->kind = CPlaneAccess::NONE;
            access->value = 255;
            return 1;
        }
        if (tile->IsSolid())
        {
            access->kind = CPlaneAccess::VALUE;
            access->value = tile->GetSolidValue();
            return 1;
        }
        if (!Take(tile))
            return 0;
        access->kind = CPlaneAccess::PIXELS;
        access->pixels = tile->GetPixelPtr(m_place.sourceX, m_place.sourceY);
        return 1;
    }

    CTile* m_tiles[3] = {};
    int m_count = 0;
    Placement m_place;
    bool m_solidDestination = false;
    bool m_callerLocked = false;
    std::uint8_t* m_destination = nullptr;
};

template <class S, class M, class Rule>
void Walk(std::uint8_t* d, S s, M m, int columns, int rows, Rule rule)
{
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < columns; ++x)
            d[x] = static_cast<std::uint8_t>(rule(d[x], s(x), m(x)));
        d += TILE_SIZE;
        s.NextRow();
        m.NextRow();
    }
}

template <class S, class Rule>
void WalkMask(std::uint8_t* d, S s, const CPlaneAccess& m, int columns, int rows, Rule rule)
{
    if (m.kind == CPlaneAccess::PIXELS)
        Walk(d, s, PixelRead{m.pixels}, columns, rows, rule);
    else if (m.kind == CPlaneAccess::VALUE)
        Walk(d, s, ValueRead{m.value}, columns, rows, rule);
    else
        Walk(d, s, ValueRead{255}, columns, rows, rule);
}

// Runs the rule over the span opened by the locks.
template <class Rule>
void RunRule(CTile* destination, const CPlaneLocks& locks, const CPlaneAccess& s,
             const CPlaneAccess& m, const Placement& place, Rule rule)
{
    if (locks.IsSolidDestination())
    {
        int v = rule(destination->GetSolidValue(), s.value, m.value);
        destination->Fill(static_cast<std::uint8_t>(v));
        return;
    }
    std::uint8_t* d = locks.DestinationPtr();
    if constexpr (std::is_same_v<Rule, CopyRule>)
    {
        const std::uint8_t* p = s.pixels;
        for (int y = 0; y < place.rows; ++y)
        {
            if (s.kind == CPlaneAccess::PIXELS)
            {
                std::memmove(d, p, static_cast<std::size_t>(place.columns));
                p += TILE_SIZE;
            }
            else
                std::memset(d, s.value, static_cast<std::size_t>(place.columns));
            d += TILE_SIZE;
        }
    }
    else if (s.kind == CPlaneAccess::PIXELS)
        WalkMask(d, PixelRead{s.pixels}, m, place.columns, place.rows, rule);
    else
        WalkMask(d, ValueRead{s.value}, m, place.columns, place.rows, rule);
}

} // namespace tile_walk
