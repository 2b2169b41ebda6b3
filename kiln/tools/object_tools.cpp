#include "kiln/tools/object_tools.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/swap_guards.h"
#include "kiln/document/text_block.h"
#include "kiln/tools/text_raster.h"

#include <algorithm>

#include <cmath>

namespace
{

// Below this an outline side counts as none when the aspect is kept.
constexpr double ASPECT_EPSILON = 0.0001;
// The readout's own value of pi.
constexpr double READOUT_PI = 3.14;

} // namespace

CRealPoint OutlineSize(const CQuad& outline)
{
    const CRealRect bounds = outline.GetBounds();
    return CRealPoint(bounds.Width() + 1.0, bounds.Height() + 1.0);
}

CQuad TransformOutlineAboutCenter(const CQuad& press, const CMatrix2x2& matrix)
{
    const CRealPoint center = press.GetCenter();
    return CQuad::Offset(CQuad::Transform(matrix, CQuad::Subtract(press, center)), center);
}

int ResizeStepScale(const CQuad& current, int corner, CRealPoint cursor, int keepAspect,
                    CRealPoint pressSize, CRealPoint* scale)
{
    const CRealPoint s = OutlineSize(current);
    CRealPoint r = CRealPoint::MultiplyScalar(
        CRealPoint::Subtract(cursor, current.m_corners[corner & 3]), 2.0);
    // Away from the centre enlarges, whichever corner is dragged.
    if (corner == CORNER_TOP_LEFT || corner == CORNER_BOTTOM_LEFT)
        r.x = -r.x;
    if (corner == CORNER_TOP_LEFT || corner == CORNER_TOP_RIGHT)
        r.y = -r.y;
    CRealPoint n = CRealPoint::Add(s, r);
    if (keepAspect)
    {
        if (pressSize.x > ASPECT_EPSILON)
            n.y = n.x * pressSize.y / pressSize.x;
        else if (pressSize.y > ASPECT_EPSILON)
            n.x = n.y * pressSize.x / pressSize.y;
    }
    if (!(n.x > 0.0 && n.y > 0.0))
        return 0;
    *scale = CRealPoint::Divide(n, s);
    return 1;
}

int RotateStepAngle(CRealPoint center, CRealPoint corner, CRealPoint cursor, double* angle)
{
    const CRealPoint u = CRealPoint::Subtract(corner, center);
    const CRealPoint w = CRealPoint::Subtract(cursor, center);
    const double lu = CRealPoint::Length(u);
    const double lw = CRealPoint::Length(w);
    if (lu == 0.0 || lw == 0.0)
        return 0;
    *angle = CRealPoint::AngleTo(CRealPoint::DivideScalar(u, lu), CRealPoint::DivideScalar(w, lw));
    return 1;
}

int RotationReadoutDegrees(double radians)
{
    return static_cast<int>(radians * 180.0 / READOUT_PI);
}

int SkewStepFactor(const CQuad& current, int corner, CRealPoint pressCorner, CRealPoint cursor,
                   double* factor)
{
    const double height = OutlineSize(current).y;
    if (!(height > 0.0))
        return 0;
    double f = (cursor.x - pressCorner.x) / height;
    if (corner == CORNER_TOP_LEFT || corner == CORNER_TOP_RIGHT)
        f = -f;
    if (f == 0.0)
        return 0;
    *factor = f;
    return 1;
}

CRealPoint ScaleToSize(CIntPoint size, int viewLevel, const CQuad& outline)
{
    const CRealPoint wanted = CRealPoint::ScaleDownPow2(CRealPoint(size), viewLevel);
    return CRealPoint::Divide(wanted, OutlineSize(outline));
}

int CommitObjectTransform(CImageDocument* document, CObjectLayer* object, const CMatrix2x2& matrix)
{
    if (!document || !object || matrix.IsIdentity())
        return 1;
    return document->TransformObject(matrix, object);
}

int ScaledTextSize(int size, CRealPoint scale)
{
    return std::max(1, static_cast<int>(size * std::min(scale.x, scale.y)));
}

int CommitTextObjectResize(CImageDocument* document, CObjectLayer* object,
                           const CMatrix2x2& matrix)
{
    CTextBlock* block = object ? object->GetTextBlock() : nullptr;
    if (!document || !block || matrix.IsIdentity())
        return 1;
    CComposition* c = document->GetComposition();
    IDocumentApplication* application = g_documentApplicationService.Require();
    const int interpolate = c->GetColorMode() != COLOR_MODE_INDEXED && application
                                ? application->GetBilinear()
                                : 0;
    const CRealPoint scale = matrix.GetScale();
    const int previous = block->GetSize();
    const int next = ScaledTextSize(previous, scale);
    block->SetSize(next);
    const CIntPoint size = MeasureTextBlock(block, object->GetLevelCount());
    if (!CheckSwapForObjectNewSize(object, size))
    {
        block->SetSize(previous);
        return 1;
    }
    const int level = c->GetViewLevel();
    const CRealPoint offset = CMatrix2x2::TransformCenteringOffset(
        object->GetUntransformedLevelSize(level), object->GetTransform(), matrix);
    document->RecordResizeObjectUndo(size, scale, interpolate, object, next, previous);
    c->UpdateCompositeForObject(object, 1);
    if (!object->TransformObject(size, scale, interpolate))
    {
        block->SetSize(previous);
        document->ClearUndo();
        c->UpdateCompositeForObject(object, 1);
        return 0;
    }
    object->MoveByAtLevel(CIntPoint(static_cast<int>(offset.x), static_cast<int>(offset.y)), level);
    c->UpdateCompositeForObject(object, 1);
    return 1;
}
