// The marquees, the lasso and the Line tool apart from the window that drags them: the target
// object, the combine mode, the marquee's ratio and fixed-size constraints and the recording of
// an outline into the target's selection mask. Points are image pixels at the view level unless
// they say otherwise.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/tools/tool_options.h"

class CComposition;
class CObjectLayer;
class CPolygon;

enum SelectionCombine
{
    SELECTION_REPLACE = 0,
    SELECTION_ADD = 1,
    SELECTION_SUBTRACT = 2,
};

// Shift adds and Control (without Shift) subtracts, both only to a selection the target has.
int ChooseSelectionCombine(int shift, int control, int hasSelection);

// The topmost selected, visible object whose bounds hold the point; else the topmost selected
// object; null when nothing is selected.
CObjectLayer* FindSelectionTarget(CComposition* composition, CIntPoint point);

// The target has a selection at the level and its mask is set under the point: a plain press
// there drags the selected pixels away instead of drawing a new outline.
int IsPressInsideSelection(CObjectLayer* object, int level, CIntPoint point);

// What a marquee drag obeys, fixed at the press.
struct CMarqueeConstraint
{
    int mode = 0;          // 0 free, 1 fixed ratio, 2 fixed size
    double factor = 1.0;   // the dependent side over the other one
    int vertical = 1;      // the height follows the width (else the width follows the height)
    CIntPoint size;        // mode 2: the size at full resolution, halved while Alt centres it
    int shift = 0;         // Shift at the press: a square
    int combine = SELECTION_REPLACE;
};

// altAtPress halves a fixed size for the drag, so that the centred shape keeps the full size.
CMarqueeConstraint MakeMarqueeConstraint(const CToolSizeSettings& settings, int shift,
                                         int altAtPress, int combine);

// The pass's corners from the cursor: a fixed size moves the anchor with the cursor; a ratio or
// Shift (replacing only) makes the cursor's point follow the anchor's offset.
void ConstrainMarquee(const CMarqueeConstraint& constraint, int level, CIntPoint* anchor,
                      CIntPoint* point);

// The shape's rectangle between the anchor and the point, or centred on the anchor with Alt.
CIntRect MarqueeRect(CIntPoint anchor, CIntPoint point, int alt);

// The rectangle (view level) in the object's own full-resolution coordinates.
CRealRect MarqueeRectToLocal(const CObjectLayer* object, const CIntRect& rect, int level);

// The marquee's outline recorded into the object's mask: the rectangle, or the ellipse
// inscribed in it.
int RecordMarqueeSelection(CObjectLayer* object, const CIntRect& rect, int level, int ellipse,
                           int combine);

// A document point at full resolution as a lasso point: object-local, 1/256 pixel.
CIntPoint LassoPointFromDocument(const CObjectLayer* object, CRealPoint point);
// The press point is the lasso's first point, on the whole pixel.
CIntPoint LassoStartPoint(const CObjectLayer* object, CRealPoint point);
// A lasso point as an image pixel at the level.
CIntPoint LassoPointToImage(const CObjectLayer* object, CIntPoint fixedPoint, int level);
// The lasso point's whole object pixel, for the extent shown while drawing.
CIntPoint LassoPointPixel(CIntPoint fixedPoint);
