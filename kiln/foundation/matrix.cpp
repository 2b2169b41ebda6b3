#include "kiln/foundation/matrix.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace
{

constexpr double MATRIX_TOLERANCE = 0.00001;

} // namespace

bool CMatrix2x2::Equals(const CMatrix2x2& a, const CMatrix2x2& b)
{
    return a.a11 == b.a11 && a.a12 == b.a12 && a.a21 == b.a21 && a.a22 == b.a22;
}

CRealPoint CMatrix2x2::Transform(const CMatrix2x2& m, CRealPoint p)
{
    return CRealPoint(m.a11 * p.x + m.a12 * p.y, m.a21 * p.x + m.a22 * p.y);
}

CMatrix2x2 CMatrix2x2::Multiply(const CMatrix2x2& a, const CMatrix2x2& b)
{
    return CMatrix2x2(a.a11 * b.a11 + a.a12 * b.a21, a.a11 * b.a12 + a.a12 * b.a22,
                      a.a21 * b.a11 + a.a22 * b.a21, a.a21 * b.a12 + a.a22 * b.a22);
}

CMatrix2x2 CMatrix2x2::Inverse(const CMatrix2x2& m)
{
    const double d = m.Determinant();
    return CMatrix2x2(m.a22 / d, -m.a12 / d, -m.a21 / d, m.a11 / d);
}

bool CMatrix2x2::IsIdentity() const
{
    return std::fabs(a11 - 1.0) < MATRIX_TOLERANCE && std::fabs(a12) < MATRIX_TOLERANCE &&
           std::fabs(a21) < MATRIX_TOLERANCE && std::fabs(a22 - 1.0) < MATRIX_TOLERANCE;
}

bool CMatrix2x2::IsSingular() const
{
    return std::fabs(Determinant()) <= MATRIX_TOLERANCE;
}

void CMatrix2x2::SetScale(CRealPoint s)
{
    *this = CMatrix2x2(s.x, 0.0, 0.0, s.y);
}

void CMatrix2x2::SetShear(CRealPoint h)
{
    *this = CMatrix2x2(1.0, h.x, h.y, 1.0);
}

void CMatrix2x2::SetRotation(double angle)
{
    // cos(pi / 2) is 6e-17, not 0: left so, a quarter turn's extent grows by a pixel when
    // rounded outwards. Values that small are taken as exact.
    auto exact = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
    const double c = exact(std::cos(angle));
    const double s = exact(std::sin(angle));
    *this = CMatrix2x2(c, -s, s, c);
}

void CMatrix2x2::SetFlipHorizontal()
{
    *this = CMatrix2x2(-1.0, 0.0, 0.0, 1.0);
}

void CMatrix2x2::SetFlipVertical()
{
    *this = CMatrix2x2(1.0, 0.0, 0.0, -1.0);
}

CIntPoint CMatrix2x2::TransformedExtent(const CMatrix2x2& m, CIntPoint size)
{
    // The rectangle one pixel larger, so that its outer-pixel corners lie on the image's edges.
    const CQuad quad(CIntRect(CIntPoint(0, 0), CIntPoint::AddScalar(size, 1)));
    const CIntPoint extent = CQuad::Transform(m, quad).GetBounds().ToIntRectOutward().GetSize();
    return CIntPoint(std::max(extent.x, 1), std::max(extent.y, 1));
}

CRealPoint CMatrix2x2::TransformCenteringOffset(CIntPoint size, const CMatrix2x2& a,
                                                const CMatrix2x2& b)
{
    CQuad quad(size);
    quad = CQuad::Subtract(quad, quad.GetCenter());
    quad = CQuad::Transform(a, quad);
    const CRealPoint first = quad.GetBounds().GetSize();
    quad = CQuad::Transform(b, quad);
    const CRealPoint second = quad.GetBounds().GetSize();
    return CRealPoint::DivideScalar(CRealPoint::Subtract(first, second), 2.0);
}

int CMatrix2x2::Read(int file)
{
    double v[4] = {0.0, 0.0, 0.0, 0.0};
    for (double& value : v)
    {
        if (!FileReadFixed(file, &value, ORDER_LITTLE_ENDIAN))
        {
            return 0;
        }
    }
    *this = CMatrix2x2(v[0], v[1], v[2], v[3]);
    return 1;
}

int CMatrix2x2::Write(int file) const
{
    const double v[4] = {a11, a12, a21, a22};
    for (double value : v)
    {
        if (!FileWriteFixed(file, value, ORDER_LITTLE_ENDIAN))
        {
            return 0;
        }
    }
    return 1;
}

void CMatrix2x2::Print(std::ostream& stream) const
{
    stream << "("
           << " A11 " << a11 << " A21 " << a21 << " A12 " << a12 << " A22 " << a22 << ")";
}

std::ostream& operator<<(std::ostream& stream, const CMatrix2x2& m)
{
    m.Print(stream);
    return stream;
}

CQuad CQuad::Transform(const CMatrix2x2& matrix, const CQuad& q)
{
    CQuad result;
    for (int i = 0; i < 4; ++i)
    {
        result.m_corners[i] = CMatrix2x2::Transform(matrix, q.m_corners[i]);
    }
    return result;
}

CMatrix::CMatrix(std::int32_t rows, std::int32_t columns)
    : m_rows(nullptr), m_valid(0), m_rowCount(0), m_columnCount(0)
{
    // Far beyond any use, and small enough that no byte count below can overflow.
    constexpr std::int64_t MAX_ENTRIES = std::int64_t(1) << 28;
    if (rows <= 0 || columns <= 0 || std::int64_t(rows) * columns > MAX_ENTRIES)
    {
        return;
    }
    m_rows = static_cast<double**>(MemAlloc(sizeof(double*) * static_cast<std::size_t>(rows)));
    if (!m_rows)
    {
        return;
    }
    m_rowCount = rows;
    m_columnCount = columns;
    for (std::int32_t r = 0; r < rows; ++r)
    {
        m_rows[r] =
            static_cast<double*>(MemAlloc(sizeof(double) * static_cast<std::size_t>(columns)));
        if (!m_rows[r])
        {
            Release();
            return;
        }
        for (std::int32_t c = 0; c < columns; ++c)
        {
            m_rows[r][c] = 0.0;
        }
    }
    m_valid = 1;
}

CMatrix::CMatrix(CMatrix&& other) noexcept
    : m_rows(other.m_rows), m_valid(other.m_valid), m_rowCount(other.m_rowCount),
      m_columnCount(other.m_columnCount)
{
    other.m_rows = nullptr;
    other.m_valid = 0;
    other.m_rowCount = 0;
    other.m_columnCount = 0;
}

CMatrix::~CMatrix()
{
    Release();
}

void CMatrix::Release()
{
    if (m_rows)
    {
        for (std::int32_t r = 0; r < m_rowCount; ++r)
        {
            MemFree(m_rows[r]);
        }
        MemFree(m_rows);
    }
    m_rows = nullptr;
    m_valid = 0;
    m_rowCount = 0;
    m_columnCount = 0;
}

int CMatrix::CopyFrom(const CMatrix& other)
{
    if (!m_valid || !other.m_valid || m_rowCount != other.m_rowCount ||
        m_columnCount != other.m_columnCount)
    {
        return 0;
    }
    for (std::int32_t r = 0; r < m_rowCount; ++r)
    {
        for (std::int32_t c = 0; c < m_columnCount; ++c)
        {
            m_rows[r][c] = other.m_rows[r][c];
        }
    }
    return 1;
}

CMatrix CMatrix::Add(const CMatrix& a, const CMatrix& b)
{
    if (!a.m_valid || !b.m_valid || a.m_rowCount != b.m_rowCount ||
        a.m_columnCount != b.m_columnCount)
    {
        return CMatrix(0, 0);
    }
    CMatrix sum(a.m_rowCount, a.m_columnCount);
    if (sum.m_valid)
    {
        for (std::int32_t r = 0; r < a.m_rowCount; ++r)
        {
            for (std::int32_t c = 0; c < a.m_columnCount; ++c)
            {
                sum.m_rows[r][c] = a.m_rows[r][c] + b.m_rows[r][c];
            }
        }
    }
    return sum;
}

CMatrix CMatrix::Multiply(const CMatrix& a, const CMatrix& b)
{
    if (!a.m_valid || !b.m_valid || a.m_columnCount != b.m_rowCount)
    {
        return CMatrix(0, 0);
    }
    CMatrix product(a.m_rowCount, b.m_columnCount);
    if (product.m_valid)
    {
        for (std::int32_t r = 0; r < a.m_rowCount; ++r)
        {
            for (std::int32_t c = 0; c < b.m_columnCount; ++c)
            {
                double sum = 0.0;
                for (std::int32_t k = 0; k < a.m_columnCount; ++k)
                {
                    sum += a.m_rows[r][k] * b.m_rows[k][c];
                }
                product.m_rows[r][c] = sum;
            }
        }
    }
    return product;
}

CMatrix CMatrix::Scale(const CMatrix& m, double s)
{
    if (!m.m_valid)
    {
        return CMatrix(0, 0);
    }
    CMatrix scaled(m.m_rowCount, m.m_columnCount);
    if (scaled.m_valid)
    {
        for (std::int32_t r = 0; r < m.m_rowCount; ++r)
        {
            for (std::int32_t c = 0; c < m.m_columnCount; ++c)
            {
                scaled.m_rows[r][c] = m.m_rows[r][c] * s;
            }
        }
    }
    return scaled;
}

CMatrix CMatrix::Minor(const CMatrix& m, std::int32_t row, std::int32_t column)
{
    if (!m.m_valid || row < 0 || row >= m.m_rowCount || column < 0 || column >= m.m_columnCount)
    {
        return CMatrix(0, 0);
    }
    CMatrix minor(m.m_rowCount - 1, m.m_columnCount - 1);
    if (minor.m_valid)
    {
        for (std::int32_t r = 0, rr = 0; r < m.m_rowCount; ++r)
        {
            if (r == row)
            {
                continue;
            }
            for (std::int32_t c = 0, cc = 0; c < m.m_columnCount; ++c)
            {
                if (c != column)
                {
                    minor.m_rows[rr][cc++] = m.m_rows[r][c];
                }
            }
            ++rr;
        }
    }
    return minor;
}

double CMatrix::Determinant() const
{
    if (!m_valid || m_rowCount != m_columnCount)
    {
        return 0.0;
    }
    if (m_rowCount == 1)
    {
        return m_rows[0][0];
    }
    double sum = 0.0;
    for (std::int32_t i = 0; i < m_rowCount; ++i)
    {
        const double sign = (i % 2 == 0) ? 1.0 : -1.0;
        sum += sign * m_rows[i][0] * Minor(*this, i, 0).Determinant();
    }
    return sum;
}
