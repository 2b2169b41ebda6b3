// CCmykScreenTable: CMYK bytes shown as RGB bytes through the working set of the separation
// model at screen speed, with exactly the bytes CmykToRgb gives. CmykToRgb interpolates, per
// pixel, six grids of a cell along cyan and then along magenta; the first step depends only on
// cyan and the grid row, so it is worked out once for every cyan value, grid row, slice and
// output. What is left per pixel is the step along magenta, the blend across yellow's slices
// and black's paper, in the same integer arithmetic as CmykToRgb. The table is 62 KB, so a
// textured picture, whose inks jump from pixel to pixel, keeps it in the cache.
#pragma once

#include "kiln/color/separation_tables.h"
#include "kiln/foundation/memory.h"

#include <cstddef>
#include <cstdint>

class CCmykScreenTable
{
public:
    CCmykScreenTable() = default;
    ~CCmykScreenTable() { Free(); }
    CCmykScreenTable(const CCmykScreenTable&) = delete;
    CCmykScreenTable& operator=(const CCmykScreenTable&) = delete;

    // Makes the values from `set` the first time and again whenever its grids differ from those
    // the values were made from; cheap when they are the same. 0, with no values, when the
    // memory is refused. The owning thread only: Convert may run on other threads between two
    // Updates, never during one.
    int Update(const CGridSet& set);
    bool IsReady() const { return m_rows != nullptr; }
    void Free();

    // Blue, green and red of one CMYK pixel into bgr[0..2]; IsReady must hold.
    void ConvertToBgr(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k,
                      std::uint8_t* bgr) const
    {
        // Row m >> 5 and the next one of cyan c, from the lower of yellow's two slices.
        const std::uint8_t* top = m_rows + c * CYAN_BYTES + (m >> 5) * ROW_BYTES + m_sliceOffset[y];
        const std::uint8_t* bottom = top + ROW_BYTES;
        const int f = m & 31;
        const unsigned w = m_weight[y], v = 255 - w, paper = 255u - k;
        unsigned out[GRID_OUTPUTS];
        for (int o = 0; o < GRID_OUTPUTS; ++o)
        {
            // Down the cell along magenta (the shift floors a falling edge, as the grid
            // lookup's does), for both slices; then Product(w, hi) + Product(255 - w, lo).
            const int lo = top[o] + (((bottom[o] - top[o]) * f) >> 5);
            const int hi = top[o + GRID_OUTPUTS] +
                           (((bottom[o + GRID_OUTPUTS] - top[o + GRID_OUTPUTS]) * f) >> 5);
            out[o] = w * static_cast<unsigned>(hi) / 255 + v * static_cast<unsigned>(lo) / 255;
        }
        bgr[0] = static_cast<std::uint8_t>(out[2] * paper / 255);
        bgr[1] = static_cast<std::uint8_t>(out[1] * paper / 255);
        bgr[2] = static_cast<std::uint8_t>(out[0] * paper / 255);
    }

    // One grid row of one cyan value: every slice and output.
    static constexpr int ROW_BYTES = GRID_POINTS * GRID_OUTPUTS;
    // Every grid row of one cyan value.
    static constexpr int CYAN_BYTES = GRID_POINTS * ROW_BYTES;
    static constexpr std::size_t TABLE_BYTES = std::size_t(256) * CYAN_BYTES;

private:
    CMovableBlock m_memory;
    // [cyan][grid row][slice][output]: the grid row interpolated along cyan; locked while the
    // table exists.
    std::uint8_t* m_rows = nullptr;
    // The grids the values were made from.
    CGridSet m_source{};
    // Per yellow value: the offset of its lower slice in a row, and the weight of the upper.
    std::uint8_t m_sliceOffset[256] = {};
    std::uint8_t m_weight[256] = {};
};
