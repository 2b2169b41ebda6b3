// A two-dimensional array of bits, most significant bit first in each byte; the tiled image
// keeps one bit per tile in them.
#pragma once

#include "kiln/foundation/base_object.h"

#include <cstdint>
#include <iosfwd>

class CBitMatrix : public CCountedAllocation
{
public:
    // Every bit clear. When an allocation fails the matrix has no rows (IsValid is false).
    CBitMatrix(std::int32_t width, std::int32_t height);
    CBitMatrix(const CBitMatrix&) = delete;
    CBitMatrix& operator=(const CBitMatrix&) = delete;
    ~CBitMatrix();

    bool IsValid() const { return m_rows != nullptr; }
    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }
    // Outside the matrix a bit reads 0 and cannot be set.
    int GetBit(std::int32_t x, std::int32_t y) const;
    void SetBit(std::int32_t x, std::int32_t y, int value);
    void ClearAll();
    void SetAll();
    // Copies every row of a matrix of the same size; 0 when the sizes differ.
    int CopyFrom(const CBitMatrix& other);
    // "Boolean Table width height", then one line of "0 " and "1 " per row.
    void Print(std::ostream& stream) const;

private:
    std::int32_t RowBytes() const { return (m_width + 7) / 8; }
    void Fill(std::uint8_t value);
    void Release();

    std::uint8_t** m_rows = nullptr;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};
