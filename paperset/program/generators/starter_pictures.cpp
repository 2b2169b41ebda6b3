#include "starter_pictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

namespace starter_pictures
{

namespace
{

// Units per inch: fine enough for hairline rules, small enough for 16-bit coordinates.
constexpr double UNITS = 200.0;
constexpr WORD PEN_SLOT = 0;
constexpr double PI = 3.14159265358979323846;
const COLORREF WHITE = RGB(255, 255, 255);

struct Point
{
    double x;
    double y;
};

// Records every shape filled with a solid brush and no outline, so that thickness comes
// from the shapes alone and scales with the picture whatever the player does with pens.
class CMetafileBuilder
{
public:
    CMetafileBuilder(double width, double height) : m_width(Units(width)), m_height(Units(height))
    {
        Record(META_SETWINDOWORG, {0, 0});
        Record(META_SETWINDOWEXT, {m_height, m_width});
        Record(META_SETBKMODE, {TRANSPARENT});
        Record(META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0});
        Record(META_SELECTOBJECT, {PEN_SLOT});
    }

    // Later shapes are drawn shifted by this many inches.
    void SetOrigin(double x, double y)
    {
        m_originX = x;
        m_originY = y;
    }

    void Rect(double left, double top, double right, double bottom, COLORREF colour)
    {
        Box(META_RECTANGLE, left, top, right, bottom, colour);
    }
    void Ellipse(double left, double top, double right, double bottom, COLORREF colour)
    {
        Box(META_ELLIPSE, left, top, right, bottom, colour);
    }
    void Circle(double cx, double cy, double radius, COLORREF colour)
    {
        Ellipse(cx - radius, cy - radius, cx + radius, cy + radius, colour);
    }
    // A frame of four bars, so nothing inside it is painted over.
    void Frame(double left, double top, double right, double bottom, double thickness,
               COLORREF colour)
    {
        Rect(left, top, right, top + thickness, colour);
        Rect(left, bottom - thickness, right, bottom, colour);
        Rect(left, top + thickness, left + thickness, bottom - thickness, colour);
        Rect(right - thickness, top + thickness, right, bottom - thickness, colour);
    }
    void Polygon(const std::vector<Point>& points, COLORREF colour)
    {
        UseBrush(colour);
        std::vector<WORD> params{static_cast<WORD>(points.size())};
        for (const Point& p : points)
        {
            params.push_back(X(p.x));
            params.push_back(Y(p.y));
        }
        Record(META_POLYGON, params);
    }

    void Mark(Ornament kind, double cx, double cy, double size, COLORREF colour)
    {
        const double r = size / 2;
        switch (kind)
        {
        case Ornament::Square:
            Rect(cx - r, cy - r, cx + r, cy + r, colour);
            break;
        case Ornament::Diamond:
            Polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, colour);
            break;
        case Ornament::Circle:
            Circle(cx, cy, r, colour);
            break;
        case Ornament::Triangle:
            Polygon({{cx, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}}, colour);
            break;
        case Ornament::Leaf:
            Leaf(cx, cy, r, colour);
            break;
        case Ornament::Star:
            Star(cx, cy, r, r * 0.45, 5, colour);
            break;
        }
    }

    // A lens along the rising diagonal.
    void Leaf(double cx, double cy, double r, COLORREF colour)
    {
        std::vector<Point> points;
        const int steps = 6;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i <= steps; ++i)
            {
                double t = side == 0 ? double(i) / steps : 1.0 - double(i) / steps;
                double along = (t * 2 - 1) * r;
                double across = std::sin(PI * t) * r * 0.4 * (side == 0 ? 1 : -1);
                // Along (1,-1)/sqrt2, across (1,1)/sqrt2.
                points.push_back({cx + (along + across) * 0.7071, cy + (-along + across) * 0.7071});
            }
        Polygon(points, colour);
    }

    void Star(double cx, double cy, double outer, double inner, int tips, COLORREF colour)
    {
        std::vector<Point> points;
        for (int i = 0; i < tips * 2; ++i)
        {
            double a = -PI / 2 + PI * i / tips;
            double r = i % 2 == 0 ? outer : inner;
            points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        Polygon(points, colour);
    }

    std::vector<uint8_t> Finish()
    {
        Record(META_EOF, {});
        std::vector<uint8_t> out;
        auto put16 = [&out](unsigned v)
        {
            out.push_back(static_cast<uint8_t>(v & 0xFF));
            out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        };
        auto put32 = [&](uint32_t v)
        {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        // The placeable header: key, no handle, the box, units per inch, and the checksum of
        // its first ten words.
        const WORD placeable[10] = {
            0xCDD7, 0x9AC6, 0, 0, 0, m_width, m_height, static_cast<WORD>(UNITS), 0, 0};
        WORD checksum = 0;
        for (WORD w : placeable)
        {
            put16(w);
            checksum ^= w;
        }
        put16(checksum);
        // The standard header: a metafile in memory, version 3, its size in words, the object
        // table (the pen and two brush slots) and its largest record.
        put16(1);
        put16(9);
        put16(0x0300);
        put32(static_cast<uint32_t>(9 + m_body.size()));
        put16(3);
        put32(m_maxRecord);
        put16(0);
        for (WORD w : m_body)
            put16(w);
        return out;
    }

private:
    static WORD Units(double inches) { return static_cast<WORD>(std::lround(inches * UNITS)); }
    WORD X(double x) const
    {
        return static_cast<WORD>(static_cast<int16_t>(std::lround((x + m_originX) * UNITS)));
    }
    WORD Y(double y) const
    {
        return static_cast<WORD>(static_cast<int16_t>(std::lround((y + m_originY) * UNITS)));
    }

    void Record(WORD function, const std::vector<WORD>& params)
    {
        const uint32_t words = static_cast<uint32_t>(3 + params.size());
        m_body.push_back(static_cast<WORD>(words & 0xFFFF));
        m_body.push_back(static_cast<WORD>(words >> 16));
        m_body.push_back(function);
        m_body.insert(m_body.end(), params.begin(), params.end());
        m_maxRecord = std::max(m_maxRecord, words);
    }

    void Box(WORD function, double left, double top, double right, double bottom, COLORREF colour)
    {
        UseBrush(colour);
        Record(function, {Y(bottom), X(right), Y(top), X(left)});
    }

    // A new brush takes the free one of two slots before the old one goes, so that the DC
    // never holds a deleted brush.
    void UseBrush(COLORREF colour)
    {
        if (m_brushSlot != 0 && colour == m_brushColour)
            return;
        const WORD slot = m_brushSlot == 1 ? 2 : 1;
        Record(META_CREATEBRUSHINDIRECT,
               {BS_SOLID, static_cast<WORD>(colour & 0xFFFF), static_cast<WORD>(colour >> 16), 0});
        Record(META_SELECTOBJECT, {slot});
        if (m_brushSlot != 0)
            Record(META_DELETEOBJECT, {m_brushSlot});
        m_brushSlot = slot;
        m_brushColour = colour;
    }

    WORD m_width;
    WORD m_height;
    double m_originX = 0;
    double m_originY = 0;
    std::vector<WORD> m_body;
    uint32_t m_maxRecord = 3;
    WORD m_brushSlot = 0;
    COLORREF m_brushColour = 0;
};

void Tint(CMetafileBuilder& mf, double width, double height, const Design& d)
{
    if (d.tint != WHITE)
        mf.Rect(0, 0, width, height, d.tint);
}

void Corners(CMetafileBuilder& mf, double left, double top, double right, double bottom,
             double size, const Design& d)
{
    mf.Mark(d.ornament, left, top, size, d.accent);
    mf.Mark(d.ornament, right, top, size, d.accent);
    mf.Mark(d.ornament, left, bottom, size, d.accent);
    mf.Mark(d.ornament, right, bottom, size, d.accent);
}

void DrawCard(CMetafileBuilder& mf, double w, double h, const Design& d)
{
    Tint(mf, w, h, d);
    const double band = 0.16;
    const double rule = 0.025;
    switch (d.placement)
    {
    case Placement::Left:
        mf.Rect(0, 0, band, h, d.main);
        mf.Rect(band + 0.05, 0, band + 0.05 + rule, h, d.accent);
        mf.Mark(d.ornament, w - 0.3, 0.3, 0.2, d.accent);
        break;
    case Placement::Bottom:
        mf.Rect(0, h - band, w, h, d.main);
        mf.Rect(0, h - band - 0.05 - rule, w, h - band - 0.05, d.accent);
        mf.Mark(d.ornament, 0.3, 0.3, 0.2, d.accent);
        break;
    case Placement::Top:
    case Placement::Right:
        mf.Rect(0, 0, w, band, d.main);
        mf.Rect(0, band + 0.05, w, band + 0.05 + rule, d.accent);
        mf.Mark(d.ornament, w - 0.3, band + 0.3, 0.2, d.accent);
        break;
    }
}

} // namespace

std::vector<uint8_t> Letterhead(double w, double h, const Design& d)
{
    CMetafileBuilder mf(w, h);
    Tint(mf, w, h, d);
    const double edge = 0.3;
    mf.Frame(edge, edge, w - edge, h - edge, 0.05, d.main);
    if (d.doubleRule)
        mf.Frame(edge + 0.1, edge + 0.1, w - edge - 0.1, h - edge - 0.1, 0.015, d.accent);
    if (d.placement == Placement::Left)
    {
        // A band down the side, the name and address beside it.
        mf.Rect(0.65, 0.55, 0.8, h - 0.55, d.main);
        mf.Rect(0.86, 0.55, 0.885, h - 0.55, d.accent);
        mf.Rect(0.86, 0.76, w - 0.65, 0.785, d.accent);
    }
    else
    {
        // The band under which the letterhead's name and address sit.
        mf.Rect(0.65, 0.55, w - 0.65, 0.7, d.main);
        mf.Rect(0.65, 0.76, w - 0.65, 0.785, d.accent);
    }
    mf.Rect(0.65, h - 0.75, w - 0.65, h - 0.725, d.accent);
    Corners(mf, edge + 0.025, edge + 0.025, w - edge - 0.025, h - edge - 0.025, 0.3, d);
    return mf.Finish();
}

std::vector<uint8_t> Envelope(double w, double h, const Design& d)
{
    CMetafileBuilder mf(w, h);
    Tint(mf, w, h, d);
    // A bar beside the return address and a band along the foot, clear of the address window.
    mf.Rect(0.25, 0.25, 0.35, 1.2, d.main);
    mf.Mark(d.ornament, 0.3, 1.4, 0.2, d.accent);
    mf.Rect(0, h - 0.25, w, h - 0.13, d.main);
    mf.Rect(0, h - 0.32, w, h - 0.3, d.accent);
    return mf.Finish();
}

std::vector<uint8_t> Card(double w, double h, const Design& d)
{
    CMetafileBuilder mf(w, h);
    DrawCard(mf, w, h, d);
    return mf.Finish();
}

std::vector<uint8_t> CardSheet(double sheetW, double sheetH, double cardW, double cardH,
                               int columns, int rows, double spaceX, double spaceY, const Design& d)
{
    CMetafileBuilder mf(sheetW, sheetH);
    const double offX = (sheetW - (columns - 1) * spaceX - columns * cardW) * 0.5;
    const double offY = (sheetH - (rows - 1) * spaceY - rows * cardH) * 0.5;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            mf.SetOrigin(offX + c * (cardW + spaceX), offY + r * (cardH + spaceY));
            DrawCard(mf, cardW, cardH, d);
        }
    return mf.Finish();
}

std::vector<uint8_t> Certificate(double w, double h, const Design& d)
{
    CMetafileBuilder mf(w, h);
    Tint(mf, w, h, d);
    mf.Frame(0.35, 0.35, w - 0.35, h - 0.35, 0.14, d.main);
    mf.Frame(0.6, 0.6, w - 0.6, h - 0.6, 0.035, d.accent);
    Corners(mf, 0.62, 0.62, w - 0.62, h - 0.62, 0.35, d);
    // The seal, with its two ribbon tails below it.
    double cx = w / 2;
    if (d.placement == Placement::Right)
        cx = w - 1.9;
    else if (d.placement == Placement::Left)
        cx = 1.9;
    const double cy = h - 1.9;
    mf.Polygon({{cx - 0.35, cy},
                {cx - 0.05, cy},
                {cx - 0.3, cy + 1.05},
                {cx - 0.5, cy + 0.85},
                {cx - 0.7, cy + 0.95}},
               d.main);
    mf.Polygon({{cx + 0.05, cy},
                {cx + 0.35, cy},
                {cx + 0.7, cy + 0.95},
                {cx + 0.5, cy + 0.85},
                {cx + 0.3, cy + 1.05}},
               d.main);
    if (d.ornament == Ornament::Star)
        mf.Star(cx, cy, 0.72, 0.58, 16, d.accent);
    else
        mf.Circle(cx, cy, 0.68, d.accent);
    mf.Circle(cx, cy, 0.52, d.main);
    mf.Circle(cx, cy, 0.44, d.accent);
    return mf.Finish();
}

std::vector<uint8_t> Sign(double w, double h, const Design& d)
{
    CMetafileBuilder mf(w, h);
    Tint(mf, w, h, d);
    mf.Frame(0.25, 0.25, w - 0.25, h - 0.25, 0.22, d.main);
    if (d.doubleRule)
        mf.Frame(0.55, 0.55, w - 0.55, h - 0.55, 0.04, d.accent);
    if (d.placement == Placement::Bottom)
    {
        // Grass along the foot.
        std::vector<Point> grass{{0.47, h - 0.47}};
        const int blades = 24;
        const double step = (w - 0.94) / blades;
        for (int i = 0; i < blades; ++i)
        {
            grass.push_back({0.47 + step * i, h - 1.0});
            grass.push_back({0.47 + step * (i + 0.5), h - 1.45 + 0.15 * (i % 3)});
        }
        grass.push_back({w - 0.47, h - 1.0});
        grass.push_back({w - 0.47, h - 0.47});
        mf.Polygon(grass, d.accent);
    }
    else
    {
        // A banner across the top, its ends notched.
        const double top = 0.9, bottom = 2.3, left = 0.8, right = w - 0.8;
        const double mid = (top + bottom) / 2;
        mf.Polygon({{left, top},
                    {right, top},
                    {right - 0.4, mid},
                    {right, bottom},
                    {left, bottom},
                    {left + 0.4, mid}},
                   d.accent);
    }
    Corners(mf, 0.36, 0.36, w - 0.36, h - 0.36, 0.45, d);
    return mf.Finish();
}

std::vector<uint8_t> NotAvailable()
{
    const double size = 2.0;
    CMetafileBuilder mf(size, size);
    const COLORREF box = RGB(224, 224, 224);
    const COLORREF ink = RGB(150, 150, 150);
    mf.Rect(0, 0, size, size, box);
    mf.Frame(0, 0, size, size, 0.06, ink);
    const double t = 0.06;
    mf.Polygon({{0, t}, {t, 0}, {size, size - t}, {size - t, size}}, ink);
    mf.Polygon({{size - t, 0}, {size, t}, {t, size}, {0, size - t}}, ink);
    return mf.Finish();
}

std::vector<uint8_t> PlainPaper()
{
    const double width = 8.5;
    const double height = 11.0;
    CMetafileBuilder mf(width, height);
    mf.Rect(0, 0, width, height, RGB(255, 255, 255));
    mf.Frame(0, 0, width, height, 0.04, RGB(200, 200, 200));
    return mf.Finish();
}

bool WritePicture(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace starter_pictures
