// Linear transforms: the 2 x 2 matrix of every geometric transform (no translation part; the
// offsets travel separately as points), and a general dense matrix of doubles.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/real_geometry.h"

#include <cstdint>
#include <iosfwd>

// A point p maps to (a11 * p.x + a12 * p.y, a21 * p.x + a22 * p.y).
class CMatrix2x2
{
public:
    double a11;
    double a12;
    double a21;
    double a22;

    constexpr CMatrix2x2() : a11(1.0), a12(0.0), a21(0.0), a22(1.0) {}
    constexpr CMatrix2x2(double m11, double m12, double m21, double m22)
        : a11(m11), a12(m12), a21(m21), a22(m22)
    {
    }

    void SetIdentity() { *this = CMatrix2x2(); }
    void Assign(const CMatrix2x2& m) { *this = m; }
    static bool Equals(const CMatrix2x2& a, const CMatrix2x2& b);

    static CRealPoint Transform(const CMatrix2x2& m, CRealPoint p);
    // a x b: b acts first.
    static CMatrix2x2 Multiply(const CMatrix2x2& a, const CMatrix2x2& b);
    // No test of its own: IsSingular says whether a matrix may be inverted.
    static CMatrix2x2 Inverse(const CMatrix2x2& m);

    double Determinant() const { return a11 * a22 - a12 * a21; }
    bool IsIdentity() const;
    bool IsSingular() const;
    bool IsDiagonal() const { return a12 == 0.0 && a21 == 0.0; }

    void SetScale(CRealPoint s);
    CRealPoint GetScale() const { return CRealPoint(a11, a22); }
    void SetShear(CRealPoint h);
    void SetRotation(double angle);
    void SetFlipHorizontal();
    void SetFlipVertical();

    // Integer size covered by a size.x by size.y image after the transform, at least 1 x 1.
    static CIntPoint TransformedExtent(const CMatrix2x2& m, CIntPoint size);
    // Half the change of the bounds of a centred size-sized rectangle between transform a and
    // transform b applied after it.
    static CRealPoint TransformCenteringOffset(CIntPoint size, const CMatrix2x2& a,
                                               const CMatrix2x2& b);

    // Stream form: a11, a12, a21, a22 as 24.8 fixed point, little-endian; stops at the first
    // failure.
    int Read(int file);
    int Write(int file) const;
    // "( A11 a11 A21 a21 A12 a12 A22 a22)", column by column.
    void Print(std::ostream& stream) const;
};

inline bool operator==(const CMatrix2x2& a, const CMatrix2x2& b)
{
    return CMatrix2x2::Equals(a, b);
}

std::ostream& operator<<(std::ostream& stream, const CMatrix2x2& m);

// A dense rows x columns matrix that owns its storage. An operation that cannot allocate, or
// whose operands do not fit, gives an invalid matrix with no storage.
class CMatrix : public CCountedAllocation
{
public:
    CMatrix(std::int32_t rows, std::int32_t columns);
    CMatrix(CMatrix&& other) noexcept;
    CMatrix(const CMatrix&) = delete;
    CMatrix& operator=(const CMatrix&) = delete;
    CMatrix& operator=(CMatrix&&) = delete;
    ~CMatrix();

    int IsValid() const { return m_valid; }
    std::int32_t GetRowCount() const { return m_rowCount; }
    std::int32_t GetColumnCount() const { return m_columnCount; }
    // Entry access for a valid matrix, indices inside its size.
    double Get(std::int32_t row, std::int32_t column) const { return m_rows[row][column]; }
    void Set(std::int32_t row, std::int32_t column, double value) { m_rows[row][column] = value; }

    // Copies every entry when both have the same size; 0 and nothing copied otherwise.
    int CopyFrom(const CMatrix& other);

    static CMatrix Add(const CMatrix& a, const CMatrix& b);
    static CMatrix Multiply(const CMatrix& a, const CMatrix& b);
    static CMatrix Scale(const CMatrix& m, double s);
    static CMatrix Scale(double s, const CMatrix& m) { return Scale(m, s); }
    // Without the given row and column.
    static CMatrix Minor(const CMatrix& m, std::int32_t row, std::int32_t column);
    // Cofactor expansion along the first column; 0 for an invalid or non-square matrix.
    double Determinant() const;

private:
    void Release();

    double** m_rows;
    std::int32_t m_valid;
    std::int32_t m_rowCount;
    std::int32_t m_columnCount;
};
