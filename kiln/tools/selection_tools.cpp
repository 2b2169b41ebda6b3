#include "kiln/tools/selection_tools.h"

#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/units.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>

namespace
{

// The ratio's divisor never comes near zero.
constexpr double MIN_RATIO_DIVISOR = 0.001;

// Both above 0 or both below 0; a zero offset counts as differing.
bool SameSign(int a, int b)
{
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

int Scaled(double factor, int d)
{
    return static_cast<int>(factor * d);
}

} // namespace

int ChooseSelectionCombine(int shift, int control, int hasSelection)
{
    if (!hasSelection)
        return SELECTION_REPLACE;
    if (shift)
        return SELECTION_ADD;
    if (control)
        return SELECTION_SUBTRACT;
    return SELECTION_REPLACE;
}

CObjectLayer* FindSelectionTarget(CComposition* composition, CIntPoint point)
{
    if (!composition)
        return nullptr;
    CObjectLayer* hit = composition->HitTestObject(point);
    return hit ? hit : composition->GetTopSelectedObject();
}

int IsPressInsideSelection(CObjectLayer* object, int level, CIntPoint point)
{
    if (!object || !object->HasMask(level))
        return 0;
    const CIntPoint local = object->DocumentToLocal(point, level);
    CTiledImage* image = object->GetLevel(level);
    if (!image->ContainsPixel(local))
        return 0;
    // The mask under the press may still wait for its records.
    if (!object->UpdateTile(CTiledImage::TileOfPixel(local), level, nullptr))
        return 0;
    return object->IsMaskedAt(level, local);
}

CMarqueeConstraint MakeMarqueeConstraint(const CToolSizeSettings& settings, int shift,
                                         int altAtPress, int combine)
{
    CMarqueeConstraint c;
    c.mode = settings.mode;
    c.shift = shift ? 1 : 0;
    c.combine = combine;
    if (c.mode == 1)
    {
        const double w = settings.width, h = settings.height;
        if (w < h)
        {
            c.factor = w / std::max(h, MIN_RATIO_DIVISOR);
            c.vertical = 0;
        }
        else if (h < w)
        {
            c.factor = h / std::max(w, MIN_RATIO_DIVISOR);
            c.vertical = 1;
        }
    }
    c.size = CIntPoint(settings.width, settings.height);
    if (c.mode == 2 && altAtPress)
        c.size = CIntPoint(settings.width / 2, settings.height / 2);
    return c;
}

void ConstrainMarquee(const CMarqueeConstraint& c, int level, CIntPoint* anchor, CIntPoint* point)
{
    if (c.mode == 2)
    {
        *anchor = *point;
        *point = *anchor + CIntPoint(c.size.x >> level, c.size.y >> level);
        return;
    }
    if (!(c.shift || c.mode == 1) || c.combine != SELECTION_REPLACE)
        return;
    const CIntPoint d = *point - *anchor;
    if (c.vertical || c.shift)
        point->y = SameSign(d.x, d.y) ? anchor->y + Scaled(c.factor, d.x)
                                      : anchor->y - Scaled(c.factor, d.x);
    else
        point->x = SameSign(d.x, d.y) ? anchor->x + Scaled(c.factor, d.y)
                                      : anchor->x - Scaled(c.factor, d.y);
}

CIntRect MarqueeRect(CIntPoint anchor, CIntPoint point, int alt)
{
    if (alt)
        return CIntRect(CIntPoint(2 * anchor.x - point.x, 2 * anchor.y - point.y), point);
    return CIntRect(anchor, point);
}

CRealRect MarqueeRectToLocal(const CObjectLayer* object, const CIntRect& rect, int level)
{
    return CObjectLayer::ScaleRectFromLevel(CRealRect(object->RectDocumentToLocal(rect, level)),
                                            level);
}

int RecordMarqueeSelection(CObjectLayer* object, const CIntRect& rect, int level, int ellipse,
                           int combine)
{
    const CRealRect local = MarqueeRectToLocal(object, rect, level);
    return ellipse ? object->RecordMaskFromEllipse(local, combine)
                   : object->RecordMaskFromRectangle(local, combine);
}

CIntPoint LassoPointFromDocument(const CObjectLayer* object, CRealPoint point)
{
    const CIntPoint at = object->GetPositionAtLevel(0);
    return RealToFixedPoint(CRealPoint(point.x - at.x, point.y - at.y));
}

CIntPoint LassoStartPoint(const CObjectLayer* object, CRealPoint point)
{
    const CIntPoint at = object->GetPositionAtLevel(0);
    return RealToFixedPoint(
        CRealPoint(std::floor(point.x - at.x), std::floor(point.y - at.y)));
}

CIntPoint LassoPointToImage(const CObjectLayer* object, CIntPoint fixedPoint, int level)
{
    const CRealPoint atLevel = CObjectLayer::ScalePointToLevel(FixedToRealPoint(fixedPoint), level);
    return object->LocalToDocument(CIntPoint::FromRealPoint(atLevel), level);
}

CIntPoint LassoPointPixel(CIntPoint fixedPoint)
{
    // Arithmetic shifts floor negative points too.
    return CIntPoint(fixedPoint.x >> 8, fixedPoint.y >> 8);
}
