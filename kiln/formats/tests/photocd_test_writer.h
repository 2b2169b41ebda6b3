// A small writer of Photo CD image packs for the reader's tests and its fuzz seeds: the three
// stored levels as given, and the 4Base and 16Base residuals coded with fixed Huffman tables.
#pragma once

#include "kiln/testing/files.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace formats_test
{

constexpr int PCD_SECTOR = 2048;
constexpr int PCD_4BASE_SECTOR = 384;
constexpr int PCD_4BASE_TABLES = 388;
constexpr int PCD_4BASE_DATA = 389;

// Luma at the level's size, chroma at half of it both ways: the pixels of a level (bytes) or
// its residuals (-16..14).
template <class T>
struct CPcdPlanes
{
    int m_width = 0;
    int m_height = 0;
    std::vector<T> m_planes[3];

    CPcdPlanes() = default;
    CPcdPlanes(int width, int height) : m_width(width), m_height(height)
    {
        for (int p = 0; p < 3; ++p)
            m_planes[p].assign(static_cast<std::size_t>(Width(p)) * Height(p), 0);
    }
    int Width(int p) const { return p == 0 ? m_width : m_width / 2; }
    int Height(int p) const { return p == 0 ? m_height : m_height / 2; }
    T& At(int p, int x, int y) { return m_planes[p][static_cast<std::size_t>(y) * Width(p) + x]; }
};

using CPcdLevel = CPcdPlanes<std::uint8_t>;
using CPcdResidual = CPcdPlanes<std::int8_t>;

struct CPcdFile
{
    int m_turns = 0;   // quarter turns counter-clockwise to stand upright
    int m_highest = 0; // 0 Base, 1 4Base, 2 16Base
    CPcdLevel m_levels[3] = {CPcdLevel(192, 128), CPcdLevel(384, 256), CPcdLevel(768, 512)};
    CPcdResidual m_residual4{1536, 1024};
    CPcdResidual m_residual16{3072, 2048};
    // Rows whose residuals are all zero are left out (row 0 of every plane is always written).
    bool m_sparse = true;
};

// Where the sections landed in the bytes.
struct CPcdPlaces
{
    std::size_t m_4BaseData = 0;
    std::size_t m_16BaseSection = 0;
};

class CPcdBits
{
public:
    void Put(std::uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
        {
            if (m_used == 0)
                m_bytes.push_back(0);
            if ((value >> i) & 1)
                m_bytes.back() |= static_cast<std::uint8_t>(0x80 >> m_used);
            m_used = (m_used + 1) & 7;
        }
    }
    void Align() { m_used = 0; }
    std::vector<std::uint8_t> m_bytes;

private:
    int m_used = 0;
};

// Table `kind` 0: residual 0 is "0", residual v is "1" and five bits of v + 16 ("111111" is no
// code);
// kind 1 swaps the first bit, kind 2 puts zero behind a two-bit "10" and the others behind
// "0", so that a reader taking the wrong table reads other values.
struct CPcdCode
{
    int m_length;
    std::uint32_t m_bits;
};

inline CPcdCode PcdCodeFor(int kind, int value)
{
    if (kind == 2)
        return value == 0 ? CPcdCode{2, 2} : CPcdCode{6, static_cast<std::uint32_t>(value + 16)};
    std::uint32_t lead = kind == 0 ? 1 : 0;
    if (value == 0)
        return {1, 1 - lead};
    return {6, (lead << 5) | static_cast<std::uint32_t>(value + 16)};
}

inline std::vector<std::uint8_t> PcdTable(int kind)
{
    std::vector<std::uint8_t> t;
    std::vector<int> values;
    for (int v = -16; v <= 14; ++v)
        values.push_back(v);
    t.push_back(static_cast<std::uint8_t>(values.size() - 1));
    for (int v : values)
    {
        CPcdCode c = PcdCodeFor(kind, v);
        std::uint32_t left = c.m_bits << (16 - c.m_length);
        t.insert(t.end(), {static_cast<std::uint8_t>(c.m_length - 1),
                           static_cast<std::uint8_t>(left >> 8), static_cast<std::uint8_t>(left),
                           static_cast<std::uint8_t>(static_cast<std::int8_t>(v))});
    }
    return t;
}

inline std::vector<std::uint8_t> PcdRows(const CPcdResidual& r, bool sparse, bool oneTable)
{
    CPcdBits bits;
    static const int planeIds[3] = {0, 2, 3};
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < r.Height(p); ++y)
        {
            auto* row = &r.m_planes[p][static_cast<std::size_t>(y) * r.Width(p)];
            if (sparse && y > 0 && std::all_of(row, row + r.Width(p), [](int v) { return !v; }))
                continue;
            bits.Align();
            bits.Put(0xFFFFFE, 24);
            bits.Put(static_cast<std::uint32_t>(planeIds[p] << 14 | y << 1), 16);
            for (int x = 0; x < r.Width(p); ++x)
            {
                CPcdCode c = PcdCodeFor(oneTable ? 0 : p, row[x]);
                bits.Put(c.m_bits, c.m_length);
            }
        }
    return bits.m_bytes;
}

inline void PcdPad(kiln_test::Bytes& b, std::size_t sector)
{
    b.resize(std::max(b.size(), sector * PCD_SECTOR), 0);
}

inline kiln_test::Bytes BuildPhotoCd(const CPcdFile& f, CPcdPlaces* places = nullptr)
{
    kiln_test::Bytes b(2 * PCD_SECTOR, 0);
    const char* signature = "PCD_IPI";
    std::copy(signature, signature + 7, b.begin() + PCD_SECTOR);
    b[0xE02] = static_cast<std::uint8_t>(f.m_turns | f.m_highest << 2);
    static const int sectors[3] = {4, 23, 96};
    for (int l = 0; l < 3; ++l)
    {
        PcdPad(b, sectors[l]);
        const CPcdLevel& level = f.m_levels[l];
        for (int y = 0; y < level.m_height; y += 2)
        {
            auto put = [&](int p, int row)
            {
                auto from = level.m_planes[p].begin() + static_cast<long>(row) * level.Width(p);
                b.insert(b.end(), from, from + level.Width(p));
            };
            put(0, y);
            put(0, y + 1);
            put(1, y / 2);
            put(2, y / 2);
        }
    }
    if (f.m_highest == 0)
        return b;
    PcdPad(b, PCD_4BASE_SECTOR);
    PcdPad(b, PCD_4BASE_TABLES);
    std::vector<std::uint8_t> table = PcdTable(0);
    b.insert(b.end(), table.begin(), table.end());
    PcdPad(b, PCD_4BASE_DATA);
    if (places)
        places->m_4BaseData = b.size();
    std::vector<std::uint8_t> rows = PcdRows(f.m_residual4, f.m_sparse, true);
    b.insert(b.end(), rows.begin(), rows.end());
    if (f.m_highest == 1)
        return b;
    std::size_t section = (b.size() + PCD_SECTOR - 1) / PCD_SECTOR;
    std::size_t count = section - PCD_4BASE_SECTOR;
    b[PCD_4BASE_SECTOR * PCD_SECTOR + 10] = static_cast<std::uint8_t>(count >> 8);
    b[PCD_4BASE_SECTOR * PCD_SECTOR + 11] = static_cast<std::uint8_t>(count);
    if (places)
        places->m_16BaseSection = section * PCD_SECTOR;
    PcdPad(b, section + 1);
    for (int kind = 0; kind < 3; ++kind)
    {
        table = PcdTable(kind);
        b.insert(b.end(), table.begin(), table.end());
    }
    PcdPad(b, section + 12);
    rows = PcdRows(f.m_residual16, f.m_sparse, false);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

} // namespace formats_test
