// Glyph outlines for text drawn into a path: FreeType's contours with quadratic pieces raised to
// cubic Beziers, in pixels with y growing downwards.

#include "platform/win32/gdi/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>

namespace w32
{

namespace
{

// The slant of synthesized italics, as the bitmaps have it.
const double OUTLINE_OBLIQUE_SHEAR = 0.2126;

struct OutlineBuilder
{
    std::vector<OutlinePoint>* out;
    double lastX = 0;
    double lastY = 0;
    size_t contourStart = 0;
    bool inContour = false;

    static double X(const FT_Vector* v) { return v->x / 64.0; }
    static double Y(const FT_Vector* v) { return -v->y / 64.0; }

    void Add(double x, double y, BYTE type)
    {
        out->push_back(OutlinePoint{x, y, type});
        lastX = x;
        lastY = y;
    }
    void EndContour()
    {
        if (inContour && out->size() > contourStart)
        {
            // A contour of its start point alone is no figure.
            if (out->size() - contourStart == 1)
                out->pop_back();
            else
                out->back().type |= PT_CLOSEFIGURE;
        }
        inContour = false;
    }
};

OutlineBuilder* Builder(void* user)
{
    return static_cast<OutlineBuilder*>(user);
}

int MoveTo(const FT_Vector* to, void* user)
{
    OutlineBuilder* b = Builder(user);
    b->EndContour();
    b->contourStart = b->out->size();
    b->inContour = true;
    b->Add(OutlineBuilder::X(to), OutlineBuilder::Y(to), PT_MOVETO);
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    OutlineBuilder* b = Builder(user);
    double x = OutlineBuilder::X(to), y = OutlineBuilder::Y(to);
    if (x == b->lastX && y == b->lastY)
        return 0;
    b->Add(x, y, PT_LINETO);
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    OutlineBuilder* b = Builder(user);
    const double qx = OutlineBuilder::X(control), qy = OutlineBuilder::Y(control);
    const double x = OutlineBuilder::X(to), y = OutlineBuilder::Y(to);
    const double x0 = b->lastX, y0 = b->lastY;
    // The cubic with the same curve: controls two thirds of the way to the quadratic's one.
    b->Add(x0 + 2.0 / 3.0 * (qx - x0), y0 + 2.0 / 3.0 * (qy - y0), PT_BEZIERTO);
    b->Add(x + 2.0 / 3.0 * (qx - x), y + 2.0 / 3.0 * (qy - y), PT_BEZIERTO);
    b->Add(x, y, PT_BEZIERTO);
    return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to,
            void* user)
{
    OutlineBuilder* b = Builder(user);
    b->Add(OutlineBuilder::X(control1), OutlineBuilder::Y(control1), PT_BEZIERTO);
    b->Add(OutlineBuilder::X(control2), OutlineBuilder::Y(control2), PT_BEZIERTO);
    b->Add(OutlineBuilder::X(to), OutlineBuilder::Y(to), PT_BEZIERTO);
    return 0;
}

} // namespace

bool CRealizedFont::Outline(char32_t code, std::vector<OutlinePoint>* out)
{
    out->clear();
    FT_Face ft = m_ftFace;
    if (!ft)
        return false;
    const std::uint32_t index = GlyphIndex(code);
    if (FT_Load_Glyph(ft, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return false;
    FT_GlyphSlot slot = ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Outline* outline = &slot->outline;
    if (m_boldExtra)
    {
        FT_Outline_EmboldenXY(outline, m_boldExtra, 0);
        FT_Outline_Translate(outline, m_boldExtra / 2, 0);
    }
    if (m_oblique || m_escapement)
    {
        const double c = std::cos(m_angle), s = std::sin(m_angle);
        const double shear = m_oblique ? OUTLINE_OBLIQUE_SHEAR : 0.0;
        FT_Matrix matrix;
        matrix.xx = std::lround(c * 65536.0);
        matrix.xy = std::lround((c * shear - s) * 65536.0);
        matrix.yx = std::lround(s * 65536.0);
        matrix.yy = std::lround((s * shear + c) * 65536.0);
        FT_Outline_Transform(outline, &matrix);
    }
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    OutlineBuilder builder;
    builder.out = out;
    if (FT_Outline_Decompose(outline, &funcs, &builder) != 0)
    {
        out->clear();
        return false;
    }
    builder.EndContour();
    return true;
}

} // namespace w32
